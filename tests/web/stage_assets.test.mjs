// The bundle's staging (src/engine/platform/web/stage_assets.sh) on a small assets folder: pictures
// and data copied as they are, no voice-over, the seven faces the game draws with cut down to the
// characters its texts use; a second run with nothing changed changes nothing, and a removed source
// or a new character is followed.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { runTest } from "./harness.mjs";

const script = fileURLToPath(new URL("../../src/engine/platform/web/stage_assets.sh", import.meta.url));
const faces = ["DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique", "DejaVuSansMono", "DejaVuSerif", "DejaVuSerif-Bold",
  "DejaVuSansCondensed-Bold"];

const put = (path, text) => {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, text);
};
const strings = (text) => JSON.stringify({ languageCode: "en", entries: { "UI/Sample": text } });
// The characters a staged font maps (Debian's fontTools, the library pyftsubset is made of).
const mapped = (font, chars) => JSON.parse(execFileSync("/usr/bin/python3", ["-c",
  "import json,sys\nfrom fontTools.ttLib import TTFont\ncmap=TTFont(sys.argv[1]).getBestCmap()\n" +
  "print(json.dumps([ord(c) in cmap for c in sys.argv[2]]))", font, chars], { encoding: "utf8" }));

await runTest("the bundle's staging copies, leaves out and cuts down what it should", async () => {
  const failures = [];
  const folder = mkdtempSync(join(tmpdir(), "vantor-stage-"));
  const assets = join(folder, "assets"), out = join(folder, "staged");
  const stage = () => execFileSync("bash", [script, assets, out], { stdio: ["ignore", "ignore", "pipe"] });
  try {
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>`;
    put(join(assets, "images/ui/mark.svg"), svg);
    put(join(assets, "strings/en.json"), strings("Ωmega ★ café"));
    put(join(assets, "VO/line.ogg"), "voice");
    put(join(assets, "fonts/.gitignore"), "*.ttf\n");  // no faces here: the system's DejaVu is used
    stage();

    if (readFileSync(join(out, "images/ui/mark.svg"), "utf8") !== svg) failures.push("the picture was not copied as it is");
    if (existsSync(join(out, "VO"))) failures.push("the voice-over was staged");
    const staged = readdirSync(join(out, "fonts")).sort();
    if (staged.join() !== faces.map((f) => `${f}.ttf`).sort().join()) failures.push(`staged faces: ${staged.join(", ")}`);
    const sans = join(out, "fonts/DejaVuSans.ttf");
    const full = statSync("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").size;
    if (statSync(sans).size * 10 > full) failures.push(`the font was not cut down (${statSync(sans).size} of ${full} bytes)`);
    // The texts' characters, Latin-1 for typed names, a tick the sources write as an escape; no Cyrillic.
    const want = mapped(sans, "Ω★éÿ\u2713Ж");
    if (want.join() !== "true,true,true,true,true,false") failures.push(`characters kept (Ω ★ é ÿ ✓ Ж): ${want.join(", ")}`);

    // Nothing changed: nothing is redone (the stamp that makes the data file be packed again stays).
    const stamp = `${out}.stamp`;
    utimesSync(stamp, new Date(1000), new Date(1000));
    stage();
    if (statSync(stamp).mtimeMs !== 1000) failures.push("a second run with nothing changed touched the stamp");

    // A removed source goes, a new character comes, and the stamp says so.
    rmSync(join(assets, "images/ui/mark.svg"));
    put(join(assets, "strings/en.json"), strings("Жук"));
    stage();
    if (existsSync(join(out, "images/ui"))) failures.push("the removed picture (and its folder) is still staged");
    if (!mapped(sans, "Ж")[0]) failures.push("a new character in the texts did not reach the fonts");
    if (statSync(stamp).mtimeMs === 1000) failures.push("the stamp was not touched after a change");
  } catch (e) {
    failures.push(`staging failed: ${e.message}${e.stderr ? `\n${e.stderr}` : ""}`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  return failures;
});
