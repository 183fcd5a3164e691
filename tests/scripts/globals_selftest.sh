#!/usr/bin/env bash
# globals_selftest.sh BUILD: the globals check fails on a new mutable global
# and names it, function statics too, while it passes over what the compiler
# makes (a vtable, typeinfo, a guard variable) and over constant tables.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$build"/liblumitape_engine.a "$build"/liblumitape_platform.a "$build"/liblumitape_procs.a "$work"/
cat >"$work/probe.cpp" <<'EOF'
struct Shape {
    virtual ~Shape();
};
Shape::~Shape() {}
int Compute();
int& Counter() {
    static int count = Compute();
    return count;
}
extern const char* const kNames[] = {"one", "two"};
extern const int kLimits[] = {1, 2, 3};
int g_newGlobal;
namespace {
char g_buffer[64];
}
char* Buffer() { return g_buffer; }
EOF
${CXX:-c++} -std=c++20 -c "$work/probe.cpp" -o "$work/probe.cpp.o"
ar rc "$work/liblumitape_engine.a" "$work/probe.cpp.o"

bad=0
if "$top/scripts/globals.sh" --check "$work" >"$work/out" 2>&1; then
    echo "FAIL: the check passes with new globals in the engine" >&2
    bad=1
fi
# Exactly the three mutable ones are new.
got=$(sed -n 's/^  \(probe\.cpp | .*\)/\1/p' "$work/out")
want='probe.cpp | (anonymous namespace)::g_buffer
probe.cpp | Counter()::count
probe.cpp | g_newGlobal'
if [ "$got" != "$want" ]; then
    echo "FAIL: the check names, of the probe's objects:" >&2
    printf '%s\n' "$got" >&2
    echo "instead of:" >&2
    printf '%s\n' "$want" >&2
    bad=1
fi
if ! "$top/scripts/globals.sh" --check "$build" >"$work/out" 2>&1; then
    echo "FAIL: the check fails on the build itself:" >&2
    cat "$work/out" >&2
    bad=1
fi
exit $bad
