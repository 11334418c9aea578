#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with (skips what is already there).
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev libcpp-httplib-dev libsecret-1-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  fonts-dejavu-core espeak-ng sox
)
# Further packages an area needs, one name a line, in scripts/packages/*.txt.
for list in "$(dirname "$0")"/packages/*.txt; do
  [ -f "$list" ] || continue
  while read -r p; do [ -n "${p%%#*}" ] && packages+=("${p%%#*}"); done < "$list"
done
bash "$(dirname "$0")/install_missing.sh" "${packages[@]}"
