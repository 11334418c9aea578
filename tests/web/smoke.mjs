// Browser smoke test of the web bundle: the page loads the module in headless Chromium, the game
// draws its first screen on the canvas, and no error reaches the console. Writes a screenshot.
//   node smoke.mjs URL SCREENSHOT_PATH
import { chromium } from "playwright-core";

const [url, screenshot] = process.argv.slice(2);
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
  await page.screenshot({ path: screenshot });
} catch (e) {
  failures.push(String(e));
} finally {
  await browser.close();
}
if (failures.length) {
  console.error(failures.join("\n"));
  process.exit(1);
}
console.log(`ok: the game drew on the canvas; screenshot ${screenshot}`);
