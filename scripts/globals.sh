#!/usr/bin/env bash
# Lists the mutable globals of the program's libraries: every object in
# writable data (.data, .bss and their thread-local and relocated kinds, not
# .data.rel.ro), whether it has a name outside its file or not, static
# members and function statics included, as "source file | name".
#
#   scripts/globals.sh [BUILD]          the list, from BUILD (default build)
#   scripts/globals.sh --check [BUILD]  fails when one is not in
#                                       scripts/globals.txt, which gives each
#                                       its reason
#
# Left out, whatever the build type: what the compiler, the C++ library,
# moc and the sanitizers make for themselves (guard variables of function
# statics, vtables, VTTs, typeinfo, moc's meta objects and tables, the
# personality routine's reference, <iostream>'s initializer, the
# sanitizers' own data, and the statics of the C++ library's and Qt's inline
# functions and templates, named in std::, __gnu_cxx::, QtPrivate:: or in a
# Q class, which an unoptimized build keeps out of line).
set -euo pipefail
export LC_ALL=C
top=$(cd "$(dirname "$0")/.." && pwd)
check=0
if [ "${1:-}" = "--check" ]; then
    check=1
    shift
fi
build=${1:-$top/build}
list=$top/scripts/globals.txt

found() {
    local lib
    for lib in lumitape_engine lumitape_platform lumitape_procs; do
        [ -f "$build/lib$lib.a" ] || { echo "no $build/lib$lib.a: build the program first" >&2; exit 2; }
        objdump -t -C "$build/lib$lib.a"
    done | awk '
        /^[^ ]+\.o:[ \t]+file format/ { member = $1; sub(/\.o:$/, "", member); next }
        # value, flags, section, size and name; the flags hold O for an object.
        match($0, /^[0-9a-f]+ [^\t]* O [^ \t]+\t[0-9a-f]+ /) {
            section = $0; sub(/^[0-9a-f]+ [^\t]* O /, "", section); sub(/\t.*/, "", section)
            if (section !~ /^\.(data|bss|tdata|tbss)(\.|$)/ || section ~ /^\.data\.rel\.ro(\.|$)/) next
            name = substr($0, RLENGTH + 1)
            sub(/^\.hidden /, "", name)
            if (name ~ /^(guard variable for|vtable for|construction vtable for|VTT for|typeinfo for|typeinfo name for) /) next
            if (name ~ /(^|::)staticMetaObject$|^qt_meta_|^qt_static_metacall|^DW\.ref\./) next
            if (name ~ /^std::__ioinit$|^(___?|__odr_)(asan|ubsan|sancov|lsan)|^\.L/) next
            # Statics of the C++ library'"'"'s and Qt'"'"'s own inline functions and
            # templates, which a build without optimization keeps out of line.
            if (name ~ /^(std::|__gnu_cxx::|QtPrivate::|Q[A-Za-z0-9]*(<|::))/) next
            # Spelled alike by every compiler and build type.
            gsub(/\[abi:[a-z0-9]+\]/, "", name)
            gsub(/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> ?>/, "std::string", name)
            print member " | " name
        }' | sort -u |
    while IFS= read -r line; do
        # The member is the source file's name; sources have names of their own.
        file=$(cd "$top/src" && find . -name "${line%% | *}" | sed 's|^\./||' | head -1)
        echo "${file:-${line%% | *}} | ${line#* | }"
    done | sort -u
}

if [ $check = 0 ]; then
    found
    exit 0
fi

# The list's entries without their reasons; lines starting with # are notes.
known=$(sed -n 's/^\([^#][^|]*| [^|]*[^ |]\) *|.*/\1/p' "$list" | sed 's/ *$//' | sort -u)
now=$(found)
new=$(comm -13 <(printf '%s\n' "$known") <(printf '%s\n' "$now"))
# Those whose reason says "not in every build" may be missing from this one.
optional=$(grep 'not in every build' "$list" | sed 's/^\([^|]*| [^|]*[^ |]\) *|.*/\1/' | sort -u)
gone=$(comm -23 <(printf '%s\n' "$known") <(printf '%s\n' "$now") |
       comm -23 - <(printf '%s\n' "$optional"))
if [ -n "$gone" ]; then
    echo "no longer in this build (remove them from scripts/globals.txt once they are gone for good):"
    printf '%s\n' "$gone" | sed 's/^/  /'
fi
if [ -n "$new" ]; then
    echo "FAIL: mutable globals that scripts/globals.txt does not list (keep the state in the" \
        "session or the dialog's data instead, or list it there with its reason):" >&2
    printf '%s\n' "$new" | sed 's/^/  /' >&2
    exit 1
fi
echo "$(printf '%s\n' "$now" | grep -c .) mutable globals, each listed with its reason"
