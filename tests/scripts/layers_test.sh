#!/usr/bin/env bash
# Includes in src/ run downwards only, in the order of layers that the
# README lists under "## Layers": a file includes its own folder or a folder
# of a lower line, never one of a higher line nor another folder of its own
# line. Qt is reached through the platform alone (and the entry point that
# starts it); engine files include no window or dialog code, so that
# lumitape_engine stays free of both. No production source names the test
# driver or the fault-injecting file system, and no file outside storage
# calls the file system itself. No two headers share a name,
# and outside the platform no two files reach each other in a circle.
#
# layers_test.sh [TREE] checks another copy of the tree (its README.md and
# src/); the default is this one.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$top/src"

# The first block of indented lines under the heading: one layer a line,
# from the top down.
layers=$(awk '/^## Layers/ { on = 1; next }
              on && /^## / { exit }
              on && /^    [a-z]/ { print; seen = 1; next }
              on && seen { exit }' "$top/README.md")
[ -n "$layers" ] || { echo "FAIL: README.md lists no layers under '## Layers'" >&2; exit 1; }

bad=0
fail() { echo "FAIL: $*" >&2; bad=1; }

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
# A POSIX or C file call, a file stream or a header of them, outside comments
# and string literals. A call of the C library may be written bare, with ::
# or with std::; read, write, close and the like only count with ::, since
# the program names its own callbacks so.
function FileCall(line,    code) {
    code = line
    gsub(/"([^"\\]|\\.)*"/, "\"\"", code)
    sub(/\/\/.*/, "", code)
    if (code ~ /^[ \t]*#[ \t]*include[ \t]*<(fcntl\.h|sys\/stat\.h|sys\/file\.h|dirent\.h|fstream|stdio\.h)>/)
        return 1
    if (code ~ /(^|[^A-Za-z0-9_.>])(::|std::)?(open|openat|creat|lseek|ftruncate|truncate|fsync|fdatasync|getcwd|chdir|fchdir|unlink|unlinkat|mkdir|rmdir|opendir|readdir|closedir|stat|lstat|fstat|access|symlink|readlink|realpath|fdopen|fopen|freopen|fread|fwrite|fclose|fseek|ftell|fgets|tmpfile|mkstemp|mkdtemp)[ \t]*\(/)
        return 1
    if (code ~ /::(read|write|close|pread|pwrite|rename|remove|link|dup|dup2)[ \t]*\(/)
        return 1
    if (code ~ /std::(rename|[io]?fstream|filebuf)([^A-Za-z0-9_]|$)/) return 1
    if (code ~ /std::filesystem::[a-z_]+[ \t]*\(/ && code !~ /std::filesystem::path[ \t]*\(/)
        return 1
    return 0
}
{
    file = $0
    folder = file; sub(/\/.*/, "", folder)
    if (!(folder in rank)) { fail(file ": src/" folder " is in no layer of the README"); next }
    # Engine files: everything outside app and platform but the window and
    # dialog procedures, as CMakeLists.txt sorts them.
    engine = folder != "app" && folder != "platform" && file !~ /_(dlg|wnd)\.(cpp|h)$/
    qtAllowed = folder == "platform" || file == "app/main.cpp"
    driver = file == "platform/testdriver.h" || file == "platform/testdriver.cpp"
    # Files, the direct port among them, are reached through storage alone.
    fileCalls = folder != "storage"
    while ((getline line < file) > 0) {
        if (!driver && line ~ /TestDriver|testdriver\.h/)
            fail(file " names the test driver: " line)
        if (fileCalls && FileCall(line)) fail(file " calls the file system itself: " line)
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
        else if (rank[to] == rank[folder] && to != folder)
            fail(file " reaches sideways, within its line, to " target)
        if (engine && (to == "app" || to == "platform" || target ~ /_(dlg|wnd)\.h$/))
            fail(file " is engine code but includes " target)
        if (target == "storage/faultyfilesystem.h" && file != "storage/faultyfilesystem.cpp")
            fail(file " is production code but includes " target)
    }
    close(file)
}
END { exit bad }' || bad=1

for name in $(find . -name '*.h' -printf '%f\n' | sort | uniq -d); do
    fail "headers share the name $name:" $(find . -name "$name" | sed 's|^\./|src/|')
done

# A file and its header are one unit; an include makes one unit need
# another. The platform is left out: it is a windowing system whose
# windows, dialogs, menus and printers call each other by nature.
units=$(find . \( -name '*.h' -o -name '*.cpp' \) ! -path './platform/*' | sed 's|^\./||' |
        while read -r file; do
            unit=${file%.*}
            sed -n 's/^[ \t]*#[ \t]*include[ \t]*"\([^"]*\)\.[a-z]*".*/\1/p' "$file" |
                while read -r to; do
                    [ "$to" = "$unit" ] || echo "$unit $to"
                done
        done)
if ! circle=$(tsort <<<"$units" 2>&1 >/dev/null) || [ -n "$circle" ]; then
    fail "files that reach each other in a circle:" $(sed -n 's/^tsort: \([a-z].*\/.*\)$/\1/p' <<<"$circle" | sort -u)
fi

exit $bad
