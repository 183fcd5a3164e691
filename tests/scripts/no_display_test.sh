#!/usr/bin/env bash
# Started where no display can be opened, the program says so and leaves
# with status 1, as its manual page says; a catalog path it could not hold
# is refused with status 2 before a display is looked for.
set -uo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$scratch"

# start ENV-ARGS... [-- PROGRAM-ARGS...]
start() {
    local envargs=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do envargs+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "${envargs[@]}" "$build/lumitape" "$@" \
        > out 2> err < /dev/null
    echo $?
}

status=$(start -u DISPLAY)
[ "$status" = 1 ] || fail "no DISPLAY: status $status: $(cat err)"
grep -qx 'lumitape: no display could be opened: DISPLAY is not set' err ||
    fail "no DISPLAY: said $(cat err)"
grep -q 'Reinstalling' err && fail "no DISPLAY: Qt's abort text shown"

status=$(start DISPLAY=:4711)
[ "$status" = 1 ] || fail "DISPLAY without a server: status $status: $(cat err)"
grep -qx 'lumitape: no display could be opened on :4711' err ||
    fail "DISPLAY without a server: said $(cat err)"

# 60 letters of two bytes each: fewer than 127 letters, more than 127 bytes.
name=$(printf '\xc3\xa9%.0s' $(seq 60)).dat
status=$(start -u DISPLAY -- "$name")
[ "$status" = 2 ] || fail "long path: status $status: $(cat err)"
grep -q "is too long: a path can have at most 127 bytes, it has $((${#scratch} + 1 + 124))\$" err ||
    fail "long path: said $(cat err)"
[ -z "$(ls -A)" ] || [ "$(ls -A)" = "$(printf 'err\nout')" ] || fail "files were made: $(ls -A)"
exit 0
