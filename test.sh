#!/usr/bin/env bash
# Installs what is missing, builds Tarvex and runs every test: headless ones
# without a display, then the display ones under Xvfb. Ends with one line
# "N passed, N failed, N skipped" over both runs.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$here/build"
jobs=$(nproc)

"$here/scripts/install-deps.sh" || exit 1
# The tests' build: no benchmarks and no debug information (the optimisation
# and NDEBUG of RelWithDebInfo stay), every warning an error. Compiled objects
# are shared through ccache with other checkouts of the project.
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=true
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DTARVEX_BENCHMARKS=OFF -DTARVEX_WERROR=ON >/dev/null || exit 1
cmake --build "$build" -j "$jobs" || exit 1

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
trap 'rm -rf "$runtime"' EXIT

passed=0
failed=0
skipped=0
status=0

# Adds the counts of one ctest run to the totals. ctest's summary line counts
# a skipped test among the passed ones; its list of tests that did not run
# names each skipped one.
count() {
    local log=$1 total fails skips
    local line
    line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
    [ -n "$line" ] || return 0
    fails=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
    skips=$(grep -cE '^[[:space:]]*[0-9]+ - .* \((Skipped|Disabled)\)$' "$log")
    passed=$((passed + total - fails - skips))
    failed=$((failed + fails))
    skipped=$((skipped + skips))
}

log=$(mktemp)
(cd "$build" && env -u DISPLAY ctest -LE display -j "$jobs" --output-on-failure) 2>&1 | tee "$log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
count "$log"

# Each display test starts an X server of its own, so they run side by side.
if (cd "$build" && ctest -N -L display | grep -qE 'Total Tests: [1-9]'); then
    (cd "$build" && ctest -L display -j "$jobs" --output-on-failure) 2>&1 | tee "$log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    count "$log"
fi
rm -f "$log"

echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] || status=1
exit $status
