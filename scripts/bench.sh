#!/usr/bin/env bash
# Installs what is missing, builds the benchmark programs where needed (and
# only what they need) and runs, one after another, every one of them that
# holds a case the options select. Extra arguments go to every program:
# Google Benchmark's own options (for example --benchmark_filter=Table or
# --benchmark_format=json, --benchmark_out=/tmp/report.csv
# --benchmark_out_format=csv). A report file is written per program, named
# with the program before its ending (/tmp/report.bench_table_page.csv), as
# each program would write over the one before it. Exits non-zero when any
# program failed (a case reported an error: its work was not done, or it
# missed the target its comment states; or the program did not run) and when
# the options select no case at all. The script's own lines go to the error
# stream, so that the output holds only the programs' reports, in the format
# asked for.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing

programs=()
for source in "$ROOT"/benchmarks/bench_*.cpp; do programs+=("$(basename "$source" .cpp)"); done
# The benchmarks that talk to a simulated instrument use the tests' simulators.
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
      -DFENLOR_BUILD_BENCHMARKS=ON -DFENLOR_BUILD_TESTS=ON >&2
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target "${programs[@]}" >&2

# Colours only on a terminal; a --benchmark_color given to the script wins.
shown=()
[ -t 1 ] || shown=(--benchmark_color=false)

# The options but the report file's, which each program gets its own of.
options=()
out=""
for option in "$@"; do
    case "$option" in
        --benchmark_out=*) out="${option#--benchmark_out=}" ;;
        *) options+=("$option") ;;
    esac
done

# The report file of `program`: the one asked for, with the program's name
# before its ending.
report_of() {
    local program=$1 name
    name=$(basename "$out")
    if [[ "$name" == ?*.* ]]; then
        echo "${out%.*}.$program.${name##*.}"
    else
        echo "$out.$program"
    fi
}

# A program's exit status (benchmarks/Verdict.h): 0 passed, 1 a case failed,
# 3 no case selected.
failed=()
ran=0
for program in "${programs[@]}"; do
    binary="$BUILD_DIR/bin/$program"
    status=0
    QT_QPA_PLATFORM=offscreen "$binary" --benchmark_list_tests=true "${options[@]}" >/dev/null 2>&1 || status=$?
    [ "$status" -eq 3 ] && continue
    ran=$((ran + 1))
    report=()
    if [ -n "$out" ]; then
        report=(--benchmark_out="$(report_of "$program")")
        echo "=== $program (report in ${report[0]#--benchmark_out=})" >&2
    else
        echo "=== $program" >&2
    fi
    QT_QPA_PLATFORM=offscreen "$binary" "${shown[@]}" "${options[@]}" "${report[@]}" || failed+=("$program")
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Benchmarks failed: ${failed[*]}" >&2
    exit 1
fi
if [ "$ran" -eq 0 ]; then
    echo "No benchmark holds a case these options select: nothing ran." >&2
    exit 1
fi
echo "Every benchmark passed ($ran programs ran)." >&2
