#!/bin/sh
# Starts Hutsel from its program folder: the word lists and tunes are looked up under the
# current folder, the pictures, sound effects, help text and scores beside the program.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../lib/hutsel" || exit 1
exec ./hutsel "$@"
