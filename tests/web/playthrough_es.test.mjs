// The game switched to Spanish in its settings and played from the title to the certificate through
// the ARIA mirror: the names the page offers, and the page's language, follow the game's.
import { runTest } from "./harness.mjs";
import { playThrough } from "./playthrough_player.mjs";

await runTest("a Spanish play-through by role and name reaches the certificate", (browser) =>
  playThrough(browser, { lang: "es", orientation: "landscape", viewport: { width: 1280, height: 720 } }));
