"""Reads the character map of a TrueType/OpenType font.

The letters table names pictures by their emoji characters; the game draws
them with a colour emoji font, so every character of a picture must have a
glyph there. Only the 'cmap' table is read (formats 4 and 12), which is all
that is needed to answer "does the font map this code point".
"""

import struct

# Code points that shape an emoji sequence without needing a glyph of their
# own: variation selectors, the zero-width joiner and the keycap mark's base
# handling is done by the font's ligatures, but the mark itself must exist.
_SEQUENCE_JOINERS = {0xFE0E, 0xFE0F, 0x200D}


def _table_directory(data):
    (num_tables,) = struct.unpack_from(">H", data, 4)
    tables = {}
    for i in range(num_tables):
        tag, _checksum, offset, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        tables[tag.decode("latin-1")] = (offset, length)
    return tables


def _format4(data, offset):
    _fmt, _length, _lang, seg_x2 = struct.unpack_from(">HHHH", data, offset)
    segs = seg_x2 // 2
    ends = struct.unpack_from(">%dH" % segs, data, offset + 14)
    starts = struct.unpack_from(">%dH" % segs, data, offset + 16 + seg_x2)
    deltas = struct.unpack_from(">%dh" % segs, data, offset + 16 + 2 * seg_x2)
    range_base = offset + 16 + 3 * seg_x2
    range_offsets = struct.unpack_from(">%dH" % segs, data, range_base)
    points = set()
    for i in range(segs):
        for cp in range(starts[i], ends[i] + 1):
            if cp == 0xFFFF:
                continue
            if range_offsets[i] == 0:
                glyph = (cp + deltas[i]) & 0xFFFF
            else:
                where = range_base + 2 * i + range_offsets[i] + 2 * (cp - starts[i])
                (glyph,) = struct.unpack_from(">H", data, where)
                if glyph:
                    glyph = (glyph + deltas[i]) & 0xFFFF
            if glyph:
                points.add(cp)
    return points


def _format12(data, offset):
    (groups,) = struct.unpack_from(">I", data, offset + 12)
    points = set()
    for i in range(groups):
        start, end, glyph = struct.unpack_from(">III", data, offset + 16 + 12 * i)
        for cp in range(start, end + 1):
            if glyph + (cp - start):
                points.add(cp)
    return points


def read_code_points(path):
    """Returns the set of code points that the font at `path` maps to a glyph."""
    with open(path, "rb") as f:
        data = f.read()
    tables = _table_directory(data)
    if "cmap" not in tables:
        raise ValueError("%s: font has no cmap table" % path)
    cmap, _ = tables["cmap"]
    (count,) = struct.unpack_from(">H", data, cmap + 2)
    points = set()
    for i in range(count):
        _platform, _encoding, sub = struct.unpack_from(">HHI", data, cmap + 4 + 8 * i)
        (fmt,) = struct.unpack_from(">H", data, cmap + sub)
        if fmt == 4:
            points |= _format4(data, cmap + sub)
        elif fmt == 12:
            points |= _format12(data, cmap + sub)
    return points


def missing_characters(text, code_points):
    """Returns the characters of `text` that need a glyph and have none."""
    return [ch for ch in text if ord(ch) not in _SEQUENCE_JOINERS and ord(ch) not in code_points]
