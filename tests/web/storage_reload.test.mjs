// The data folder in IndexedDB: what the game writes reaches IndexedDB and is there again after a
// reload (the folder is loaded before the game starts: the game finds its journal and sends it), and
// a change is not lost when the page goes away at the end of the frame that made it (its copy has
// started by then). The game's services are out of reach, so its journals stay where it wrote them.
// Prints how long a change takes to reach IndexedDB.
import { openGame, runTest, webUrl } from "./harness.mjs";
import { contextWithoutServices, journals, playAnonymously, storageStats, storedFiles, waitForStorage, withoutServiceNoise }
  from "./storage_store.mjs";

const wroteSomething = () => Module.vantorStorage.syncs > 0;

await runTest("saved files reach IndexedDB and come back after a reload", async (browser) => {
  const { page, failures } = await openGame(browser, { context: await contextWithoutServices(browser) });
  const fresh = await waitForStorage(page);
  if (!fresh.available) failures.push("IndexedDB is not usable in a fresh page");
  if (Object.keys(await storedFiles(page)).length) failures.push("a fresh page already has stored files");

  // First visit: the game's first journal reaches IndexedDB whole.
  await playAnonymously(page, wroteSomething);
  const first = await storedFiles(page);
  const [journal] = journals(first);
  if (!journal) return [...withoutServiceNoise(failures), `no journal stored; stored: ${Object.keys(first).join(", ")}`];
  try {
    JSON.parse(first[journal]);
  } catch (e) {
    failures.push(`the stored journal is not whole JSON: ${e.message}`);
  }
  const timing = await storageStats(page);

  // Second visit: the stored files are loaded before the game starts, so the game finds the first
  // visit's journal and sends it (to services out of reach, so it stays); its own writes add to it.
  const journalId = journal.match(/([0-9a-f-]{36})\.json$/)[1];
  const sent = page.waitForRequest((r) => r.method() === "POST" && r.url().endsWith("/clientUserEvents") &&
    r.headers()["idempotency-key"] === journalId, { timeout: 60000 }).catch(() => null);
  await page.reload();
  const again = await waitForStorage(page);
  if (!again.available) failures.push("IndexedDB is not usable after the reload");
  if (!(await sent)) failures.push("after the reload the game never sent the first visit's journal: it did not find it");
  await playAnonymously(page, wroteSomething);
  const second = await storedFiles(page);
  if (!(journal in second)) failures.push("the first visit's journal is gone after the reload");
  if (journals(second).length < 2) failures.push(`the second visit stored no journal of its own: ${journals(second)}`);

  // Third visit, left for a blank page at the end of the frame that first changed the folder: its
  // copy has started by then, and the change is in IndexedDB afterwards.
  await page.reload();
  await waitForStorage(page);
  const before = new Set(journals(await storedFiles(page)));
  await page.evaluate(() => {
    const watch = () => {
      const s = Module.vantorStorage;
      if (s.changes === 0) return requestAnimationFrame(watch);
      sessionStorage.setItem("startedWhenChanged", String(s.started));
      location.href = "about:blank";
    };
    requestAnimationFrame(watch);
  });
  const leaving = page.waitForURL("about:blank", { timeout: 60000 });
  await playAnonymously(page, () => location.href === "about:blank").catch(() => {});  // the page may go first
  await leaving;
  await page.goto(`${webUrl}bundle/index.html`);
  await waitForStorage(page);
  const started = await page.evaluate(() => sessionStorage.getItem("startedWhenChanged"));
  if (started !== "1") failures.push(`copies started by the end of the frame that changed the folder: ${started}, not 1`);
  const third = journals(await storedFiles(page)).filter((p) => !before.has(p));
  if (third.length !== 1) failures.push(`the change made as the page went away is not stored (new journals: ${third})`);

  console.log(`IndexedDB: loaded in ${again.loadMs.toFixed(1)} ms; a change reached it ${timing.lastSyncMs.toFixed(1)} ms after it was written`);
  return withoutServiceNoise(failures);
});
