// What the services serve of the browser build: the bundle and nothing else of the build (its
// cache, its command lines, its logs answer 404), compressed on the way, and a second visit that
// finds the bundle unchanged transfers less than 5 % of the first (the browser checks each file and
// is answered 304 without its body).
import { openGame, runTest, webUrl } from "./harness.mjs";

// The bytes a page's requests transferred (headers and bodies as they came over the wire), by file.
function countTransfers(page) {
  const sent = new Map();
  page.on("requestfinished", async (request) => {
    const sizes = await request.sizes().catch(() => null);
    if (!sizes) return;
    const name = new URL(request.url()).pathname;
    sent.set(name, (sent.get(name) || 0) + sizes.responseHeadersSize + sizes.responseBodySize);
  });
  return sent;
}
const total = (sent) => Array.from(sent.values()).reduce((a, b) => a + b, 0);

await runTest("only the bundle is served, compressed, and a second visit transfers under 5 % of the first", async (browser) => {
  const failures = [];
  for (const path of ["CMakeCache.txt", "compile_commands.json", "build.ninja", ".ninja_log", "services.log", "bundle/.hidden"]) {
    const answer = await fetch(webUrl + path);
    if (answer.status !== 404) failures.push(`/${path} answers ${answer.status}`);
  }

  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const skip = (page) => page.getByRole("button", { name: "Play without logging in", exact: true }).waitFor({ timeout: 60000 });
  const first = await openGame(browser, { context });
  const firstSent = countTransfers(first.page);
  const wasm = first.page.waitForResponse((r) => r.url().endsWith("/bundle/vantor.wasm"));
  await skip(first.page);
  const coding = (await (await wasm).allHeaders())["content-encoding"];
  if (!["br", "gzip"].includes(coding)) failures.push(`the module came without compression (Content-Encoding: ${coding})`);
  await first.page.close();

  const second = await openGame(browser, { context });
  const secondSent = countTransfers(second.page);
  await skip(second.page);
  const [a, b] = [total(firstSent), total(secondSent)];
  console.log(`  first visit ${(a / 1024).toFixed(0)} KiB, second ${(b / 1024).toFixed(1)} KiB (${(100 * b / a).toFixed(2)} %)`);
  if (!(b < 0.05 * a)) {
    const biggest = Array.from(secondSent).sort((x, y) => y[1] - x[1]).slice(0, 5).map(([n, s]) => `${n} ${s} B`);
    failures.push(`the second visit transferred ${b} bytes, ${(100 * b / a).toFixed(1)} % of the first's ${a}: ${biggest.join(", ")}`);
  }
  failures.push(...first.failures, ...second.failures);
  await context.close();
  return failures;
});
