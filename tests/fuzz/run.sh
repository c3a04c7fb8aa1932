#!/bin/sh
# Builds the fuzz target for the score file's reader with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer), apart from the main build, and runs it:
#   run.sh [--build DIR] SECONDS       fuzz for SECONDS, starting from the committed corpus
#   run.sh [--build DIR] --corpus-only run every input of the committed corpus once (CI)
# DIR holds the binary, the growing working corpus and any crash inputs; it defaults to a
# folder under $TMPDIR. Exits non-zero when the target crashes, leaks or hangs.
set -eu

HIER=$(cd "$(dirname "$0")" && pwd)
BRON=$(cd "$HIER/../.." && pwd)
BOUW="${TMPDIR:-/tmp}/hutsel-fuzz-$(id -u)"
if [ "${1:-}" = "--build" ]; then
    BOUW=$2
    shift 2
fi
MODUS=${1:-}
case "$MODUS" in
    --corpus-only) ;;
    ''|*[!0-9]*) echo "gebruik: $0 [--build DIR] SECONDEN | --corpus-only" >&2; exit 2 ;;
esac

CXX=${CXX_FUZZ:-clang++}
BIN="$BOUW/fuzz_scores"
BRONNEN="$HIER/fuzz_scores.cpp $BRON/rules/TopTien.cpp $BRON/kern/TopTienKern.cpp $BRON/kern/KernBestand.cpp $BRON/base/Algemeen.cpp $BRON/base/DataBestand.cpp"
mkdir -p "$BOUW"

# Rebuild when any source is newer than the binary.
if [ ! -x "$BIN" ] || [ -n "$(find $BRONNEN "$BRON/rules/TopTien.h" "$BRON/kern/TopTienKern.h" "$BRON/kern/KernBestand.h" "$BRON/base/Algemeen.h" "$0" -newer "$BIN" 2>/dev/null)" ]; then
    # shellcheck disable=SC2046,SC2086
    "$CXX" -std=c++20 -g -O1 -fPIC \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
        -I"$BRON" $(pkg-config --cflags Qt6Core) \
        $BRONNEN $(pkg-config --libs Qt6Core) -o "$BIN.nieuw"
    mv "$BIN.nieuw" "$BIN"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

if [ "$MODUS" = "--corpus-only" ]; then
    exec "$BIN" -timeout=10 -rss_limit_mb=2048 "$HIER"/corpus/*
fi

mkdir -p "$BOUW/werkcorpus" "$BOUW/vondsten"
exec "$BIN" -max_total_time="$MODUS" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -dict="$HIER/scores.dict" -artifact_prefix="$BOUW/vondsten/" -print_final_stats=1 \
    "$BOUW/werkcorpus" "$HIER/corpus"
