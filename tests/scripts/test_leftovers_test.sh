#!/usr/bin/env bash
# The tests clean up after themselves: the window tests, those that finish
# in a child process too, leave no folder in the temp folder, and the seed
# corpus of the fuzz targets is what make_corpus.py writes now.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$scratch/tmp" "$scratch/run"
chmod 700 "$scratch/run"
XDG_RUNTIME_DIR="$scratch/run" LUMITAPE_UI_TEMP="$scratch/tmp" QT_QPA_PLATFORM=offscreen "$build/ui_tests" \
  --gtest_filter='TopLevelTest.*' > "$scratch/ui.log" 2>&1 || { cat "$scratch/ui.log"; fail "ui_tests"; }
tail -1 "$scratch/ui.log" | grep -q PASSED || { cat "$scratch/ui.log"; fail "no test ran"; }
left=$(ls -A "$scratch/tmp")
[ -z "$left" ] || fail "the window tests left in the temp folder: $left"

python3 "$top/tests/fuzz/make_corpus.py" "$build/lumidemo.dat" "$scratch/corpus"
diff -r "$top/tests/fuzz/corpus" "$scratch/corpus" ||
  fail "tests/fuzz/corpus differs from what tests/fuzz/make_corpus.py writes"
echo ok
