// The game played from the title to the certificate in English through the ARIA mirror only
// (controls found by role and name), on a desktop-sized page with the mouse; the certificate saved
// as a picture comes as a download.
import { runTest } from "./harness.mjs";
import { playThrough } from "./playthrough_player.mjs";

await runTest("an English play-through by role and name reaches the certificate", (browser) =>
  playThrough(browser, { lang: "en", orientation: "landscape", viewport: { width: 1280, height: 720 }, savePicture: true }));
