// What the storage tests share: the game's data folder as IndexedDB holds it, read from the page,
// and a way to make the game write its first files.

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

// Plays past the login prompt ("Play without logging in"), after which the game writes its first
// journal; presses again while the splash is still showing. Resolves when the game wrote something.
export async function playAnonymously(page, wrote) {
  for (let attempt = 0; attempt < 30; ++attempt) {
    await page.mouse.click(485, 527);  // the prompt's left button on a 1280x720 page
    try {
      await page.waitForFunction(wrote, null, { timeout: 1000 });
      return;
    } catch {}
  }
  throw new Error("the game wrote nothing after the login prompt");
}

export const journals = (files) => Object.keys(files).filter((p) => /^\/data\/AnalyticsJournals\/[0-9a-f-]{36}\.json$/.test(p));
