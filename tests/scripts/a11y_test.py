#!/usr/bin/env python3
"""Reads the program through AT-SPI, as a screen reader does.

Usage: a11y_test.py <a11ytour> <lumidemo.dat>

Starts the a11ytour program, finds it on the accessibility bus and checks
the catalog view (the records' texts against the catalog file's own bytes,
the focus as Down and Page Down move it, the record Space selects), a
message box, and every dialog of the dialog tour: each control that takes
the keyboard has a name and a control's role."""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

RECORD = 384
faults = []


def fault(text):
    faults.append(text)
    print("FAIL: " + text, file=sys.stderr)


def field(record, start, width):
    raw = record[start:start + width].split(b"\0")[0]
    return raw.decode("cp1252").strip()


with open(sys.argv[2], "rb") as f:
    data = f.read()
records = [data[i:i + RECORD] for i in range(0, len(data) - RECORD + 1, RECORD)]
# Title (41 bytes) and year (5) open the record.
titles = [field(r, 0, 41) for r in records]
years = [field(r, 41, 5) for r in records]

tour = subprocess.Popen([sys.argv[1], sys.argv[2]], stdin=subprocess.PIPE,
                        stdout=subprocess.PIPE, text=True, bufsize=1)


def expect_line():
    line = tour.stdout.readline()
    if not line:
        raise SystemExit("FAIL: a11ytour ended early")
    return line.rstrip("\n")


def command(text):
    tour.stdin.write(text + "\n")
    tour.stdin.flush()
    return expect_line()


events = []


def on_event(event):
    try:
        name = event.source.get_name()
    except GLib.Error:
        name = ""
    events.append((event.type, name))


listener = Atspi.EventListener.new(on_event)
for kind in ("focus:", "object:state-changed:focused", "object:state-changed:selected",
             "object:property-change:accessible-name", "window:create", "window:activate",
             "object:state-changed:showing"):
    listener.register(kind)


