// The page loads the module, the game draws its first screen on the canvas, a click on "Play
// without logging in" (the first dialog's left button) changes the screen, and no error reaches the
// console. Keeps a screenshot of the first screen and of the one after the click.
import { canvasThumbnail, meanDifference, openGame, runTest, screenshots, waitForDrawn } from "./harness.mjs";
import { settled } from "./screenshots_compare.mjs";

await runTest("the game draws on the canvas and answers a click", async (browser) => {
  const { page, failures } = await openGame(browser);
  await waitForDrawn(page);
  // The first screen's entrance is over once its button is offered and the canvas holds still.
  await page.getByRole("button", { name: "Play without logging in", exact: true }).waitFor({ timeout: 60000 });
  await settled(page);
  await page.screenshot({ path: `${screenshots}/first_en.png` });
  const before = await canvasThumbnail(page);
  await page.mouse.click(485, 527);  // "Play without logging in" on a 1280x720 page, on the canvas itself
  // The click changes the screen: the title's button comes, and the canvas shows something else.
  await page.getByRole("button", { name: "New game", exact: true }).waitFor({ timeout: 30000 })
    .catch(() => failures.push("the click did not lead to the title"));
  await settled(page);
  await page.screenshot({ path: `${screenshots}/after_click_en.png` });
  const change = meanDifference(before, await canvasThumbnail(page));
  if (change < 4) failures.push(`the click changed nothing on the canvas (mean difference ${change.toFixed(1)})`);
  return failures;
});
