// The game's sound in the browser: before any gesture no sound runs and nothing errors; the first
// click starts it and the title music plays; the voice-over is not in the preloaded data, and a
// line's file is fetched only when the line is needed (the challenge's report), then plays with the
// music ducked under it; a line whose fetch gets no answer offers the retry dialog, and retry plays it.
import { readFileSync, readdirSync } from "node:fs";
import { openGame, pressControl, runTest, waitForDrawn } from "./harness.mjs";

const build = process.env.VANTOR_WEB_BUILD || "../../build-web/site";

await runTest("the game's sound starts on the first click and voice lines are fetched when needed", async (browser) => {
  const failures = [];
  const check = (ok, what) => { if (!ok) failures.push(what); };

  // The bundle: voice files beside it, none in the preloaded data.
  const staged = readdirSync(`${build}/bundle/VO`).filter((f) => /\.(ogg|mp3|wav)$/.test(f));
  check(staged.length > 0, "no voice files staged in bundle/VO (vantor-tool vo generate writes them)");
  check(!readFileSync(`${build}/bundle/vantor.js`, "utf8").includes('"/assets/VO/'), "voice files are in the preloaded data");

  const { page, failures: pageFailures } = await openGame(browser);
  const voiceRequests = [];
  page.on("request", (r) => { if (r.url().includes("/VO/")) voiceRequests.push(r.url()); });
  const voiceAnswers = [];
  page.on("response", (r) => { if (r.url().includes("/VO/")) voiceAnswers.push(r.status()); });
  const stats = () => page.evaluate(() => Module.vantorAudio.stats());
  const until = (fn, arg, what, timeout = 20000) => page.waitForFunction(fn, arg, { timeout, polling: 50 })
    .catch(() => { throw new Error(`timed out waiting until ${what}`); });
  const titleMusic = () => Module.vantorAudio.stats().voices.find((v) => v.clip.endsWith("/audio/title_music.ogg"));

  await waitForDrawn(page);
  let s = await stats();
  check(!s.running && s.voicesPlaying === 0, `sound runs before any gesture: ${JSON.stringify(s)}`);

  await pressControl(page.getByRole("button", { name: "Play without logging in" }), { timeout: 20000 });
  await until(() => Module.vantorAudio.stats().running, null, "the audio context runs");
  await until(new Function(`const m = (${titleMusic})(); return m && m.playing && m.loop && m.gain > 0.2;`), null,
    "the title music plays");
  const at = (await page.evaluate(titleMusic)).position;
  await until(new Function(`const m = (${titleMusic})(); return m && m.position > ${at} + 0.3;`), null, "the music moves on");
  check(voiceRequests.length === 0, `voice files fetched on the title: ${voiceRequests.join(", ")}`);

  const undocked = (await page.evaluate(titleMusic)).gain;

  // To the first challenge's report, which reads its line, through the page's accessible controls.
  for (const name of ["New game", /Kennedy/]) {
    await pressControl(page.getByRole("button", { name }).first(), { timeout: 20000 });
    check(voiceRequests.length === 0, `voice files asked for before the report: ${voiceRequests.join(", ")}`);
  }
  const asked = page.waitForRequest(/\/VO\//, { timeout: 20000 });
  await pressControl(page.getByRole("button", { name: /Race to the Moon/ }).first(), { timeout: 20000 });
  await asked;
  check(voiceRequests.length === 1, `voice files asked for on the report: ${voiceRequests.join(", ")}`);
  const line = voiceRequests.length ? decodeURIComponent(voiceRequests[0].split("/VO/")[1]) : "";
  check(staged.includes(line), `the line's file ${line} is not one staged`);
  await until(new Function(`return Module.vantorAudio.stats().voices.some((v) => v.clip === "/assets/VO/${line}" && v.playing);`),
    null, `the line ${line} plays`);
  s = await stats();
  check(voiceAnswers[0] === 200 && s.voiceFilesFetched === 1 && s.voiceFiles[0] === line,
    `the line's fetch: status ${voiceAnswers[0]}, ${JSON.stringify(s.voiceFiles)}`);
  await until(new Function(`const m = (${titleMusic})(); return m && m.gain < ${undocked} * 0.5;`), null,
    "the music is ducked under the line");

  // Without network the next line (the briefing's) offers the retry dialog; once back, retry plays it.
  await page.route(/\/VO\//, (route) => route.abort("internetdisconnected"));
  const failed = page.waitForEvent("requestfailed", { predicate: (r) => r.url().includes("/VO/"), timeout: 20000 });
  await pressControl(page.getByRole("button", { name: "Go to the briefing" }), { timeout: 20000 });
  const lost = decodeURIComponent((await failed).url().split("/VO/")[1]);
  const retry = page.getByRole("button", { name: "Try again" });
  await retry.waitFor({ timeout: 20000 });
  await page.unroute(/\/VO\//);
  await pressControl(retry);
  await until(new Function(`return Module.vantorAudio.stats().voices.some((v) => v.clip === "/assets/VO/${lost}" && v.playing);`),
    null, `the retried line ${lost} plays`);
  check((await stats()).voiceFiles.includes(lost), `the retried line ${lost} was not fetched`);
  // The browser reports the failed fetch itself; nothing else may reach the console.
  return failures.concat(pageFailures.filter((f) => !f.includes("net::ERR_INTERNET_DISCONNECTED")));
});
