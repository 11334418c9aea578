#!/usr/bin/env bash
# Stages the game's assets for the browser bundle: everything but the voice-over, with each SVG
# picture rasterised to PNG at its own size (kept under its .svg name: pictures are decoded by
# content, so content files need no change). Only files newer than their staged copy are redone.
#   stage_assets.sh ASSETS_DIR OUT_DIR
set -euo pipefail
src="$1"
out="$2"
mkdir -p "$out"
cd "$src"
find . -type f ! -path './VO/*' -print0 | while IFS= read -r -d '' f; do
  dest="$out/${f#./}"
  [ "$dest" -nt "$f" ] && continue
  mkdir -p "$(dirname "$dest")"
  case "$f" in
    *.svg) rsvg-convert --format=png --output="$dest" "$f" ;;
    *) cp "$f" "$dest" ;;
  esac
done
