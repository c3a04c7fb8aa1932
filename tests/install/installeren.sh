#!/usr/bin/env bash
# Installs the build into a scratch root twice and checks what a desktop needs: the program
# folder, the launcher that starts the game from it, the menu entry with its icons, and that a
# second install keeps the players' top 10.
#   installeren.sh BUILDMAP
set -euo pipefail
bouw=$1
wortel=$(mktemp -d)
trap 'rm -rf "$wortel"' EXIT
prefix=/usr/local
faal() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$wortel" cmake --install "$bouw" --prefix "$prefix" >/dev/null
map="$wortel$prefix/lib/hutsel"
for f in hutsel hutsel-scores Data/Help.txt Data/scores1.dat Data/woorden4letters.txt Data/woorden5letters.txt \
         Data/woorden6letters.txt Beeld/kasteel1.jpg Beeld/aquarel13.jpg Beeld/hond.wmf Geluid/goed.wav \
         Geluid/fout.wav Geluid/ballet.mid; do
  [ -f "$map/$f" ] || faal "$prefix/lib/hutsel/$f is missing"
done
[ -x "$map/hutsel" ] && [ -x "$map/hutsel-scores" ] || faal "the program or its score writer is not executable"
[ -x "$wortel$prefix/bin/hutsel" ] || faal "no launcher on the PATH"
grep -qx 'Exec=hutsel' "$wortel$prefix/share/applications/hutsel.desktop" || faal "menu entry does not start hutsel"
grep -qx 'Icon=hutsel' "$wortel$prefix/share/applications/hutsel.desktop" || faal "menu entry has no icon"
for s in 16 32 48 64 128 256; do
  [ -f "$wortel$prefix/share/icons/hicolor/${s}x$s/apps/hutsel.png" ] || faal "no ${s}px icon"
done

# The launcher starts the installed program from its own folder, wherever it is called from.
printf '#!/bin/sh\npwd > "%s/waar"\n' "$wortel" > "$map/hutsel"
(cd / && "$wortel$prefix/bin/hutsel")
[ "$(cat "$wortel/waar")" = "$map" ] || faal "the launcher started the program in $(cat "$wortel/waar")"

# A second install leaves the scores alone.
printf '"Els",14,2\r\n' > "$map/Data/scores1.dat"
DESTDIR="$wortel" cmake --install "$bouw" --prefix "$prefix" >/dev/null
[ "$(cat "$map/Data/scores1.dat")" = "$(printf '"Els",14,2\r\n')" ] || faal "a second install wiped the top 10"
echo "install: OK"
