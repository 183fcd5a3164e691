# Sourced by the install tests: the files an install puts under its prefix,
# the tools a test needs, its scratch folder and its failure.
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
    for size in 16 32 48 64 128 256; do
      echo share/icons/hicolor/${size}x$size/mimetypes/application-x-lumitape-catalog.png
    done
    echo share/icons/hicolor/scalable/apps/$id.svg
    echo share/man/man1/lumitape.1.gz
    echo share/doc/lumitape/LICENSE
  } | LC_ALL=C sort
}

# Skips the test (status 77) unless every tool named is installed.
need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" > /dev/null; then
      echo "SKIP: $tool is not installed (scripts/deps.sh installs it)"
      exit 77
    fi
  done
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
