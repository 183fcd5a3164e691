#!/usr/bin/env bash
# Starts Lumitape as its desktop entry does: in the user's data folder,
# which the program makes on its first start with a copy of the
# demonstration catalog. The folder lies outside the build tree, so what a
# user types survives a rebuild or `make clean`.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$top/$build" ;; esac
# The program's own rule: a relative XDG_DATA_HOME counts for nothing.
data=${XDG_DATA_HOME:-}
case "$data" in /*) ;; *) data="$HOME/.local/share" ;; esac
work="$data/lumitape"
echo "Lumitape works in $work"
if [ -f "$work/lumidata.dat" ]; then
  echo "Note: $work/lumidata.dat exists, so the program opens it instead of the demonstration catalog."
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/lumitape" --desktop
fi

shot="$build/lumitape-screenshot.png"
rm -f "$shot"
LUMITAPE_SCREENSHOT="$shot" LUMITAPE_SCREENSHOT_EXIT=1 \
  xvfb-run -a -s "-screen 0 1280x900x24" "$build/lumitape" --desktop < /dev/null
if [ -f "$shot" ]; then
  echo "There is no display here: Lumitape ran on a virtual display (xvfb-run)."
  echo "Screenshot of the main window: $shot"
else
  echo "Lumitape ran on a virtual display, but no screenshot was written." >&2
  exit 1
fi
