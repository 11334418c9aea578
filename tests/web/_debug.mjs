import { openGame, launchBrowser, waitForDrawn } from "/work/wt/a11y/tests/web/harness.mjs";
import { playToCertificate } from "/work/wt/a11y/tests/web/playthrough_player.mjs";
const browser = await launchBrowser();
const { page } = await openGame(browser, { viewport: { width: 1280, height: 720 } });
await waitForDrawn(page);
const stopAt = process.argv[2] || "briefing";
await playToCertificate(page, { lang: "en", press: (l) => l.click(), onStage: async (s) => s === stopAt });
await page.waitForTimeout(1500);
const dump = () => page.evaluate(() => Array.from(document.querySelectorAll("#vantor-a11y *")).map((el) => `${el.tagName} ${el.getAttribute("role")||""} ${el.vantorKey||""} "${(el.getAttribute("aria-label")||el.textContent).slice(0,60)}" ${el===document.activeElement?"<FOCUS>":""}`).join("\n"));
console.log(await dump());
for (const k of (process.argv[3]||"Tab,Enter").split(",")) { await page.keyboard.press(k); await page.waitForTimeout(700); console.log("--- after", k); console.log(await dump()); }
await page.screenshot({ path: "/tmp/a11y_srv/debug.png" });
await browser.close();
