// Browser smoke test of the web bundle: the page loads the module in headless Chromium, the game
// draws its first screen on the canvas, a click on "Play without logging in" (the first dialog's
// left button) reaches the game and changes the screen, and no error reaches the console.
// Writes a screenshot of the first screen and of the one after the click.
//   node smoke.mjs URL SCREENSHOT_DIR
import { chromium } from "playwright-core";

const [url, screenshots] = process.argv.slice(2);

// A small greyscale thumbnail of the canvas, to tell screens apart.
const thumbnail = () => {
  const c = document.querySelector("#vantor-canvas");
  const probe = document.createElement("canvas");
  probe.width = 64; probe.height = 36;
  const g = probe.getContext("2d");
  g.drawImage(c, 0, 0, 64, 36);
  const d = g.getImageData(0, 0, 64, 36).data;
  const out = [];
  for (let i = 0; i < d.length; i += 4) out.push((d[i] + d[i + 1] + d[i + 2]) / 3);
  return out;
};
const difference = (a, b) => a.reduce((sum, v, i) => sum + Math.abs(v - b[i]), 0) / a.length;
const executablePath = process.env.VANTOR_CHROMIUM || "/usr/bin/chromium";
const browser = await chromium.launch({ executablePath, args: ["--no-sandbox"] });
const failures = [];
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  page.on("pageerror", (e) => failures.push(`page error: ${e.message}`));
  page.on("console", (m) => { if (m.type() === "error") failures.push(`console error: ${m.text()}`); });
  await page.goto(url);
  // Drawn: the canvas holds pixels that are not all the same colour.
  await page.waitForFunction(() => {
    const c = document.querySelector("#vantor-canvas");
    if (!c || c.width < 2 || !Module.vantorWeb || !Module.vantorWeb.context) return false;
    const probe = document.createElement("canvas");
    probe.width = 64; probe.height = 36;
    const g = probe.getContext("2d");
    g.drawImage(c, 0, 0, 64, 36);
    const d = g.getImageData(0, 0, 64, 36).data;
    for (let i = 4; i < d.length; i += 4)
      if (d[i] !== d[0] || d[i + 1] !== d[1] || d[i + 2] !== d[2]) return true;
    return false;
  }, null, { timeout: 60000, polling: 250 });
  await page.waitForTimeout(1500);  // let the first screen's entrance settle before the picture
  await page.screenshot({ path: `${screenshots}/first_en.png` });
  const before = await page.evaluate(thumbnail);
  await page.mouse.click(485, 527);  // "Play without logging in" on a 1280x720 page
  await page.waitForTimeout(3000);
  await page.screenshot({ path: `${screenshots}/after_click_en.png` });
  const change = difference(before, await page.evaluate(thumbnail));
  if (change < 4) failures.push(`the click changed nothing on the canvas (mean difference ${change.toFixed(1)})`);
} catch (e) {
  failures.push(String(e));
} finally {
  await browser.close();
}
if (failures.length) {
  console.error(failures.join("\n"));
  process.exit(1);
}
console.log(`ok: the game drew on the canvas and answered a click; screenshots in ${screenshots}`);
