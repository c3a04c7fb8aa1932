#!/usr/bin/env bash
# Builds the libraries the Windows program stands on, for 64-bit Windows with Debian's mingw-w64
# cross-compilers, from Debian's own source packages: Qt's base module (Core, Gui, Widgets, Test and
# the Windows platform plugin), SDL2 and SDL2_mixer (native MIDI, WAV). Each lands in a cache
# folder named after the source package and its version, so a second run reuses it; a new Debian
# version builds anew beside it.
#
#   bash windows/onderdelen.sh
#
# Needs root (or sudo) for apt: it installs the cross-compilers and build tools, and adds a
# deb-src entry for this release so that apt-get source works. Environment:
#   HUTSEL_WIN_CACHE  the cache (/var/cache/hutsel-windows)
#
# It prints the cache folders of the three, one per line, last.
set -euo pipefail
{
cache=${HUTSEL_WIN_CACHE:-/var/cache/hutsel-windows}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
doel=x86_64-w64-mingw32

faal() { echo "windows/onderdelen: $*" >&2; exit 1; }

# --- what the build needs from Debian ------------------------------------------------------------
. /etc/os-release
uitgave=${VERSION_CODENAME:?}
nodig=(mingw-w64 cmake ninja-build dpkg-dev qt6-base-dev qt6-base-dev-tools)
ontbreekt=()
for p in "${nodig[@]}"; do
  dpkg-query -W -f '${Status}' "$p" 2>/dev/null | grep -q "ok installed" || ontbreekt+=("$p")
done
bronnen=/etc/apt/sources.list.d/hutsel-bronnen.sources
nieuw_bron=0
if [ ! -f "$bronnen" ]; then
  # The source packages of this release, as apt-get source wants them; nothing but Debian's archive.
  $sudo tee "$bronnen" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $uitgave $uitgave-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  nieuw_bron=1
fi
if [ ${#ontbreekt[@]} -gt 0 ] || [ $nieuw_bron -eq 1 ]; then
  $sudo apt-get update -qq
fi
if [ ${#ontbreekt[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${ontbreekt[@]}"
fi
$sudo mkdir -p "$cache"
[ -w "$cache" ] || $sudo chown "$(id -u):$(id -g)" "$cache"

# --- the cross toolchain ---------------------------------------------------------------------------
# std::thread needs the posix thread model of the compilers.
toolchain=$cache/toolchain-$doel.cmake
cat >"$toolchain.nieuw" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $doel-gcc-posix)
set(CMAKE_CXX_COMPILER $doel-g++-posix)
set(CMAKE_RC_COMPILER $doel-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$doel \$ENV{HUTSEL_WIN_PREFIXEN})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
mv "$toolchain.nieuw" "$toolchain"

versie_van() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}

# Unpacks source package $1 at version $2 (Debian's patches applied) into $werk/bron; sets $bron.
uitpakken() {
  local naam=$1 versie=$2
  mkdir -p "$werk/pakket"
  (cd "$werk/pakket" && apt-get source --download-only "$naam=$versie" >/dev/null) ||
    faal "apt-get source $naam=$versie failed: is the source package on the archive?"
  # apt checked the files against the archive's signed index; dpkg-source, without the keys of
  # Debian's developers, can only warn that it cannot check the .dsc's own signature.
  dpkg-source -x "$werk/pakket/${naam}_${versie#*:}.dsc" "$werk/bron" >"$werk/uitpakken.log" 2>&1 ||
    { tail -20 "$werk/uitpakken.log"; faal "unpacking $naam $versie failed"; }
  bron=$werk/bron
}

klaar() { [ -f "$1/.klaar" ]; }

# --- qtbase ----------------------------------------------------------------------------------------
qt_versie=$(versie_van qt6-base)
[ -n "$qt_versie" ] || faal "no source package qt6-base for $uitgave"
qt=$cache/qt6-base-${qt_versie//[:~]/_}
if ! klaar "$qt"; then
  werk=$(mktemp -d /var/tmp/hutsel-qt.XXXXXX)
  trap 'rm -rf "$werk"' EXIT
  uitpakken qt6-base "$qt_versie"
  rm -rf "$qt"
  mkdir -p "$werk/bouw"
  # Debian's tarball lacks the tablet library the Windows plugin includes (tabletevent off);
  # Direct2D off needs DirectWrite 3 off too, or qwindows.dll does not link; Debian's cross patch
  # turns androiddeployqt on. Host tools come from Debian's own Qt.
  (cd "$werk/bouw" && "$bron/configure" -prefix "$qt" -release -shared -xplatform win32-g++ -qt-host-path /usr \
     -nomake tests -nomake examples -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre \
     -no-icu -no-dbus -no-opengl -no-zstd -no-openssl -no-feature-network -no-feature-sql \
     -no-feature-concurrent -no-feature-xml -no-feature-printsupport -no-feature-vulkan \
     -no-feature-androiddeployqt -no-feature-tabletevent -no-feature-direct2d -no-feature-directwrite3 \
     -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
     >"$werk/configure.log" 2>&1) || { tail -40 "$werk/configure.log"; faal "configuring qtbase failed"; }
  nice cmake --build "$werk/bouw" --parallel "$(nproc)" >"$werk/bouw.log" 2>&1 ||
    { tail -40 "$werk/bouw.log"; faal "building qtbase failed"; }
  cmake --install "$werk/bouw" >/dev/null
  touch "$qt/.klaar"
  rm -rf "$werk"
  trap - EXIT
fi

# --- SDL2 and SDL2_mixer ---------------------------------------------------------------------------
sdl_versie=$(versie_van libsdl2)
[ -n "$sdl_versie" ] || faal "no source package libsdl2 for $uitgave"
sdl=$cache/libsdl2-${sdl_versie//[:~]/_}
if ! klaar "$sdl"; then
  werk=$(mktemp -d /var/tmp/hutsel-sdl.XXXXXX)
  trap 'rm -rf "$werk"' EXIT
  uitpakken libsdl2 "$sdl_versie"
  rm -rf "$sdl"
  cmake -S "$bron" -B "$werk/bouw" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$sdl" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF >"$werk/configure.log" 2>&1 ||
    { tail -40 "$werk/configure.log"; faal "configuring SDL2 failed"; }
  nice cmake --build "$werk/bouw" --parallel "$(nproc)" >"$werk/bouw.log" 2>&1 ||
    { tail -40 "$werk/bouw.log"; faal "building SDL2 failed"; }
  cmake --install "$werk/bouw" >/dev/null
  touch "$sdl/.klaar"
  rm -rf "$werk"
  trap - EXIT
fi

mixer_versie=$(versie_van libsdl2-mixer)
[ -n "$mixer_versie" ] || faal "no source package libsdl2-mixer for $uitgave"
# The mixer is built against this SDL, so its folder names both.
mixer=$cache/libsdl2-mixer-${mixer_versie//[:~]/_}-sdl-${sdl_versie//[:~]/_}
if ! klaar "$mixer"; then
  werk=$(mktemp -d /var/tmp/hutsel-mixer.XXXXXX)
  trap 'rm -rf "$werk"' EXIT
  uitpakken libsdl2-mixer "$mixer_versie"
  rm -rf "$mixer"
  # Only what the game plays: WAV effects and MIDI through Windows' own synthesizer.
  HUTSEL_WIN_PREFIXEN="$sdl" cmake -S "$bron" -B "$werk/bouw" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$mixer" -DCMAKE_PREFIX_PATH="$sdl" \
    -DSDL2_LIBRARY="$sdl/lib/libSDL2.dll.a" -DSDL2_INCLUDE_DIR="$sdl/include/SDL2" \
    -DSDL2MIXER_MIDI_NATIVE=ON -DSDL2MIXER_MIDI_FLUIDSYNTH=OFF -DSDL2MIXER_MIDI_TIMIDITY=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_SAMPLES=OFF >"$werk/configure.log" 2>&1 ||
    { tail -40 "$werk/configure.log"; faal "configuring SDL2_mixer failed"; }
  nice cmake --build "$werk/bouw" --parallel "$(nproc)" >"$werk/bouw.log" 2>&1 ||
    { tail -40 "$werk/bouw.log"; faal "building SDL2_mixer failed"; }
  cmake --install "$werk/bouw" >/dev/null
  touch "$mixer/.klaar"
  rm -rf "$werk"
  trap - EXIT
fi

echo "$qt"
echo "$sdl"
echo "$mixer"
exit 0
}
