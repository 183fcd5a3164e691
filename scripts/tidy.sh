#!/usr/bin/env bash
# Runs clang-tidy with the project's checks on every source of the engine
# (the files of lumitape_engine in the build's compile database) and of the
# platform (every file of src/platform, the test driver's included; not what
# moc generates). Fails on any finding. Runs as many at once as
# CMAKE_BUILD_PARALLEL_LEVEL says, or one per processor.
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
mapfile -t files < <(python3 - "$top/$build/compile_commands.json" "$top/src/platform/" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))
print("\n".join(sorted({e["file"] for e in entries
                        if "lumitape_engine.dir" in e["command"] or e["file"].startswith(sys.argv[2])})))
PY
)
[ "${#files[@]}" -gt 0 ] || { echo "no engine sources in $build/compile_commands.json" >&2; exit 1; }
grep -q '/src/platform/' <(printf '%s\n' "${files[@]}") ||
    { echo "no platform sources in $build/compile_commands.json" >&2; exit 1; }
printf '%s\n' "${files[@]}" | xargs -P "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" -n 4 clang-tidy -p "$top/$build" --quiet
