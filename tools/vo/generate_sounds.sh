#!/bin/sh
# Makes the game's sound effects and music loops with sox into assets/audio/ (run from anywhere).
# The files are small on purpose: mono, 22.05 kHz, short effects as wav, music as ogg.
set -eu
out="${1:-$(dirname "$0")/../../assets/audio}"
mkdir -p "$out"
cd "$out"
R="-r 22050 -c 1"
# Interface clicks.
sox -n $R -b 16 click.wav synth 0.045 sine 1800 fade q 0.002 0.045 0.035 vol 0.5
sox -n $R -b 16 hover.wav synth 0.03 sine 2600 fade q 0.002 0.03 0.025 vol 0.18
sox -n $R -b 16 disabled.wav synth 0.09 square 180 vol 0.25 lowpass 900 fade q 0.005 0.09 0.07
sox -n $R -b 16 slider_end.wav synth 0.05 sine 1200 fade q 0.002 0.05 0.04 vol 0.3
# Key findings: a rising bell per finding, and the collected sparkle.
sox -n $R -b 16 chime01.wav synth 0.9 pluck E5 pluck B5 fade q 0.005 0.9 0.6 vol 0.45
sox -n $R -b 16 chime02.wav synth 0.9 pluck G5 pluck D6 fade q 0.005 0.9 0.6 vol 0.45
sox -n $R -b 16 chime03.wav synth 1.2 pluck B5 pluck E6 pluck G6 fade q 0.005 1.2 0.8 vol 0.45
sox -n $R -b 16 collect.wav synth 0.12 sine C6 : synth 0.12 sine E6 : synth 0.3 sine G6 fade q 0.003 0.3 0.2 vol 0.4
sox -n $R -b 16 star.wav synth 0.5 pluck A6 pluck E7 fade q 0.002 0.5 0.4 vol 0.4
# Paper: noise shaped into a scribble, a rustle and a page flip.
sox -n $R -b 16 paperScribble.wav synth 0.7 pinknoise band 3000 1500 tremolo 11 90 fade q 0.02 0.7 0.1 vol 0.35
sox -n $R -b 16 paperRustle.wav synth 0.6 brownnoise highpass 1500 tremolo 7 70 fade h 0.05 0.6 0.25 vol 0.6
sox -n $R -b 16 paperFlip.wav synth 0.25 whitenoise band 2500 2000 fade h 0.01 0.25 0.18 vol 0.35
sox -n $R -b 16 paperSlide.wav synth 0.32 brownnoise highpass 900 lowpass 4000 fade q 0.08 0.32 0.2 vol 0.5
# Desk: a stamp's thump, a typewriter key, and the certificate's short fanfare.
sox -n $R -b 16 stamp.wav synth 0.16 sine 90 sine 140 fade q 0.002 0.16 0.14 vol 0.8 : synth 0.05 brownnoise lowpass 600 vol 0.4
sox -n $R -b 16 typeKey.wav synth 0.03 whitenoise band 3500 1500 fade q 0.001 0.03 0.025 vol 0.4
sox -n $R -b 16 fanfare.wav synth 0.18 pluck C5 pluck G5 : synth 0.18 pluck E5 pluck C6 : synth 0.7 pluck G5 pluck E6 fade q 0.003 0.7 0.5 vol 0.45
# Music: soft pad chords (three notes mixed per chord), looped by the audio manager.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chord() {  # chord FILE SECONDS NOTE NOTE NOTE
  f=$1 len=$2; shift 2
  i=0
  for note in "$@"; do
    sox -n $R "$tmp/n$i.wav" synth "$len" sine "$note" fade h 0.6 "$len" 0.8 vol 0.3
    i=$((i + 1))
  done
  sox -m "$tmp"/n0.wav "$tmp"/n1.wav "$tmp"/n2.wav "$f"
  rm -f "$tmp"/n*.wav
}
loop() {  # loop OUT CHORD... (each chord "A B C")
  out=$1; shift
  k=0
  for c in "$@"; do
    set -- $c
    chord "$tmp/c$k.wav" 3 "$1" "$2" "$3"
    k=$((k + 1))
  done
  sox "$tmp"/c*.wav -t ogg "$out" tremolo 0.2 15 reverb 40 norm -8
  rm -f "$tmp"/c*.wav
}
loop title_music.ogg "C3 E4 G4" "A2 C4 E4" "F2 A3 C4" "G2 B3 D4"
loop theme_kennedy.ogg "D3 F4 A4" "B2 D4 F4" "G2 B3 D4" "A2 C#4 E4"
loop theme_lincoln.ogg "F2 A3 C4" "D2 F3 A3" "A#1 D3 F3" "C2 E3 G3"
loop theme_roosevelt.ogg "G2 B3 D4" "E2 G3 B3" "C3 E4 G4" "D3 F#4 A4"
