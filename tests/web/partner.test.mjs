// The partner platform end to end: vantor-services on a loopback port with a temporary database
// serves its partner page and the game's bundle from one origin; a partner player arrives with the
// two session cookies (HttpOnly: the game never reads them, they travel with its requests); the game
// logs in from them without a login dialog, a new game saves into the partner's store, and the
// page's vantor.send("PelionConnector", "CaptureImage") hands the page a JPEG.
import { request as httpRequest } from "node:http";
import { pressControl, runTest, screenshots } from "./harness.mjs";
import { withServices } from "./services_server.mjs";

// GET with the partner player's Cookie header, as the partner site itself would read its store.
function getWithCookies(url, cookieHeader) {
  return new Promise((resolve, reject) => {
    const req = httpRequest(url, { headers: { Cookie: cookieHeader } }, (res) => {
      let body = "";
      res.setEncoding("utf8");
      res.on("data", (d) => { body += d; });
      res.on("end", () => resolve({ status: res.statusCode, body }));
    });
    req.on("error", reject);
    req.end();
  });
}

await runTest("the partner page logs in from its cookies, saves to the partner and captures the screen", async (browser) =>
  withServices(async (services) => {
    const failures = [];
    const player = services.addPartnerPlayer("pat", "student");
    const origin = services.url.replace(/[/]$/, "");

    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    await context.addCookies(["user_session", "pelion_session"].map((name) => ({
      name, value: player[name], url: origin, httpOnly: true, sameSite: "Strict" })));
    const page = await context.newPage();
    page.on("pageerror", (e) => failures.push(`page error: ${e.message}`));
    page.on("console", (m) => { if (m.type() === "error") failures.push(`console error: ${m.text()}`); });
    const partnerCalls = [];
    page.on("response", (r) => {
      const path = new URL(r.url()).pathname;
      if (path.startsWith("/api/")) partnerCalls.push(`${r.request().method()} ${path} ${r.status()}`);
    });
    const loggedIn = page.waitForResponse((r) => new URL(r.url()).pathname === "/api/players/logged-in",
      { timeout: 60000 });
    await page.goto(`${origin}/partner/play`);

    // The silent partner login went out with the cookies and named the player.
    const answer = await loggedIn;
    if (answer.status() !== 200) failures.push(`the partner login was answered ${answer.status()}`);
    else if ((await answer.json()).EntryID !== player.player_id) failures.push("the partner login named someone else");
    if (await page.evaluate(() => document.cookie) !== "") failures.push("the page can read the HttpOnly session cookies");

    // Image capture: the service enabled it; the connector answers the page's message with a JPEG.
    await page.waitForFunction(() => !document.getElementById("partner-snapshot-button").disabled, null, { timeout: 60000 });
    if (!await page.evaluate(() => window.vantor.send("PelionConnector", "CaptureImage")))
      failures.push("no object named PelionConnector took the page's CaptureImage");
    await page.waitForFunction(() => document.getElementById("partner-snapshot").src.startsWith("data:image/jpeg;base64,"),
      null, { timeout: 20000 });
    const base64 = await page.evaluate(() => document.getElementById("partner-snapshot").src.split(",")[1]);
    const jpeg = Buffer.from(base64, "base64");
    if (jpeg.length < 1000 || jpeg[0] !== 0xff || jpeg[1] !== 0xd8)
      failures.push(`the captured image is not a JPEG (${jpeg.length} bytes, starting ${jpeg.subarray(0, 2).toString("hex")})`);

    // No login dialog: the title comes next; a new game saves into the partner's store.
    const newGame = page.getByRole("button", { name: "New game" });
    await newGame.waitFor({ timeout: 60000 });
    if (await page.getByRole("button", { name: "Play without logging in" }).count())
      failures.push("the login dialog was shown to a partner player");
    await page.screenshot({ path: `${screenshots}/partner_title.png` });
    const saved = page.waitForResponse((r) => r.request().method() === "POST" &&
      new URL(r.url()).pathname.startsWith("/api/players-game-sessions"), { timeout: 60000 });
    await pressControl(newGame);
    const save = await saved;
    if (save.status() !== 200) failures.push(`the partner save was answered ${save.status()}`);

    const cookieHeader = `user_session=${player.user_session}; pelion_session=${player.pelion_session}`;
    const stored = await getWithCookies(
      `${origin}/api/players-game-sessions?player_id=${player.player_id}&player_type=student&game_id=852`, cookieHeader);
    const sessions = stored.status === 200 ? JSON.parse(stored.body) : [];
    if (sessions.length !== 1) {
      failures.push(`the partner's store holds ${sessions.length} sessions (${stored.status} ${stored.body.slice(0, 200)})`);
    } else {
      const record = JSON.parse(Buffer.from(sessions[0].data, "base64").toString("utf8"));
      if (!(record.serialNumber >= 1) || typeof record.state !== "string" || !record.state.startsWith("{"))
        failures.push(`the stored game session is not the game's state: ${JSON.stringify(record).slice(0, 200)}`);
    }
    if (failures.length) failures.push(`partner requests: ${partnerCalls.join(", ")}`);
    await context.close();
    return failures;
  }));
