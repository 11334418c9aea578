// The ARIA mirror's behaviour in a real page: Tab moves the page's focus with the engine's through
// the mirrored controls in reading order and Enter presses the focused one; typing into a mirrored
// text field (a real input, a password input for the password) reaches the engine's field; the
// elements follow a turn of the page to portrait; the contact's lines of an interview arrive in the
// polite live region; the page's language is the game's.
import { openGame, pressControl, runTest, waitForDrawn } from "./harness.mjs";
import { playToCertificate, strings } from "./playthrough_player.mjs";

const table = strings();
const en = (key) => table.text("en", key);
const layer = "#vantor-a11y";

// The name of the page's focused element when it is a mirrored one.
const focusedName = (page) => page.evaluate((sel) => {
  const el = document.activeElement;
  if (!el || !el.closest(sel)) return null;
  return el.getAttribute("aria-label") || el.textContent;
}, layer);

await runTest("the ARIA mirror follows focus, takes typing, follows a turn and announces dialogue", async (browser) => {
  const { page, failures } = await openGame(browser);
  await waitForDrawn(page);
  const skip = page.getByRole("button", { name: en("UI/Login/Prompt/Skip"), exact: true });
  const login = page.getByRole("button", { name: en("UI/Login/Prompt/Login"), exact: true });
  await skip.waitFor();
  await login.waitFor();
  if (await page.evaluate(() => document.documentElement.lang) !== "en") failures.push("the page's language is not en");
  if (await page.getByRole("dialog", { name: en("UI/Login/Prompt/Title") }).count() !== 1)
    failures.push("the login prompt is not a named dialog");

  // Tab: the page's focus goes where the engine's goes, through both buttons in turn.
  const visited = [];
  for (let i = 0; i < 4 && !visited.includes(en("UI/Login/Prompt/Login")); ++i) {
    const before = await focusedName(page);
    await page.keyboard.press("Tab");
    await page.waitForFunction((b) => {
      const el = document.activeElement;
      return el && el.closest("#vantor-a11y") && (el.textContent || "") !== b;
    }, before, { timeout: 10000 });
    visited.push(await focusedName(page));
  }
  if (!visited.includes(en("UI/Login/Prompt/Login"))) failures.push(`Tab never focused the login button: ${visited}`);
  // Enter presses the focused control, as the keyboard does in the engine.
  await page.keyboard.press("Enter");
  const user = page.getByRole("textbox", { name: en("UI/Login/Form/UserNameHint") });
  await user.waitFor({ timeout: 15000 });

  // Typing into the page's inputs reaches the engine's fields: the form's "Log in" is usable only
  // once the engine's user name and password fields both hold text.
  const submit = page.getByRole("dialog").getByRole("button", { name: en("UI/Login/Form/Submit"), exact: true });
  if (await submit.getAttribute("aria-disabled") !== "true") failures.push("the empty form's Log in is not disabled");
  await user.click();
  await page.keyboard.type("alice");
  if (await user.inputValue() !== "alice") failures.push(`the user name input holds "${await user.inputValue()}"`);
  // Tab from the field moves the engine's focus, and the page's with it, to the password input.
  await page.keyboard.press("Tab");
  const password = page.getByRole("textbox", { name: en("UI/Login/Form/PasswordHint") });
  await page.waitForFunction(() => document.activeElement && document.activeElement.type === "password", null, { timeout: 10000 })
    .catch(() => failures.push("Tab from the user name did not focus the password input"));
  await page.keyboard.type("pw");
  if (await password.inputValue() !== "pw") failures.push(`the password input holds "${await password.inputValue()}"`);
  await page.waitForFunction(([sel, name]) => Array.from(document.querySelectorAll(`${sel} [role=dialog] button`))
    .some((b) => b.textContent === name && b.getAttribute("aria-disabled") !== "true"), [layer, en("UI/Login/Form/Submit")], { timeout: 10000 })
    .catch(() => failures.push("the engine's fields did not get the typed text (Log in stays disabled)"));
  await pressControl(page.getByRole("button", { name: en("UI/Login/Form/Back"), exact: true }));

  // A turn to portrait: the elements move with their controls and still press them.
  await skip.waitFor({ timeout: 15000 });
  const wide = await skip.boundingBox();
  await page.setViewportSize({ width: 720, height: 1280 });
  await page.waitForFunction(([sel, x]) => {
    const el = Array.from(document.querySelectorAll(`${sel} button`)).find((b) => b.getBoundingClientRect().left !== x);
    return !!el;
  }, [layer, wide.x], { timeout: 15000 }).catch(() => failures.push("the buttons did not move when the page turned"));
  await pressControl(skip);
  await page.getByRole("button", { name: en("UI/Title/NewGame"), exact: true }).waitFor({ timeout: 30000 });

  // The interview's lines go to the live region, where a screen reader reads them out.
  let lines = [];
  await playToCertificate(page, {
    lang: "en",
    onStage: async (stage) => {
      if (stage !== "award") return false;
      lines = await page.evaluate((sel) => Array.from(document.querySelectorAll(`${sel} [aria-live=polite] p`)).map((p) => p.textContent), layer);
      return true;
    },
  });
  const spoken = lines.filter((line) => table.keysOf(line).some((k) => /Interviews\//.test(k)));
  if (spoken.length === 0) failures.push(`no interview line in the live region: ${JSON.stringify(lines)}`);
  return failures;
});
