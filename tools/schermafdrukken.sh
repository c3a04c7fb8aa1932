#!/usr/bin/env bash
# Takes the README's screenshots (docs/*.png) on a virtual display, with the shipped data and the
# Liberation fonts, silently: the screens at their own size, and a whole 1920 x 1080 screen with
# the game at the scale chosen for it. Run after a build: bash tools/schermafdrukken.sh [BUILDMAP]
set -euo pipefail
bron=$(cd "$(dirname "$0")/.." && pwd)
bouw=$(cd "${1:-$bron/build}" && pwd)
cmake --build "$bouw" --target schermafdrukken -j"$(nproc)"
mkdir -p "$bron/docs"
cd "$bouw/Hutsel"
SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb HUTSEL_SCHAAL=1 \
  xvfb-run -a -s '-screen 0 1600x1000x24' "$bouw/tools/schermafdrukken/schermafdrukken" "$bron/docs"
SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s '-screen 0 1920x1080x24' env -u HUTSEL_SCHAAL -u QT_SCALE_FACTOR \
  "$bouw/tools/schermafdrukken/schermafdrukken" "$bron/docs" --heel-scherm
