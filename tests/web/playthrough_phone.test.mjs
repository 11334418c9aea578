// The game played to the certificate on a phone-sized portrait page with touch emulation, each
// control tapped through the ARIA mirror.
import { runTest } from "./harness.mjs";
import { playThrough } from "./playthrough_player.mjs";

await runTest("a phone play-through by taps reaches the certificate", (browser) =>
  playThrough(browser, {
    lang: "en", orientation: "portrait", viewport: { width: 390, height: 844 },
    hasTouch: true, isMobile: true, deviceScaleFactor: 2, tap: true,
  }));
