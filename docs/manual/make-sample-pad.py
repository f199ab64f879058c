#!/usr/bin/env python3
"""Writes the sample pad shown in the manual's pictures: python3 make-sample-pad.py OUT.qmz"""
import os, struct, sys, zipfile

NOTES = [
    (0, "Welcome to Quillmarks\r\nEach pad holds 50 notes. This is note 1.\r\n"
        "Double-click a row of the table of contents, or press Enter, to read and edit it.\r\n"
        "Ctrl+Alt+Backspace brings you back to the table."),
    (1, "Call the plumber before Friday\r\nKitchen tap, 555-0134"),
    (0, "Shopping\r\nMilk\r\nBread\r\nCoffee beans\r\nApples"),
    (2, "Renew the library card\r\nDone on Monday."),
    (0, "Book ideas\r\nA lighthouse keeper who collects letters."),
    (0, "Useful links\r\nhttps://www.debian.org/\r\nCtrl+click a line with an address to open it."),
    (0, "Recipes\r\nPancakes: 250 g flour, 2 eggs, 500 ml milk, a pinch of salt."),
]

def main(out):
    records = []
    for n in range(1, 51):
        state, text = NOTES[n - 1] if n <= len(NOTES) else (0, "")
        body = text.encode("cp1252")
        records.append(struct.pack("<BBHi", n, state, 0, 0) + body + b"\0" * (32768 - len(body)))
    member = os.path.splitext(os.path.basename(out))[0] + ".qmn"
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(member, b"".join(records))

if __name__ == "__main__":
    main(sys.argv[1])
