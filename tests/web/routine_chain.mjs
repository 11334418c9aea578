// In headless Chromium: chains of 20,000 and 200,000 nested routines that finish at once complete,
// and on a flat stack, as the routine runner hands over between them in the browser build.
//   node routine_chain.mjs URL
import { chromium } from "playwright-core";

const [url] = process.argv.slice(2);
const browser = await chromium.launch({ executablePath: process.env.VANTOR_CHROMIUM || "/usr/bin/chromium", args: ["--no-sandbox"] });
let ok = true;
try {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.vantorReady === true, null, { timeout: 30000 });
  const run = (length) => page.evaluate((n) => {
    try {
      const finished = Module.ccall("vantor_routine_chain", "number", ["number"], [n]);
      return `${finished} of ${2 * n} routines finished, the deep chain spanning ` +
        `${Module.ccall("vantor_routine_chain_stack_bytes", "number", [], [])} stack bytes`;
    } catch (e) { return String(e); }
  }, length);
  // The deep chain's frames must all run at the same stack depth; 200,000 levels would take
  // several megabytes of the module's 5 MB stack if each hand-over nested a call.
  for (const length of [20000, 200000]) {
    const result = await run(length);
    const bytes = Number(result.split("spanning ")[1]?.split(" ")[0]);
    const passed = result.startsWith(`${2 * length} of ${2 * length}`) && bytes < 64 * 1024;
    ok = ok && passed;
    console.log(`${passed ? "ok" : "FAILED"}: chains of ${length}: ${result}`);
  }
} finally {
  await browser.close();
}
process.exit(ok ? 0 : 1);
