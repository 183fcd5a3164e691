#!/usr/bin/env python3
"""Counts a catalog file the long way, for the statistics test to hold the
program's counts against: reads the 384-byte records by their byte offsets
and prints one line per count, "group<TAB>key<TAB>count"."""

import sys
from collections import Counter

RECORD = 384
ALPHABET = b"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890#$%&!*"
# (name, offset) of the one-byte coded fields.
CODED = [("subject", 170), ("rating", 172), ("mpaa", 183), ("format", 186),
         ("color", 184), ("sound", 185)]


def number(field):
    # A field holds its text up to a NUL, or its width less the last byte.
    text = field.split(b"\0")[0].strip(b" ")
    return int(text) if text and text.isdigit() and len(text) <= 6 else None


def main(path):
    data = open(path, "rb").read()
    counts = Counter()
    cassettes = {}
    total = 0
    for at in range(0, len(data) - len(data) % RECORD, RECORD):
        r = data[at:at + RECORD]
        counts[("titles", "")] += 1
        year = number(r[41:45])
        counts[("decade", "none" if year is None else str(year // 10 * 10))] += 1
        for name, offset in CODED:
            code = r[offset]
            key = chr(code) if code in ALPHABET else ("none" if code in (0, 32) else "other")
            counts[(name, key)] += 1
        minutes = number(r[187:190])
        if minutes is not None:
            total += minutes
        cassette = number(r[173:177])
        if cassette is not None:
            titles, time = cassettes.get(cassette, (0, None))
            if minutes is not None:
                time = (time or 0) + minutes
            cassettes[cassette] = (titles + 1, time)
    for titles, time in cassettes.values():
        counts[("percassette", str(min(titles, 6)))] += 1
        step = "none" if time is None else str(min((max(time, 1) - 1) // 120, 4))
        counts[("cassettetime", step)] += 1
    counts[("cassettes", "")] = len(cassettes)
    counts[("minutes", "")] = total
    for (group, key), n in sorted(counts.items()):
        print(f"{group}\t{key}\t{n}")


if __name__ == "__main__":
    main(sys.argv[1])
