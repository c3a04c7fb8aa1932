#!/bin/sh
# Starts Hutsel in its data folder: the word lists and tunes are looked up under the current
# folder; the program finds its pictures, sound effects, help text and scores by itself.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../share/hutsel" || exit 1
exec "$here/../lib/hutsel/hutsel" "$@"
