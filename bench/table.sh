#!/usr/bin/env bash
# Runs the whole benchmark program twice, on a virtual X display with a
# window manager (Xvfb and openbox, the figures of the table) and on the
# offscreen platform, and prints the README's speed table from the two JSON
# outputs. A row whose benchmark did not run says so.
#
#   bench/table.sh [build] [benchmark filter]
#
# The JSON and the output of each run stay in the build folder
# (bench-xcb.json and .log, bench-offscreen.json and .log); the table goes to
# standard output.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
filter=${2:-.}
bench="$build/lumitape_bench"
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 1; }
for tool in xvfb-run openbox python3; do
  command -v "$tool" > /dev/null || { echo "$tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done

run() {  # platform, json; what the run says goes to a log beside the json
  local status=0 log="${2%.json}.log"
  if [ "$1" = xcb ]; then
    # The window manager first, so that windows are mapped as on a desktop.
    xvfb-run -a -s '-screen 0 1920x1200x24' sh -c '
      openbox > /dev/null 2>&1 & wm=$!
      sleep 1
      QT_QPA_PLATFORM=xcb "$0" --benchmark_filter="$1" --benchmark_out="$2" \
          --benchmark_out_format=json
      status=$?; kill $wm 2> /dev/null; exit $status' "$bench" "$filter" "$2" > "$log" 2>&1 || status=$?
  else
    QT_QPA_PLATFORM=offscreen "$bench" --benchmark_filter="$filter" --benchmark_out="$2" \
        --benchmark_out_format=json > "$log" 2>&1 || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    # A benchmark whose command did not do its work ends the run and says why.
    grep -e '^lumitape_bench:' "$log" >&2 || tail -5 "$log" >&2
    echo "the $1 run failed (status $status); its output: $log" >&2
    exit "$status"
  fi
}

echo "running on Xvfb (xcb, openbox) ..." >&2
run xcb "$build/bench-xcb.json"
echo "running offscreen ..." >&2
run offscreen "$build/bench-offscreen.json"

python3 - "$build/bench-xcb.json" "$build/bench-offscreen.json" <<'PY'
import json, re, sys

def load(path):
    with open(path) as f:
        data = json.load(f)
    return {b["run_name"]: b for b in data["benchmarks"] if b.get("run_type") != "aggregate"}, data["context"]

xcb, context = load(sys.argv[1])
off, _ = load(sys.argv[2])

def ms(b, counter="command_ms"):
    if counter in b:
        return b[counter]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

def find(runs, pattern):
    for name, b in runs.items():
        if re.fullmatch(pattern, name):
            return b
    return None

def num(v):
    return f"{v:.3f}" if v < 1 else f"{v:.2f}" if v < 10 else f"{v:.1f}"

def each_format(what, pattern, peer, goal, how):
    # The row of the long format, then the same of the short: "{}" in the
    # text and the patterns stands for the format.
    fill = lambda f: tuple(p.format(f) for p in pattern) if isinstance(pattern, tuple) else pattern.format(f)
    return [(what.format(f), fill(f), peer, goal, how) for f in ("long", "short")]

# what, benchmark (a pattern of its run name, or one for the Xvfb column
# and one for the offscreen column), what it is measured against, goal,
# and how the figure is read: "ratio" (ours beside the peer's), "box" (the
# same to the About box), "time" (ours alone), "max" (median and slowest),
# "after" (from the About box's OK), "hold" (frames dropped with Down
# held), "memory".
rows = [
    ("Update, 1000 transactions", r"UpdateCommand.*", "copy of the catalog with fsync", "at most 0.8", "ratio"),
    ("Whole Catalog, year order", r"SortCommand/year.*", "`sort -s` on year and title", "below 0.5", "ratio"),
    ("Whole Catalog, cassette order", r"SortCommand/cassette.*", "`sort -s` on cassette and index", "below 0.5", "ratio"),
    ("Search, title key", r"SearchCommand/one_key.*", "`grep -c -i` of the title field, to a file", "within 1.5", "ratio"),
    ("Search, all thirteen keys", r"SearchCommand/all_keys.*", "`awk` testing the same thirteen keys", "within 1.5", "ratio"),
    ("whole long report to a port file, through its box", r"ReportCommand.*", "`cat` of its text", "within 3", "ratio"),
    ("whole long report to a port file, the job alone", r"Report/to_port.*", "`cat` of its text", "within 3", "ratio"),
    ("whole long report to the PDF file printer", r"(Pdf.*|Report/to_pdf.*)", "`texttopdf` of its text", "at most 0.5", "ratio"),
    ("Cancel to the box's answer, port at 4 KB/s (median / max)", r"CancelOnSlowPort/kb_4.*", "", "within 50 ms", "max"),
    ("Cancel to the box's answer, port at 1 byte / 10 ms (median / max)", r"CancelOnSlowPort/byte.*", "", "within 50 ms", "max"),
    ("start-up to the About box on the screen", (r"StartUpOnX.*", r"StartUpOffscreen.*"), "an empty Qt window on the screen", "within 1.25", "box"),
    ("start-up to the main window on the screen, the box's OK pressed at once", (r"StartUpOnX.*", r"StartUpOffscreen.*"), "the same empty window", "within 1.25", "ratio"),
    ("from the About box's OK, read for 250 ms, to the main window on the screen", (r"AfterOkOnX.*250.*", r"(?!)"), "", "", "after"),
    *each_format("one screen painted, {} format", r"PaintScreen/catalog_{}.*", "a blank window of the view's size", "under 0.5 ms", "ratio"),
    *each_format("one screen of a search's result painted, {} format", r"PaintScreen/search_{}.*", "a blank window of the view's size", "under 0.5 ms", "ratio"),
    *each_format("a page down with its scroll and paint, {} format", r"PageDown/catalog_{}.*", "", "", "time"),
    *each_format("a jump of the thumb, {} format", r"MoveWindow/catalog_{}.*", "", "", "time"),
    *each_format("Down held at the key repeat rate, {} format: frames dropped, key to frame (median / max)", (r"HoldDown/catalog_{}.*", r"(?!)"), "", "no frame dropped", "hold"),
    ("View > Statistics to the box with its first chart", r"StatisticsCommand.*", "`cat` of the catalog", "under 100 ms", "ratio"),
    ("a deletion queued, its journal entry flushed", r"QueueEditCommand.*", "an entry appended with fsync", "under 5 ms", "ratio"),
    ("Import CSV of the whole catalog", r"ImportCsv.*", "`cat` of the file", "within 2 s", "ratio"),
    ("Import of a Tellico file of the whole catalog", r"ImportTellico.*", "`cat` of the file", "within 2 s", "ratio"),
    ("memory with the full catalog shown", (r"StartUpOnX.*", r"StartUpOffscreen.*"), "over the empty window", "within +20 MB", "memory"),
]

def cells(b, how):
    if b is None:
        return None
    if how == "ratio" and "peer_ms" in b:
        return f"{num(ms(b))} ms", f"{num(b['peer_ms'])} ms", f"{b['ratio']:.2f}"
    if how == "box" and "box_ratio" in b:
        return f"{num(b['box_ms'])} ms", f"{num(b['peer_ms'])} ms", f"{b['box_ratio']:.2f}"
    if how == "box":
        return None
    if how == "after":
        return (f"{num(b['after_ok_ms'])} ms", "", "") if "after_ok_ms" in b else None
    if how == "max":
        return f"{num(ms(b))} / {num(b.get('command_max_ms', ms(b)))} ms", "", ""
    if how == "hold":
        if "dropped_frames" not in b:
            return None
        return (f"{b['dropped_frames']:.0f} of {b['frames']:.0f}, "
                f"{num(b['median_key_to_frame_us'] / 1000)} / {num(b['max_key_to_frame_us'] / 1000)} ms", "", "")
    if how == "memory":
        v = b.get("memory_over_empty_MB")
        return (f"+{v:.1f} MB", "", "") if v is not None else None
    return f"{num(ms(b))} ms", "", ""

print(f"On {context.get('host_name', 'this machine')}, {context.get('num_cpus', '?')} CPUs, "
      f"{context.get('date', '')}; ratios are ours over the peer's median, medians of every iteration.")
print()
print("| what | Lumitape (Xvfb) | measured against (Xvfb) | ratio (Xvfb) | offscreen: ours / peer / ratio | goal |")
print("|---|---|---|---|---|---|")
for what, pattern, peer, goal, how in rows:
    onX, offscreen = pattern if isinstance(pattern, tuple) else (pattern, pattern)
    x = cells(find(xcb, onX), how)
    o = cells(find(off, offscreen), how)
    if x is None and o is None:
        print(f"| {what} | not in this run | {peer} | | | {goal} |")
        continue
    x = x or ("not in the Xvfb run", "", "")
    against = f"{peer}, {x[1]}" if peer and x[1] else peer
    off_cells = " / ".join(c for c in (o or ("not in the offscreen run",)) if c)
    print(f"| {what} | {x[0]} | {against} | {x[2]} | {off_cells} | {goal} |")
PY
