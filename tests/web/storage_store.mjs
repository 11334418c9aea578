// What the storage tests share: the game's data folder as IndexedDB holds it, read from the page,
// a way to make the game write its first files, and the console lines that services out of reach leave.
import { pressControl } from "./harness.mjs";
import { expectedNetworkNoise } from "./services_server.mjs";

// Every stored file under /data: { path: text }, read straight from IndexedDB (no game code).
export function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(String(open.error));
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve({}); return; }
      const files = {};
      const transaction = db.transaction(["FILE_DATA"], "readonly");
      transaction.objectStore("FILE_DATA").openCursor().onsuccess = (e) => {
        const cursor = e.target.result;
        if (!cursor) return;
        if (cursor.value.contents) files[cursor.primaryKey] = new TextDecoder().decode(cursor.value.contents);
        cursor.continue();
      };
      transaction.oncomplete = () => { db.close(); resolve(files); };
      transaction.onabort = () => { db.close(); reject(String(transaction.error)); };
    };
  }));
}

// Waits until the game has loaded its data folder (or found IndexedDB unusable).
export async function waitForStorage(page) {
  await page.waitForFunction(() => typeof Module !== "undefined" && Module.vantorStorage && Module.vantorStorage.loaded,
    null, { timeout: 60000 });
  return page.evaluate(() => ({ ...Module.vantorStorage }));
}

// Counts of the copies the game started and finished.
export const storageStats = (page) => page.evaluate(() => ({ ...Module.vantorStorage }));

// Plays past the login prompt through its "Play without logging in" button, after which the game
// writes its first journal; resolves once wrote() holds in the page.
export async function playAnonymously(page, wrote) {
  await pressControl(page.getByRole("button", { name: "Play without logging in", exact: true }), { timeout: 60000 });
  await page.waitForFunction(wrote, null, { timeout: 30000 });
}

export const journals = (files) => Object.keys(files).filter((p) => /^\/data\/AnalyticsJournals\/[0-9a-f-]{36}\.json$/.test(p));

// A page context in which the game's services are out of reach (a closed loopback port), so the
// files it writes stay where it put them: no journal is sent and deleted meanwhile.
export async function contextWithoutServices(browser) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(() => {
    const nowhere = "http://127.0.0.1:9/";
    window.vantorHost = { apiConfig: { restUrl: nowhere + "services/rest/service_", domain: "org.example.vantor",
      userEventUrl: nowhere + "events/", activityStateUrl: nowhere + "state/" } };
  });
  return context;
}

// The page's failures without the browser's lines about the game's services failing to answer:
// the game plays on without them.
export const withoutServiceNoise = (failures) => failures.filter((f) => !expectedNetworkNoise.test(f));

// Measures, from a worker (a thread of its own, which the game's busy frames do not hold up), how
// long after a file matching pattern was written its new content could be read from IndexedDB:
// startCommitWatch(page, pattern) starts it; commitDelays(page) lists the delays seen, in ms.
export function startCommitWatch(page, pattern) {
  return page.evaluate((source) => {
    const code = `
      const pattern = new RegExp(${JSON.stringify(source)});
      const seen = new Map();
      const look = () => {
        const open = indexedDB.open("/data");
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); return; }
          const transaction = db.transaction(["FILE_DATA"], "readonly");
          transaction.objectStore("FILE_DATA").openCursor().onsuccess = (e) => {
            const cursor = e.target.result;
            if (!cursor) return;
            const written = cursor.value.timestamp.getTime();
            if (pattern.test(cursor.primaryKey) && seen.get(cursor.primaryKey) !== written) {
              seen.set(cursor.primaryKey, written);
              postMessage(Date.now() - written);
            }
            cursor.continue();
          };
          transaction.oncomplete = () => db.close();
        };
      };
      setInterval(look, 2);`;
    window.commitDelays = [];
    const worker = new Worker(URL.createObjectURL(new Blob([code], { type: "text/javascript" })));
    worker.onmessage = (e) => window.commitDelays.push(e.data);
  }, pattern.source);
}
export const commitDelays = (page) => page.evaluate(() => window.commitDelays.slice());
