#!/bin/sh
# Renders the game's music from the scores of music_scores.py with FluidSynth and the General MIDI
# soundfont of Debian's fluid-soundfont-gm, into assets/audio/ (run from anywhere; needs python3,
# fluidsynth, sox). Loops are cut from the second of two passes, so they loop without a seam; all
# files are mono 22.05 kHz Ogg Vorbis, small enough for the web bundle.
set -eu
here=$(dirname "$0")
out="${1:-$here/../../assets/audio}"
font="${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}"
for tool in python3 fluidsynth sox; do
  command -v "$tool" >/dev/null || { echo "render_music.sh: $tool is missing (apt-get install fluidsynth fluid-soundfont-gm sox python3)" >&2; exit 1; }
done
[ -f "$font" ] || { echo "render_music.sh: no soundfont at $font (apt-get install fluid-soundfont-gm)" >&2; exit 1; }
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$here/music_scores.py" "$tmp"
for mid in "$tmp"/*.mid; do
  name=$(basename "$mid" .mid)
  loop=$(cat "$tmp/$name.loop")
  fluidsynth -ni -q -g 0.5 -r 44100 -F "$tmp/$name.wav" "$font" "$mid" >/dev/null
  if [ "$loop" = "0.000000" ]; then
    # Played once: keep the ring of the last chord, fade it out, trim the silence after it.
    sox "$tmp/$name.wav" "$tmp/$name.trimmed.wav" silence 1 0.01 0.1% reverse silence 1 0.05 0.2% reverse
    sox "$tmp/$name.trimmed.wav" -r 22050 -c 1 -C 3 "$out/$name.ogg" norm -3 fade q 0 -0 0.6
  else
    sox "$tmp/$name.wav" -r 22050 -c 1 -C 1 "$out/$name.ogg" trim "$loop" "$loop" norm -3
  fi
  echo "$out/$name.ogg"
done
