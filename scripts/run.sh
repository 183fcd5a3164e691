#!/usr/bin/env bash
# Starts Lumitape in a working folder that holds the demonstration catalog.
set -euo pipefail

build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
work="$top/$build/demo"
mkdir -p "$work"
# The demonstration catalog is copied once; edits made to it stay.
[ -f "$work/lumidemo.dat" ] || cp "$top/$build/lumidemo.dat" "$work/lumidemo.dat"
if [ -f "$work/lumidata.dat" ]; then
  echo "Note: $work/lumidata.dat exists, so the program opens it instead of the demonstration catalog."
fi
cd "$work"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$top/$build/lumitape"
fi

shot="$top/$build/lumitape-screenshot.png"
rm -f "$shot"
LUMITAPE_SCREENSHOT="$shot" LUMITAPE_SCREENSHOT_EXIT=1 \
  xvfb-run -a -s "-screen 0 1280x900x24" "$top/$build/lumitape" < /dev/null
if [ -f "$shot" ]; then
  echo "There is no display here: Lumitape ran on a virtual display (xvfb-run)."
  echo "Screenshot of the main window: $shot"
else
  echo "Lumitape ran on a virtual display, but no screenshot was written." >&2
  exit 1
fi
