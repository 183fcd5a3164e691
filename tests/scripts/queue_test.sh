#!/usr/bin/env bash
# Prints through a real print scheduler: a private cupsd with its own
# folder and port and one raw queue whose backend keeps each job's file as
# the program handed it over. The UI test
# RealQueueTest then previews and prints on that queue and reads the
# scheduler's log and the file. Skipped where cupsd is missing or the test
# does not run as root (the scheduler's backends need it).
set -euo pipefail
# Matches are read with grep -c, not -q: grep -q stops at the first match, and
# under pipefail the writer that it leaves with SIGPIPE fails the whole pipe.
build=$1
cupsd=$(command -v cupsd || true)
[ -x /usr/sbin/cupsd ] && cupsd=/usr/sbin/cupsd
if [ -z "$cupsd" ] || ! command -v lpadmin > /dev/null || [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root and cupsd (Debian package cups)"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lumitape-queue.XXXXXX")
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2> /dev/null || true; wait "$pid" 2> /dev/null || true; fi
    [ -n "${LUMITAPE_KEEP_QUEUE:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work"/{spool/tmp,cache,state,log,out,bin/backend}
chmod 755 "$work"
chmod 1777 "$work/spool/tmp" "$work/out"
# The scheduler's own programs, and a backend of ours that keeps a job's
# file where its device names it ("keep:/path"). Owned by root and
# private, so that the scheduler runs it as root.
for d in /usr/lib/cups/*; do
    [ "$(basename "$d")" = backend ] || ln -s "$d" "$work/bin/$(basename "$d")"
done
cat > "$work/bin/backend/keep" << 'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'file keep "Unknown" "Keeps each job"'; exit 0; fi
out=${DEVICE_URI#keep:}
cat "${6:--}" > "$out.part" && mv "$out.part" "$out"
BACKEND
chmod 700 "$work/bin/backend/keep"

# A port nothing listens on.
port=
for p in $(seq $((20000 + $$ % 20000)) $((20100 + $$ % 20000))); do
    if ! (exec 3<> "/dev/tcp/127.0.0.1/$p") 2> /dev/null; then port=$p; break; fi
done
[ -n "$port" ] || { echo "FAIL: no free port" >&2; exit 1; }

cat > "$work/cupsd.conf" << EOF
LogLevel info
AccessLogLevel all
Listen 127.0.0.1:$port
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat > "$work/cups-files.conf" << EOF
ServerRoot $work
ServerBin $work/bin
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Sandboxing Relaxed
EOF
"$cupsd" -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" > "$work/log/cupsd.out" 2>&1 &
pid=$!
server="127.0.0.1:$port"
for _ in $(seq 100); do
    lpstat -h "$server" -r 2> /dev/null | grep -c "is running" > /dev/null && break
    sleep 0.1
done
lpstat -h "$server" -r | grep -c "is running" > /dev/null ||
    { echo "FAIL: cupsd did not start" >&2; cat "$work/log/"* >&2; exit 1; }

queue=LumitapeTest
output="$work/out/job.pdf"
lpadmin -h "$server" -p "$queue" -E -v "keep:$output" -m raw 2> /dev/null
lpadmin -h "$server" -d "$queue"

status=0
CUPS_SERVER="$server" LUMITAPE_QUEUE="$queue" LUMITAPE_QUEUE_OUTPUT="$output" \
    LUMITAPE_QUEUE_LOG="$work/log/access_log" QT_QPA_PLATFORM=offscreen \
    "$build/ui_tests" --gtest_filter='RealQueueTest.*' > "$work/log/ui_tests" 2>&1 || status=$?
# A test that skipped itself has not shown anything.
if [ "$status" -eq 0 ] && grep -q '^\[  PASSED  \] 1 test' "$work/log/ui_tests"; then
    exit 0
fi
cat "$work/log/ui_tests" >&2
echo "--- the scheduler's job requests" >&2
grep -E 'Job|Document' "$work/log/access_log" >&2 || true
exit 1
