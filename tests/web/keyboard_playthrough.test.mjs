// The game played from the title to the certificate with the keyboard alone (Tab, Enter, Escape),
// choosing as the mouse play-through does. On every screen each glossary link shown is reached by
// Tab and opened with Enter (the definition's dialog shows) before the screen's way forward is
// taken. Along the way: no Tab press leaves the focus where it was, the banner's back arrow comes
// before the challenges and "Back to the title" before "View your certificate", the president's
// pop-up takes one Tab to its "Got it", and reading the page's accessibility tree hears every
// contact's occupation, every star rating, and no interview line after the interviews.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { openGame, runTest, waitForDrawn } from "./harness.mjs";
import { playToCertificate, plainText, strings } from "./playthrough_player.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const en = JSON.parse(readFileSync(join(root, "assets", "strings", "en.json"), "utf8")).entries;
const text = (key) => plainText(en[key]);

// The occupations on the run's contact cards.
function occupations() {
  const catalogue = JSON.parse(readFileSync(join(root, "assets", "content", "catalogue.json"), "utf8")).Objects;
  const contexts = catalogue.find((o) => o.Id === "race_to_the_moon").Interviews;
  const db = JSON.parse(readFileSync(join(root, "assets", "interviews", "race_to_the_moon.json"), "utf8"));
  return contexts.map((id) => {
    const context = db.contexts.find((c) => c.Id === id);
    return text(db.characters.find((c) => c.Id === context.Character).characterData.Occupation);
  });
}

// The element with keyboard focus in the mirror: its role and name, or null.
function focused(page) {
  return page.evaluate(() => {
    const el = document.activeElement;
    if (!el || !el.closest("#vantor-a11y")) return null;
    return { role: el.tagName === "BUTTON" ? "button" : el.getAttribute("role"), name: el.textContent.trim(), key: el.vantorKey };
  });
}

// In the page: the glossary's dialog, when one is shown (one button, named close): its heading, the term.
function glossaryShown(close) {
  for (const dialog of document.querySelectorAll("#vantor-a11y [role=dialog]")) {
    const buttons = Array.from(dialog.querySelectorAll("button")).map((b) => b.textContent.trim());
    const heading = dialog.querySelector("[role=heading]");
    if (buttons.length === 1 && buttons[0] === close && heading) return heading.textContent.trim();
  }
  return null;
}

