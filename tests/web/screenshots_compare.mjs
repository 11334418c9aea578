// Screenshots of the browser build against the native headless game's: the native autoplay run that
// writes a PNG per stage, the canvas's own pixels, and a comparison of two pictures by their content.
//
// Content is compared on small greyscale thumbnails (each thumbnail pixel the mean of a block of
// about 20 x 20 screen pixels): the two builds draw text with different rasterisers (stb_truetype
// in the browser, FreeType through SDL_ttf natively) and pictures with different SVG renderers, so
// single pixels differ along every glyph and edge; averaged over blocks those differences shrink
// to a grey level or two, while a missing, moved or different element changes whole blocks.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

export const root = fileURLToPath(new URL("../../", import.meta.url));
export const nativeBuild = process.env.VANTOR_NATIVE_BUILD || join(root, "build");
export const strings = (lang) => JSON.parse(readFileSync(join(root, `assets/strings/${lang}.json`), "utf8")).entries;
export const orientation = (w, h) => (w >= h ? "landscape" : "portrait");

// The native game played by itself at w x h in lang; resolves with the folder of its stage PNGs
// (dialog_<lang>.png, title_<lang>.png, ..., certificate_<lang>.png).
export function nativeScreenshots(lang, w, h) {
  const folder = mkdtempSync(join(tmpdir(), `vantor-native-${lang}-${w}x${h}-`));
  const shots = join(folder, "shots");
  // Services named, as the browser's page names its own, so the game offers its login prompt first
  // (nothing answers there: the run plays without logging in).
  const config = join(folder, "services.json");
  const nowhere = "http://127.0.0.1:9";
  writeFileSync(config, JSON.stringify({ api: { restUrl: `${nowhere}/services/rest/service_`, domain: "org.example.vantor",
    userEventUrl: `${nowhere}/events/`, activityStateUrl: `${nowhere}/state/` }, game: { displayLoginPromo: true } }));
  return new Promise((done, fail) => {
    const child = spawn(join(nativeBuild, "src/app/vantor"), ["--headless", "--autoplay", "best", "--lang", lang,
      "--size", `${w}x${h}`, "--screenshots", shots, "--data-dir", join(folder, "data"), "--assets", join(root, "assets"),
      "--config", config],
    { stdio: ["ignore", "ignore", "pipe"] });
    let log = "";
    child.stderr.on("data", (d) => { log = (log + d).slice(-2000); });
    child.once("error", fail);
    child.once("exit", (code) => (code === 0 ? done(shots) : fail(new Error(`native autoplay ${lang} ${w}x${h} exited ${code}: ${log}`))));
  });
}

// The canvas's pixels as PNG bytes, at the canvas's own size.
export async function canvasPng(page) {
  const url = await page.evaluate(() => document.querySelector("#vantor-canvas").toDataURL("image/png"));
  return Buffer.from(url.slice(url.indexOf(",") + 1), "base64");
}

// Resolves when the canvas has stopped changing: its thumbnail differs from the previous frame's
// by less than a grey level for `frames` frames in a row (slow twinkles may go on).
export function settled(page, frames = 20, timeout = 20000) {
  return page.waitForFunction((frames) => {
    const c = document.querySelector("#vantor-canvas");
    const probe = window.__vantorSettle || (window.__vantorSettle = { canvas: document.createElement("canvas"), last: null, calm: 0 });
    probe.canvas.width = 48; probe.canvas.height = 48;
    const g = probe.canvas.getContext("2d", { willReadFrequently: true });
    g.drawImage(c, 0, 0, 48, 48);
    const d = g.getImageData(0, 0, 48, 48).data;
    let change = 0;
    if (probe.last) for (let i = 0; i < d.length; i += 4) change += Math.abs(d[i] - probe.last[i]) + Math.abs(d[i + 1] - probe.last[i + 1]);
    change = probe.last ? change / (2 * 48 * 48) : 255;
    probe.last = d;
    probe.calm = change < 1 ? probe.calm + 1 : 0;
    if (probe.calm < frames) return false;
    window.__vantorSettle = null;
    return true;
  }, frames, { polling: "raf", timeout });
}

// Both PNGs decoded in the page: their sizes, and the mean and the largest absolute difference of
// their greyscale thumbnails' blocks (cols x rows; 0..255). cover {x, y, w, h} (optional) paints that
// rectangle of the second picture over with the colour at its left edge first, as if what was
// drawn there were missing.
export function compareContent(page, pngA, pngB, cols, rows, cover = null) {
  return page.evaluate(async ({ a, b, cols, rows, cover }) => {
    const decode = async (base64, cover) => {
      const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = canvas.getContext("2d");
      g.drawImage(bitmap, 0, 0);
      if (cover) {
        const [r, gr, bl] = g.getImageData(Math.round(cover.x + 6), Math.round(cover.y + cover.h / 2), 1, 1).data;
        g.fillStyle = `rgb(${r},${gr},${bl})`;
        g.fillRect(cover.x, cover.y, cover.w, cover.h);
      }
      return { w: bitmap.width, h: bitmap.height, data: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const thumbnail = ({ w, h, data }) => {
      const sum = new Float64Array(cols * rows), count = new Float64Array(cols * rows);
      for (let y = 0; y < h; y++) {
        const row = Math.min(rows - 1, Math.floor(y * rows / h)) * cols;
        for (let x = 0; x < w; x++) {
          const i = (y * w + x) * 4, cell = row + Math.min(cols - 1, Math.floor(x * cols / w));
          sum[cell] += 0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2];
          count[cell]++;
        }
      }
      return sum.map((s, i) => s / count[i]);
    };
    const [A, B] = await Promise.all([decode(a, null), decode(b, cover)]);
    const ta = thumbnail(A), tb = thumbnail(B);
    let diff = 0, worst = 0;
    for (let i = 0; i < ta.length; i++) {
      const d = Math.abs(ta[i] - tb[i]);
      diff += d;
      worst = Math.max(worst, d);
    }
    return { sizeA: [A.w, A.h], sizeB: [B.w, B.h], mean: diff / ta.length, worst };
  }, { a: pngA.toString("base64"), b: pngB.toString("base64"), cols, rows, cover });
}
