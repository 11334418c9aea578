// Touches the browser will not let a page cancel (the page is scrolling, or turning with the phone)
// reach the game's canvas and the mirrored controls without a listener trying to cancel them, which
// the browser refuses with "Ignored attempt to cancel a touchstart event with cancelable=false"; the
// bundle's listeners on the window that never cancel (the sound's unlock on the first gesture) are
// passive.
import { openGame, runTest, waitForDrawn } from "./harness.mjs";

await runTest("touch listeners cancel only what can be cancelled and are passive otherwise", async (browser) => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  // Each attempt to cancel a touch that cannot be cancelled, as the browser refuses it.
  await context.addInitScript(() => {
    window.refusedCancels = [];
    const preventDefault = Event.prototype.preventDefault;
    Event.prototype.preventDefault = function () {
      if (!this.cancelable && this.type.startsWith("touch")) window.refusedCancels.push(this.type);
      return preventDefault.call(this);
    };
  });
  const { page, failures } = await openGame(browser, { context });
  await waitForDrawn(page);
  const skip = page.getByRole("button", { name: "Play without logging in", exact: true });
  await skip.waitFor({ timeout: 60000 });
  // Touches that cannot be cancelled, on a mirrored control and on the canvas beside it.
  await page.evaluate(() => {
    const button = Array.from(document.querySelectorAll("#vantor-a11y button")).find((b) => b.textContent === "Play without logging in");
    const canvas = document.querySelector("#vantor-canvas");
    for (const target of [button, canvas]) {
      const r = target.getBoundingClientRect();
      const touch = new Touch({ identifier: 7, target, clientX: r.left + 2, clientY: r.top + 2 });
      for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
        target.dispatchEvent(new TouchEvent(type, { bubbles: true, cancelable: false, touches: type === "touchend" ? [] : [touch],
          targetTouches: [], changedTouches: [touch] }));
    }
  });
  // The page's listeners on the window, as the browser's debugger lists them.
  const session = await page.context().newCDPSession(page);
  const scripts = new Map();
  session.on("Debugger.scriptParsed", (e) => scripts.set(e.scriptId, e.url || "an inline script"));
  await session.send("Debugger.enable");
  const { result } = await session.send("Runtime.evaluate", { expression: "window" });
  const { listeners } = await session.send("DOMDebugger.getEventListeners", { objectId: result.objectId });
  // Only the bundle's own: the test driver hooks the window too.
  for (const l of listeners)
    if (/\/bundle\//.test(scripts.get(l.scriptId) || "") && ["touchstart", "touchmove", "touchend", "pointerdown"].includes(l.type) && !l.passive)
      failures.push(`a ${l.type} listener on the window is not passive (${scripts.get(l.scriptId)}, line ${l.lineNumber + 1})`);
  const refused = await page.evaluate(() => window.refusedCancels);
  if (refused.length) failures.push(`listeners tried to cancel touches that cannot be cancelled: ${refused.join(", ")}`);
  await context.close();
  return failures;
});
