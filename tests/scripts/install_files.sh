# The files an install puts under its prefix, one a line, sorted; sourced by
# the install tests.
installed_files() {
  local id=org.lumitape.Lumitape size
  {
    echo bin/lumitape
    echo share/lumitape/lumiwin.hlp
    echo share/lumitape/lumidemo.dat
    echo share/applications/$id.desktop
    echo share/metainfo/$id.metainfo.xml
    echo share/mime/packages/$id.xml
    for size in 16 32 48 64 128 256; do echo share/icons/hicolor/${size}x$size/apps/$id.png; done
    echo share/icons/hicolor/scalable/apps/$id.svg
    echo share/man/man1/lumitape.1.gz
    echo share/doc/lumitape/LICENSE
  } | LC_ALL=C sort
}
