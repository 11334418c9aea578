// The ARIA mirror keeps one page element per control for as long as the control lives: in the
// title's settings, switching the language renames every control and text around them, and each
// control keeps its element, renamed and re-checked in place (a press in flight is never lost to a
// rebuild); closing the settings removes their elements.
import { openGame, pressControl, runTest, waitForDrawn } from "./harness.mjs";
import { strings } from "./playthrough_player.mjs";

const table = strings();
const en = (key) => table.text("en", key);
const es = (key) => table.text("es", key);

await runTest("a mirrored control keeps its page element while the screen around it changes", async (browser) => {
  const { page, failures } = await openGame(browser);
  await waitForDrawn(page);
  const button = (name) => page.getByRole("button", { name, exact: true });
  await pressControl(button(en("UI/Login/Prompt/Skip")), { timeout: 60000 });
  await pressControl(button(en("UI/Title/Settings")));

  // Every control of the settings, as elements of the page.
  const spanish = page.getByRole("checkbox", { name: en("UI/Settings/Spanish"), exact: true });
  const done = await button(en("UI/Settings/Done")).elementHandle({ timeout: 30000 });
  const toggle = await spanish.elementHandle();
  const before = await page.$$("#vantor-a11y .vantor-a11y-control");
  if (await toggle.getAttribute("aria-checked") !== "false") failures.push("Spanish is already chosen in a fresh page");

  // Spanish: every name on the screen changes, and the page's language with them.
  await pressControl(spanish);
  await page.waitForFunction(([el, name]) => el.textContent === name, [done, es("UI/Settings/Done")], { timeout: 30000 })
    .catch(() => failures.push(`the Done button was not renamed in place: "${es("UI/Settings/Done")}" never came`));
  if (await page.evaluate(() => document.documentElement.lang) !== "es") failures.push("the page's language is not es");
  const sameDone = await page.evaluate(([a, b]) => a === b, [done, await button(es("UI/Settings/Done")).elementHandle()]);
  if (!sameDone) failures.push("the renamed Done button is a new page element");
  if (await toggle.getAttribute("aria-checked") !== "true") failures.push("the Spanish toggle's element was not checked in place");
  const replaced = [];
  for (const el of before)
    if (!await el.evaluate((node) => node.isConnected)) replaced.push(await el.evaluate((node) => node.textContent));
  if (replaced.length) failures.push(`controls that lost their element while the language changed: ${replaced.join(", ")}`);

  // Done closes the settings: their elements leave the page.
  await pressControl(button(es("UI/Settings/Done")));
  await page.waitForFunction((el) => !el.isConnected, toggle, { timeout: 30000 })
    .catch(() => failures.push("the closed settings' toggle is still on the page"));
  return failures;
});
