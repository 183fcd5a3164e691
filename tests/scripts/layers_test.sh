#!/usr/bin/env bash
# Includes in src/ run downwards only, in the order of layers that the
# README lists under "## Layers"; Qt is reached through the platform alone
# (and the entry point that starts it); engine files include no window or
# dialog code, so that lumitape_engine stays free of both. No production
# source names the test driver: the platform reaches what tests replace
# through its own interfaces, and only the driver's files know the driver.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top/src"

# The first block of indented lines under the heading: one layer a line,
# from the top down; folders on one line are peers and may include each other.
layers=$(awk '/^## Layers/ { on = 1; next }
              on && /^## / { exit }
              on && /^    [a-z]/ { print; seen = 1; next }
              on && seen { exit }' "$top/README.md")
[ -n "$layers" ] || { echo "FAIL: README.md lists no layers under '## Layers'" >&2; exit 1; }

find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort |
awk -v layers="$layers" '
BEGIN {
    n = split(layers, rows, "\n")
    for (i = 1; i <= n; ++i) {
        m = split(rows[i], names, " ")
        for (j = 1; j <= m; ++j) rank[names[j]] = i
    }
    bad = 0
}
function fail(text) { print "FAIL: " text > "/dev/stderr"; bad = 1 }
{
    file = $0
    folder = file; sub(/\/.*/, "", folder)
    if (!(folder in rank)) { fail(file ": src/" folder " is in no layer of the README"); next }
    # Engine files: everything outside app and platform but the window and
    # dialog procedures, as CMakeLists.txt sorts them.
    engine = folder != "app" && folder != "platform" && file !~ /_(dlg|wnd)\.(cpp|h)$/
    qtAllowed = folder == "platform" || file == "app/main.cpp"
    driver = file == "platform/testdriver.h" || file == "platform/testdriver.cpp"
    while ((getline line < file) > 0) {
        if (!driver && line ~ /TestDriver|testdriver\.h/)
            fail(file " names the test driver: " line)
        if (line !~ /^[ \t]*#[ \t]*include/) continue
        if (match(line, /<Q[A-Za-z]*[>\/]/)) {
            if (!qtAllowed) fail(file " includes Qt: " line)
            continue
        }
        if (!match(line, /"[^"]*"/)) continue
        target = substr(line, RSTART + 1, RLENGTH - 2)
        to = target
        if (sub(/\/.*/, "", to) == 0 || !(to in rank)) {
            fail(file " includes \"" target "\", which names no folder of a layer")
            continue
        }
        if (rank[to] < rank[folder]) fail(file " reaches up to " target)
        if (engine && (to == "app" || to == "platform" || target ~ /_(dlg|wnd)\.h$/))
            fail(file " is engine code but includes " target)
    }
    close(file)
}
END { exit bad }'
