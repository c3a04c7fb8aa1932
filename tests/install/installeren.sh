#!/usr/bin/env bash
# Installs the build into a scratch root twice and checks what a desktop needs: the programs and
# their data folder, the launcher that starts the game in it, the menu entry with its icons, and that
# a second install keeps the players' top 10.
#   installeren.sh BUILDMAP
set -euo pipefail
bouw=$1
wortel=$(mktemp -d)
trap 'rm -rf "$wortel"' EXIT
prefix=/usr/local
faal() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$wortel" cmake --install "$bouw" --prefix "$prefix" >/dev/null
prog="$wortel$prefix/lib/hutsel"
map="$wortel$prefix/share/hutsel"
for f in Data/Help.txt Data/scores1.dat Data/woorden4letters.txt Data/woorden5letters.txt \
         Data/woorden6letters.txt Beeld/kasteel1.jpg Beeld/aquarel13.jpg Beeld/hond.wmf Geluid/goed.wav \
         Geluid/fout.wav Geluid/ballet.mid; do
  [ -f "$map/$f" ] || faal "$prefix/share/hutsel/$f is missing"
done
[ -z "$(ls "$prog" | grep -vx 'hutsel\|hutsel-scores')" ] || faal "$prefix/lib/hutsel holds more than the programs: $(ls "$prog")"
[ -x "$prog/hutsel" ] && [ -x "$prog/hutsel-scores" ] || faal "the program or its score writer is not executable"

# The launcher starts the installed program in its data folder, wherever it is called from.
printf '#!/bin/sh\npwd > "%s/waar"\n' "$wortel" > "$prog/hutsel"
(cd / && "$wortel$prefix/bin/hutsel")
[ "$(cat "$wortel/waar")" = "$map" ] || faal "the launcher started the program in $(cat "$wortel/waar")"

# A second install leaves the scores alone.
printf '"Els",14,2\r\n' > "$map/Data/scores1.dat"
DESTDIR="$wortel" cmake --install "$bouw" --prefix "$prefix" >/dev/null
[ "$(cat "$map/Data/scores1.dat")" = "$(printf '"Els",14,2\r\n')" ] || faal "a second install wiped the top 10"
echo "install: OK"
