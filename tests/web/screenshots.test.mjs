// The browser build shows what the native game shows: the login prompt and the title, at 1920x1080
// and 1080x1920, have the native headless game's pixel size and the same content within a bound
// (screenshots_compare.mjs explains the thumbnails). Both builds' screenshots are kept in
// $VANTOR_SCREENSHOTS as browser_<lang>_<orientation>_<stage>.png and native_<...>.png.
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { openGame, pressControl, runTest, screenshots } from "./harness.mjs";
import { canvasPng, compareContent, nativeScreenshots, orientation, settled, strings } from "./screenshots_compare.mjs";

// Thumbnail differences (grey levels of 255) allowed between the two builds' pictures of one screen:
// over the whole picture, and in its worst block. Measured for the same screen: means 0.1 to 0.2,
// worst blocks 9 to 12 (where a block holds the edges of bold text: the two font rasterisers
// weigh stems differently). A button's label painted out of the native picture gives a worst
// block of 85, and the test checks that it stays above the bound, so a missing element is caught.
const SAME_SCREEN = { mean: 2, worst: 32 };
const thumbnail = (w, h) => (w >= h ? [96, 54] : [54, 96]);

await runTest("the browser's screens match the native game's in size and content", async (browser) => {
  const failures = [];
  const comparer = await (await browser.newContext()).newPage();  // decodes and compares the PNGs
  const lang = "en";  // the browser starts in English; other languages come through the settings
  const text = strings(lang);
  for (const [w, h] of [[1920, 1080], [1080, 1920]]) {
    const where = `${lang} ${w}x${h}`;
    const nativeFolder = nativeScreenshots(lang, w, h).catch((e) => e);  // runs while the browser plays
    const { context, page, failures: pageFailures } = await openGame(browser, { viewport: { width: w, height: h } });
    const shots = {};
    let labelBox = null;  // where the title's first button is, from the page's mirror of the controls
    // Each screen as a player first sees it: its first control on the page, the entrance over.
    for (const [stage, button] of [["dialog", text["UI/Login/Prompt/Skip"]], ["title", text["UI/Title/NewGame"]]]) {
      const control = page.getByRole("button", { name: button, exact: true });
      await control.waitFor({ timeout: 60000 });
      await settled(page);
      shots[stage] = await canvasPng(page);
      writeFileSync(join(screenshots, `browser_${lang}_${orientation(w, h)}_${stage}.png`), shots[stage]);
      if (stage === "dialog") await pressControl(control);
      else {
        const box = await control.boundingBox();
        labelBox = { x: box.x, y: box.y, w: box.width, h: box.height };
      }
    }
    failures.push(...pageFailures.map((f) => `${where}: ${f}`));
    await context.close();

    const folder = await nativeFolder;
    if (folder instanceof Error) {
      failures.push(`${where}: ${folder.message}`);
      continue;
    }
    const [cols, rows] = thumbnail(w, h);
    const native = {};
    for (const stage of Object.keys(shots)) native[stage] = readFileSync(join(folder, `${stage}_${lang}.png`));
    rmSync(dirname(folder), { recursive: true, force: true });
    for (const stage of Object.keys(shots)) {
      writeFileSync(join(screenshots, `native_${lang}_${orientation(w, h)}_${stage}.png`), native[stage]);
      const r = await compareContent(comparer, shots[stage], native[stage], cols, rows);
      const figures = `mean ${r.mean.toFixed(2)}, worst block ${r.worst.toFixed(1)}`;
      if (r.sizeA.join("x") !== `${w}x${h}` || r.sizeB.join("x") !== `${w}x${h}`)
        failures.push(`${where} ${stage}: browser ${r.sizeA.join("x")}, native ${r.sizeB.join("x")}, page ${w}x${h}`);
      else if (r.mean > SAME_SCREEN.mean || r.worst > SAME_SCREEN.worst) failures.push(`${where} ${stage}: content differs (${figures})`);
      else console.log(`  ${where} ${stage}: ${r.sizeA.join("x")}, ${figures}`);
    }
    // The title's first button with its label painted out of the native picture is told apart.
    const missing = await compareContent(comparer, shots.title, native.title, cols, rows, labelBox);
    console.log(`  ${where} title without its first label: worst block ${missing.worst.toFixed(1)}`);
    if (missing.worst <= SAME_SCREEN.worst)
      failures.push(`${where}: a missing label goes unnoticed (worst block ${missing.worst.toFixed(1)})`);
  }
  return failures;
});
