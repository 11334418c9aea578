#!/usr/bin/env bash
# The browser build: installs what it needs (only here, never for the desktop build), builds the
# bundle into build-web/ and serves it on a loopback port.
#   bash scripts/web.sh            build, then serve it with the services on
#                                  http://127.0.0.1:${VANTOR_WEB_PORT:-8600}/bundle/index.html
#   bash scripts/web.sh build      build only
#   bash scripts/web.sh test       build, then every browser test (tests/web/*.test.mjs) in headless
#                                  chromium; VANTOR_WEB_TESTS=TEXT runs only the files whose name has TEXT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-web"
mode="${1:-serve}"
case "$mode" in build|serve|test) ;; *) echo "usage: bash scripts/web.sh [build|serve|test]" >&2; exit 2 ;; esac

# Debian packages of the browser build, installed when missing.
packages=(emscripten libstb-dev fonttools nodejs node-acorn python3 cmake ninja-build)
# librsvg2-bin: the reference rendering the browser's SVG pictures are compared with.
[ "$mode" = test ] && packages+=(chromium librsvg2-bin)
# npm comes with some builds of node; Debian's own npm package only where it is missing.
[ "$mode" = test ] && ! command -v npm >/dev/null && packages+=(npm)
bash "$root/scripts/install_missing.sh" "${packages[@]}"

# emcc's JavaScript optimiser needs Debian's acorn module, found only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Debian's prebuilt system libraries are a frozen cache; a user who cannot take its lock works on a copy.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache/cache.lock ]; then
  [ -d "$build/emcache" ] || { mkdir -p "$build"; cp -a /usr/share/emscripten/cache "$build/emcache"; }
  export EM_CACHE="$build/emcache"
fi

# The browser tests hear voice-over: the native build's tool writes the files the bundle stages (up to date ones are kept).
native_tool="${VANTOR_NATIVE_BUILD:-$root/build}/tools/vantor-tool"
if [ "$mode" = test ] && [ -x "$native_tool" ]; then "$native_tool" vo generate --assets "$root/assets" >/dev/null || echo "warning: voice-over not generated" >&2; fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/web-toolchain.cmake" -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF \
  -DVANTOR_DEBUG_CONSOLE="${VANTOR_DEBUG_CONSOLE:-OFF}"
cmake --build "$build" -j"${VANTOR_WEB_JOBS:-6}"

# The bundle is served by the reference services (vantor-services --web-root), so the example page,
# its module and the services it talks to share one origin. They come from the native build.
native="${VANTOR_NATIVE_BUILD:-$root/build}"
services="$native/server/vantor-services"
if [ "$mode" != build ] && [ ! -x "$services" ]; then
  bash "$root/scripts/setup.sh"
  cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$native" --target vantor-services -j"${VANTOR_WEB_JOBS:-6}"
fi

case "$mode" in
  build) ;;
  serve)
    port="${VANTOR_WEB_PORT:-8600}"
    echo "Serving $build on http://127.0.0.1:$port/bundle/index.html with the services (Ctrl+C stops)"
    exec "$services" --port "$port" --db "$root/build-web-services.db" --web-root "$build"
    ;;
  test)
    # playwright-core from npm drives Debian's chromium; it downloads no browser of its own.
    (cd "$root/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
    port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    # The services' database lives outside the folder they serve.
    state="$(mktemp -d)"
    "$services" --port "$port" --db "$state/services.db" --web-root "$build" >"$build/services.log" 2>&1 &
    server=$!
    trap 'kill "$server" 2>/dev/null || true; rm -rf "$state"' EXIT
    for _ in $(seq 100); do curl -fs "http://127.0.0.1:$port/bundle/index.html" >/dev/null 2>&1 && break; sleep 0.1; done
    export VANTOR_WEB_URL="http://127.0.0.1:$port/" VANTOR_WEB_BUILD="$build"
    export VANTOR_SCREENSHOTS="$build/screenshots" VANTOR_NATIVE_BUILD="$native"
    # Every browser test, each in its own node process; all run, then any failure fails the command.
    failed=0
    for t in "$root"/tests/web/*.test.mjs; do
      [ -n "${VANTOR_WEB_TESTS:-}" ] && [[ "$(basename "$t")" != *"$VANTOR_WEB_TESTS"* ]] && continue
      node "$t" || failed=1
    done
    exit "$failed"
    ;;
esac
