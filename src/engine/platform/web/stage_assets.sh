#!/usr/bin/env bash
# Stages the game's assets for the browser bundle, everything but the voice-over (loaded on demand):
# - pictures stay SVG (the browser's canvas draws them at the size they are shown: svg_canvas.h);
# - fonts: only the faces the game draws with, cut down to the characters its texts use (font_glyphs.py)
#   without hinting, which the browser's rasteriser (stb_truetype) ignores;
# - everything else as it is.
# Only what changed is redone; staged files whose source is gone are removed. OUT_DIR.stamp is touched
# whenever the staged files changed, so the module's data file is packed again.
#   stage_assets.sh ASSETS_DIR OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$1" && pwd)"
out="$2"
sources="$(cd "$here/../../.." && pwd)"  # src/, for the symbols screens draw themselves
mkdir -p "$out"
out="$(cd "$out" && pwd)"

# The faces the game's screens draw with: Sans and Serif with their bold faces for every screen, Sans
# Oblique for hints and notes, Sans Mono for the dialogs' time stamps, Sans Condensed Bold for the
# paper stamps' words. A face left out draws no text in the browser.
faces=(DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSansMono DejaVuSerif DejaVuSerif-Bold DejaVuSansCondensed-Bold)

stamp="$out.stamp"
[ -f "$stamp" ] || touch "$stamp"
expected="$(mktemp)"
trap 'rm -f "$expected"' EXIT

# Everything but the voice-over and the fonts, copied when it differs from its staged copy.
cd "$src"
find . -type f ! -path './VO/*' ! -path './fonts/*' -print0 | while IFS= read -r -d '' f; do
  dest="$out/${f#./}"
  echo "$dest" >>"$expected"
  cmp -s "$f" "$dest" && continue
  mkdir -p "$(dirname "$dest")"
  cp "$f" "$dest"
  touch "$stamp"
done

# The fonts, subset again when a face, the set of characters or this script changed.
glyphs="$out.glyphs"
python3 "$here/font_glyphs.py" "$src" "$sources" >"$glyphs.new"
if cmp -s "$glyphs.new" "$glyphs"; then rm "$glyphs.new"; else mv "$glyphs.new" "$glyphs"; fi
mkdir -p "$out/fonts"
for face in "${faces[@]}"; do
  from="$src/fonts/$face.ttf"
  [ -f "$from" ] || from="/usr/share/fonts/truetype/dejavu/$face.ttf"
  [ -f "$from" ] || { echo "stage_assets.sh: font $face.ttf not found" >&2; exit 1; }
  dest="$out/fonts/$face.ttf"
  echo "$dest" >>"$expected"
  [ "$dest" -nt "$from" ] && [ "$dest" -nt "$glyphs" ] && [ "$dest" -nt "$here/stage_assets.sh" ] && continue
  pyftsubset "$from" --unicodes-file="$glyphs" --no-hinting --drop-tables+=FFTM,MATH --output-file="$dest.new"
  mv "$dest.new" "$dest"
  touch "$stamp"
done

# Staged files whose source is gone (or a face no longer carried).
find "$out" -type f | sort >"$expected.all"
sort -o "$expected" "$expected"
comm -23 "$expected.all" "$expected" | while IFS= read -r stale; do rm -f "$stale"; touch "$stamp"; done
rm -f "$expected.all"
find "$out" -mindepth 1 -type d -empty -delete
