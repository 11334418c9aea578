// The fetch transport against vantor-services from a page the services serve themselves: a login
// whose cookie the browser keeps and sends back (a cookie the game forges is dropped, with the other
// headers a browser refuses from scripts), an error status, a binary download, a refused
// connection and a header that would smuggle another one; a logout that makes the browser forget
// the cookie; every answer completes in a later frame.
import { createServer } from "node:net";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { openGame, runTest } from "./harness.mjs";
import { expectedNetworkNoise, withServices } from "./services_server.mjs";

// A loopback port nothing listens on.
async function closedPort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

const text = (outcome) => Buffer.from(outcome.bodyBase64, "base64").toString("utf8");
const json = (outcome) => { try { return JSON.parse(text(outcome)); } catch { return null; } };
const header = (outcome, name) => (outcome.headers.find(([n]) => n.toLowerCase() === name) || [])[1];

await runTest("HTTP through fetch reaches vantor-services with the page's cookies", (browser) => withServices(async (services) => {
  const uid = services.addUser("fetcher", "a-long-password-1");
  const { page, failures } = await openGame(browser, { base: services.url, path: "bundle-tests/services_fetch.html" });
  await page.waitForFunction(() => window.vantorReady === true, null, { timeout: 30000 });
  const send = (description) => page.evaluate((d) => window.vantorFetch(d), description);
  const check = (what, condition, outcome) => { if (!condition) failures.push(`${what}: ${JSON.stringify(outcome).slice(0, 400)}`); };
  const outcomes = [];

  const login = await send({ method: "POST", url: "/services/rest/service_user/login", contentType: "application/json",
    body: JSON.stringify({ __serializerVersion: 2, username: "fetcher", password: "a-long-password-1", sessid: null }) });
  outcomes.push(login);
  check("the login succeeds", login.status === 200 && json(login)?.user?.uid === String(uid), login);
  check("the login's headers arrive", (header(login, "content-type") || "").startsWith("application/json"), login);

  // No bearer: only the browser's own session cookie can say who this is.
  const connect = await send({ method: "POST", url: "/services/rest/system/connect", headers: [
    ["Cookie", "SESSvantor=forged"], ["Host", "elsewhere.example"], ["Content-Length", "999"], ["Sec-Fetch-Mode", "x"],
    ["Authorization", "Bearer anonymous"]] });
  outcomes.push(connect);
  check("the browser's cookie travels and the forged one does not", connect.status === 200 && json(connect)?.user?.uid === String(uid), connect);

  const missing = await send({ url: `/state/activityState/user/${uid}/activity/30`,
    headers: [["Authorization", `Bearer ${json(login)?.sessid}`]] });
  outcomes.push(missing);
  check("an error status comes back with its reason and body", missing.status === 404 &&
    missing.error === "HTTP 404 Not Found" && typeof json(missing)?.message === "string", missing);

  const wasm = await send({ url: "/bundle-tests/services_fetch.wasm" });
  outcomes.push(wasm);
  const onDisk = readFileSync(join(process.env.VANTOR_WEB_BUILD || "build-web/site", "bundle-tests", "services_fetch.wasm"));
  check("a binary download arrives byte for byte", wasm.status === 200 &&
    Buffer.from(wasm.bodyBase64, "base64").equals(onDisk) && header(wasm, "content-type") === "application/wasm",
    { status: wasm.status, error: wasm.error, headers: wasm.headers });

  const refused = await send({ url: `http://127.0.0.1:${await closedPort()}/` });
  outcomes.push(refused);
  check("a refused connection is status 0 with the error", refused.status === 0 && refused.error.length > 0, refused);

  const smuggled = await send({ url: "/health", headers: [["X-Note", "a\r\nAuthorization: Bearer stolen"]] });
  outcomes.push(smuggled);
  check("a header with a line break fails the request", smuggled.status === 0 && smuggled.error.includes("Invalid header"), smuggled);

  // A logout makes the site expire its cookie, which no script could delete (HttpOnly).
  const logout = await send({ method: "POST", url: "/services/rest/service_user/logout" });
  const after = await send({ method: "POST", url: "/services/rest/system/connect" });
  outcomes.push(logout, after);
  check("after a logout the browser sends no session", logout.status === 200 && json(after)?.user?.uid === "0", after);

  for (const outcome of outcomes)
    check("the task completes in a later frame", outcome.doneFrame > outcome.sentFrame, outcome);
  if (services.log().includes("GET /health")) failures.push("the request with the broken header was sent");
  return failures.filter((f) => !expectedNetworkNoise.test(f));
}));
