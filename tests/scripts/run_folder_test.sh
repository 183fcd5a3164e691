#!/usr/bin/env bash
# make run keeps the catalog a newcomer edits in the user's data folder, out
# of the build tree that make clean deletes: the program, started as the
# desktop entry starts it, makes the folder and copies the demonstration
# catalog there only once.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The real program on the offscreen platform, leaving once its window is up.
export QT_QPA_PLATFORM=offscreen DISPLAY=:fake
export LUMITAPE_SCREENSHOT="$scratch/shot.png" LUMITAPE_SCREENSHOT_EXIT=1
run() { (cd "$scratch" && "$top/scripts/run.sh" "$build" > "$scratch/said" 2>&1 < /dev/null); }

export XDG_DATA_HOME="$scratch/data"
want="$XDG_DATA_HOME/lumitape"
run
grep -qx "Lumitape works in $want" "$scratch/said" || fail "said: $(cat "$scratch/said")"
cmp -s "$want/lumidemo.dat" "$build/lumidemo.dat" || fail "demonstration catalog not copied"
[ -s "$scratch/shot.png" ] || fail "the program did not start"
[ ! -e "$build/lumidata.dat" ] || fail "a catalog was made in the build tree"
[ ! -e "$scratch/lumidata.dat" ] || fail "a catalog was made where make run was started"

# Edits stay: a second start does not copy the catalog again.
printf 'x%.0s' $(seq 384) > "$want/lumidemo.dat"
run
[ "$(wc -c < "$want/lumidemo.dat")" = 384 ] || fail "the edited catalog was replaced"

# Without XDG_DATA_HOME (or with a relative one) the folder is under the
# home folder.
for xdg in "" relative; do
  rm -rf "$scratch/home"
  XDG_DATA_HOME=$xdg HOME="$scratch/home" run
  grep -qx "Lumitape works in $scratch/home/.local/share/lumitape" "$scratch/said" ||
    fail "said: $(cat "$scratch/said")"
  cmp -s "$scratch/home/.local/share/lumitape/lumidemo.dat" "$build/lumidemo.dat" ||
    fail "default data folder ($xdg)"
done

# No make target deletes the data folder.
if grep -nE 'rm .*(XDG_DATA_HOME|\.local/share)' "$top/Makefile"; then fail "Makefile deletes the data folder"; fi
echo ok
