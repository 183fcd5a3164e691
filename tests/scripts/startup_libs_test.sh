#!/usr/bin/env bash
# The program starts without the print system's library and the many it
# needs in turn: it is opened at the first job handed to a queue.
set -euo pipefail
program="$1/lumitape"
libs=$(ldd "$program") || { echo "FAIL: ldd $program" >&2; exit 1; }
if grep -q 'libcups' <<< "$libs"; then
    echo "FAIL: $program loads libcups at start-up" >&2
    exit 1
fi
