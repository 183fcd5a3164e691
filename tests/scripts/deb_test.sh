#!/usr/bin/env bash
# cpack -G DEB makes a package of the installed files that depends on the
# libraries the program links and on Qt's platform plugins.
set -euo pipefail
# Matches are read with grep -c, not -q: grep -q stops at the first match, and
# under pipefail the writer that it leaves with SIGPIPE fails the whole pipe.
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/scripts/install_files.sh"
need_tools cpack dpkg-deb dpkg-shlibdeps readelf

(cd "$scratch" && cpack -G DEB -B "$scratch" --config "$build/CPackConfig.cmake" > cpack.log) ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/lumitape_*.deb)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort > "$scratch/got"
installed_files > "$scratch/want"
diff -u "$scratch/want" "$scratch/got" || fail "the package's files differ from the install"
[ "$(dpkg-deb -f "$deb" Package)" = lumitape ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for need in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libzip4 qt6-qpa-plugins; do
  [[ ",$depends," =~ [,\ ]$need[\ ,\(] ]] || fail "Depends lacks $need: $depends"
done
# The program is shipped stripped: its debugging data is no user's to download.
dpkg-deb -x "$deb" "$scratch/root"
zcat "$scratch/root/usr/share/man/man1/lumitape.1.gz" | grep -xc '\.I /usr/share/lumitape/lumiwin\.hlp' > /dev/null ||
  fail "the packaged manual page does not name /usr/share/lumitape/lumiwin.hlp"
if readelf -S "$scratch/root/usr/bin/lumitape" | grep -c '\.debug_info' > /dev/null; then
  fail "the packaged program is not stripped"
fi
echo ok
