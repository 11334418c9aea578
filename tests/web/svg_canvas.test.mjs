// SVG pictures drawn by the browser's canvas (src/engine/platform/web/svg_canvas.*) match an
// independent rendering of the same picture at the same size (rsvg-convert): the game's own pictures
// at the sizes the screens draw them, and a small picture with every feature the rasteriser claims.
// Pictures it cannot draw fully say what was left out; text that is no SVG, or no size, is refused.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { openGame, runTest } from "./harness.mjs";

const assets = fileURLToPath(new URL("../../assets/images/", import.meta.url));

// Every feature the rasteriser draws, with a viewBox offset and a stretch to another aspect.
const features = `<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120" viewBox="10 20 200 120">
  <rect x="10" y="20" width="200" height="120" fill="#FBF8F2"/>
  <rect x="20" y="30" width="60" height="40" rx="10" fill="#23395B" stroke="#B08D57" stroke-width="4"/>
  <path d="M 100 30 h 60 v 60 h -60 Z M 115 45 h 30 v 30 h -30 Z" fill="#8C2F39" fill-rule="evenodd"/>
  <g transform="translate(40 110) rotate(30) scale(1.5 0.75)" fill="#3E7C59">
    <circle cx="0" cy="0" r="12"/><ellipse cx="30" cy="0" rx="10" ry="5" fill-opacity="0.5"/>
  </g>
  <g opacity="0.6"><polygon points="170,100 200,100 185,130" fill="#5B6B7A"/></g>
  <polyline points="20,130 50,120 80,130" fill="none" stroke="#1B2A41" stroke-width="3"
            stroke-linecap="round" stroke-linejoin="round"/>
  <line x1="100" y1="100" x2="160" y2="130" stroke="#B08D57" stroke-width="2" stroke-opacity="0.8"/>
  <g transform="matrix(1 0 0.3 1 -5 0)"><rect x="165" y="30" width="20" height="20" style="fill:#1B2A41; stroke:none"/></g>
  <g transform="rotate(45 195 60)"><rect x="190" y="55" width="10" height="10" fill="#B08D57"/></g>
  <rect x="185" y="80" width="20" height="20" fill="#FF0000" display="none"/>
</svg>`;

// [what, svg text, width, height]; the game's pictures at sizes its screens draw them at.
const picture = (path) => readFileSync(join(assets, path), "utf8");
const cases = [
  ["every feature, stretched", features, 300, 150],
  ["a bust at its natural size", picture("characters/whitcomb/neutral.svg"), 400, 480],
  ["a bust as the interview draws it", picture("characters/whitcomb/concerned.svg"), 560, 672],
  ["a framed portrait, shrunk", picture("Presidents/Roosevelt/Framed.svg"), 250, 300],
  ["a room", picture("Presidents/Kennedy/OvalOffice.svg"), 1920, 1080],
  ["the title, on a smaller screen", picture("title/whole.svg"), 1280, 720],
  ["the notepad", picture("ui/notepad.svg"), 600, 800],
];

// Through the probe module: the picture's size and pixels (premultiplied, as the screen composes them)
// compared with the reference PNG, or the module's reason.
function compare(page, svg, width, height, referencePng) {
  return page.evaluate(async ({ svg, width, height, referencePng }) => {
    const bytes = new TextEncoder().encode(svg).length;
    const at = Module.ccall("vantor_svg_probe", "number", ["string", "number", "number", "number"], [svg, bytes, width, height]);
    const message = Module.ccall("vantor_svg_probe_message", "string", [], []);
    if (!at) return { message };
    const w = Module.ccall("vantor_svg_probe_width", "number", [], []);
    const h = Module.ccall("vantor_svg_probe_height", "number", [], []);
    const ours = Module.HEAPU8.slice(at, at + w * h * 4);
    if (!referencePng) return { w, h, message };
    const blob = await (await fetch(`data:image/png;base64,${referencePng}`)).blob();
    const bitmap = await createImageBitmap(blob, { premultiplyAlpha: "none", colorSpaceConversion: "none" });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = canvas.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const theirs = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    if (bitmap.width !== w || bitmap.height !== h) return { w, h, message, referenceSize: `${bitmap.width} x ${bitmap.height}` };
    let sum = 0, far = 0;
    for (let i = 0; i < ours.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 4; c++) {
        const a = c === 3 ? ours[i + 3] : ours[i + c] * ours[i + 3] / 255;
        const b = c === 3 ? theirs[i + 3] : theirs[i + c] * theirs[i + 3] / 255;
        const d = Math.abs(a - b);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 64) far++;
    }
    return { w, h, message, mean: sum / ours.length, farShare: far / (w * h) };
  }, { svg, width, height, referencePng });
}

await runTest("SVG pictures drawn by the browser match a reference rendering", async (browser) => {
  const { page, failures } = await openGame(browser, { path: "bundle-tests/svg_canvas_probe.html" });
  await page.waitForFunction(() => window.vantorReady === true, null, { timeout: 30000 });
  const folder = mkdtempSync(join(tmpdir(), "vantor-svg-"));
  try {
    for (const [what, svg, width, height] of cases) {
      writeFileSync(join(folder, "in.svg"), svg);
      execFileSync("rsvg-convert", ["-w", String(width), "-h", String(height), "-o", join(folder, "ref.png"), join(folder, "in.svg")]);
      const reference = readFileSync(join(folder, "ref.png")).toString("base64");
      const r = await compare(page, svg, width, height, reference);
      // Edges are antialiased differently by the two renderers: a grey level or two on average over
      // the picture, and strongly differing pixels only along some edges. A missing or misplaced
      // shape moves both figures far past these bounds.
      if (r.mean === undefined) failures.push(`${what}: not compared (${JSON.stringify(r)})`);
      else if (r.mean > 1.5 || r.farShare > 0.005)
        failures.push(`${what}: differs from the reference (mean ${r.mean.toFixed(2)}, ${(100 * r.farShare).toFixed(2)}% far off)`);
      else if (r.message) failures.push(`${what}: unexpected note "${r.message}"`);
      else console.log(`  ${what} at ${width} x ${height}: mean difference ${r.mean.toFixed(2)}, ${(100 * r.farShare).toFixed(3)}% far off`);
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }

  // Natural size; what cannot be drawn is named; what is no picture is refused with a reason.
  const natural = await compare(page, picture("ui/stars/full.svg"), 0, 0, null);
  if (natural.w !== 96 || natural.h !== 96) failures.push(`natural size: ${JSON.stringify(natural)}`);
  const unsupported = `<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
    <defs><linearGradient id="shade"><stop offset="0" stop-color="#000"/></linearGradient></defs>
    <rect width="40" height="20" fill="url(#shade)"/><text x="2" y="15">words</text></svg>`;
  const left = await compare(page, unsupported, 0, 0, null);
  if (left.w !== 40 || !/<text>/.test(left.message || "") || !/gradients/.test(left.message || ""))
    failures.push(`what was left out is not named: ${JSON.stringify(left)}`);
  for (const [what, svg, width, height, reason] of [
    ["plain text", "no picture here", 10, 10, /not an SVG/],
    ["no size", `<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>`, 0, 0, /no size/],
    ["a half size", features, 0, 10, /positive/],
    ["too large", features, 20000, 100, /too large/],
  ]) {
    const refused = await compare(page, svg, width, height, null);
    if (refused.w !== undefined || !reason.test(refused.message)) failures.push(`${what}: not refused as it should be (${JSON.stringify(refused)})`);
  }
  return failures;
});
