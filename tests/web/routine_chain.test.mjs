// Chains of 20,000 and 200,000 nested routines that finish at once complete, and on a flat stack,
// as the routine runner hands over between them in the browser build.
import { openGame, runTest } from "./harness.mjs";

await runTest("long chains of nested routines finish on a flat stack", async (browser) => {
  const { page, failures } = await openGame(browser, { path: "bundle-tests/routine_chain.html" });
  await page.waitForFunction(() => window.vantorReady === true, null, { timeout: 30000 });
  // The deep chain's frames must all run at the same stack depth; 200,000 levels would take
  // several megabytes of the module's stack if each hand-over nested a call.
  for (const length of [20000, 200000]) {
    const result = await page.evaluate((n) => {
      try {
        const finished = Module.ccall("vantor_routine_chain", "number", ["number"], [n]);
        return { finished, bytes: Module.ccall("vantor_routine_chain_stack_bytes", "number", [], []) };
      } catch (e) { return { error: String(e) }; }
    }, length);
    if (result.error) failures.push(`chain of ${length}: ${result.error}`);
    else if (result.finished !== 2 * length || result.bytes >= 64 * 1024)
      failures.push(`chain of ${length}: ${result.finished} of ${2 * length} finished, ${result.bytes} stack bytes`);
  }
  return failures;
});
