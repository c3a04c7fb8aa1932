#!/usr/bin/env bash
# Builds Hutsel and either runs it or runs every test.
#   bash setup.sh run    build, then start the game from build/Hutsel/
#   bash setup.sh test   build, then run all tests headless
# Installs the Debian packages of debian-packages.txt that are missing (needs root the first time).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"

install_missing() {
  local wanted missing=()
  wanted=$(grep -v '^\s*#' debian-packages.txt | grep -v '^\s*$')
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  cmake --build build -j"$(nproc)"
}

case "${1:-}" in
  run)
    install_missing
    build
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display found, so the game window cannot open here."
      echo "Run it on a virtual display instead:"
      echo "  (cd build/Hutsel && xvfb-run -a -s '-screen 0 1600x1000x24' ./hutsel)"
      exit 1
    fi
    cd build/Hutsel
    exec ./hutsel
    ;;
  test)
    install_missing
    build
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600
    ;;
  *)
    echo "usage: bash setup.sh run|test" >&2
    exit 2
    ;;
esac