await runTest("a keyboard-only play-through reaches the certificate and opens every link", async (browser) => {
  const { page, failures } = await openGame(browser, { viewport: { width: 1280, height: 720 } });
  await waitForDrawn(page);
  const table = strings();
  const opened = new Map();       // link name -> the term its dialog showed
  const linksSeen = new Set();
  let stage = "title";
  let tabs = 0;
  const log = (line) => { if (process.env.VANTOR_WEB_VERBOSE) console.log(line); };

  // One Tab, and the focus it moves to (waiting for the mirror to follow the engine).
  const tab = async (shift = false) => {
    const before = await focused(page);
    await page.keyboard.press(shift ? "Shift+Tab" : "Tab");
    ++tabs;
    const moved = await page.waitForFunction((key) => {
      const el = document.activeElement;
      return el && el.closest("#vantor-a11y") && el.vantorKey !== key;
    }, before && before.key, { timeout: 5000, polling: 50 }).then(() => true, () => false);
    const now = await focused(page);
    log(`  Tab -> ${JSON.stringify(now)}`);
    const stops = await page.evaluate(() => document.querySelectorAll(
      "#vantor-a11y button:not([aria-disabled=true]), #vantor-a11y [role=checkbox], #vantor-a11y [role=link]").length);
    if (!moved && stops > 1) failures.push(`${stage}: Tab left the focus on ${JSON.stringify(now)}`);
    return now;
  };
  // Tabs until the element matching want({role, name}) has focus; the number of Tabs, or -1.
  const tabTo = async (want, limit = 60) => {
    const current = await focused(page);
    if (current && want(current)) return 0;
    for (let i = 1; i <= limit; ++i) {
      const now = await tab();
      if (now && want(now)) return i;
    }
    return -1;
  };
  // Opens each link shown that no earlier screen opened, by Tab and Enter, and closes its dialog.
  const openLinks = async () => {
    const names = await page.evaluate(() => Array.from(document.querySelectorAll("#vantor-a11y [role=link]")).map((el) => el.textContent.trim()));
    for (const name of names) {
      linksSeen.add(name);
      if (opened.has(name)) continue;
      if (await tabTo((f) => f.role === "link" && f.name === name) < 0) {
        failures.push(`${stage}: Tab never reached the link "${name}"`);
        continue;
      }
      await page.keyboard.press("Enter");
      const term = await page.waitForFunction(glossaryShown, text("UI/Flow/Glossary/Close"), { timeout: 5000, polling: 50 })
        .then((h) => h.jsonValue(), () => null);
      if (!term) {
        failures.push(`${stage}: Enter on the link "${name}" opened no definition`);
        continue;
      }
      opened.set(name, term);
      log(`${stage}: link "${name}" opened "${term}"`);
      await page.keyboard.press("Escape");
      await page.waitForFunction((close) => !Array.from(document.querySelectorAll("#vantor-a11y [role=dialog] button"))
        .some((b) => b.textContent.trim() === close), text("UI/Flow/Glossary/Close"), { timeout: 5000, polling: 50 });
    }
  };
  // The order of two controls: Tab from the first lands on the second.
  const checkNext = async (first, second) => {
    if (await tabTo((f) => f.name === first) < 0) return failures.push(`${stage}: Tab never reached "${first}"`);
    const next = await tab();
    if (!next || !second(next.name)) failures.push(`${stage}: after "${first}" Tab went to ${JSON.stringify(next)}`);
  };
  const liveLines = () => page.evaluate(() => Array.from(document.querySelectorAll("#vantor-a11y .vantor-a11y-live p")).map((p) => p.textContent));
  const texts = () => page.evaluate(() => Array.from(document.querySelectorAll("#vantor-a11y p")).map((p) => p.textContent.trim()));

  const jobs = occupations();
  const heard = new Set();
  const checked = new Set();
  const reached = await playToCertificate(page, {
    lang: "en",
    log,
    onStage: async (next) => {
      stage = next;
      if (stage === "results" || stage === "certificate") {
        const lines = (await liveLines()).filter((line) => table.keysOf(line).some((k) => /Interviews\//.test(k)));
        if (lines.length) failures.push(`${stage}: the live region still reads interview lines: ${JSON.stringify(lines)}`);
      }
      return false;
    },
    press: async (locator) => {
      await openLinks();
      const target = await locator.evaluate((el) => ({ role: el.tagName === "BUTTON" ? "button" : el.getAttribute("role"), name: el.textContent.trim() }));
      if (stage === "contacts")
        for (const t of await page.evaluate(() => Array.from(document.querySelectorAll("#vantor-a11y [role=checkbox]")).map((el) => el.textContent)))
          for (const job of jobs) if (t.includes(job)) heard.add(job);
      if (stage === "results" && !checked.has("results")) {
        checked.add("results");
        const ratings = (await texts()).filter((t) => /^\d+ of \d+ stars$/.test(t));
        if (ratings.length < 3) failures.push(`results: the star ratings heard are ${JSON.stringify(ratings)}`);
        await checkNext(text("UI/Decision/Results/BackToTitle"), (n) => n === text("UI/Decision/Results/ViewCertificate"));
      }
      if (stage === "challenge" && !checked.has("challenge")) {
        checked.add("challenge");
        await checkNext(text("UI/Banner/Back"), (n) => n.includes(table.text("en", table.challengeName)));
      }
      const helpClose = target.name === text("UI/Decision/Suggestions/CloseHelp");
      const needed = await tabTo((f) => f.role === target.role && f.name === target.name);
      if (needed < 0) return failures.push(`${stage}: Tab never reached ${JSON.stringify(target)}`);
      if (helpClose && needed > 1) failures.push(`suggestions: "Got it" took ${needed} Tabs`);
      await page.keyboard.press("Enter");
    },
  });
  if (!reached) failures.push(`the certificate was not reached (last stage: ${stage})`);
  if (reached) {
    // The certificate opens under its prompt: saving the picture uncovers it, with its own links.
    const save = text("UI/Decision/Certificate/SavePicture");
    if (await tabTo((f) => f.name === save) < 0) failures.push(`certificate: Tab never reached "${save}"`);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.querySelectorAll("#vantor-a11y [role=dialog]").length === 0, null,
      { timeout: 10000, polling: 50 }).catch(() => failures.push("certificate: the prompt stayed"));
    const ratings = (await texts()).filter((t) => /^\d+ of \d+ stars$/.test(t));
    if (ratings.length < 3) failures.push(`certificate: the star ratings heard are ${JSON.stringify(ratings)}`);
    await openLinks();
  }
  for (const job of jobs) if (!heard.has(job)) failures.push(`contacts: the occupation "${job}" was not heard`);
  for (const name of linksSeen) if (!opened.has(name)) failures.push(`the link "${name}" was never opened`);
  if (linksSeen.size === 0) failures.push("no glossary link was seen");
  console.log(`keyboard: ${reached ? "certificate" : "stopped"}; ${opened.size} links opened (${[...opened.keys()].join(", ")}); ${tabs} Tabs`);
  return failures;
});
