#!/usr/bin/env bash
# cmake --install puts every file where the desktop looks for it, and they
# validate. The installed program answers --help, --version and arguments it
# does not take without a display, and started as its desktop entry starts
# it, works in its data folder with a copy of the demonstration catalog it
# ships.
set -euo pipefail
# Matches are read with grep -c, not -q: grep -q stops at the first match, and
# under pipefail the writer that it leaves with SIGPIPE fails the whole pipe.
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/scripts/install_files.sh"
need_tools desktop-file-validate appstreamcli update-mime-database update-desktop-database gio
need_tools xvfb-run xdotool xprop
need_tools pngcheck mandoc man

DESTDIR="$scratch/dest" cmake --install "$build" --prefix /usr > "$scratch/install.log"
root="$scratch/dest/usr"
id=org.lumitape.Lumitape

# These files and no others.
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) > "$scratch/got"
installed_files > "$scratch/want"
diff -u "$scratch/want" "$scratch/got" || fail "the installed files differ from the list"
[ -x "$root/bin/lumitape" ] || fail "the program is not executable"
cmp -s "$root/share/lumitape/lumiwin.hlp" "$top/src/resources/help/lumiwin.hlp" || fail "help file"
cmp -s "$root/share/lumitape/lumidemo.dat" "$build/lumidemo.dat" || fail "demonstration catalog"
cmp -s "$root/share/doc/lumitape/LICENSE" "$top/LICENSE" || fail "licence"

