#!/usr/bin/env bash
# make run keeps the catalog a newcomer edits in the user's data folder, out
# of the build tree that make clean deletes, and copies the demonstration
# catalog there only once.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A stand-in build folder whose program only says where it was started.
build="$scratch/build"
mkdir -p "$build"
printf 'demo' > "$build/lumidemo.dat"
printf '#!/bin/sh\npwd > "%s/started-in"\n' "$scratch" > "$build/lumitape"
chmod +x "$build/lumitape"

fail() { echo "FAIL: $*" >&2; exit 1; }

export XDG_DATA_HOME="$scratch/data"
export DISPLAY=:fake
"$top/scripts/run.sh" "$build" > /dev/null
want="$XDG_DATA_HOME/lumitape"
[ "$(cat "$scratch/started-in")" = "$want" ] || fail "started in $(cat "$scratch/started-in"), not $want"
cmp -s "$want/lumidemo.dat" "$build/lumidemo.dat" || fail "demonstration catalog not copied"
[ ! -e "$build/demo" ] || fail "a folder was made in the build tree"

# Edits stay: a second start does not copy the catalog again.
printf 'edited' > "$want/lumidemo.dat"
"$top/scripts/run.sh" "$build" > /dev/null
[ "$(cat "$want/lumidemo.dat")" = edited ] || fail "the edited catalog was replaced"

# Without XDG_DATA_HOME the folder is under the home folder.
unset XDG_DATA_HOME
HOME="$scratch/home" "$top/scripts/run.sh" "$build" > /dev/null
[ "$(cat "$scratch/started-in")" = "$scratch/home/.local/share/lumitape" ] || fail "default data folder"

# No make target deletes the data folder.
if grep -nE 'rm .*(XDG_DATA_HOME|\.local/share)' "$top/Makefile"; then fail "Makefile deletes the data folder"; fi
echo ok
