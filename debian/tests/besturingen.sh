# Sourced by the tests. The end-to-end scripts click on the game's controls by name and learn
# where they stand from hutsel-besturingen, a test tool that builds the screens as the game does;
# it is never installed, so it is built here from this source tree (only it and the screens'
# library). HUTSEL_BESTURINGEN names it for the scripts.
bouw=${AUTOPKGTEST_TMP:-$(mktemp -d)}/besturingen
if ! { cmake -S . -B "$bouw" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$bouw" -j"$(nproc)" --target hutsel-besturingen; } >"$bouw.log" 2>&1; then
    tail -40 "$bouw.log"
    echo "could not build hutsel-besturingen (log: $bouw.log)" >&2
    exit 1
fi
export HUTSEL_BESTURINGEN="$bouw/tests/e2e/hutsel-besturingen"
