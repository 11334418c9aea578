#!/usr/bin/env bash
# Stages the voice-over beside the browser bundle, outside its preloaded data: the game fetches a
# line's file the first time it is needed. One file per line: the Ogg Vorbis one where present,
# else the MP3 or WAV one. Copies newer than their source are kept; files of lines gone are removed.
#   web_audio_stage_vo.sh VO_DIR OUT_DIR
set -euo pipefail
src="$1"
out="$2"
mkdir -p "$out"
shopt -s nullglob
declare -A wanted=()
for f in "$src"/*.ogg "$src"/*.mp3 "$src"/*.wav; do
  name="$(basename "$f")"
  stem="${name%.*}"
  case "$name" in *.mp3 | *.wav) [ -f "$src/$stem.ogg" ] && continue ;; esac
  wanted["$name"]=1
  [ "$out/$name" -nt "$f" ] || cp "$f" "$out/$name"
done
for f in "$out"/*; do
  [ -n "${wanted["$(basename "$f")"]:-}" ] || rm -f "$f"
done
if [ ${#wanted[@]} -eq 0 ]; then
  echo "No voice files in $src (vantor-tool vo generate writes them): the browser build plays no voice-over"
else
  echo "${#wanted[@]} voice files staged in $out"
fi
