// The Web Audio sound device on its own page (bundle-tests/audio_output.html), with a looping
// 1.25 s tone as the music and a 0.5 s tone as the effect: nothing sounds before the first gesture;
// after it the waiting music joins in at its place and the effect that would have ended is dropped;
// a clip is decoded once; pause keeps the place; gain, a hidden page, stop and a destroyed clip.
import { openGame, runTest } from "./harness.mjs";

const LOOP = 1.25, EFFECT = 0.5;

await runTest("the Web Audio device plays after the first gesture, at the right place", async (browser) => {
  const { page, failures } = await openGame(browser, { path: "bundle-tests/audio_output.html" });
  await page.waitForFunction(() => window.vantorReady === true, null, { timeout: 30000 });
  const check = (ok, what) => { if (!ok) failures.push(what); };
  const stats = () => page.evaluate(() => Module.vantorAudio.stats());
  const voice = async (id) => (await stats()).voices.find((v) => v.id === id);
  const call = (name, ...args) => page.evaluate(([n, a]) =>
    Module.ccall(n, "number", a.map((x) => (typeof x === "string" ? "string" : "number")), a), [name, args]);
  // Polls a condition in the page (also while the page pretends to be hidden).
  const until = async (fn, arg, what) => {
    const end = Date.now() + 10000;
    while (!(await page.evaluate(fn, arg))) {
      if (Date.now() > end) throw new Error(`timed out waiting until ${what}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  };
  const voiceWhere = (id, test) => until(([i, t]) => {
    const v = Module.vantorAudio.stats().voices.find((x) => x.id === i);
    return new Function("v", `return ${t}`)(v);
  }, [id, test], `voice ${id}: ${test}`);

  const music = await call("vantor_test_clip", "/fixtures/tone_1250ms.ogg");
  const effect = await call("vantor_test_clip", "/fixtures/tone_half_second.wav");
  check(music > 0 && effect > 0, `fixtures not loaded (${music}, ${effect})`);

  // Before any gesture: no running context, both voices wait.
  const requested = await page.evaluate(() => performance.now());
  const theme = await call("vantor_test_start", music, 0.8, 1);
  const early = await call("vantor_test_start", effect, 1, 0);
  let s = await stats();
  check(!s.running && s.state === "none", `sound before a gesture: ${s.state}`);
  check(s.voicesWaiting === 2 && s.voicesPlaying === 0, `before a gesture ${s.voicesWaiting} waiting, ${s.voicesPlaying} playing`);
  await voiceWhere(theme, "v && v.position > 0.8");  // the effect would have ended by now

  // The first gesture starts the context; the theme starts where it would be (after its place just
  // before the click, by no more than the time since), the effect is dropped.
  const before = await page.evaluate((id) => ({
    at: performance.now(), position: Module.vantorAudio.stats().voices.find((v) => v.id === id).position }), theme);
  check(before.position <= (before.at - requested) / 1000 + 0.01, `the waiting theme ran ahead: ${before.position}`);
  await page.click("#gesture");
  await voiceWhere(theme, "v && v.playing");
  s = await stats();
  const t = s.voices.find((v) => v.id === theme);
  const ahead = ((t.startOffset - before.position) % LOOP + LOOP) % LOOP;  // seconds it moved on, wrapped
  check(s.running && s.state === "running", `after the gesture: ${s.state}`);
  check(ahead <= (t.startedAt - before.at) / 1000 + 0.01,
    `the theme started at ${t.startOffset.toFixed(3)} s of its clip, ${before.position.toFixed(3)} s just before the click`);
  check(!s.voices.some((v) => v.id === early) && s.voicesDropped === 1, `the ended effect was not dropped: ${JSON.stringify(s)}`);
  check(s.buffersDecoded === 1, `${s.buffersDecoded} buffers decoded for one clip heard`);

  // An effect now plays from its start and ends by itself; a second play decodes nothing new.
  const blip = await call("vantor_test_start", effect, 1, 0);
  await voiceWhere(blip, "v && v.playing");
  check((await voice(blip)).startOffset < 0.05, "a new effect did not start at its beginning");
  await voiceWhere(blip, "!v");
  const again = await call("vantor_test_start", effect, 1, 0);
  await voiceWhere(again, "v && v.playing");
  check((await stats()).buffersDecoded === 2, "a clip played twice was decoded twice");

  // Pause keeps the place while time passes; resuming goes on from there.
  await call("vantor_test_pause", theme, 1);
  const paused = await voice(theme);
  check(paused.paused && !paused.playing, "the paused theme still plays");
  const pausedAt = await page.evaluate(() => performance.now());
  await until((t0) => performance.now() > t0, pausedAt + 300, "300 ms passed");
  check(Math.abs((await voice(theme)).position - paused.position) < 0.005, "a paused voice moved on");
  await call("vantor_test_pause", theme, 0);
  await voiceWhere(theme, "v && v.playing");
  const resumed = await voice(theme);
  check(Math.abs(resumed.startOffset - paused.position % LOOP) < 0.02,
    `resumed at ${resumed.startOffset.toFixed(3)} s, paused at ${paused.position.toFixed(3)} s`);

  // Gain reaches the voice's own gain node.
  await call("vantor_test_gain", theme, 0.25);
  await voiceWhere(theme, "v && Math.abs(v.level - 0.25) < 0.02");

  // A hidden page is silent and its voices keep their place; shown again, sound goes on.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await until(() => Module.vantorAudio.stats().state === "suspended", null, "the context is suspended");
  const hiddenAt = (await voice(theme)).position;
  const whileHidden = await call("vantor_test_start", effect, 1, 0);
  const hiddenSince = await page.evaluate(() => performance.now());
  await until((t0) => performance.now() > t0, hiddenSince + 2 * EFFECT * 1000, "a second passed");
  s = await stats();
  check(Math.abs(s.voices.find((v) => v.id === theme).position - hiddenAt) < 0.005, "the theme moved on while hidden");
  check(s.voices.some((v) => v.id === whileHidden && !v.playing), "an effect started while hidden was not kept waiting");
  await setHidden(false);
  await voiceWhere(whileHidden, "v && v.playing && v.startOffset < 0.1");
  await voiceWhere(theme, "v && v.playing");

  // Stop ends a voice; destroying a clip stops its voices and forgets its buffer.
  const looped = await call("vantor_test_start", effect, 1, 1);
  await voiceWhere(looped, "v && v.playing");
  await call("vantor_test_stop", looped);
  await voiceWhere(looped, "!v");
  const clipsBefore = (await stats()).clips;
  await call("vantor_test_destroy_clip", music);
  s = await stats();
  check(!s.voices.some((v) => v.id === theme) && s.clips === clipsBefore - 1, `destroying the clip left ${JSON.stringify(s.voices)}`);
  return failures;
});
