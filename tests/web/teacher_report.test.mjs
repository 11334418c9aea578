// A teacher's class report, end to end, on SQLite and on a private PostgreSQL server (skipped
// where Debian's postgresql package is missing): a teacher makes a class from a roster, three of
// its students play different challenges through the headless game logged in, one of them stopping
// in the middle, and the teacher reads the report in the browser: each student's stage, score and
// findings, the suggestion counts, and the CSV whose rows match the grid. Another teacher and a
// student get 403; axe-core finds no serious or critical violation on any page; the student named
// <script>alert(1)</script> is shown as text.
import { spawn, spawnSync } from "node:child_process";
import { chmodSync, chownSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { runTest } from "./harness.mjs";

const nativeBuild = process.env.VANTOR_NATIVE_BUILD || "build";
const servicesProgram = join(nativeBuild, "server", "vantor-services");
const gameProgram = join(nativeBuild, "src", "app", "vantor");
const assets = fileURLToPath(new URL("../../assets", import.meta.url));
const axePath = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

const catalogue = JSON.parse(readFileSync(join(assets, "content", "catalogue.json"), "utf8")).Objects;
const english = JSON.parse(readFileSync(join(assets, "strings", "en.json"), "utf8")).entries;
const text = (key) => english[key].replace(/<[^>]*>/g, "");
const record = (type, id) => catalogue.find((o) => o.type === type && o.Id === id);

const scriptName = "<script>alert(1)</script>";
// Who plays what: the last one gives up after 80 game seconds, in the middle of the challenge.
const players = [
  { name: "ana", challenge: "cuban_missile_crisis", args: ["--autoplay", "best"] },
  { name: scriptName, challenge: "bank_holiday", args: ["--autoplay", "random", "--seed", "4"] },
  { name: "ben", challenge: "lend_lease", args: ["--autoplay", "best", "--max-seconds", "80"], stops: true },
];

function run(program, args, input = "") {
  const ran = spawnSync(program, args, { input, encoding: "utf8" });
  if (ran.status !== 0) throw new Error(`${program} ${args.join(" ")}: ${ran.stderr}`);
  return ran.stdout;
}

function freePort() {
  return new Promise((resolve) => {
    const server = createServer().listen(0, "127.0.0.1", () => { const { port } = server.address(); server.close(() => resolve(port)); });
  });
}

// A private PostgreSQL cluster (as the "postgres" user when run as root), or null without the package.
async function startPostgres(folder) {
  const versions = existsSync("/usr/lib/postgresql") ? readdirSync("/usr/lib/postgresql").sort() : [];
  if (!versions.length) return null;
  const bin = `/usr/lib/postgresql/${versions.at(-1)}/bin`;
  const owner = {};
  if (process.getuid() === 0) {
    const id = (flag) => Number(spawnSync("id", [flag, "postgres"], { encoding: "utf8" }).stdout.trim());
    Object.assign(owner, { uid: id("-u"), gid: id("-g") });
    chownSync(folder, owner.uid, owner.gid);
  }
  chmodSync(folder, 0o700);
  const port = await freePort();
  const pg = (program, args) => {
    const ran = spawnSync(join(bin, program), args, { encoding: "utf8", ...owner });
    if (ran.status !== 0) throw new Error(`${program}: ${ran.stderr}${ran.stdout}`);
  };
  const data = join(folder, "data");
  pg("initdb", ["-D", data, "-A", "trust", "-U", "vantor", "-E", "UTF8", "--no-sync"]);
  pg("pg_ctl", ["-D", data, "-w", "-t", "30", "-l", join(folder, "server.log"), "-o",
    `-p ${port} -k ${folder} -c listen_addresses=127.0.0.1 -c fsync=off`, "start"]);
  return { uri: `postgresql://vantor@127.0.0.1:${port}/postgres`, stop: () => pg("pg_ctl", ["-D", data, "-m", "fast", "stop"]) };
}

async function startServices(db) {
  const child = spawn(servicesProgram, ["--port", "0", "--db", db, "--assets", assets, "--stop-on-input-end"],
    { stdio: ["pipe", "pipe", "pipe"] });
  let output = "";
  child.stderr.on("data", (d) => { output += d; });
  const port = await new Promise((resolve, reject) => {
    child.stdout.on("data", (d) => {
      output += d;
      const found = /listening on http:\/\/127\.0\.0\.1:(\d+)\//.exec(output);
      if (found) resolve(Number(found[1]));
    });
    child.on("exit", (code) => reject(new Error(`vantor-services exited (${code}):\n${output}`)));
  });
  return { url: `http://127.0.0.1:${port}`, log: () => output, stop: () => child.kill("SIGTERM") };
}

// One student's headless play-through, logged in; resolves with its exit code.
function play(player, password, config, dataDir) {
  const child = spawn(gameProgram, ["--headless", "--config", config, "--login", player.name, "--data-dir", dataDir,
    "--challenge", player.challenge, "--assets", assets, ...player.args], { stdio: ["pipe", "ignore", "pipe"] });
  let errors = "";
  child.stderr.on("data", (d) => { errors += d; });
  child.stdin.end(password + "\n");
  return new Promise((resolve) => child.on("exit", (code) => resolve({ code, errors })));
}

// The save the game kept on its side: the same state it uploaded.
function localSave(dataDir) {
  const folder = join(dataDir, "SaveData");
  const user = readdirSync(folder).find((name) => name !== "-1");
  return JSON.parse(readFileSync(join(folder, user, "data.json"), "utf8"));
}

async function axeViolations(page, where, failures) {
  if (!await page.evaluate(() => !!window.axe)) await page.addScriptTag({ path: axePath });
  const violations = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ["violations"] })).violations);
  for (const v of violations)
    if (v.impact === "serious" || v.impact === "critical")
      failures.push(`${where}: ${v.id} (${v.impact}): ${v.help} at ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

async function logIn(page, url, name, password) {
  await page.goto(`${url}/teacher?lang=en`);
  await page.getByLabel("User name").fill(name);
  await page.getByLabel("Password").fill(password);
  const [answer] = await Promise.all([page.waitForResponse((r) => r.url().endsWith("/teacher/login")),
    page.getByRole("button", { name: "Log in" }).click()]);
  await page.waitForLoadState();
  return answer.status();
}

// CSV text -> rows of fields.
function parseCsv(textOfFile) {
  const rows = [];
  let row = [], field = "", quoted = false;
  for (let i = 0; i < textOfFile.length; ++i) {
    const c = textOfFile[i];
    if (quoted) {
      if (c === '"' && textOfFile[i + 1] === '"') { field += '"'; ++i; } else if (c === '"') quoted = false; else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ",") { row.push(field); field = ""; } else if (c === "\n") { row.push(field.replace(/\r$/, "")); rows.push(row); row = []; field = ""; } else field += c;
  }
  return rows;
}

async function checkReport(browser, storage, db, folder) {
  const failures = [];
  const say = (message) => failures.push(`${storage}: ${message}`);
  const services = await startServices(db);
  try {
    const admin = (...args) => run(servicesProgram, [...args, "--db", db]);
    run(servicesProgram, ["add-user", "ortiz", "--teacher", "--db", db], "teacher-password\n");
    run(servicesProgram, ["add-user", "lee", "--teacher", "--db", db], "other-teacher-password\n");
    const classId = admin("add-class", "7B", "--teacher", "ortiz").trim();
    const roster = join(folder, "roster.csv");
    writeFileSync(roster, "name\n" + players.map((p) => p.name).join("\n") + "\n");
    const passwords = Object.fromEntries(parseCsv(admin("import-roster", "7B", roster)).slice(1));
    const config = join(folder, "vantor.json");
    writeFileSync(config, JSON.stringify({
      api: { restUrl: `${services.url}/services/rest/service_`, domain: "org.example.vantor",
        userEventUrl: `${services.url}/events/`, activityStateUrl: `${services.url}/state/` },
      game: { displayLoginPromo: true } }));

    const runs = await Promise.all(players.map((p, i) => play(p, passwords[p.name], config, join(folder, `student${i}`))));
    runs.forEach((r, i) => {
      if (r.code !== (players[i].stops ? 3 : 0)) say(`${players[i].name}'s play ended with ${r.code}: ${r.errors.slice(-400)}`);
    });
    const saves = players.map((p, i) => localSave(join(folder, `student${i}`)));

    // bypassCSP: the pages allow no script, and axe-core is one the test adds.
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, acceptDownloads: true, bypassCSP: true });
    const page = await context.newPage();
    page.on("dialog", (d) => { say(`a dialog opened: ${d.message()}`); d.dismiss(); });
    await page.goto(`${services.url}/teacher?lang=en`);
    await axeViolations(page, "login", failures);
    if (await logIn(page, services.url, "ortiz", "teacher-password") !== 303) say("the teacher's login was refused");
    await axeViolations(page, "classes", failures);
    await page.getByRole("link", { name: "7B" }).click();
    await page.waitForLoadState();
    await axeViolations(page, "class", failures);

    // The grid: one row per student, one cell per challenge, the stage in words.
    const grid = await page.locator("table.grid").evaluate((table) => {
      const heads = [...table.querySelectorAll("thead th")].slice(1).map((th) => th.textContent);
      return [...table.querySelectorAll("tbody tr")].map((tr) => ({
        name: tr.querySelector("th").textContent,
        cells: [...tr.querySelectorAll("td")].map((td, i) => ({ challenge: heads[i], status: td.querySelector(".status").textContent, text: td.textContent })),
      }));
    });
    const names = grid.map((row) => row.name).sort();
    if (JSON.stringify(names) !== JSON.stringify(players.map((p) => p.name).sort())) say(`the grid's students are ${names}`);
    for (const [i, p] of players.entries()) {
      const row = grid.find((r) => r.name === p.name);
      const challengeName = text(record("ChallengeData", p.challenge).challengeName);
      const cell = row && row.cells.find((c) => c.challenge.startsWith(challengeName));
      if (!cell) { say(`no cell of ${p.name} for ${challengeName}`); continue; }
      if (p.stops) {
        if (!/^(Briefing|Interview [123] of 3|Choosing a recommendation)$/.test(cell.status)) say(`${p.name} shows "${cell.status}", not a stage in progress`);
      } else if (cell.status !== "Finished" || !cell.text.includes(`${saves[i].score} points`)) {
        say(`${p.name} shows "${cell.text}", not finished with ${saves[i].score} points`);
      }
      const others = row.cells.filter((c) => c !== cell && c.status !== "Not started");
      if (others.length) say(`${p.name} has other challenges started: ${others.map((c) => c.challenge)}`);
    }

    // The suggestion counts of a finished challenge: the student's choice counted once, history's marked.
    const ana = saves[0];
    const challenge = record("ChallengeData", players[0].challenge);
    const section = page.locator("section", { has: page.getByRole("heading", { name: text(challenge.challengeName) }) });
    const counts = await section.locator("table").first().locator("tbody tr").evaluateAll((rows) =>
      rows.map((tr) => [...tr.querySelectorAll("td")].map((td) => td.textContent)));
    for (const id of challenge.Suggestions) {
      const title = text(record("SuggestionData", id).title);
      const found = counts.find((c) => c[0] === title);
      const expected = String(id === ana.selectedSuggestionId ? 1 : 0);
      if (!found || found[1] !== expected) say(`suggestion "${title}" counts ${found && found[1]}, not ${expected}`);
      if (found && (found[2] !== "") !== (id === challenge.historicalChoice)) say(`history's choice is marked wrongly at "${title}"`);
    }

    // The CSV: the same rows and stages as the grid.
    const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("link", { name: /CSV/ }).click()]);
    const csv = parseCsv(readFileSync(await download.path(), "utf8"));
    if (csv.length !== grid.length + 1) say(`the CSV has ${csv.length} lines for ${grid.length} students`);
    for (const row of grid) {
      const line = csv.find((fields) => fields[0] === row.name);
      const statuses = line ? line.filter((_, i) => i % 5 === 1) : [];
      if (JSON.stringify(statuses) !== JSON.stringify(row.cells.map((c) => c.status))) say(`the CSV row of ${row.name} is ${line}`);
      const scores = line ? line.filter((_, i) => i % 5 === 2) : [];
      row.cells.forEach((c, i) => { if (c.status === "Finished" && !c.text.includes(`${scores[i]} points`)) say(`the CSV score of ${row.name} is ${scores[i]}`); });
    }

    // A student's page: the findings discovered, in words, and the recommendation.
    await page.getByRole("link", { name: "ana", exact: true }).click();
    await page.waitForLoadState();
    await axeViolations(page, "student", failures);
    const discovered = ana.ahaMoments.filter((m) => m.value.isDiscovered).map((m) => text(record("AhaMomentData", m.key).bodyText));
    const listed = await page.locator("ul.findings li").allTextContents();
    if (listed.length !== discovered.length || !discovered.every((t) => listed.some((l) => l.startsWith(t))))
      say(`ana's page lists ${listed.length} findings for ${discovered.length} discovered`);
    const recommendation = text(record("SuggestionData", ana.selectedSuggestionId).title);
    if (!(await page.locator("dd").allTextContents()).includes(recommendation)) say(`ana's recommendation "${recommendation}" is missing`);
    await page.goto(`${services.url}/teacher?lang=es`);
    if (!(await page.content()).includes("Tus clases")) say("the Spanish page is not in Spanish");

    // Another teacher, and a student, are refused.
    const other = await (await browser.newContext()).newPage();
    await logIn(other, services.url, "lee", "other-teacher-password");
    for (const path of [`/teacher/class/${classId}`, `/teacher/class/${classId}/grid.csv`]) {
      const status = (await other.goto(services.url + path)).status();
      if (status !== 403) say(`the other teacher got ${status} for ${path}`);
    }
    const student = await (await browser.newContext({ bypassCSP: true })).newPage();
    student.on("dialog", (d) => { say(`a dialog opened for the student: ${d.message()}`); d.dismiss(); });
    const studentStatus = await logIn(student, services.url, scriptName, passwords[scriptName]);
    if (studentStatus !== 403) say(`a student's login to the report got ${studentStatus}`);
    const classAnswer = await student.goto(`${services.url}/teacher/class/${classId}`);  // 403, or the login
    if (classAnswer.status() === 200 && classAnswer.url().includes("/class/")) say("a student read the class page");
    await axeViolations(student, "refused", failures);
    for (const secret of ["teacher-password", ...Object.values(passwords)])
      if (services.log().includes(secret)) say("the server's log shows a password");
  } finally {
    services.stop();
  }
  return failures;
}

await runTest("a teacher reads the class report of three students who played logged in", async (browser) => {
  const failures = [];
  for (const storage of ["sqlite", "postgresql"]) {
    const folder = mkdtempSync(join(tmpdir(), `vantor-teacher-${storage}-`));
    let postgres = null;
    try {
      if (storage === "postgresql") {
        const pgFolder = mkdtempSync(join(tmpdir(), "vantor-teacher-pg-"));
        postgres = await startPostgres(pgFolder).catch((e) => { failures.push(`PostgreSQL did not start: ${e.message}`); return null; });
        if (!postgres) { console.log("PostgreSQL is not installed (Debian package \"postgresql\"): its run is skipped"); rmSync(pgFolder, { recursive: true, force: true }); continue; }
        postgres.folder = pgFolder;
      }
      failures.push(...await checkReport(browser, storage, postgres ? postgres.uri : join(folder, "services.db"), folder));
    } finally {
      if (postgres) { postgres.stop(); rmSync(postgres.folder, { recursive: true, force: true }); }
      rmSync(folder, { recursive: true, force: true });
    }
  }
  return failures;
});
