"""Walks the built audio: every clip the game asks for is there and sounds right.

Run after the build:
    test_vocabulary.py --audio-dir BUILD/assets/audio --letters content/data/letters.json
                       --ffmpeg PATH
Each clip is decoded with ffmpeg and checked for its length, its level
(not silent, no clipping) and its integrated loudness. Loudness follows the
audio tools' convention: ffmpeg's EBU R128 meter, with clips shorter than
the meter's 400 ms block padded with silence to one block.
"""

import array
import concurrent.futures
import json
import math
import os
import re
import subprocess
import sys
import unittest

import support

OPTIONS = support.setup("audio-dir", "letters", "ffmpeg")

# The named clips the game's code plays: the sound registry's vocabulary,
# the boat game's drop, the four shared interface sounds and the main
# screen's play button.
EFFECTS = [
    "transition", "scroll", "click", "try_again", "victory_1", "victory_2", "victory_3", "victory_4",
    "cheers", "tracing_clickandrelease", "tracing_slip", "tangram_drop", "seesaw_move", "jigsaw_clickanddrop",
    "car_enter", "car_exit", "taptheeggs_scroll", "taptheeggs_eggcracking", "taptheeggs_birdchirping",
    "poptheball_pop", "poptheball_popall", "sorting_click", "robot_letterspawn", "robot_dance",
    "boat_wave", "boat_drop",
    "common_playbuttonclick", "common_buttonclick", "common_error", "common_pencilpick",
    "mainscreen_play",
]
INSTRUCTIONS = [
    "tracing_instruction", "taptheeggs_instruction", "poptheball_instruction",
    "boat_instruction1", "boat_instruction2", "seesaw_instruction", "sorting_instruction",
    "rope_instruction",
]
LETTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]
MUSIC = ["music_%d" % i for i in range(6)]

TARGET_LUFS = {"letter": -16.0, "word": -16.0, "instruction": -16.0, "effect": -20.0, "music": -23.0}
LOUDNESS_TOLERANCE_LU = 2.0
PEAK_LIMIT_DB = -1.0
SILENT_PEAK_DB = -30.0

DURATION_S = {"letter": (0.3, 1.5), "word": (0.3, 2.0), "instruction": (1.0, 6.0),
              "effect": (0.05, 4.0), "music": (60.0, 600.0)}
LONG_EFFECTS = {"cheers", "victory_1", "victory_2", "victory_3", "victory_4", "boat_wave",
                "taptheeggs_birdchirping"}
LONG_EFFECT_S = (0.5, 8.0)


def expected_words():
    with open(OPTIONS.letters, encoding="utf-8") as f:
        table = json.load(f)["letters"]
    return {picture["word"]: (entry["letter"], number)
            for entry in table for number, picture in enumerate(entry["words"], start=1)}


def decode(path):
    """(rate, channels, float samples) through ffmpeg."""
    probe = subprocess.run([OPTIONS.ffmpeg, "-hide_banner", "-i", path], capture_output=True, text=True)
    stream = re.search(r"Audio: \w+, (\d+) Hz, (mono|stereo)", probe.stderr)
    if not stream:
        raise AssertionError("%s: no audio stream (%s)" % (path, probe.stderr.strip()[-200:]))
    rate, channels = int(stream.group(1)), 1 if stream.group(2) == "mono" else 2
    result = subprocess.run([OPTIONS.ffmpeg, "-hide_banner", "-v", "error", "-i", path,
                             "-f", "f32le", "-c:a", "pcm_f32le", "-"], capture_output=True, check=True)
    samples = array.array("f")
    samples.frombytes(result.stdout)
    if sys.byteorder != "little":
        samples.byteswap()
    return rate, channels, samples


def loudness(path):
    result = subprocess.run([OPTIONS.ffmpeg, "-hide_banner", "-nostats", "-i", path,
                             "-af", "apad=whole_dur=0.4,ebur128", "-f", "null", "-"],
                            capture_output=True, text=True, check=True)
    summary = result.stderr[result.stderr.rfind("Summary:"):]
    return float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))


def examine(entry):
    path = os.path.join(OPTIONS.audio_dir, entry["file"])
    facts = {"exists": os.path.isfile(path)}
    if facts["exists"]:
        rate, channels, samples = decode(path)
        left = samples[0::channels]
        top = max(max(samples), -min(samples))
        facts.update(rate=rate, channels=channels, duration=len(left) / rate,
                     peak_db=20 * math.log10(top) if top > 0 else -math.inf,
                     lufs=loudness(path), join=_join(left) if entry.get("loop") else None)
    return facts


def _join(channel):
    """How the loop point compares with ordinary sample-to-sample steps.

    Returns (jump from the last sample to the first, 99.9th percentile of
    the steps inside the clip).
    """
    steps = sorted(abs(channel[i + 1] - channel[i]) for i in range(0, len(channel) - 1, 3))
    return abs(channel[0] - channel[-1]), steps[int(len(steps) * 0.999)]


class VocabularyTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        path = os.path.join(OPTIONS.audio_dir, "manifest.json")
        if not os.path.isfile(path):
            raise AssertionError("no manifest at %s: build the content_audio target first" % path)
        with open(path, encoding="utf-8") as f:
            cls.manifest = json.load(f)
        cls.words = expected_words()
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            cls.facts = dict(zip((e["name"] for e in cls.manifest), pool.map(examine, cls.manifest)))

    def entries(self, kind=None):
        """Listed clips (of one kind) whose file exists; a missing file fails its own test."""
        return [e for e in self.manifest
                if (kind is None or e["kind"] == kind) and self.facts[e["name"]]["exists"]]

    def test_every_clip_the_game_asks_for_is_listed_once(self):
        expected = {n: "letter" for n in LETTERS}
        expected.update({w: "word" for w in self.words})
        expected.update({n: "instruction" for n in INSTRUCTIONS})
        expected.update({n: "effect" for n in EFFECTS})
        expected.update({n: "music" for n in MUSIC})
        names = [e["name"] for e in self.manifest]
        self.assertEqual(sorted(set(names)), sorted(names), "a clip is listed twice")
        listed = {e["name"]: e["kind"] for e in self.manifest}
        self.assertEqual(sorted(set(expected) - set(listed)), [], "missing from the manifest")
        self.assertEqual(sorted(set(listed) - set(expected)), [], "not asked for by the game")
        self.assertEqual({n: k for n, k in listed.items() if expected[n] != k}, {}, "wrong kind")
        self.assertEqual(len(self.words), 52)

    def test_words_carry_their_letter_and_set(self):
        for entry in self.entries("word"):
            with self.subTest(entry["name"]):
                self.assertEqual((entry["letter"], entry["set"]), self.words[entry["name"]])

    def test_files_are_inside_the_audio_folder_and_decode(self):
        for entry in self.manifest:
            with self.subTest(entry["name"]):
                file = entry["file"]
                self.assertFalse(os.path.isabs(file) or ".." in file.split("/"), file)
                self.assertTrue(file.endswith(".ogg"))
                facts = self.facts[entry["name"]]
                self.assertTrue(facts["exists"], "%s does not exist" % file)
                self.assertEqual(facts["rate"], 44100)
                self.assertIn(facts["channels"], (1, 2))
                self.assertAlmostEqual(entry["duration"], facts["duration"], delta=0.01)

    def test_durations_suit_their_kind(self):
        for entry in self.entries():
            with self.subTest(entry["name"]):
                low, high = DURATION_S[entry["kind"]]
                if entry["name"] in LONG_EFFECTS:
                    low, high = LONG_EFFECT_S
                duration = self.facts[entry["name"]]["duration"]
                self.assertTrue(low <= duration <= high, "%.3f s is outside %.2f-%.2f s" % (duration, low, high))

    def test_levels_neither_silent_nor_clipping(self):
        for entry in self.entries():
            with self.subTest(entry["name"]):
                peak = self.facts[entry["name"]]["peak_db"]
                self.assertGreater(peak, SILENT_PEAK_DB, "silent")
                self.assertLessEqual(peak, PEAK_LIMIT_DB, "peak %.2f dBFS" % peak)

    def test_loudness_on_target(self):
        for entry in self.entries():
            with self.subTest(entry["name"]):
                lufs = self.facts[entry["name"]]["lufs"]
                self.assertAlmostEqual(lufs, TARGET_LUFS[entry["kind"]], delta=LOUDNESS_TOLERANCE_LU)

    def test_speech_is_louder_than_effects_and_music(self):
        mean = {kind: sum(self.facts[e["name"]]["lufs"] for e in self.entries(kind)) / len(self.entries(kind))
                for kind in ("letter", "effect", "music")}
        self.assertGreater(mean["letter"], mean["effect"])
        self.assertGreater(mean["effect"], mean["music"])

    def test_music_loops_on_a_bar_line_without_a_click(self):
        self.assertEqual(sorted(e["name"] for e in self.entries("music")), MUSIC)
        for entry in self.entries("music"):
            with self.subTest(entry["name"]):
                facts = self.facts[entry["name"]]
                self.assertTrue(entry["loop"])
                bars_s = entry["bars"] * entry["beats_per_bar"] * 60.0 / entry["bpm"]
                self.assertAlmostEqual(facts["duration"], bars_s, delta=0.001)
                jump, usual = facts["join"]
                self.assertLessEqual(jump, usual, "the loop point jumps by %.4f" % jump)

    def test_tracks_differ_in_tempo(self):
        tempos = [(e["bpm"], e["beats_per_bar"]) for e in self.entries("music")]
        self.assertEqual(len(set(tempos)), len(tempos))

    def test_looping_effects_join_cleanly(self):
        looping = [e for e in self.entries("effect") if e.get("loop")]
        self.assertEqual(sorted(e["name"] for e in looping), ["boat_wave", "taptheeggs_birdchirping"])
        for entry in looping:
            with self.subTest(entry["name"]):
                jump, usual = self.facts[entry["name"]]["join"]
                self.assertLessEqual(jump, usual)


if __name__ == "__main__":
    support.run()
