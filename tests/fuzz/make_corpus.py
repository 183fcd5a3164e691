#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets from the demonstration
catalog and the help file: make_corpus.py build/lumidemo.dat [FOLDER]
(by default tests/fuzz/corpus)"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
R = 384
demo = open(sys.argv[1], "rb").read()
records = [demo[i:i + R] for i in range(0, len(demo), R)]
out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "corpus")
help_text = open(os.path.join(here, "../../src/resources/help/lumiwin.hlp"), "rb").read()


def put(target, name, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def blank_keys(**fields):
    """A keys record that applies no key but those given (offset: bytes)."""
    k = bytearray(b" " * R)
    for offset, value in fields.values():
        k[offset:offset + len(value)] = value
    return bytes(k)


for i in (0, 1, 7, 50, 120, len(records) - 1):
    put("displaylines", f"record{i}", records[i])

put("catalogload", "ten", b"\x00\x00\x01" + b"".join(records[:10]))
put("catalogload", "window", b"\x05\x00\x01" + b"".join(records[:12]))
put("catalogload", "fraction", b"\x00\x00\x01" + b"".join(records[:3]) + records[3][:100])
put("catalogload", "small_records", b"\x02\x00\x00\x28" + b"".join(records[:2]))

# Configuration files: entries x 15 bytes of blank-padded text.
entries = [42, 24, 8, 14, 4, 8, 8]
def config(n, word):
    return b"".join(f"{word} {i}".encode().ljust(15)[:15] for i in range(n))
for mask, name in ((0x7F, "all"), (0x01, "subjects"), (0x12, "two")):
    data = bytearray([mask])
    for i in range(7):
        if mask & 1 << i:
            body = config(entries[i], "Kind")
            data += len(body).to_bytes(2, "little") + body
    put("desclists", name, bytes(data) + records[2])
put("desclists", "short_file", b"\x01\x10\x00" + b"Drama".ljust(16) + records[3])

for version, size in ((4, 183), (5, 184)):
    body = b"".join(r[:size] for r in reversed(records[:8]))
    put("convert", f"v{version}", bytes([version == 5]) + body)
put("convert", "v4_fraction", b"\x00" + b"".join(r[:183] for r in records[:2]) + b"xyz")

for styles in (1, 2, 5, 7):
    field = records[styles][:41]
    put("translatecase", f"styles{styles}",
        bytes([styles, len(field)]) + field + b"".join(records[10:16]))
put("translatecase", "mc_and_numerals",
    b"\x04\x1fMCDONALD'S ROCKY II\x00          " + b"".join(records[20:24]))

catalog = b"".join(records[30:45])
put("search", "no_keys", blank_keys() + catalog)
put("search", "title", blank_keys(title=(0, b"THE\x00")) + catalog)
put("search", "year_and_actor", blank_keys(year=(41, b"1955\x00"), actor=(46, b"WAYNE\x00")) + catalog)
put("search", "comment", blank_keys(comment=(192, b"classic\x00")) + catalog)
put("search", "record_itself", records[33] + catalog)

put("sort", "year", b"\x00" + b"".join(records[60:80]))
put("sort", "location", b"\x01" + b"".join(records[80:100]))
put("sort", "small_runs", b"\x07" + b"".join(records[100:112]))

adds = b"".join(b"\x01" + r for r in records[150:153])
dels = b"".join(b"\x00" + r for r in (records[5], records[9]))
put("update", "adds", b"\x03" + adds + b"".join(records[:12]))
put("update", "deletes", b"\x02" + dels + b"".join(records[:12]))
put("update", "mixed", b"\x05" + adds + dels + b"".join(records[:12]))
put("update", "empty_catalog", b"\x01" + adds[:R + 1])

topics = help_text.split(b"\n@")
put("helpfile", "start", b"\n@".join(topics[:4]) + b"\n")
put("helpfile", "tables", b"@index 1 Index\n[[2]] and [[words|2]]\n\n@topic 2 Two\n"
    b"| **a** | b \\| c |\n| d | e |\n\n* item\n  more\n== Heading\ntext\n")
put("helpfile", "error", b"text before\n@topic 1 One\n")

put("printerprofile", "laser", b"HP LaserJet III,HPPCL,LPT1:\0HP LaserJet III\0HPPCL,LPT1:,FILE:\0LPT1:\0")
put("printerprofile", "blanks", b"Epson FX-80, EPSON9, COM1:\0Epson FX-80\0EPSON9\0COM1:\0")
put("printerprofile", "direct", b"Direct to LPT1:\0Generic / Text Only\0TTY.DRV,LPT2:\0LPT2:\0")

put("filenames", "dat", b"lumidata.dat\0*.dat\0\x10")
put("filenames", "old", b"/home/ann/films/BASEFIL5.DAT\0base????.?at\0\x7f")
put("filenames", "stars", b"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\0***********x\0\x08")
put("filenames", "utf8", "Cinéma/Fenêtre.txt\0*ê?re*\0".encode() + b"\x0c")
put("filenames", "no_extension", b"../westerns/catalog\0*\0\x00")

# CSV text of demonstration records, as an export writes it and as other
# programs might.
def field(r, start, width):
    return r[start:start + width].split(b"\0")[0].strip().decode("cp1252")

def name(r, start):
    last, _, first = field(r, start, 31).partition(",")
    return (first.strip() + " " + last.strip()).strip()

def csv_quote(s):
    return '"' + s.replace('"', '""') + '"' if any(c in s for c in ',"\r\n') else s

header = "Title,Year,Actor 1,Actor 2,Director,Cassette,Index,Length,Comment 1,Entry Date"
rows = [header]
for r in records[:12]:
    date = field(r, 375, 9)
    rows.append(",".join(csv_quote(x) for x in (
        field(r, 0, 41), field(r, 41, 5), name(r, 46), name(r, 77), name(r, 139),
        field(r, 173, 5), field(r, 178, 5), field(r, 187, 4), field(r, 192, 61),
        f"{date[:4]}-{date[4:6]}-{date[6:]}" if len(date) == 8 else "")))
put("csv", "export", ("\r\n".join(rows) + "\r\n").encode("utf-8"))
put("csv", "other_program", "\ufeffTITLE;Year\nCasablanca,1942\n\"Quoted, \"\"title\"\"\",1950,extra\n"
    "Line\rbreaks,19x5\n\"open".encode("utf-8"))
put("csv", "parts", b"one\x01two\x01 three \x02four\x01\"q\"\x02\x02\xe9t\xe9")

dup = [records[3], records[10], records[3], records[4], records[10], records[3]]
put("duplicates", "groups", b"".join(dup))
put("duplicates", "none", b"".join(records[20:30]))
put("duplicates", "fraction", b"".join(dup[:3]) + b"abc")

# Journals of pending edits: magic, then entries of kind, length, time,
# payload and CRC-32; the first describes the catalog.
import struct
import zlib


def entry(kind, payload, time=1700000000):
    e = kind + struct.pack("<I", len(payload)) + struct.pack("<q", time) + payload
    return e + struct.pack("<I", zlib.crc32(e))


head = b"LUMIJRN1" + entry(b"H", b"\x01" + struct.pack("<QQQQ", 384 * 3, 5, 1, 2))
edits = (entry(b"L", b"A" + records[0] + b"D" + records[1]) + entry(b"B", records[2] + records[2])
         + entry(b"I", b"A" + records[3] + b"D" + records[3]) + entry(b"W", struct.pack("<II", 0, 2))
         + entry(b"S", b"/films/copy.dat"))
put("journal", "edits", head + edits)
put("journal", "torn", head + edits[:-5])
put("journal", "placed", head + edits + entry(b"U", b"\x01" + struct.pack("<QQQQ", 1, 2, 3, 4)
                                               + b"/films/lumidata.dat"))

put("loans", "lent", b"\x00LUMILOANS 1\nL\t12\t2027-01-02\t\tAnn Lee\nL\t7\t2026-12-24\t2027-01-10\tCy\n"
    b"N\tAnn Lee\nN\tBo\nN\tCy\n")
put("loans", "titles", b"\x02" + records[0] + records[1] + b"LUMILOANS 1\nL\t"
    + records[0][173:177].strip() + b"\t2027-01-02\t2027-01-03\tAnn\nN\tAnn\n")
put("loans", "names", b"\x00LUMILOANS 1\nN\tAnn\nN\tBo\n")

# Tellico collection files: zip archives holding tellico.xml, the one Tellico
# wrote among them; the same bytes are also taken as entries whose fields
# the bytes 1 part, 2 the entries and 3 the names of a list.
import io
import zipfile


def tellico_zip(files, method):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", method) as z:
        for name, data in files:
            z.writestr(zipfile.ZipInfo(name, date_time=(2026, 1, 4, 2, 0, 0)), data,
                       compress_type=method)
    return buffer.getvalue()


video = (b'<?xml version="1.0" encoding="UTF-8"?>\n<tellico xmlns="http://periapsis.org/tellico/">'
         b'<collection title="V" type="3"><entry id="1"><title>Heat</title><year>1995</year>'
         b'</entry></collection></tellico>\n')
put("tellico", "written_by_tellico",
    open(os.path.join(here, "../films/cassettes.tc"), "rb").read())
put("tellico", "stored", tellico_zip([("tellico.xml", video)], zipfile.ZIP_STORED))
put("tellico", "deflated", tellico_zip([("images/a.png", b"\x89PNG"), ("tellico.xml", video)],
                                       zipfile.ZIP_DEFLATED))
put("tellico", "entries", b"Fargo\x011996\x0198\x01R (USA)\x01DVD\x01Color\x01Snow<br/>ice\x01"
    b"Joel Coen\x03Ethan Coen\x01Frances McDormand\x03William H. Macy\x01Crime\x03Thriller"
    b"\x02Heat\x01\x01\x01PG-13 (USA)")
