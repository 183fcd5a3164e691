#!/usr/bin/env bash
# Runs clang-tidy with the project's checks on every engine source (the files
# of lumitape_engine in the build's compile database). Fails on any finding.
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
mapfile -t files < <(python3 - "$top/$build/compile_commands.json" <<'PY'
import json, sys
for f in sorted({e["file"] for e in json.load(open(sys.argv[1])) if "lumitape_engine.dir" in e["command"]}):
    print(f)
PY
)
[ "${#files[@]}" -gt 0 ] || { echo "no engine sources in $build/compile_commands.json" >&2; exit 1; }
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$top/$build" --quiet
