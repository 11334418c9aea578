// When IndexedDB fails: a copy that fails is logged and made again later (here when the page
// hides), nothing of it lost; with no IndexedDB at all (a private window) the game still starts and
// plays, its saves kept in memory, and the log says so.
import { openGame, pressControl, runTest } from "./harness.mjs";
import { contextWithoutServices, journals, playAnonymously, storedFiles, waitForStorage, withoutServiceNoise }
  from "./storage_store.mjs";

// A page of its own (no services, so its journals stay) whose console warnings are kept; setUp runs
// in it before the game's scripts.
async function pageWith(browser, setUp) {
  const context = await contextWithoutServices(browser);
  const warnings = [];
  context.on("console", (m) => { if (m.type() === "warning") warnings.push(m.text()); });
  await context.addInitScript(setUp);
  const opened = await openGame(browser, { context });
  return { ...opened, warnings };
}

await runTest("a failed copy to IndexedDB is made again; without IndexedDB the game still plays", async (browser) => {
  const failures = [];

  // Writes to IndexedDB fail while the page says so; reads work.
  const failing = await pageWith(browser, () => {
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
      if (mode === "readwrite" && window.failWrites) throw new DOMException("the disk is full", "QuotaExceededError");
      return transaction.call(this, stores, mode, ...rest);
    };
  });
  await waitForStorage(failing.page);
  await failing.page.evaluate(() => { window.failWrites = true; });
  await playAnonymously(failing.page, () => Module.vantorStorage.failures > 0);
  if (journals(await storedFiles(failing.page)).length) failures.push("a journal is stored although every write failed");
  if (!failing.warnings.some((w) => w.includes("could not be copied to IndexedDB") && w.includes("the disk is full")))
    failures.push(`no warning of the failed copy; warnings: ${failing.warnings.join(" | ")}`);
  await failing.page.evaluate(() => {
    window.failWrites = false;
    window.dispatchEvent(new Event("pagehide"));
  });
  await failing.page.waitForFunction(() => Module.vantorStorage.syncs > 0, null, { timeout: 10000 });
  if (journals(await storedFiles(failing.page)).length !== 1) failures.push("the retried copy did not store the journal");
  failures.push(...withoutServiceNoise(failing.failures));

  // No IndexedDB at all, or one that refuses to open (as in some private windows).
  const unusable = [
    ["no IndexedDB", () => Object.defineProperty(window, "indexedDB", { get: () => undefined, configurable: true })],
    ["IndexedDB refusing to open", () => {
      IDBFactory.prototype.open = () => { throw new DOMException("not allowed in a private window", "InvalidStateError"); };
    }],
  ];
  for (const [what, setUp] of unusable) {
    const none = await pageWith(browser, setUp);
    const stats = await waitForStorage(none.page);
    if (stats.available) failures.push(`${what}: storage reported usable`);
    if (!none.warnings.some((w) => w.includes("saves stay in memory for this session")))
      failures.push(`${what}: no warning that saves stay in memory; warnings: ${none.warnings.join(" | ")}`);
    // The game starts after the failed load and plays: past the login prompt to the title.
    await pressControl(none.page.getByRole("button", { name: "Play without logging in", exact: true }), { timeout: 60000 });
    await none.page.getByRole("button", { name: "New game", exact: true }).waitFor({ timeout: 30000 })
      .catch(() => failures.push(`${what}: the title never showed its new game button`));
    failures.push(...withoutServiceNoise(none.failures).map((f) => `${what}: ${f}`));
    await none.context.close();
  }
  return failures;
});
