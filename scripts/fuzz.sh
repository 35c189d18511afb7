#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and
# undefined-behaviour sanitizers in build-fuzz, then runs every target (or
# only the targets named, e.g. fuzz_clock) for the given seconds (default
# 60), three at a time, each over a copy of its seed corpus; a target stops
# early after FENLOR_FUZZ_RUNS executions when that is set. Fails when any
# target finds a crash; its log and the input that crashed it are left in
# build-fuzz/fuzzing/<target>/.
#   scripts/fuzz.sh --build-only   builds every target and runs none (CI)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
BUILD_ONLY=0
if [ "${1:-}" = "--build-only" ]; then
    BUILD_ONLY=1
    shift
fi
SECONDS_EACH="${1:-60}"
shift || true
ONLY=("$@")
FUZZ_DIR="${FENLOR_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
PARALLEL="${FENLOR_FUZZ_JOBS:-3}"
RUNS="${FENLOR_FUZZ_RUNS:--1}"

install_missing
PACKAGES=(clang)
install_missing
# The sanitizer and fuzzer runtimes come with the clang of the same version.
CLANG_MAJOR="$(clang -dumpversion | cut -d. -f1)"
if apt-cache policy "libclang-rt-$CLANG_MAJOR-dev" 2>/dev/null | grep -q "Candidate: [0-9]"; then
    PACKAGES=("libclang-rt-$CLANG_MAJOR-dev")
else
    PACKAGES=("libclang-common-$CLANG_MAJOR-dev")
fi
install_missing

# Line tables are all a finding's stack needs and keep the build short.
# -O2: the instrumented decoders walk whole 100 kB images per input, and
# their byte loops at -O1 halve the executions a run gets. Only the fuzz
# programs and what they link are built.
cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DFENLOR_FUZZ=ON -DFENLOR_BUILD_TESTS=OFF
cmake --build "$FUZZ_DIR" --target fuzz_targets --parallel "${FENLOR_BUILD_JOBS:-$(nproc)}"
if [ "$BUILD_ONLY" -eq 1 ]; then exit 0; fi

# Fast allocations: no allocation stacks, no fill, no quarantine (rerun
# a crash with ASAN_OPTIONS= for the full report). Leaks still count.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=0:thread_local_quarantine_size_kb=0}"

# Runs one target; its findings and log stay in its own folder.
fuzz_one() {
    local program="$1" max_len="$2" corpus="$3"
    local work="$FUZZ_DIR/fuzzing/$program"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    cp -r "$corpus"/. "$work/corpus/"
    local status=0
    ( cd "$work" && QT_QPA_PLATFORM=offscreen "$FUZZ_DIR/bin/$program" -max_total_time="$SECONDS_EACH" -runs="$RUNS" \
        -max_len="$max_len" -rss_limit_mb=2048 -timeout=60 -print_final_stats=1 -artifact_prefix="$work/" \
        corpus > log 2>&1 ) || status=$?
    local runs rate
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$' || echo 0)"
    rate="$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$work/log" | grep -o '[0-9]*$' || echo 0)"
    if [ "$status" -ne 0 ]; then
        echo "$program: FOUND A CRASH after $runs executions, see $work/log"
        return 1
    fi
    echo "$program: $runs executions ($rate/s), nothing found"
}

failed=0
running=0
while read -r program max_len corpus; do
    if [ "${#ONLY[@]}" -gt 0 ] && [[ ! " ${ONLY[*]} " == *" $program "* ]]; then continue; fi
    fuzz_one "$program" "$max_len" "$corpus" &
    running=$((running + 1))
    if [ "$running" -ge "$PARALLEL" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done < "$FUZZ_DIR/fuzz_targets.txt"
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"
