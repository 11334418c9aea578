// A player for the browser play-throughs: plays from the title to the certificate through the ARIA
// mirror only, finding controls by role and name (page.getByRole) and telling them apart by the
// string-table keys their names come from (assets/strings/<lang>.json). It makes the choices the
// native autoplay run makes: the Race to the Moon with its first three contacts, in each interview
// the line that leads to a finding (strong questions, then probes, then questions, a new topic when
// a topic is done, goodbye last), every finding collected, the recommendation backed by them.
import { readFileSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { mirroredControls, openGame, pressControl, screenshots, waitForDrawn } from "./harness.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const runChallenge = "race_to_the_moon";

// Both string tables: text (markup removed) -> keys, so a name is known in either language.
export function strings() {
  const tables = {};
  const byText = new Map();
  for (const lang of ["en", "es"]) {
    tables[lang] = JSON.parse(readFileSync(join(root, "assets", "strings", `${lang}.json`), "utf8")).entries;
    for (const [key, text] of Object.entries(tables[lang])) {
      const plain = plainText(text);
      if (!byText.has(plain)) byText.set(plain, new Set());
      byText.get(plain).add(key);
    }
  }
  const catalogue = JSON.parse(readFileSync(join(root, "assets", "content", "catalogue.json"), "utf8")).Objects;
  const challenge = catalogue.find((o) => o.Id === runChallenge);
  const president = catalogue.find((o) => o.type === "PresidentData" && [o.challenge1, o.challenge2].includes(runChallenge));
  const record = (id) => catalogue.find((o) => o.Id === id);
  // The run's recommendations, each with the findings that back it (their texts' keys and pro or con).
  const suggestions = challenge.Suggestions.map((id) => ({
    title: record(id).title,
    findings: record(id).AhaMoments.map((f) => ({ key: record(f).bodyText, pro: record(f).proCon === "PRO" })),
  }));
  return {
    text: (lang, key) => plainText(tables[lang][key]),
    keysOf: (name) => Array.from(byText.get(plainText(name)) || []),
    presidentName: president.presidentName,
    challengeName: challenge.challengeName,
    suggestions,
  };
}

export function plainText(text) {
  return String(text || "").replace(/<[^>]*>/g, "").replace(/\s+/g, " ").trim();
}

// The mirrored controls a player can press now, [{ role, name, checked }] in reading order, and the
// texts shown: { controls, texts }.
export function screen(page) {
  return page.evaluate(() => {
    const out = [];
    const texts = Array.from(document.querySelectorAll("#vantor-a11y p, #vantor-a11y [role=heading]")).map((el) => el.textContent);
    for (const el of document.querySelectorAll("#vantor-a11y button, #vantor-a11y [role=checkbox], #vantor-a11y [role=link]")) {
      if (el.getAttribute("aria-disabled") === "true") continue;
      const role = el.getAttribute("role") || "button";
      out.push({ role, name: el.textContent.trim(), checked: el.getAttribute("aria-checked") === "true" });
    }
    return { controls: out, texts };
  });
}

// Waits until what the mirrored controls offer stays the same for quietMs and for at least
// quietFrames of the page's frames (screens fade their options in one after another; a page held up
// under load draws no frames meanwhile and so never counts as settled), or until maxMs.
export async function settle(page, quietMs = 400, quietFrames = 10, maxMs = 30000) {
  await mirroredControls(page);
  await page.evaluate(() => { window.vantorSettle = null; });
  await page.waitForFunction(([quiet, frames]) => {
    const now = performance.now();
    const offered = window.vantorOffered();
    const w = window.vantorSettle || (window.vantorSettle = { offered: null, since: now, frames: 0 });
    if (w.offered !== offered) {
      w.offered = offered;
      w.since = now;
      w.frames = 0;
      return false;
    }
    return offered.length > 0 && ++w.frames >= frames && now - w.since >= quiet;
  }, [quietMs, quietFrames], { timeout: maxMs, polling: "raf" });
}

// Ranks of interview lines by the last part of their key: what leads to a finding first.
const lineRank = [[/\/StrongQuestion$/, 1], [/\/Probe$/, 2], [/\/Question$/, 3], [/\/Greeting$/, 0],
  [/NewQuestion\/Ask\d$/, 4], [/Goodbye/, 9]];

function rankLine(key) {
  for (const [pattern, rank] of lineRank) if (pattern.test(key)) return rank;
  return 6;
}

// Chooses the next press on a screen: { control, stage }, { done: true } at the certificate, or
// null when nothing known can be pressed. memory carries what the run did so far.
export function choose(shown, table, memory) {
  const keyed = shown.controls.map((c) => ({ ...c, keys: table.keysOf(c.name) }));
  const has = (c, prefix) => c.keys.some((k) => k === prefix || k.startsWith(prefix));
  const find = (prefix) => keyed.find((c) => c.role === "button" && has(c, prefix));
  const press = (control, stage) => ({ control, stage });

  // The certificate (with its offer to save a picture) ends the run.
  if (find("UI/Decision/Certificate/SavePicture")) return { done: true, stage: "certificate" };
  // Dialogs and pop-ups first.
  if (find("UI/Login/Prompt/Skip")) return press(find("UI/Login/Prompt/Skip"), "dialog");
  if (find("UI/Dialogs/DisconnectedVO/Continue")) return press(find("UI/Dialogs/DisconnectedVO/Continue"), "dialog");
  if (find("TESTDISPLAYNAME")) {  // the interview's "see the key finding" card
    memory.foundHere = true;
    return press(find("TESTDISPLAYNAME"), "award");
  }
  if (find("UI/Interview/Award/Proceed")) {
    // The finding shown is noted, to back the recommendation later.
    for (const text of shown.texts)
      for (const key of table.keysOf(text)) if (/\/Findings\//.test(key)) memory.findings.add(key);
    return press(find("UI/Interview/Award/Proceed"), "award");
  }
  if (find("UI/Decision/Suggestions/CloseHelp")) return press(find("UI/Decision/Suggestions/CloseHelp"), "suggestions");
  if (find("UI/Title/ConfirmNewGame/Yes")) return press(find("UI/Title/ConfirmNewGame/Yes"), "title");

  // The language, chosen in the title's settings.
  const spanish = keyed.find((c) => c.role === "checkbox" && has(c, "UI/Settings/Spanish"));
  if (spanish && spanish.checked !== (memory.lang === "es")) return press(spanish, "settings");
  if (spanish && find("UI/Settings/Done")) {
    memory.languageChosen = true;
    return press(find("UI/Settings/Done"), "settings");
  }
  if (!memory.languageChosen && memory.lang !== "en" && find("UI/Title/Settings"))
    return press(find("UI/Title/Settings"), "title");

  // An interview: the line that leads on to a finding; once this contact gave one, goodbye.
  const lines = keyed.filter((c) => c.role === "button" && c.keys.some((k) => /^Content\/.*Interviews\//.test(k)));
  if (lines.length) {
    const rank = (c) => (memory.foundHere && /Goodbye/.test(c.keys[0]) ? -1 : rankLine(c.keys[0]));
    lines.sort((a, b) => rank(a) - rank(b));
    return press(lines[0], "interview");
  }

  // The president and the challenge of the run.
  const president = keyed.find((c) => c.name === table.presidentName);
  if (president && !memory.done.has("president")) {
    memory.done.add("president");
    return press(president, "president");
  }
  const challenge = keyed.find((c) => has(c, table.challengeName));
  if (challenge && !memory.done.has("challenge")) {
    memory.done.add("challenge");
    return press(challenge, "challenge");
  }

  // Toggles: a recommendation, a finding to highlight, or else a contact.
  const toggles = keyed.filter((c) => c.role === "checkbox");
  const backing = (s) => s.findings.filter((f) => memory.findings.has(f.key));
  const suggestionOf = (c) => table.suggestions.find((s) => has(c, s.title));
  const recommendations = toggles.filter(suggestionOf);
  if (recommendations.length) {
    // The recommendation most of the findings back.
    const best = recommendations.reduce((a, b) => (backing(suggestionOf(b)).length > backing(suggestionOf(a)).length ? b : a));
    memory.recommended = suggestionOf(best);
    if (!best.checked) return press(best, "suggestions");
    return press(find("UI/Decision/Suggestions/Confirm"), "suggestions");
  }
  const findings = toggles.filter((c) => c.keys.some((k) => /\/Findings\//.test(k)));
  if (findings.length) {
    // The finding that backs the recommendation best: one in its favour before one against it.
    const worth = (c) => {
      const f = memory.recommended && memory.recommended.findings.find((x) => has(c, x.key));
      return f ? (f.pro ? 2 : 1) : 0;
    };
    const best = findings.reduce((a, b) => (worth(b) > worth(a) ? b : a));
    if (!best.checked) return press(best, "submission");
    return press(find("UI/Decision/Submission/Confirm"), "submission");
  }
  if (toggles.length && !toggles.some((c) => c.checked)) {
    const contact = toggles.find((c) => !memory.interviewed.has(c.name));
    if (contact) {
      memory.interviewed.add(contact.name);
      memory.foundHere = false;
      return press(contact, "contacts");
    }
  }

  // Each screen's way forward.
  const forward = [
    ["UI/Title/NewGame", "title"],
    ["UI/Interview/ContactList/Confirm", "contacts"],
    ["UI/Decision/Introduction/Proceed", "introduction"],
    ["UI/Decision/Room/ToContacts", "briefing"],
    ["UI/Decision/Room/Next", memory.recommended ? "conclusion" : "briefing"],
    ["UI/Decision/Suggestions/Review", "suggestions"],
    ["UI/Decision/Comparison/SeeResults", "comparison"],
    ["UI/Decision/Results/ViewCertificate", "results"],
  ];
  for (const [key, stage] of forward) if (find(key)) return press(find(key), stage);
  return null;
}

// Plays until the certificate shows; true when it did. Each press waits until the game took it
// (pressControl). options: lang, tap (press by touch), press(locator) to press another way (the
// keyboard's Tab and Enter), onStage(stage) is awaited the first time a stage is seen (true: stop
// there, and return true), log(text), maxPresses.
export async function playToCertificate(page, options) {
  const table = strings();
  const memory = { lang: options.lang, languageChosen: false, done: new Set(), interviewed: new Set(), findings: new Set(), foundHere: false, recommended: null };
  const seen = new Set();
  const log = options.log || (() => {});
  for (let presses = 0; presses < (options.maxPresses || 150); ++presses) {
    await settle(page);
    const shown = await screen(page);
    const next = choose(shown, table, memory);
    if (!next || (!next.done && !next.control)) {
      // Nothing to press yet (a line being spoken, a screen on its way): wait for the controls to change.
      log(`waiting: nothing known to press among ${JSON.stringify(shown.controls)}`);
      const changed = await page.waitForFunction((before) => window.vantorOffered() !== before, await mirroredControls(page),
        { timeout: options.waitMs || 60000, polling: "raf" }).then(() => true, () => false);
      if (!changed) return false;
      continue;
    }
    if (!seen.has(next.stage)) {
      seen.add(next.stage);
      if (options.onStage && await options.onStage(next.stage)) return true;
    }
    if (next.done) return true;
    log(`${next.stage}: ${next.control.role} "${next.control.name}"`);
    const control = page.getByRole(next.control.role, { name: next.control.name, exact: true }).first();
    if (options.press) await options.press(control);
    else await pressControl(control, { tap: options.tap });
  }
  log("too many presses");
  return false;
}

// "Save as picture" on the certificate gives the player a PNG download, and the screen names no
// folder of the game's own; the failures.
async function savePicture(page, name) {
  const failures = [];
  const download = page.waitForEvent("download", { timeout: 30000 }).catch(() => null);
  await pressControl(page.getByRole("button", { name, exact: true }).first());
  const file = await download;
  if (!file) return ["saving the picture gave no download"];
  const bytes = await readFile(await file.path());
  if (!/\.png$/.test(file.suggestedFilename()) || bytes.subarray(1, 4).toString() !== "PNG")
    failures.push(`the download is not a PNG picture: ${file.suggestedFilename()}, ${bytes.length} bytes`);
  const shown = await page.waitForFunction(() => Array.from(document.querySelectorAll("#vantor-a11y p"))
    .map((p) => p.textContent).find((t) => /\.png/.test(t)), null, { timeout: 30000 }).then((h) => h.jsonValue(), () => "");
  if (!shown.includes(file.suggestedFilename()) || shown.includes("/data/"))
    failures.push(`after the download the screen says "${shown}"`);
  return failures;
}

// One play-through in a fresh page: from the title to the certificate in a language, with a
// screenshot of each stage as "<lang>_<orientation>_<stage>.png". options: lang, orientation,
// viewport, hasTouch, isMobile, deviceScaleFactor, tap (press by touch), savePicture (then save the
// certificate as a picture). Returns the failures.
export async function playThrough(browser, options) {
  const { page, failures } = await openGame(browser, options);
  await waitForDrawn(page);
  const started = Date.now();
  const stages = [];
  const reached = await playToCertificate(page, {
    lang: options.lang,
    tap: options.tap,
    onStage: async (stage) => {
      stages.push(stage);
      await page.screenshot({ path: `${screenshots}/${options.lang}_${options.orientation}_${stage}.png` });
      return false;
    },
    log: (text) => { if (process.env.VANTOR_WEB_VERBOSE) console.log(`${((Date.now() - started) / 1000).toFixed(1)}s ${text}`); },
  });
  if (!reached) failures.push(`the certificate was not reached; stages seen: ${stages.join(", ")}`);
  for (const stage of ["title", "president", "challenge", "briefing", "contacts", "interview", "suggestions", "results", "certificate"])
    if (!stages.includes(stage)) failures.push(`the stage "${stage}" was not seen`);
  // The page speaks the game's language, and the controls are named in it.
  const lang = await page.evaluate(() => document.documentElement.lang);
  if (lang !== options.lang) failures.push(`the page's language is "${lang}", not "${options.lang}"`);
  const save = strings().text(options.lang, "UI/Decision/Certificate/SavePicture");
  if (reached && await page.getByRole("button", { name: save, exact: true }).count() === 0)
    failures.push(`no button "${save}" on the certificate`);
  else if (reached && options.savePicture) failures.push(...await savePicture(page, save));
  console.log(`${options.lang} ${options.orientation}: ${reached ? "certificate" : "stopped"} after ${((Date.now() - started) / 1000).toFixed(0)} s`);
  return failures;
}
