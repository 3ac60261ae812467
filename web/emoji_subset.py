#!/usr/bin/env python3
"""Cuts the colour emoji font down to the emoji the game shows.

The full font is 11 MB, nearly all of it pictures the game never draws. The
emoji the game uses are the characters above U+2000 (and their \\uXXXX,
\\UXXXXXXXX and UTF-8 \\xHH escapes) in its sources and data tables; the subset keeps those
glyphs with every layout rule that joins them (keycaps, variation
selectors), so they draw as they do with the full font.

    emoji_subset.py --font NotoColorEmoji.ttf --out subset.ttf ROOT_DIR...
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".json")
ESCAPE = re.compile(r"\\U([0-9A-Fa-f]{8})|\\u([0-9A-Fa-f]{4})")
# UTF-8 written byte by byte: "\xF0\x9F\x8C\xBC".
BYTES = re.compile(r"(?:\\x[0-9A-Fa-f]{2})+")


def code_points(roots):
    found = set()
    for root in roots:
        for folder, _, files in os.walk(root):
            for name in files:
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    text = f.read()
                found.update(ord(c) for c in text if ord(c) > 0x2000)
                for m in ESCAPE.finditer(text):
                    found.add(int(m.group(1) or m.group(2), 16))
                for m in BYTES.finditer(text):
                    raw = bytes(int(h, 16) for h in m.group(0).split("\\x")[1:])
                    found.update(ord(c) for c in raw.decode("utf-8", "ignore") if ord(c) > 0x2000)
    # The joiners and selectors emoji sequences are made of.
    found.update({0x200D, 0xFE0F, 0x20E3})
    return sorted(found)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("roots", nargs="+")
    args = parser.parse_args()
    try:
        from fontTools import subset
    except ImportError:
        sys.exit("emoji_subset.py needs fontTools: install the Debian package python3-fonttools")
    points = code_points(args.roots)
    options = subset.Options()
    options.layout_features = ["*"]
    font = subset.load_font(args.font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=points)
    subsetter.subset(font)
    tmp = args.out + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, args.out)
    print(f"emoji subset: {len(points)} code points, {os.path.getsize(args.out)} bytes")


if __name__ == "__main__":
    main()
