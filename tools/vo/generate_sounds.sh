#!/bin/sh
# Makes the game's sound effects with sox into assets/audio/ (run from anywhere); the music and the
# results' fanfare come from render_music.sh. The files are small on purpose: mono, 22.05 kHz wav.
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
# Desk: a stamp's thump and a typewriter key.
sox -n $R -b 16 stamp.wav synth 0.16 sine 90 sine 140 fade q 0.002 0.16 0.14 vol 0.8 : synth 0.05 brownnoise lowpass 600 vol 0.4
sox -n $R -b 16 typeKey.wav synth 0.03 whitenoise band 3500 1500 fade q 0.001 0.03 0.025 vol 0.4
