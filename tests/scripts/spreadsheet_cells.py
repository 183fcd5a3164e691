#!/usr/bin/env python3
"""Reads a CSV file as LibreOffice Calc opens it and prints its cells.

usage: spreadsheet_cells.py FILE.csv SEPARATOR OUT

The file is opened with the import options a user picks in Calc's text
import box for one of our exports (its separator, UTF-8, quoted fields as
text) and saved as flat OpenDocument; OUT gets one line a row, its cells
joined by U+001F, each cell as "type:text", "type" being "formula" for a
cell Calc computes.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"


def main():
    source, separator, out = sys.argv[1], sys.argv[2], sys.argv[3]
    work = tempfile.mkdtemp()
    try:
        shutil.copy(source, os.path.join(work, "export.csv"))
        # Field separator, text delimiter ("), character set 76 (UTF-8),
        # first line 1, no column formats, English (USA), quoted as text.
        options = "CSV:%d,34,76,1,,1033,true" % ord(separator)
        subprocess.run(
            ["soffice", "-env:UserInstallation=file://" + work + "/profile", "--headless",
             "--infilter=" + options, "--convert-to", "fods", "--outdir", work,
             os.path.join(work, "export.csv")],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        tree = ET.parse(os.path.join(work, "export.fods"))
        lines = []
        for row in tree.iter("{%s}table-row" % TABLE):
            cells = []
            for cell in row.findall("{%s}table-cell" % TABLE):
                repeat = int(cell.get("{%s}number-columns-repeated" % TABLE, "1"))
                kind = cell.get("{%s}value-type" % OFFICE, "empty")
                if cell.get("{%s}formula" % TABLE):
                    kind = "formula"
                text = "\n".join("".join(p.itertext()) for p in cell.findall("{%s}p" % TEXT))
                cells += [kind + ":" + text] * repeat
            while cells and cells[-1] == "empty:":
                cells.pop()
            lines.append("\x1f".join(cells))
        with open(out, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
