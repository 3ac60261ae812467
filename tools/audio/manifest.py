"""The manifest: the list of clips that the game's content code registers.

A JSON array, one object per clip, in a fixed order (letters A-Z, words by
letter and set, instructions, effects, music 0-5):

    {"name": "B", "file": "letters/B.ogg", "kind": "letter", "duration": 0.61, "letter": "B"}
    {"name": "bear", "file": "words/bear.ogg", "kind": "word", "duration": 0.7,
     "letter": "B", "set": 2}
    {"name": "music_4", "file": "music/music_4.ogg", "kind": "music", "duration": 76.8,
     "loop": true, "title": "...", "bpm": 100, "beats_per_bar": 4, "bars": 32}

`file` is relative to the folder of the manifest; `duration` is in seconds.
"""

import json
import os


def entry(clip, meta):
    record = {"name": clip.name, "file": clip.file, "kind": clip.kind, "duration": meta["duration"]}
    record.update(clip.extra)
    return record


def write(path, entries):
    """Writes the manifest atomically (a reader never sees half a file)."""
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        json.dump(entries, f, indent=1, ensure_ascii=False)
        f.write("\n")
    os.replace(temporary, path)