# Each PNG, the program's and its file type's, is a picture of its folder's
# size (the header's width and height).
for size in 16 32 48 64 128 256; do
  for png in "$root/share/icons/hicolor/${size}x$size/apps/$id.png" \
             "$root/share/icons/hicolor/${size}x$size/mimetypes/application-x-lumitape-catalog.png"; do
    read -r -a head <<< "$(od -An -tu1 -w24 -N24 "$png")"
    [ "${head[1]}${head[2]}${head[3]}" = 807871 ] || fail "$png is no PNG"
    width=$(( (head[18] << 8) | head[19] )); height=$(( (head[22] << 8) | head[23] ))
    [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$png is ${width}x$height"
  done
done
# And each reads whole, its checksums right, to a strict PNG reader.
pngcheck -q $(find "$root/share/icons" -name '*.png') || fail "pngcheck"
grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$id.svg" || fail "scalable icon"

desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" > "$scratch/as.log" ||
  { cat "$scratch/as.log"; fail "metainfo"; }
entry="$root/share/applications/$id.desktop"

# The manual page reads without a warning, to mandoc and to man (groff).
page="$root/share/man/man1/lumitape.1.gz"
mandoc -T lint -W warning "$page" > "$scratch/mandoc.log" 2>&1 || { cat "$scratch/mandoc.log"; fail "mandoc"; }
MANWIDTH=80 man --warnings -l "$page" 2> "$scratch/man.log" > "$scratch/man.txt"
[ ! -s "$scratch/man.log" ] || { cat "$scratch/man.log"; fail "man warns"; }
[ "$(grep -c '^NAME$' "$scratch/man.txt")" = 1 ] || fail "man shows no NAME section"
grep -qx 'Exec=lumitape --desktop %f' "$entry" || fail "Exec line"
grep -qx "Icon=$id" "$entry" || fail "Icon line"
grep -qx 'MimeType=application/x-lumitape-catalog;' "$entry" || fail "MimeType line"
grep -qx 'StartupWMClass=Lumitape' "$entry" || fail "StartupWMClass line"

# The file type database learns the catalogs' names.
cp -r "$root/share/mime" "$scratch/mime"
update-mime-database "$scratch/mime"
grep -q '^50:application/x-lumitape-catalog:lumi\*\.dat$' "$scratch/mime/globs2" ||
  fail "the catalog type has no glob lumi*.dat"

# A file manager (GIO here) on a desktop with these files and the system's:
# a catalog under any .dat name is of our type, with its icon, and the
# program is offered for it; another .dat file is not ours.
desk="$scratch/desk"
mkdir -p "$desk/home" "$desk/share"
cp -r "$scratch/mime" "$root/share/applications" "$root/share/icons" "$desk/share/"
# As the package's triggers do on a system, the types' programs are indexed.
update-desktop-database "$desk/share/applications"
cp "$build/lumidemo.dat" "$desk/films.dat"
for i in $(seq 30); do printf 'Title,Year\r\nMetropolis,1927\r\n'; done > "$desk/other.dat"
head -c 384 /dev/urandom > "$desk/noise.dat"
gioat() {
  PATH="$root/bin:$PATH" XDG_DATA_HOME="$desk/home" XDG_CONFIG_HOME="$desk/home" \
    XDG_DATA_DIRS="$desk/share:/usr/share" gio "$@"
}
type_of() { gioat info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
[ "$(type_of "$desk/films.dat")" = application/x-lumitape-catalog ] ||
  fail "a catalog named films.dat is of type $(type_of "$desk/films.dat")"
for other in other.dat noise.dat; do
  [ "$(type_of "$desk/$other")" != application/x-lumitape-catalog ] ||
    fail "$other is taken for a catalog"
done
gioat info -a standard::icon "$desk/films.dat" | grep -c 'application-x-lumitape-catalog' > /dev/null ||
  fail "the catalog type has no icon of its own: $(gioat info -a standard::icon "$desk/films.dat")"
gioat mime application/x-lumitape-catalog | grep -c "$id.desktop" > /dev/null ||
  fail "the program is not offered for catalogs: $(gioat mime application/x-lumitape-catalog)"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zcat "$root/share/man/man1/lumitape.1.gz" | grep -c "^\.TH LUMITAPE 1 .*\"Lumitape $version\"" > /dev/null ||
  fail "manual page"
# Its FILES name the files where this prefix put them, and another prefix
# gets a page that names its own.
zcat "$root/share/man/man1/lumitape.1.gz" | grep -xc '\.I /usr/share/lumitape/lumiwin\.hlp' > /dev/null ||
  fail "the manual page does not name /usr/share/lumitape/lumiwin.hlp"
DESTDIR="$scratch/opt" cmake --install "$build" --prefix /opt/lumitape > /dev/null
zcat "$scratch/opt/opt/lumitape/share/man/man1/lumitape.1.gz" > "$scratch/opt.1"
grep -qx '\.I /opt/lumitape/share/lumitape/lumiwin\.hlp' "$scratch/opt.1" ||
  fail "installed in /opt/lumitape, the manual page names: $(grep -A1 '^\.SH FILES' "$scratch/opt.1")"
! grep -q '/usr/share' "$scratch/opt.1" || fail "installed in /opt/lumitape, the manual page names /usr/share"
grep -q "<release version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo names another release"

# Without a display.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/lumitape" "$@"; }
[ "$(run --version)" = "Lumitape $version" ] || fail "--version says $(run --version)"
run --help > "$scratch/help"
head -1 "$scratch/help" | grep -c '^Usage: lumitape ' > /dev/null || fail "--help"
grep -q -- '--desktop' "$scratch/help" || fail "--help does not name --desktop"
bad() {
  local status=0
  run "$@" > "$scratch/out" 2> "$scratch/err" || status=$?
  [ "$status" = 2 ] || fail "lumitape $* ended with $status, not 2"
  [ ! -s "$scratch/out" ] || fail "lumitape $* wrote to standard output"
  grep -q "$want" "$scratch/err" || fail "lumitape $* said: $(cat "$scratch/err")"
}
want="unknown option '--bogus'" bad --bogus
want="one catalog at a time" bad a.dat b.dat
want="there is no folder $scratch/none/" bad "$scratch/none/films.dat"

# On a display, the window's class is the one the desktop entry names, so
# that a dock groups the window with its launcher.
cat > "$scratch/wmclass.sh" << 'END'
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$1" --desktop < /dev/null > /dev/null 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -1)
xprop -id "$window" WM_CLASS
kill "$pid"
END
class=$(XDG_DATA_HOME="$scratch/xdg-wm" xvfb-run -a bash "$scratch/wmclass.sh" "$root/bin/lumitape" |
  sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] && [ "$class" = "$wanted" ] ||
  fail "the window's class is '$class', the desktop entry names '$wanted'"

# As from the desktop entry: the data folder is made and given the
# demonstration catalog; nothing lands in the folder it was started from.
mkdir "$scratch/home"
(cd "$scratch/home" && XDG_DATA_HOME="$scratch/xdg" QT_QPA_PLATFORM=offscreen \
  LUMITAPE_SCREENSHOT="$scratch/shot.png" LUMITAPE_SCREENSHOT_EXIT=1 \
  "$root/bin/lumitape" --desktop < /dev/null)
cmp -s "$scratch/xdg/lumitape/lumidemo.dat" "$build/lumidemo.dat" ||
  fail "the data folder holds no copy of the demonstration catalog"
[ -s "$scratch/shot.png" ] || fail "the program did not show its window"
[ -z "$(ls -A "$scratch/home")" ] || fail "files were made where it started: $(ls -A "$scratch/home")"
echo ok
