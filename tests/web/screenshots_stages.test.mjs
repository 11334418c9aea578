// Every stage the browser play-throughs kept a screenshot of (<lang>_<orientation>_<stage>.png in
// $VANTOR_SCREENSHOTS, written by the playthrough*.test.mjs that run before this file) has the
// pixel size and the content of the native autoplay run's screenshot of that stage, played at the
// same size and in the same language (screenshots_compare.mjs explains the comparison).
// browser-test: last
import { existsSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { runTest, screenshots } from "./harness.mjs";
import { compareContent, nativeScreenshots } from "./screenshots_compare.mjs";

// The native run's file for a stage the play-through names (the first screen of the first interview
// stands for the interview).
const nativeName = (stage, lang) => `${stage === "interview" ? "interview1_first" : stage}_${lang}.png`;
// The stages both runs catch in the same state. From the award on they do not: the play-through
// keeps a stage when it first sees the control it presses there (the award's button before its
// pop-up, the results while the score still counts up), the autoplay run when the stage's controls
// have settled, and the two runs' scores need not agree. The settings have no native counterpart,
// and in a language other than English neither have the prompt and the title, which the browser
// shows in English before the play-through switches the language there.
const comparable = ["dialog", "title", "president", "challenge", "introduction", "briefing", "contacts", "interview", "suggestions"];
const notComparable = (stage, lang) => !comparable.includes(stage) || (lang !== "en" && ["dialog", "title"].includes(stage));
// Bounds as for the title (screenshots.test.mjs), wider: later stages hold more text, and the two
// runs catch a screen at moments a few frames apart. Measured: means up to 0.44, worst blocks up to 45.
const SAME_SCREEN = { mean: 4, worst: 64 };

const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
const here = fileURLToPath(new URL(".", import.meta.url));
const bundle = join(process.env.VANTOR_WEB_BUILD || join(here, "../../build-web/site"), "bundle/vantor.wasm");

// One play-through's stages against the native run's PNGs in folder; the failures.
async function compareRun(comparer, key, run, folder) {
  const failures = [];
  const [w, h] = run.size;
  const [cols, rows] = w >= h ? [96, 54] : [54, 96];
  for (const { stage, file } of run.stages.sort((a, b) => a.stage.localeCompare(b.stage))) {
    if (notComparable(stage, run.lang)) {
      console.log(`  ${key} ${stage}: not compared`);
      continue;
    }
    const nativeFile = join(folder, nativeName(stage, run.lang));
    if (!existsSync(nativeFile)) {
      failures.push(`${key} ${stage}: the native run has no ${nativeName(stage, run.lang)}`);
      continue;
    }
    const r = await compareContent(comparer, readFileSync(join(screenshots, file)), readFileSync(nativeFile), cols, rows);
    const figures = `mean ${r.mean.toFixed(2)}, worst block ${r.worst.toFixed(1)}`;
    if (r.sizeA.join("x") !== r.sizeB.join("x")) failures.push(`${key} ${stage}: browser ${r.sizeA.join("x")}, native ${r.sizeB.join("x")}`);
    else if (r.mean > SAME_SCREEN.mean || r.worst > SAME_SCREEN.worst) failures.push(`${key} ${stage}: content differs (${figures})`);
    else console.log(`  ${key} ${stage}: ${r.sizeA.join("x")}, ${figures}`);
  }
  return failures;
}

await runTest("the play-throughs' stages match the native game's in size and content", async (browser) => {
  const failures = [];
  const playThroughs = readdirSync(here).filter((f) => /^playthrough.*\.test\.mjs$/.test(f));
  const builtAt = existsSync(bundle) ? statSync(bundle).mtimeMs : 0;
  // This build's play-through screenshots, by language and orientation.
  const runs = new Map();
  for (const file of readdirSync(screenshots)) {
    const m = /^(en|es)_(landscape|portrait)_([a-z]+)\.png$/.exec(file);
    if (!m || statSync(join(screenshots, file)).mtimeMs < builtAt) continue;
    const key = `${m[1]}_${m[2]}`;
    if (!runs.has(key)) runs.set(key, { lang: m[1], stages: [] });
    runs.get(key).stages.push({ stage: m[3], file });
  }
  if (runs.size === 0) {
    if (playThroughs.length) failures.push(`no play-through screenshots of this build in ${screenshots}: run ${playThroughs.join(", ")} first`);
    else console.log("  no browser play-through in this tree; nothing to compare");
    return failures;
  }
  const comparer = await (await browser.newContext()).newPage();
  // The native runs, one for each language and size, all at once.
  const natives = new Map();
  for (const [key, run] of runs) {
    const [w, h] = pngSize(readFileSync(join(screenshots, run.stages[0].file)));
    run.size = [w, h];
    natives.set(key, nativeScreenshots(run.lang, w, h).catch((e) => e));
  }
  for (const [key, run] of runs) {
    const folder = await natives.get(key);
    if (folder instanceof Error) failures.push(`${key}: ${folder.message}`);
    else {
      failures.push(...await compareRun(comparer, key, run, folder));
      rmSync(dirname(folder), { recursive: true, force: true });
    }
  }
  return failures;
});
