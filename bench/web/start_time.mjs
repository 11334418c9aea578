// Start-up of the browser bundle in headless chromium against the native headless game, measured in
// the same run on this machine, and the size of the bundle (gzip and brotli). Run by hand after
// `bash scripts/web.sh build` (and `bash scripts/web.sh test` once, which installs playwright-core)
// and a native build:
//   node bench/web/start_time.mjs [RUNS]        (default 5 runs; the medians are printed)
// VANTOR_WEB_BUILD (default build-web/site/, the served folder) and VANTOR_NATIVE_BUILD (default build/) name the builds.
//
// Browser, each run in a fresh context (empty cache), page 1920x1080, times from navigation start:
//   first frame     the canvas shows the game's first frame;
//   login prompt    its "Play without logging in" button is on the page (the ARIA mirror), pressed at once;
//   title           the title's first button ("New game") is on the page;
//   title answers   that button, pressed, has done its work (the title's buttons are gone).
// Native, each run a new process of build/src/app/vantor, times from spawning it:
//   first frame     `--headless --frames 1 --screenshots DIR` has written its frame and exited;
//   login prompt, title   `--headless --autoplay best --screenshots DIR` has written dialog_en.png,
//                   title_en.png. The native run is on the virtual clock: the splash cards (about
//                   6 s of game time between the prompt and the title) and the entrances take no
//                   wall time there, while the browser shows them in real time.
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const root = fileURLToPath(new URL("../../", import.meta.url));
const webBuild = resolve(process.env.VANTOR_WEB_BUILD || join(root, "build-web", "site"));
const nativeBuild = resolve(process.env.VANTOR_NATIVE_BUILD || join(root, "build"));
const runs = Math.max(1, Number(process.argv[2] || 5));
const scratch = mkdtempSync(join(tmpdir(), "vantor-start-"));
process.env.VANTOR_SCREENSHOTS = join(scratch, "shots");  // the harness makes this folder on import
const { launchBrowser } = await import("../../tests/web/harness.mjs");

const strings = JSON.parse(readFileSync(join(root, "assets/strings/en.json"), "utf8")).entries;
const skipName = strings["UI/Login/Prompt/Skip"];
const newGameName = strings["UI/Title/NewGame"];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (v) => (v === undefined ? "-" : `${Math.round(v)} ms`);

// The bundle's parts as a server would send them.
function sizes() {
  const rows = [];
  for (const name of ["vantor.wasm", "vantor.js", "vantor.data", "index.html"]) {
    const bytes = readFileSync(join(webBuild, "bundle", name));
    rows.push({ name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length,
      brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length });
  }
  return rows;
}

function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

async function serve() {
  const port = await freePort();
  const server = spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", webBuild],
    { stdio: "ignore" });
  const url = `http://127.0.0.1:${port}/bundle/index.html`;
  for (let i = 0; i < 100; i++) {
    try {
      if ((await fetch(url)).ok) return { server, url };
    } catch { /* not up yet */ }
    await new Promise((r) => setTimeout(r, 50));
  }
  server.kill();
  throw new Error("the bundle's server did not start");
}

// In the page: the time since navigation start at which test() first holds, checked every frame.
const at = (page, test, arg) => page.waitForFunction(test, arg, { polling: "raf", timeout: 120000 })
  .then(() => page.evaluate(() => performance.now()));
const presented = () => {  // the canvas starts transparent; every frame the game presents is opaque
  const c = document.querySelector("#vantor-canvas");
  if (!c || c.width < 2) return false;
  const probe = document.createElement("canvas");
  probe.width = 1; probe.height = 1;
  const g = probe.getContext("2d");
  g.drawImage(c, c.width / 2, c.height / 2, 1, 1, 0, 0, 1, 1);
  return g.getImageData(0, 0, 1, 1).data[3] > 0;
};
const hasButton = (name) => [...document.querySelectorAll("button, [role=button]")]
  .some((b) => (b.getAttribute("aria-label") || b.textContent || "").trim() === name);
