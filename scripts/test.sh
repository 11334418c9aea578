#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the native suite, then the
# browser build and its tests in headless chromium.
# SANITIZE=1 runs the native suite under AddressSanitizer and UndefinedBehaviorSanitizer instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
if [ "${SANITIZE:-0}" = "1" ]; then
  dir=build-sanitize
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_BENCH=OFF
else
  dir=build
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
# The browser build and its tests in headless chromium (not under the sanitizers: a separate toolchain).
if [ "${SANITIZE:-0}" != "1" ]; then
  VANTOR_NATIVE_BUILD="$PWD/$dir" bash scripts/web.sh test
fi
