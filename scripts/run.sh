#!/usr/bin/env bash
# Installs what is missing, builds the project and runs the program.
# Without arguments: plays the first contact's interview of the shipped challenge in the terminal
# (the real interview engine and rules). With arguments: runs the `vantor` window program with them,
# e.g. `--scene Demo`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
# --- Voice files (art and content): generated with espeak-ng, not kept in git; only missing or
# changed lines are spoken again, so this is quick after the first run.
build/tools/vantor-tool vo generate --assets assets >/dev/null ||
  echo "warning: some voice files could not be generated; those lines stay silent" >&2
# ---
if [ $# -eq 0 ]; then
  exec build/tools/vantor-tool interview play --assets assets --context 1
fi
exec build/src/app/vantor --assets assets "$@"