const lacksButton = (name) => ![...document.querySelectorAll("button, [role=button]")]
  .some((b) => (b.getAttribute("aria-label") || b.textContent || "").trim() === name);

async function browserRun(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1920, height: 1080 } });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  try {
    await page.goto(url, { waitUntil: "commit" });
    const r = {};
    r.firstFrame = await at(page, presented);
    r.prompt = await at(page, hasButton, skipName);
    await page.getByRole("button", { name: skipName, exact: true }).click();
    r.title = await at(page, hasButton, newGameName);
    await page.getByRole("button", { name: newGameName, exact: true }).click();
    r.answered = await at(page, lacksButton, newGameName);
    if (errors.length) throw new Error(errors.join("; "));
    return r;
  } finally {
    await context.close();
  }
}

// Time from spawning the native game until done(child) resolves, or it exits.
function nativeRun(args, folder, files) {
  return new Promise((done, fail) => {
    const start = performance.now();
    const child = spawn(join(nativeBuild, "src/app/vantor"), [...args, "--screenshots", join(folder, "shots"),
      "--data-dir", join(folder, "data"), "--assets", join(root, "assets")], { stdio: "ignore" });
    const seen = {};
    const watch = setInterval(() => {
      for (const [key, file] of Object.entries(files))
        if (seen[key] === undefined && existsSync(join(folder, "shots", file))) seen[key] = performance.now() - start;
      if (Object.keys(files).every((k) => seen[k] !== undefined)) child.kill();
    }, 2);
    child.once("error", (e) => { clearInterval(watch); fail(e); });
    child.once("exit", () => {
      clearInterval(watch);
      seen.exit = performance.now() - start;
      done(seen);
    });
  });
}

const table = sizes();
const total = (key) => table.filter((r) => r.name !== "index.html").reduce((s, r) => s + r[key], 0);
console.log("Bundle (without voice-over):");
for (const r of table)
  console.log(`  ${r.name.padEnd(12)} ${String(r.raw).padStart(10)} B  gzip ${String(r.gzip).padStart(9)} B  brotli ${String(r.brotli).padStart(9)} B`);
const budget = 3 * 1024 * 1024;
console.log(`  wasm + js + data: gzip ${(total("gzip") / 1048576).toFixed(2)} MiB, brotli ${(total("brotli") / 1048576).toFixed(2)} MiB` +
  ` (${total("gzip") <= budget ? "within" : "OVER"} the 3 MiB budget)`);

const { server, url } = await serve();
const browser = await launchBrowser();
const web = [], native = [];
try {
  for (let i = 0; i < runs; i++) {
    web.push(await browserRun(browser, url));
    const frame = await nativeRun(["--headless", "--frames", "1"], join(scratch, `frame${i}`), {});
    const play = await nativeRun(["--headless", "--autoplay", "best"], join(scratch, `play${i}`),
      { prompt: "dialog_en.png", title: "title_en.png" });
    native.push({ firstFrame: frame.exit, prompt: play.prompt, title: play.title });
  }
} finally {
  await browser.close();
  server.kill();
  rmSync(scratch, { recursive: true, force: true });
}
const pick = (list, key) => median(list.map((r) => r[key]).filter((v) => v !== undefined));
console.log(`\nStart-up, median of ${runs} runs (browser: headless chromium, from navigation; native: from spawning the process)`);
console.log(`  ${"".padEnd(16)} ${"browser".padStart(9)} ${"native".padStart(9)}`);
for (const [label, key] of [["first frame", "firstFrame"], ["login prompt", "prompt"], ["title", "title"], ["title answers", "answered"]])
  console.log(`  ${label.padEnd(16)} ${ms(pick(web, key)).padStart(9)} ${ms(pick(native, key)).padStart(9)}`);
const chromium = spawnSync(process.env.VANTOR_CHROMIUM || "chromium", ["--version"], { encoding: "utf8" }).stdout.trim();
console.log(`  (${chromium}; the native game on the virtual clock)`);
