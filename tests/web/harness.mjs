// What every browser test shares: Debian's chromium started through playwright-core (no browser of
// its own is downloaded), the game's page opened with a given size, touch and query, every page and
// console error collected, and the test's verdict printed and returned as the exit code.
//
// scripts/web.sh test runs each tests/web/*.test.mjs with these in its environment:
//   VANTOR_WEB_URL    the served build folder, ending in "/": the game is at bundle/index.html,
//                     test modules at bundle-tests/
//   VANTOR_WEB_BUILD  the served folder on disk (build-web/site/: bundle/ and bundle-tests/)
//   VANTOR_SCREENSHOTS  where tests write their screenshots
//   VANTOR_NATIVE_BUILD the native build folder (build/), for the reference services and screenshots
//   VANTOR_CHROMIUM   the browser (default: chromium on PATH)
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { chromium } from "playwright-core";

export const webUrl = process.env.VANTOR_WEB_URL || "http://127.0.0.1:8600/";
export const screenshots = process.env.VANTOR_SCREENSHOTS || "screenshots";
mkdirSync(screenshots, { recursive: true });

function chromiumPath() {
  if (process.env.VANTOR_CHROMIUM) return process.env.VANTOR_CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch {
    return "/usr/bin/chromium";
  }
}

// The browser, headless; playwright passes --no-sandbox itself.
export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--autoplay-policy=user-gesture-required"],
  });
}

// The game's page in a new context. options: viewport {width, height}, hasTouch, isMobile,
// deviceScaleFactor, query (text after "?"), path (default "bundle/index.html"), context (reuse one),
// base (the served folder's address, default VANTOR_WEB_URL).
// Returns { context, page, failures }: failures collects page errors, console errors and the log's
// complaints about fonts and pictures.
export async function openGame(browser, options = {}) {
  const context = options.context || await browser.newContext({
    viewport: options.viewport || { width: 1280, height: 720 },
    hasTouch: !!options.hasTouch,
    isMobile: !!options.isMobile,
    deviceScaleFactor: options.deviceScaleFactor || 1,
  });
  const page = await context.newPage();
  const failures = [];
  page.on("pageerror", (e) => failures.push(`page error: ${e.message}`));
  page.on("console", (m) => { if (m.type() === "error") failures.push(`console error: ${m.text()}`); });
  // A font or picture the bundle lacks, or a picture drawn incompletely, is a failure of every test.
  page.on("console", (m) => { if (/^\[(error|warning)\] \((Fonts|Pictures)\)/.test(m.text())) failures.push(`bundle: ${m.text()}`); });
  const path = options.path || "bundle/index.html";
  await page.goto((options.base || webUrl) + path + (options.query ? `?${options.query}` : ""));
  return { context, page, failures };
}

// Waits until the canvas shows something other than one flat colour.
export async function waitForDrawn(page, timeout = 60000) {
  await page.waitForFunction(() => {
    const c = document.querySelector("#vantor-canvas");
    if (!c || c.width < 2) return false;
    const probe = document.createElement("canvas");
    probe.width = 64; probe.height = 36;
    const g = probe.getContext("2d");
    g.drawImage(c, 0, 0, 64, 36);
    const d = g.getImageData(0, 0, 64, 36).data;
    for (let i = 4; i < d.length; i += 4)
      if (d[i] !== d[0] || d[i + 1] !== d[1] || d[i + 2] !== d[2]) return true;
    return false;
  }, null, { timeout, polling: 250 });
}

// A small greyscale thumbnail of the canvas (64×36 values), to tell screens apart.
export function canvasThumbnail(page) {
  return page.evaluate(() => {
    const c = document.querySelector("#vantor-canvas");
    const probe = document.createElement("canvas");
    probe.width = 64; probe.height = 36;
    const g = probe.getContext("2d");
    g.drawImage(c, 0, 0, 64, 36);
    const d = g.getImageData(0, 0, 64, 36).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push((d[i] + d[i + 1] + d[i + 2]) / 3);
    return out;
  });
}

// What the page's mirrored controls offer now, as one text: role, name and state of each, in order
// (window.vantorOffered() in the page once mirroredControls ran there).
function offeredControls() {
  return Array.from(document.querySelectorAll("#vantor-a11y .vantor-a11y-control"))
    .map((el) => [el.getAttribute("role") || el.tagName, el.getAttribute("aria-label") || el.textContent,
      el.getAttribute("aria-checked"), el.getAttribute("aria-disabled")].join(":"))
    .join("|");
}
export const mirroredControls = (page) =>
  page.evaluate(`(window.vantorOffered = window.vantorOffered || ${offeredControls.toString()})()`);

// Presses a mirrored control once (a click, or a tap with { tap: true }) and waits until the game
// took the press: the control's element left the page, or what the mirrored controls offer changed.
// A control gone before it could be pressed is an error, never pressed again blindly.
export async function pressControl(locator, { tap = false, timeout = 30000 } = {}) {
  const page = locator.page();
  const element = await locator.elementHandle({ timeout });
  const before = await mirroredControls(page);
  await (tap ? element.tap({ timeout }) : element.click({ timeout }));
  await page.waitForFunction(([el, offered]) => !el.isConnected || window.vantorOffered() !== offered,
    [element, before], { timeout, polling: "raf" });
  await element.dispose();
}

export const meanDifference = (a, b) => a.reduce((sum, v, i) => sum + Math.abs(v - b[i]), 0) / a.length;

// Runs body(browser) with a fresh browser; prints "ok: <what>" or every failure, and exits 0 or 1.
// body returns a list of failures (empty: passed).
export async function runTest(what, body) {
  const browser = await launchBrowser();
  let failures = [];
  try {
    failures = (await body(browser)) || [];
  } catch (e) {
    failures.push(e && e.stack ? e.stack : String(e));
  } finally {
    await browser.close();
  }
  if (failures.length) {
    console.error(`FAILED: ${what}\n  ${failures.join("\n  ")}`);
    process.exit(1);
  }
  console.log(`ok: ${what}`);
  process.exit(0);
}
