// The hosting page's API in the browser: window.vantor exists once the game runs, a message to an
// object that does not exist is refused, the user agent is described as the game reads it, and a
// page with its own account pages gets the web login dialog, whose buttons it receives.
import { openGame, pressControl, runTest } from "./harness.mjs";

const cases = [
  ["Windows, Chrome",
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36",
    { os: { name: "Windows", version: "10" }, browser: { name: "Chrome", version: "120.0.0.0" } }],
  ["Windows, Edge",
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36 Edg/120.0.2210.91",
    { os: { name: "Windows", version: "10" }, browser: { name: "Edge", version: "120.0.2210.91" } }],
  ["Android phone, Chrome",
    "Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/116.0.0.0 Mobile Safari/537.36",
    { device: { model: "Pixel 7", vendor: "Google" }, os: { name: "Android", version: "13" },
      browser: { name: "Chrome", version: "116.0.0.0" } }],
  ["Android web view with a build id",
    "Mozilla/5.0 (Linux; Android 12; SM-S906N Build/QP1A.190711.020; wv) AppleWebKit/537.36 (KHTML, like Gecko) Version/4.0 Chrome/80.0.3987.119 Mobile Safari/537.36",
    { device: { model: "SM-S906N", vendor: "Samsung" }, os: { name: "Android", version: "12" },
      browser: { name: "Chrome", version: "80.0.3987.119" } }],
  ["Android, Samsung Internet",
    "Mozilla/5.0 (Linux; Android 13; SAMSUNG SM-S918B) AppleWebKit/537.36 (KHTML, like Gecko) SamsungBrowser/21.0 Chrome/110.0.5481.154 Mobile Safari/537.36",
    { device: { model: "SAMSUNG SM-S918B", vendor: "Samsung" }, os: { name: "Android", version: "13" },
      browser: { name: "Samsung Internet", version: "21.0" } }],
  ["Android, reduced user agent",
    "Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Mobile Safari/537.36",
    { os: { name: "Android", version: "10" }, browser: { name: "Chrome", version: "120.0.0.0" } }],
  ["iPhone, Safari",
    "Mozilla/5.0 (iPhone; CPU iPhone OS 16_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/16.5 Mobile/15E148 Safari/604.1",
    { device: { model: "iPhone", vendor: "Apple" }, os: { name: "iOS", version: "16.5" },
      browser: { name: "Safari", version: "16.5" } }],
  ["iPad, Chrome",
    "Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) CriOS/120.0.6099.119 Mobile/15E148 Safari/604.1",
    { device: { model: "iPad", vendor: "Apple" }, os: { name: "iOS", version: "17.0" },
      browser: { name: "Chrome", version: "120.0.6099.119" } }],
  ["Mac, Firefox",
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10.15; rv:121.0) Gecko/20100101 Firefox/121.0",
    { device: { model: "Macintosh", vendor: "Apple" }, os: { name: "macOS", version: "10.15" },
      browser: { name: "Firefox", version: "121.0" } }],
  ["Linux, Firefox",
    "Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0",
    { os: { name: "Linux" }, browser: { name: "Firefox", version: "121.0" } }],
  ["nothing known", "curl/8.5.0", {}],
  ["empty", "", {}],
];

await runTest("the hosting page's API: window.vantor and the user agent", async (browser) => {
  const { page, failures } = await openGame(browser);
  await page.waitForFunction(() => window.vantor && typeof window.vantor.send === "function", null, { timeout: 60000 });

  if (await page.evaluate(() => window.vantor.send("NoSuchObject", "CaptureImage")) !== false)
    failures.push("a message to an object that does not exist was reported as taken");

  const described = await page.evaluate((list) => list.map(([, ua]) => window.vantor.describeUserAgent(ua)), cases);
  cases.forEach(([name, , expected], i) => {
    if (JSON.stringify(described[i]) !== JSON.stringify(expected))
      failures.push(`${name}: ${JSON.stringify(described[i])}, expected ${JSON.stringify(expected)}`);
  });

  // The browser's own: this headless Chromium on Linux.
  const own = await page.evaluate(() => window.vantor.describeUserAgent());
  if (!own.browser || !/^Chrom/.test(own.browser.name) || !/^[0-9]+[.]/.test(own.browser.version || ""))
    failures.push(`this browser described as ${JSON.stringify(own)}`);
  if (!own.os || own.os.name !== "Linux") failures.push(`this system described as ${JSON.stringify(own)}`);
  await page.context().close();

  // A page with account pages: "LoginWeb" instead of the game's own form; its buttons reach the page.
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(() => {
    window.accountPagesAsked = [];
    const origin = location.origin;
    window.vantorHost = {
      apiConfig: { restUrl: `${origin}/services/rest/service_`, domain: "org.example.vantor",
        userEventUrl: `${origin}/events/`, activityStateUrl: `${origin}/state/` },
      accountPage: (which) => window.accountPagesAsked.push(which),
    };
  });
  const web = await openGame(browser, { context });
  const register = web.page.getByRole("button", { name: "Create an account" });
  await register.waitFor({ timeout: 60000 });
  if (await web.page.getByRole("textbox", { name: "User name" }).count())
    failures.push("the game's own login form is on the page");
  await web.page.getByRole("button", { name: "Log in" }).click();
  await register.click();
  await web.page.waitForFunction(() => window.accountPagesAsked.length === 2, null, { timeout: 10000 })
    .catch(() => {});
  const asked = await web.page.evaluate(() => window.accountPagesAsked);
  if (JSON.stringify(asked) !== JSON.stringify(["login", "register"]))
    failures.push(`the page was asked for ${JSON.stringify(asked)}, expected ["login","register"]`);
  await pressControl(web.page.getByRole("button", { name: "Play without logging in" }));
  await web.page.getByRole("button", { name: "New game" }).waitFor({ timeout: 60000 });
  failures.push(...web.failures);
  await context.close();
  return failures;
});
