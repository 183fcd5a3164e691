#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a while
# on a scratch copy of its seed corpus and regression inputs. Fails when any
# target finds a crash, a sanitizer report, a leak, a slow input or a
# broken check; the input is kept under build-fuzz/findings/<target>/, to be
# added to tests/fuzz/regressions/<target>/ with the mend.
#
#   scripts/fuzz.sh [seconds per target] [targets at once]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
parallel=${2:-2}
build=$top/build-fuzz
cxx=${FUZZ_CXX:-clang++-14}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" -DLUMITAPE_FUZZ=ON > /dev/null
cmake --build "$build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
rm -rf "$build/findings" "$build/work"

run_one() {
  local target=$1 max_len=$2
  local work=$build/work/$target findings=$build/findings/$target
  mkdir -p "$work" "$findings"
  local inputs=("$top/tests/fuzz/corpus/$target")
  [ -d "$top/tests/fuzz/regressions/$target" ] && inputs+=("$top/tests/fuzz/regressions/$target")
  if "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" \
       -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
       "$work" "${inputs[@]}" > "$work.log" 2>&1; then
    echo "fuzz $target: $(grep -o 'number_of_executed_units: [0-9]*' "$work.log" | cut -d' ' -f2) runs, no finding"
  else
    echo "fuzz $target: FINDING (kept in $findings)"
    tail -40 "$work.log"
    return 1
  fi
}
export -f run_one
export build top seconds

grep -v '^#' "$top/tests/fuzz/maxlen.txt" |
  xargs -P "$parallel" -L 1 bash -c 'run_one "$0" "$1"'
