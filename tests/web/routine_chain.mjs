// In headless Chromium: 20,000 nested routines that finish at once complete with the routine
// runner's hand-over, the browser build's default. Also reports, without failing, how much stack
// the deep chain spans in either mode.
//   node routine_chain.mjs URL
import { chromium } from "playwright-core";

const [url] = process.argv.slice(2);
const browser = await chromium.launch({ executablePath: process.env.VANTOR_CHROMIUM || "/usr/bin/chromium", args: ["--no-sandbox"] });
let ok = false;
try {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.vantorReady === true, null, { timeout: 30000 });
  const run = (trampoline, length) => page.evaluate(([t, n]) => {
    try {
      const finished = Module.ccall("vantor_routine_chain", "number", ["number", "number"], [t, n]);
      return `${finished} of ${2 * n} routines finished, the deep chain spanning ` +
        `${Module.ccall("vantor_routine_chain_stack_bytes", "number", [], [])} stack bytes`;
    } catch (e) { return String(e); }
  }, [trampoline, length]);
  const withHandOver = await run(1, 20000);
  ok = withHandOver.startsWith("40000 of 40000");
  console.log(`chains of 20000, with the runner's hand-over: ${withHandOver}`);
  console.log(`chains of 20000, with plain symmetric transfer: ${await run(0, 20000)}`);
} finally {
  await browser.close();
}
process.exit(ok ? 0 : 1);
