// Reload after a checkpoint continues at that checkpoint: played through the ARIA mirror by role
// and name to the contact list (the first checkpoint, saved locally), the page reloads, and the
// title's continue takes the player back to the contact list. Prints how long the save took to
// reach IndexedDB.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { openGame, pressControl, runTest } from "./harness.mjs";
import { commitDelays, startCommitWatch, storageStats, storedFiles, waitForStorage, withoutServiceNoise } from "./storage_store.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const en = JSON.parse(readFileSync(join(root, "assets", "strings", "en.json"), "utf8")).entries;
const text = (key) => String(en[key]).replace(/<[^>]*>/g, "").trim();
const CONTACT_LIST = 1;  // the checkpoint the director sets after the briefing

const button = (page, name) => page.getByRole("button", { name, exact: true }).first();
const press = (page, name) => pressControl(button(page, name));

// The checkpoint of the local save IndexedDB holds, or null when it holds none.
async function storedCheckpoint(page) {
  const files = await storedFiles(page);
  const save = Object.keys(files).find((p) => /^\/data\/SaveData\/[^/]+\/data\.json$/.test(p));
  if (!save) return null;
  const find = (value) => {
    if (!value || typeof value !== "object") return undefined;
    if ("checkpointID" in value) return value.checkpointID;
    for (const child of Object.values(value)) {
      const found = find(child);
      if (found !== undefined) return found;
    }
    return undefined;
  };
  return find(JSON.parse(files[save])) ?? null;
}

await runTest("a reload after a checkpoint continues at that checkpoint", async (browser) => {
  const { page, failures } = await openGame(browser);
  await waitForStorage(page);
  await startCommitWatch(page, /\/SaveData\/[^/]+\/data\.json$/);
  const contact = page.getByRole("checkbox").first();

  // To the contact list: the Race to the Moon, its introduction and briefing.
  await press(page, text("UI/Login/Prompt/Skip"));
  await press(page, text("UI/Title/NewGame"));
  await press(page, "John F. Kennedy");
  await pressControl(page.getByRole("button", { name: new RegExp(`^${text("Content/RaceToTheMoon/Name")}`) }).first());
  await press(page, text("UI/Decision/Introduction/Proceed"));
  // The room: the president's greeting, the notes on the situation, then on to the contacts.
  await press(page, text("UI/Decision/Room/Next"));
  await press(page, text("UI/Decision/Room/Next"));
  await press(page, text("UI/Decision/Room/ToContacts"));
  await contact.waitFor({ timeout: 30000 });

  // The checkpoint's save reaches IndexedDB.
  let checkpoint = await storedCheckpoint(page);
  for (let copies = 0; copies < 50 && checkpoint !== CONTACT_LIST; ++copies) {
    const done = (await storageStats(page)).syncs;
    await page.waitForFunction((n) => Module.vantorStorage.syncs > n, done, { timeout: 30000 });
    checkpoint = await storedCheckpoint(page);
  }
  if (checkpoint !== CONTACT_LIST) return [...withoutServiceNoise(failures), `IndexedDB holds checkpoint ${checkpoint}, not ${CONTACT_LIST}`];
  const timing = await storageStats(page);
  const delays = await commitDelays(page);

  // After the reload the title offers to continue, and continuing opens the contact list again.
  await page.reload();
  await waitForStorage(page);
  await press(page, text("UI/Login/Prompt/Skip"));
  await press(page, text("UI/Title/Continue"));
  await contact.waitFor({ timeout: 30000 }).catch(() => failures.push("continuing did not open the contact list"));
  if (await button(page, text("UI/Decision/Introduction/Proceed")).isVisible())
    failures.push("continuing showed the introduction again");

  console.log(`IndexedDB: the saves could be read from IndexedDB ${delays.join(", ")} ms after they were written; ` +
    `the last copy started ${timing.lastStartMs.toFixed(1)} ms after its first change, the game heard it confirmed ` +
    `after ${timing.lastSyncMs.toFixed(1)} ms (slowest copy ${timing.maxSyncMs.toFixed(1)} ms)`);
  return withoutServiceNoise(failures);
});