def pump(seconds=0.3):
    """Lets the events that are on their way arrive."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def children(node):
    try:
        return [node.get_child_at_index(i) for i in range(node.get_child_count())]
    except GLib.Error:
        return []


def walk(node):
    yield node
    for child in children(node):
        if child is not None:
            yield from walk(child)


def role(node):
    return node.get_role_name()


def states(node):
    return node.get_state_set()


def showing(node):
    return states(node).contains(Atspi.StateType.SHOWING)


def find_app():
    desktop = Atspi.get_desktop(0)
    for _ in range(100):
        for app in children(desktop):
            if app is not None and app.get_process_id() == tour.pid:
                return app
        time.sleep(0.1)
    raise SystemExit("FAIL: the program is not on the accessibility bus")


if expect_line() != "ready":
    raise SystemExit("FAIL: a11ytour did not start")
app = find_app()


def window_named(caption):
    for _ in range(20):
        for w in children(app):
            if w is not None and w.get_name() == caption and showing(w):
                return w
        time.sleep(0.1)
    return None


def dump(node, depth=0, limit=3):
    print("  " * depth + "%s %r %s" % (role(node), node.get_name(), [s.value_nick for s in states(node).get_states()]), file=sys.stderr)
    if depth < limit:
        for c in children(node):
            if c is not None:
                dump(c, depth + 1, limit)


def main_frame():
    for w in children(app):
        if w is not None and role(w) == "frame" and showing(w):
            return w
    dump(app)
    raise SystemExit("FAIL: no main window")


def record_list():
    for node in walk(main_frame()):
        if role(node) == "list" and node.get_name() == "Records":
            return node
    raise SystemExit("FAIL: the view is no list of records")


def rows():
    return [c for c in children(record_list()) if c is not None]


def focused_rows():
    return [r for r in rows() if states(r).contains(Atspi.StateType.FOCUSED)]


def shows_record(node, i):
    name = node.get_name()
    return titles[i] in name and years[i] in name


# The view, in the long format: the top record has the keyboard.
first = rows()
if not first or not shows_record(first[0], 0):
    fault("the view's first item is not the first record: %r"
          % (first[0].get_name() if first else None))
if focused_rows() != first[:1]:
    fault("the top record is not the focused item")
if first and "\n" not in first[0].get_name():
    fault("a long-format item is not the record's lines: %r" % first[0].get_name())

events.clear()
command("key Down")
pump()
now = rows()
if not now or not shows_record(now[0], 1):
    fault("after Down the top item is not the second record")
if not focused_rows() or not shows_record(focused_rows()[0], 1):
    fault("after Down the second record is not focused")
if not any(t.startswith("object:state-changed:focused") and titles[1] in n for t, n in events):
    fault("Down did not announce the second record: %r" % events)

# Page Down moves on by the records that the screen showed whole.
extent = record_list().get_extents(Atspi.CoordType.SCREEN)
whole = [r for r in now
         if r.get_extents(Atspi.CoordType.SCREEN).y + r.get_extents(Atspi.CoordType.SCREEN).height
         <= extent.y + extent.height]
command("key Next")
pump()
top = 1 + len(whole)
if not focused_rows() or not shows_record(focused_rows()[0], top):
    fault("after Page Down record %d is not the focused item: %r"
          % (top, [r.get_name() for r in focused_rows()]))

events.clear()
command("key Space")
pump()
selected = [r for r in rows() if states(r).contains(Atspi.StateType.SELECTED)]
if len(selected) != 1 or not shows_record(selected[0], top):
    fault("Space did not mark the top record selected: %r" % [r.get_name() for r in selected])
status = "%s [%s]" % (titles[top], years[top])
items = [n for n in walk(main_frame()) if role(n) == "menu item"]
if not any(n.get_name() == status for n in items):
    fault("the menu bar does not read the selected record %r: %r"
          % (status, [n.get_name() for n in items]))
if not any(t == "object:property-change:accessible-name" and n == status for t, n in events):
    fault("the new selected-record status was not announced: %r" % events)

# The short format: one display line a record, under an empty top row.
command("key Home")
command("short")
pump()
line = rows()[0].get_name() if rows() else ""
if "\n" in line or titles[0] not in line or ("[%s]" % years[0]) not in line:
    fault("the short format's first item is not the first record's line: %r" % line)
command("long")

# A message box: its text, its icon's meaning and its button; announced.
events.clear()
command("msgbox")
pump()
box = window_named("FileRecords()")
if box is None:
    fault("the message box is not on the bus")
else:
    if role(box) != "alert":
        fault("the message box is a %s, not an alert" % role(box))
    names = {(role(n), n.get_name()) for n in walk(box)}
    if not any(r == "label" and n.startswith("Error 2 opening ") and n.endswith("lost.dat.")
               for r, n in names):
        fault("the message box's text is not read: %r" % names)
    if ("icon", "Error") not in names and ("image", "Error") not in names:
        fault("the message box's icon does not say Error: %r" % names)
    if ("push button", "OK") not in names:
        fault("the message box's OK button is not read: %r" % names)
    if not any(n == "FileRecords()" for _, n in events):
        fault("the message box was not announced: %r" % events)
command("close")

# Every dialog of the tour.
CONTROL_ROLES = {"push button", "check box", "radio button", "text", "entry", "list",
                 "combo box", "spin button", "list item", "scroll bar", "page tab",
                 "toggle button", "table", "tree", "slider", "password text"}
tour.stdin.write("tour\n")
tour.stdin.flush()
visited = 0
groups = {}
while True:
    line = expect_line()
    if line.startswith("ok"):
        break
    _, rest = line.split(" ", 1)
    template, caption = rest.split("\t", 1)
    visited += 1
    dialog = window_named(caption)
    if dialog is None:
        fault("%s: no window %r on the bus" % (template, caption))
    else:
        for node in walk(dialog):
            if role(node) == "list item":
                # A tab is not heard: a line in columns reads them apart.
                if "\t" in node.get_name():
                    fault("%s: the list line %r is read with a tab" % (template, node.get_name()))
                continue
            st = states(node)
            if node is dialog or not st.contains(Atspi.StateType.FOCUSABLE) or not showing(node):
                continue
            if not node.get_name():
                fault("%s: a focusable %s has no name" % (template, role(node)))
            # A group box, named by its caption, holds its buttons.
            if role(node) not in CONTROL_ROLES and not (role(node) == "panel" and node.get_name()):
                fault("%s: %r has the role %s" % (template, node.get_name(), role(node)))
            if role(node) == "radio button":
                parent = node.get_parent()
                if parent is not None and role(parent) in ("panel", "grouping") \
                        and parent is not dialog and parent.get_name():
                    groups.setdefault(template, set()).add((parent.get_name(), node.get_name()))
        if template == "WholeCatBox":
            counters = [n for n in walk(dialog) if n.get_name().startswith("Records out ")]
            if not counters or "Value" not in counters[0].get_interfaces() \
                    or Atspi.Value.get_current_value(counters[0]) != 0:
                fault("WholeCatBox: the Records out counter is no value: %r"
                      % [n.get_name() for n in counters])
        if template == "StatisticsBox":
            # The chart is a picture: its numbers are its description.
            charts = [n for n in walk(dialog) if role(n) == "image" and n.get_name().endswith(" chart")]
            if not charts or not charts[0].get_description().startswith("1920s: 3 "):
                fault("StatisticsBox: the chart's numbers are not read: %r"
                      % [(n.get_name(), n.get_description()) for n in charts])
        # Fields read with the form or help shown beside them.
        for box, name, description in [("LendBox", "Date lent:", "YYYY-MM-DD"),
                                        ("LendBox", "Date due:", "YYYY-MM-DD, or none")]:
            if template == box and not any(n.get_name() == name
                                           and n.get_description() == description
                                           for n in walk(dialog) if role(n) == "text"):
                fault("%s: %r is not read with %r" % (box, name, description))
        if template == "ShowRecordBox":
            shown = [n.get_name() for n in walk(dialog) if role(n) == "label"]
            # The tour shows the record on the long format's second row, the
            # view being back at the top.
            if not any(titles[1] in n and years[1] in n for n in shown):
                fault("ShowRecordBox: the record %r is not read: %r" % (titles[1], shown))
    tour.stdin.write("next\n")
    tour.stdin.flush()

if visited < 30:
    fault("the tour showed only %d dialogs" % visited)
for template, group, button in [("WholeCatBox", "Record Format", "Long"),
                                ("TranslateCaseBox", "Titles", None)]:
    found = groups.get(template, set())
    if not any(g == group and (button is None or b.startswith(button)) for g, b in found):
        fault("%s: no radio button in the group %r: %r" % (template, group, found))

tour.stdin.write("quit\n")
tour.stdin.close()
tour.wait(timeout=30)
print("%d dialogs read, %d faults" % (visited, len(faults)))
sys.exit(1 if faults else 0)
