#!/usr/bin/env bash
# The program read through the accessibility bus, as a screen reader reads
# it: on a virtual display, in a D-Bus session of its own with its own
# accessibility bus, so that nothing of the desktop it runs on takes part.
# Skipped (77) only where the packages are missing and cannot be installed.
set -euo pipefail
build=$(cd "${1:?usage: a11y_test.sh BUILD}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

launcher=/usr/libexec/at-spi-bus-launcher
# The Debian packages are for the system's Python.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
for need in dbus-run-session xvfb-run "$python"; do
    command -v "$need" > /dev/null || { echo "SKIP: $need is missing" >&2; exit 77; }
done
[ -x "$launcher" ] || { echo "SKIP: at-spi2-core is missing" >&2; exit 77; }
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null ||
    { echo "SKIP: gir1.2-atspi-2.0 is missing" >&2; exit 77; }

# Qt's bridge is on without a desktop that asks for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
exec dbus-run-session -- xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
    "$1" --launch-immediately &
    launcher=$!
    trap "kill $launcher 2> /dev/null" EXIT
    "$4" "$2/a11y_test.py" "$3/a11ytour" "$3/lumidemo.dat"
' a11y "$launcher" "$here" "$build" "$python"
