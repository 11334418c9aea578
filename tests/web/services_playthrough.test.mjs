// A logged-in play-through in the browser against vantor-services, which also serves the page: the
// player logs in through the game's own login dialog (its fields are page inputs), plays to the
// certificate, and the services then hold the final checkpoint for that user and every event of
// the run exactly once, all uploaded for that user; a reload finds the player still logged in, and
// after a logout a reload does not.
import { readFileSync } from "node:fs";
import { openGame, pressControl, runTest, screenshots, waitForDrawn } from "./harness.mjs";
import { playToCertificate } from "./playthrough_player.mjs";
import { expectedNetworkNoise, withServices } from "./services_server.mjs";

const english = JSON.parse(readFileSync(new URL("../../assets/strings/en.json", import.meta.url), "utf8")).entries;
const text = (key) => english[key].replace(/<[^>]*>/g, "");

const user = "ada", password = "analytical-engine-1843";

// The failures of one play-through, without the console lines of answers the run expects (the
// first load of a new player's state is a 404).
async function play(browser, services) {
  const uid = services.addUser(user, password);
  const { page, failures } = await openGame(browser, { base: services.url, path: "bundle/index.html" });
  await waitForDrawn(page);

  // The game's own login dialog: the hosting page has no account pages of its own.
  await pressControl(page.getByRole("button", { name: text("UI/Login/Prompt/Login"), exact: true }), { timeout: 60000 });
  // A field is named by its label or, where the label stands beside it, by its hint.
  const field = (key) => page.getByLabel(text(key), { exact: true })
    .or(page.getByLabel(text(`${key}Hint`), { exact: true }));
  await field("UI/Login/Form/UserName").fill(user);
  await field("UI/Login/Form/Password").fill(password);
  await pressControl(page.getByRole("button", { name: text("UI/Login/Form/Submit"), exact: true }));
  await page.getByRole("dialog", { name: text("UI/Login/Form/Title"), exact: true })
    .waitFor({ state: "detached", timeout: 30000 });

  // The results screen uploads the run's events; this is the answer to the upload with completeGame.
  const completionUploaded = page.waitForResponse((r) => r.url().endsWith("/events/clientUserEvents") &&
    r.ok() && (r.request().postData() || "").includes('"completeGame"'), { timeout: 0 });
  const log = [];
  const reached = await playToCertificate(page, { lang: "en", 
    log: (line) => log.push(line), onStage: async (stage) => {
      await page.screenshot({ path: `${screenshots}/services_${stage}_en.png` });
      return false;
    } });
  if (!reached) failures.push(`the certificate was not reached; the last presses:\n    ${log.slice(-8).join("\n    ")}`);

  const inTime = await Promise.race([completionUploaded.then(() => true),
    new Promise((resolve) => setTimeout(() => resolve(false), 120000))]);
  const count = (name) => services.query("SELECT count(*) FROM events WHERE name = ?", [name])[0][0];
  if (!inTime || count("completeGame") !== 1) {
    failures.push(`completeGame arrived ${count("completeGame")} times; the last presses:\n    ${log.slice(-8).join("\n    ")}`);
    return failures;
  }

  const state = services.query("SELECT serial_number, state FROM activity_states WHERE uid = ? AND activity_id = 30", [uid]);
  const saved = state.length ? JSON.parse(state[0][1]) : null;
  if (!saved || saved.checkpointID !== 3)
    failures.push(`the remote state is not at the results checkpoint: ${JSON.stringify(state).slice(0, 300)}`);

  for (const [name, times] of [["appLaunch", 1], ["startGame", 1], ["intervieweeSelected", 3]])
    if (count(name) !== times) failures.push(`${name} arrived ${count(name)} times, not ${times}`);
  // Each event once: no two share name, time and attributes.
  const twice = services.query(`SELECT e.name, e.client_timestamp, count(*) FROM events e
      LEFT JOIN (SELECT event_id, group_concat(name || '=' || coalesce(value, ''), '|') AS attributes
                 FROM (SELECT * FROM event_attributes ORDER BY event_id, position) GROUP BY event_id) a ON a.event_id = e.id
      GROUP BY e.name, e.client_timestamp, a.attributes HAVING count(*) > 1`);
  for (const [name, at, times] of twice) failures.push(`${name} at ${at} arrived ${times} times`);
  const others = services.query("SELECT count(*) FROM event_batches WHERE uid IS NULL OR uid <> ?", [uid])[0][0];
  if (others !== 0) failures.push(`${others} event batches were not uploaded for the logged-in player`);

  // The browser keeps the session cookie: a reload logs the player in silently.
  await page.reload();
  await page.getByRole("button", { name: text("UI/Login/ChangeUser/Continue"), exact: true })
    .waitFor({ timeout: 60000 });
  const greeting = text("UI/Login/ChangeUser/Greeting").replace("{0}", user);
  if (!(await page.getByText(greeting, { exact: true }).count())) failures.push(`after a reload "${greeting}" is not shown`);

  // A logout ends the session for good: the next reload offers the login again.
  await pressControl(page.getByRole("button", { name: text("UI/Login/ChangeUser/Logout"), exact: true }));
  await page.getByRole("dialog", { name: text("UI/Login/Form/Title"), exact: true }).waitFor();
  await page.reload();
  await page.getByRole("button", { name: text("UI/Login/Prompt/Skip"), exact: true }).waitFor({ timeout: 60000 });
  if (await page.getByText(greeting, { exact: true }).count()) failures.push("after a logout a reload logs the player in again");
  return failures;
}

await runTest("a logged-in browser play-through saves remotely and sends each event once", (browser) =>
  withServices(async (services) => (await play(browser, services)).filter((f) => !expectedNetworkNoise.test(f))));
