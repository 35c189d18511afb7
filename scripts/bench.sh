#!/usr/bin/env bash
# Installs what is missing, builds the benchmark programs where needed (and
# only what they need) and runs every one of them, one after another. Exits
# non-zero when any program failed: a case reported an error (its work was
# not done, or it missed the target its comment states) or the program did
# not run. Extra arguments go to every program (for example
# --benchmark_filter=Table).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing

programs=()
for source in "$ROOT"/benchmarks/bench_*.cpp; do programs+=("$(basename "$source" .cpp)"); done
# The benchmarks that talk to a simulated instrument use the tests' simulators.
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
      -DFENLOR_BUILD_BENCHMARKS=ON -DFENLOR_BUILD_TESTS=ON
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target "${programs[@]}"

failed=()
for program in "${programs[@]}"; do
    echo "=== $program"
    QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/$program" "$@" || failed+=("$program")
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Benchmarks failed: ${failed[*]}" >&2
    exit 1
fi
echo "Every benchmark passed."
