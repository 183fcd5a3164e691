#!/usr/bin/env bash
# The layer test catches each kind of break: on a copy of the tree with one
# line added to one file it fails and names the break; on the untouched copy
# it passes, though its comments and strings name file calls.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bad=0
# file | line added at its end | what the failure must say
cases='catalog/record.h|#include "printing/report.h"|catalog/record.h reaches up to printing/report.h
descriptions/customize.cpp|#include "catalog/record.h"|descriptions/customize.cpp reaches up to catalog/record.h
views/sort.h|#include "files/csv.h"|views/sort.h reaches sideways, within its line, to files/csv.h
storage/failure.h|#include "resources/strings.h"|storage/failure.h reaches sideways, within its line, to resources/strings.h
app/view.cpp|#include "app/mainwnd.h"|files that reach each other in a circle: app/commands app/mainwnd app/view
catalog/commands.h|#pragma once|headers share the name commands.h
transactions/update.cpp|#include "storage/faultyfilesystem.h"|transactions/update.cpp is production code but includes storage/faultyfilesystem.h
catalog/record.cpp|int Probe() { return ::open("x", 0); }|catalog/record.cpp calls the file system itself
files/filedlgs_dlg.cpp|static int Probe() { return chdir("/"); }|files/filedlgs_dlg.cpp calls the file system itself
platform/help.cpp|#include <fstream>|platform/help.cpp calls the file system itself
app/view.cpp|static std::ifstream probe;|app/view.cpp calls the file system itself'

copy() {
    rm -rf "$work/tree"
    mkdir "$work/tree"
    cp -r "$top/src" "$top/README.md" "$work/tree/"
}

copy
if ! "$here/layers_test.sh" "$work/tree" 2>"$work/err"; then
    echo "FAIL: the untouched tree does not pass:" >&2
    cat "$work/err" >&2
    bad=1
fi

while IFS='|' read -r file line want; do
    copy
    printf '%s\n' "$line" >>"$work/tree/src/$file"
    if "$here/layers_test.sh" "$work/tree" 2>"$work/err"; then
        echo "FAIL: passes with '$line' in src/$file" >&2
        bad=1
    elif ! grep -qF -- "$want" "$work/err"; then
        echo "FAIL: with '$line' in src/$file it does not say '$want' but:" >&2
        cat "$work/err" >&2
        bad=1
    fi
done <<<"$cases"
exit $bad
