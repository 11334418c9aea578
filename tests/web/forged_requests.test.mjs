// Requests forged by a page of another site (http://localhost:PORT) and of another port of the
// services' own host (http://127.0.0.1:PORT): with the player logged in, such a page posts a form
// that logs the player out, a text/plain form whose body reads as JSON to log the player's browser
// into another account, a save of the player's state (as text/plain without asking, and as JSON),
// and a partner game session; none takes effect. The player's own page still saves.
import { createServer } from "node:http";
import { runTest } from "./harness.mjs";
import { withServices } from "./services_server.mjs";

// The hostile page. window.forge(target, uid) sends every forgery to the services at target and
// resolves once each has been answered (or refused by the browser).
const hostilePage = `<!doctype html><meta charset="utf-8"><title>elsewhere</title><body><script>
function post(action, enctype, fields) {
  return new Promise((resolve) => {
    const name = "sink" + Math.random().toString(36).slice(2);
    const frame = document.createElement("iframe");
    frame.name = name;
    frame.addEventListener("load", resolve, { once: true });
    document.body.append(frame);
    const form = document.createElement("form");
    Object.assign(form, { method: "POST", action, enctype, target: name });
    for (const [key, value] of fields) {
      const input = document.createElement("input");
      Object.assign(input, { type: "hidden", name: key, value });
      form.append(input);
    }
    document.body.append(form);
    form.submit();
  });
}
window.forge = async (target, uid) => {
  const login = '{"__serializerVersion":2,"username":"attacker","password":"attacker-password","sessid":null,"pad":"';
  const state = JSON.stringify({ userId: uid, activityId: 30, stateFormat: 3, serialNumber: 7, state: "{}" });
  await post(target + "/services/rest/service_user/login", "text/plain", [[login, '"}']]);
  await post(target + "/services/rest/service_user/logout", "text/plain", []);
  await post(target + "/api/players-game-sessions", "application/x-www-form-urlencoded", [["game_id", "852"], ["data", "e30="]]);
  const quiet = (p) => p.then(() => "sent", (e) => String(e));
  await quiet(fetch(target + "/state/activityState", { method: "POST", mode: "no-cors", credentials: "include",
    headers: { "Content-Type": "text/plain" }, body: state }));
  await quiet(fetch(target + "/state/activityState", { method: "POST", credentials: "include",
    headers: { "Content-Type": "application/json", Authorization: "Bearer " }, body: state }));
  await quiet(fetch(target + "/services/rest/service_user/logout", { method: "POST", mode: "no-cors", credentials: "include" }));
};
</script>`;

async function startHostileServer() {
  const server = createServer((req, res) => {
    res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    res.end(hostilePage);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return server;
}

await runTest("pages of another site and of another port forge no request in the player's name", (browser) =>
  withServices(async (services) => {
    const failures = [];
    const uid = services.addUser("pupil", "pupil-password");
    services.addUser("attacker", "attacker-password");
    const partner = services.addPartnerPlayer("pat");
    const origin = services.url.replace(/[/]$/, "");
    const hostile = await startHostileServer();
    try {
      const context = await browser.newContext();
      await context.addCookies(["user_session", "pelion_session"].map((name) => ({
        name, value: partner[name], url: origin, httpOnly: true, sameSite: "Strict" })));
      const own = await context.newPage();
      await own.goto(`${origin}/health`);
      // The player's own page: what it sends and what it reads back.
      const ownFetch = (path, body) => own.evaluate(async ([p, b]) => {
        const answer = await fetch(p, { method: "POST", credentials: "include",
          headers: { "Content-Type": "application/json", Authorization: "Bearer " }, body: b });
        return { status: answer.status, body: await answer.text() };
      }, [path, body]);
      const login = await ownFetch("/services/rest/service_user/login",
        JSON.stringify({ __serializerVersion: 2, username: "pupil", password: "pupil-password", sessid: null }));
      if (login.status !== 200) failures.push(`the player's own login failed: ${login.status} ${login.body}`);
      if (JSON.parse(login.body).sessid !== "") failures.push("the login handed the session id to the page's scripts");

      const { port } = hostile.address();
      for (const elsewhere of [`http://localhost:${port}`, `http://127.0.0.1:${port}`]) {
        const page = await context.newPage();
        await page.goto(`${elsewhere}/`);
        await page.evaluate(([target, id]) => window.forge(target, id), [origin, uid]);
        await page.close();
        const connect = JSON.parse((await ownFetch("/services/rest/system/connect", "")).body);
        if (connect.user?.uid !== String(uid)) failures.push(`from ${elsewhere}: the player is now ${JSON.stringify(connect.user)}`);
        if (connect.sessid !== "") failures.push(`from ${elsewhere}: connect handed the session id to the page's scripts`);
        const [[states]] = services.query("SELECT count(*) FROM activity_states");
        if (states !== 0) failures.push(`from ${elsewhere}: a forged save was stored`);
        const [[sessions]] = services.query("SELECT count(*) FROM partner_sessions");
        if (sessions !== 0) failures.push(`from ${elsewhere}: a forged partner session was stored`);
        const [[attackers]] = services.query(
          "SELECT count(*) FROM sessions JOIN users ON users.uid = sessions.uid WHERE users.name = 'attacker'");
        if (attackers !== 0) failures.push(`from ${elsewhere}: the forged login made a session`);
      }

      const saved = await ownFetch("/state/activityState",
        JSON.stringify({ userId: uid, activityId: 30, stateFormat: 3, serialNumber: 1, state: "{}" }));
      if (saved.status !== 200) failures.push(`the player's own page could not save: ${saved.status} ${saved.body}`);
      await context.close();
    } finally {
      await new Promise((resolve) => hostile.close(resolve));
    }
    return failures;
  }));
