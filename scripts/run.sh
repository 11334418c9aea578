#!/usr/bin/env bash
# Installs what is missing, builds the project and runs the program.
# Opens the game on its title (arguments go to the `vantor` program, e.g. `--lang es` or
# `--scene Gallery`). On a machine without a display it says so and shows the headless autoplay command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec build/src/app/vantor --assets assets "$@"
