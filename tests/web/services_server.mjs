// vantor-services for the browser tests: the native server ($VANTOR_NATIVE_BUILD/server/vantor-services)
// on a free loopback port, with a database in a fresh temporary folder and the web build
// ($VANTOR_WEB_BUILD) as its web root, so the page, its module and the services share one origin.
//
//   await withServices(async (services) => {
//     const uid = services.addUser("ada", "a-password");
//     const partner = services.addPartnerPlayer("pat");  // its id and two session cookies
//     ... open services.url + "bundle/index.html" ...
//     services.query("SELECT count(*) FROM events");   // rows as arrays
//   });                                                  // stopped on every path
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const nativeBuild = process.env.VANTOR_NATIVE_BUILD || "build";
const webBuild = process.env.VANTOR_WEB_BUILD || "build-web/site";
export const servicesProgram = join(nativeBuild, "server", "vantor-services");

// Starts the server; resolves once it listens. Throws with its output when it does not start.
async function startServices() {
  if (!existsSync(servicesProgram))
    throw new Error(`${servicesProgram} is missing: build the native tree first (VANTOR_NATIVE_BUILD)`);
  const folder = mkdtempSync(join(tmpdir(), "vantor-web-services-"));
  const db = join(folder, "services.db");
  // --stop-on-input-end: the server goes away with this process, even if it is killed;
  // --log-requests: the tests read which requests arrived.
  const child = spawn(servicesProgram, ["--port", "0", "--db", db, "--web-root", webBuild, "--stop-on-input-end", "--log-requests"],
    { stdio: ["pipe", "pipe", "pipe"] });
  let output = "";
  const exited = new Promise((resolve) => child.on("exit", resolve));
  child.stderr.on("data", (d) => { output += d; });
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`vantor-services did not start:\n${output}`)), 30000);
    child.stdout.on("data", (d) => {
      output += d;
      const found = /listening on http:\/\/127\.0\.0\.1:(\d+)\//.exec(output);
      if (found) { clearTimeout(timer); resolve(Number(found[1])); }
    });
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error(`vantor-services exited (${code}):\n${output}`)); });
  });
  return {
    port,
    url: `http://127.0.0.1:${port}/`,
    log: () => output,
    // Creates an account; its uid.
    addUser(name, password) {
      const made = spawnSync(servicesProgram, ["add-user", name, "--db", db], { input: password + "\n", encoding: "utf8" });
      if (made.status !== 0) throw new Error(`add-user ${name}: ${made.stderr}`);
      return Number(made.stdout.trim());
    },
    // Creates a partner platform player: { player_id, user_session, pelion_session }.
    addPartnerPlayer(name, type = "student") {
      const made = spawnSync(servicesProgram, ["add-partner-player", name, "--type", type, "--db", db], { encoding: "utf8" });
      if (made.status !== 0) throw new Error(`add-partner-player ${name}: ${made.stderr}`);
      return Object.fromEntries(made.stdout.trim().split("\n").map((line) => line.split("=")));
    },
    // The rows of one SQL query on the services' database (read only), each an array of values.
    query(sql, parameters = []) {
      const script = "import json, sqlite3, sys\n" +
        "db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n" +
        "print(json.dumps(db.execute(sys.argv[2], json.loads(sys.argv[3])).fetchall()))\n";
      const ran = spawnSync("python3", ["-c", script, db, sql, JSON.stringify(parameters)], { encoding: "utf8" });
      if (ran.status !== 0) throw new Error(`query failed: ${ran.stderr}`);
      return JSON.parse(ran.stdout);
    },
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill("SIGTERM");
        const timer = setTimeout(() => child.kill("SIGKILL"), 10000);
        await exited;
        clearTimeout(timer);
      }
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

// Runs body(services) with a started server and stops it afterwards, whatever body does.
export async function withServices(body) {
  const services = await startServices();
  try {
    return await body(services);
  } finally {
    await services.stop();
  }
}

// Console lines the browser writes for answers a test expects (a 404, a refused connection).
export const expectedNetworkNoise = /Failed to load resource|net::ERR_CONNECTION_REFUSED/;
