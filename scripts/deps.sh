#!/usr/bin/env bash
# Installs what building, running and testing Lumitape needs on Debian, and
# nothing when everything is there already.
set -euo pipefail

packages=(cmake ninja-build g++ make qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth fonts-dejavu-core poppler-utils libcups2-dev
          zlib1g-dev)
# Tellico's collection files are zip archives: the import reads them with libzip.
packages+=(libzip-dev)
# The install test validates the desktop files, reads the file types as a
# file manager does (gio), reads the window's class on a display, draws the
# scalable icon and builds the Debian package.
packages+=(desktop-file-utils appstream shared-mime-info libglib2.0-bin xdotool x11-utils
           librsvg2-bin dpkg-dev)
# It also reads the icons with a strict PNG reader (as the statistics test
# does its picture) and the manual page with mandoc's and man's own checks.
packages+=(pngcheck mandoc man-db)
# The statistics test reads the saved picture with ImageMagick's identify.
packages+=(imagemagick)
# The PDF tests check the PDF file printer's files with qpdf and mupdf as
# well as poppler; the PDF benchmark times cups-filters' texttopdf beside it.
packages+=(qpdf mupdf-tools cups-filters)
# The start-up benchmark runs the program on a virtual display of its own
# under a window manager, and reads the screen back through libxcb; the
# other benchmarks wait for the X server to take each frame, and their
# table runs them there too.
packages+=(openbox libxcb1-dev)
# The export tests read a CSV file as a spreadsheet does (LibreOffice Calc,
# headless).
packages+=(libreoffice-calc-nogui)
# The port tests read the text for a port as a print queue's text filter does
# (cups-filters' texttopdf).
packages+=(cups-filters)
# The corpus test runs the fuzz corpus's Python writer.
packages+=(python3)
# The screen reader test reads the program through its own accessibility
# bus (at-spi2-core, in a D-Bus session of its own) with the AT-SPI client
# library for Python.
packages+=(at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0)
# CI also checks the formatting, runs the static checks and fuzzes with
# clang's libFuzzer and sanitizers (their runtimes are in libclang-rt), and
# prints through a print scheduler of its own (cups).
if [ "${1:-}" = "--ci" ]; then
  packages+=(clang-format clang-tidy clang-14 libclang-rt-14-dev cups)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Lumitape needs these Debian packages: ${missing[*]}" >&2
  echo "Install them as root:  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "Installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq < /dev/null
apt-get install -y -qq --no-install-recommends "${missing[@]}" < /dev/null
