#!/usr/bin/env bash
# The browser build: installs what it needs (only here, never for the desktop build), builds the
# bundle into build-web/ and serves it on a loopback port.
#   bash scripts/web.sh            build, then serve it with the services on
#                                  http://127.0.0.1:${VANTOR_WEB_PORT:-8600}/bundle/index.html
#   bash scripts/web.sh build      build only
#   bash scripts/web.sh test       build, then every browser test (tests/web/*.test.mjs) in headless
#                                  chromium, several at a time (VANTOR_WEB_PARALLEL, default: the
#                                  number of cores; a file with the line "// browser-test: last"
#                                  runs after all the others); VANTOR_WEB_TESTS=TEXT runs only the
#                                  files whose name has TEXT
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

# The bundle is served by the reference services (vantor-services --web-root build-web/site: only the
# bundle and the tests' modules, nothing else of the build), so the example page, its module and the
# services it talks to share one origin. They come from the native build.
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
    echo "Serving $build/site on http://127.0.0.1:$port/bundle/index.html with the services (Ctrl+C stops)"
    exec "$services" --port "$port" --db "$root/build-web-services.db" --web-root "$build/site"
    ;;
  test)
    # playwright-core from npm drives Debian's chromium; it downloads no browser of its own.
    (cd "$root/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
    port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    # The services' database lives outside the folder they serve.
    state="$(mktemp -d)"
    "$services" --port "$port" --db "$state/services.db" --web-root "$build/site" >"$build/services.log" 2>&1 &
    server=$!
    trap 'kill "$server" 2>/dev/null || true; rm -rf "$state"' EXIT
    for _ in $(seq 100); do curl -fs "http://127.0.0.1:$port/bundle/index.html" >/dev/null 2>&1 && break; sleep 0.1; done
    export VANTOR_WEB_URL="http://127.0.0.1:$port/" VANTOR_WEB_BUILD="$build/site"
    export VANTOR_SCREENSHOTS="$build/screenshots" VANTOR_NATIVE_BUILD="$native"
    # Every browser test, each in its own node process and browser, several side by side (they share
    # only the served folder and its services): VANTOR_WEB_PARALLEL at a time, by default one per
    # core, at least two (a test spends much of its time waiting for the game's animations) and at
    # most eight. The long play-throughs start first, so the short tests fill in beside them. Each
    # test's output is printed whole once it ends; all run, then any failure fails the command.
    parallel="${VANTOR_WEB_PARALLEL:-$(nproc)}"
    [ "$parallel" -lt 2 ] && parallel=2
    [ "$parallel" -gt 8 ] && [ -z "${VANTOR_WEB_PARALLEL:-}" ] && parallel=8
    tests=()
    for t in "$root"/tests/web/*.test.mjs; do
      [ -n "${VANTOR_WEB_TESTS:-}" ] && [[ "$(basename "$t")" != *"$VANTOR_WEB_TESTS"* ]] && continue
      tests+=("$t")
    done
    # A test that reads what others wrote (a line "// browser-test: last" in it) starts once they all ended.
    mapfile -t tests < <(for t in "${tests[@]}"; do
        if grep -qx "// browser-test: last" "$t"; then echo "2 $t"; elif [[ "$t" =~ playthrough|axe|aria_mirror|screenshots ]]; then echo "0 $t"; else echo "1 $t"; fi
      done | sort -s -k1,1n | cut -d" " -f2-)
    results="$(mktemp -d)"
    trap 'kill "$server" 2>/dev/null || true; rm -rf "$state" "$results"' EXIT
    running=()
    for t in "${tests[@]}"; do
      [ -n "$t" ] || continue
      limit="$parallel"
      grep -qx "// browser-test: last" "$t" && limit=1
      while [ "${#running[@]}" -ge "$limit" ]; do
        wait -n "${running[@]}" || true
        still=()
        for pid in "${running[@]}"; do kill -0 "$pid" 2>/dev/null && still+=("$pid"); done
        running=("${still[@]}")
      done
      name="$(basename "$t" .test.mjs)"
      ( rc=0; node "$t" >"$results/$name.log" 2>&1 || rc=$?; echo "$rc" >"$results/$name.rc"; cat "$results/$name.log" ) &
      running+=($!)
    done
    wait "${running[@]}" 2>/dev/null || true
    failed=0
    for t in "${tests[@]}"; do
      [ -n "$t" ] || continue
      name="$(basename "$t" .test.mjs)"
      [ "$(cat "$results/$name.rc" 2>/dev/null)" = 0 ] || { failed=1; echo "browser test failed: $name" >&2; }
    done
    exit "$failed"
    ;;
esac
