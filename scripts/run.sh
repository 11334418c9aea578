#!/usr/bin/env bash
# Installs what is missing, builds the project and runs the program.
# Opens the game on its title (arguments go to the `vantor` program, e.g. `--lang es` or
# `--scene Gallery`). On a machine without a display it says so and shows the headless autoplay command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# What players run has no developer console unless VANTOR_DEBUG_CONSOLE=ON is set.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_DEBUG_CONSOLE="${VANTOR_DEBUG_CONSOLE:-OFF}" >/dev/null
cmake --build build -j "$(nproc)"
# Voice files: generated with espeak-ng, not kept in git; only missing or changed lines are spoken
# again, so this is quick after the first run.
build/tools/vantor-tool vo generate --assets assets >/dev/null ||
  echo "warning: some voice files could not be generated; those lines stay silent" >&2
exec build/src/app/vantor --assets assets "$@"
