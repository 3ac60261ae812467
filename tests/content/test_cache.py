"""The clip cache: which edits make a clip again and which do not.

    test_cache.py --tools-dir tools/audio
"""

import os
import tempfile
import unittest

import support

OPTIONS = support.setup("tools-dir")

import cache  # noqa: E402
import clips  # noqa: E402

BASE = '''"""Module doc."""

GAIN = 0.5


def render(x):
    """Makes the sound."""
    # scale it
    return x * GAIN
'''


class FingerprintTest(unittest.TestCase):
    # (what, edited source, same fingerprint expected)
    EDITS = [
        ("comment reworded", BASE.replace("# scale it", "# make it quieter"), True),
        ("docstring reworded", BASE.replace("Makes the sound.", "Returns the signal."), True),
        ("module docstring reworded", BASE.replace("Module doc.", "Other words."), True),
        ("blank lines", BASE.replace("\n\n\n", "\n\n\n\n"), True),
        ("constant changed", BASE.replace("GAIN = 0.5", "GAIN = 0.6"), False),
        ("expression changed", BASE.replace("x * GAIN", "x / GAIN"), False),
        ("function renamed", BASE.replace("def render", "def draw"), False),
    ]

    def test_only_code_changes_count(self):
        base = cache.code_fingerprint(BASE)
        for what, edited, same in self.EDITS:
            with self.subTest(what):
                self.assertEqual(cache.code_fingerprint(edited) == base, same)


class ClipKeyTest(unittest.TestCase):
    def setUp(self):
        self.clip = clips.Clip("bee", "word", "words/bee.ogg", {"producer": "speech", "text": "bee", "speed": 0.7})
        self.digests = {"speech": "a", "effect": "b", "music": "c"}
        self.tools = ["festival", "sox"]

    def key(self, clip=None, target=-16.0, digests=None, tools=None):
        return cache.clip_key(clip or self.clip, target, digests or self.digests, tools or self.tools)

    def test_key_follows_everything_that_decides_the_sound(self):
        base = self.key()
        self.assertEqual(self.key(), base)
        changes = {
            "recipe": self.key(clips.Clip("bee", "word", "words/bee.ogg",
                                          {"producer": "speech", "text": "bee", "speed": 0.8})),
            "target": self.key(target=-18.0),
            "producer code": self.key(digests={"speech": "z", "effect": "b", "music": "c"}),
            "tools": self.key(tools=["festival", "other-sox"]),
        }
        for what, key in changes.items():
            with self.subTest(what):
                self.assertNotEqual(key, base)
        self.assertEqual(self.key(digests={"speech": "a", "effect": "z", "music": "c"}), base,
                         "another producer's code does not touch speech")


class CacheStoreTest(unittest.TestCase):
    def test_entry_counts_only_once_its_facts_are_written(self):
        with tempfile.TemporaryDirectory() as folder:
            store = cache.Cache(folder)
            with open(store.audio_path("k1"), "wb") as f:
                f.write(b"audio")
            self.assertIsNone(store.lookup("k1"), "audio alone is a half-made clip")
            store.store_meta("k1", {"duration": 1.0})
            self.assertEqual(store.lookup("k1"), {"duration": 1.0})
            with open(store.audio_path("k2"), "wb") as f:
                f.write(b"old")
            store.store_meta("k2", {"duration": 2.0})
            store.prune({"k1"})
            self.assertIsNone(store.lookup("k2"))
            self.assertFalse(os.path.exists(store.audio_path("k2")))
            self.assertIsNotNone(store.lookup("k1"))


if __name__ == "__main__":
    support.run()
