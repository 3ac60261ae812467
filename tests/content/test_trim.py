"""Silence trimming, peak limiting and the loudness meter on synthetic signals."""

import math
import random
import unittest

import support

OPTIONS = support.setup("tools-dir")

import audio  # noqa: E402

RATE = 44100


def silence(seconds, rng, level=1e-5):
    return [rng.uniform(-level, level) for _ in range(int(seconds * RATE))]


def burst(seconds, rng, level):
    """A stop-consonant burst: a short puff of noise."""
    return [rng.uniform(-level, level) for _ in range(int(seconds * RATE))]


def vowel(seconds, level=0.5):
    n = int(seconds * RATE)
    return [level * (0.7 * math.sin(2 * math.pi * 220 * i / RATE) + 0.3 * math.sin(2 * math.pi * 660 * i / RATE))
            for i in range(n)]


def rms_db(samples):
    return 10 * math.log10(sum(s * s for s in samples) / len(samples))


class Word:
    """A synthetic spoken word: silence, burst, gap, vowel, optional fricative, silence."""

    def __init__(self, burst_db, gap_s, burst_s=0.008, tail_db=None, seed=1):
        rng = random.Random(seed)
        vowel_rms = 0.5 * math.sqrt((0.7 ** 2 + 0.3 ** 2) / 2)
        burst_level = vowel_rms * 10 ** (burst_db / 20) * math.sqrt(3)  # uniform noise: rms = level / sqrt(3)
        self.lead = silence(0.3, rng)
        self.burst = burst(burst_s, rng, burst_level)
        self.gap = silence(gap_s, rng)
        self.vowel = vowel(0.3)
        self.tail = burst(0.08, rng, vowel_rms * 10 ** (tail_db / 20) * math.sqrt(3)) if tail_db else []
        self.trail = silence(0.3, rng)
        self.samples = self.lead + self.burst + self.gap + self.vowel + self.tail + self.trail
        self.burst_start = len(self.lead)
        self.burst_end = self.burst_start + len(self.burst)
        self.voice_end = self.burst_end + len(self.gap) + len(self.vowel) + len(self.tail)


class TrimTest(unittest.TestCase):
    # (what, burst level re the vowel in dB, gap before the vowel in s)
    CASES = [
        ("audible burst far before the vowel", -30.0, 0.08),
        ("burst below the threshold just before the vowel", -56.0, 0.03),
        ("burst right against the vowel", -40.0, 0.0),
        ("long quiet burst (aspirated p)", -45.0, 0.02),
    ]

    def test_bursts_survive_and_silence_goes(self):
        for what, burst_db, gap in self.CASES:
            with self.subTest(what):
                word = Word(burst_db, gap, burst_s=0.02 if "long" in what else 0.008)
                start, end = audio.find_voiced_span(word.samples, RATE)
                self.assertLessEqual(start, word.burst_start, "the cut falls after the burst begins")
                self.assertGreaterEqual(start, word.burst_start - int(0.1 * RATE), "leading silence kept")
                self.assertGreaterEqual(end, word.voice_end)
                self.assertLessEqual(end, word.voice_end + int(0.15 * RATE), "trailing silence kept")
                trimmed = audio.trim_silence(word.samples, RATE)
                offset = word.burst_start - start
                kept = trimmed[offset:offset + len(word.burst)]
                self.assertAlmostEqual(rms_db(kept), rms_db(word.burst), delta=0.5,
                                       msg="the fade-in ate into the burst")

    def test_naive_threshold_would_lose_the_burst(self):
        # Guards the fixture: without the low threshold and the pre-roll the
        # burst is cut, so the cases above test something.
        word = Word(-56.0, 0.03)
        naive = audio.TrimSettings(threshold_db=-20.0, preroll_s=0.0)
        start, _ = audio.find_voiced_span(word.samples, RATE, naive)
        self.assertGreater(start, word.burst_end)

    def test_quiet_final_fricative_is_kept(self):
        word = Word(-30.0, 0.05, tail_db=-46.0)
        _, end = audio.find_voiced_span(word.samples, RATE)
        self.assertGreaterEqual(end, word.voice_end)

    def test_edges_are_faded(self):
        word = Word(-30.0, 0.05)
        trimmed = audio.trim_silence([s + 0.2 for s in word.samples], RATE)  # offset: abrupt edges
        self.assertLess(abs(trimmed[0]), 1e-3)
        self.assertLess(abs(trimmed[-1]), 1e-3)

    def test_silent_signal_is_refused(self):
        with self.assertRaises(audio.AudioError):
            audio.trim_silence([0.0] * RATE, RATE)


class LimiterTest(unittest.TestCase):
    CASES = [
        # (what, signal, channels, ceiling dB)
        ("loud sine", vowel(0.5, level=1.5), 1, -2.0),
        ("single spike", [0.0] * 1000 + [3.0] + [0.0] * 1000, 1, -1.5),
        ("stereo, one channel loud", [v for pair in zip(vowel(0.2, 2.0), vowel(0.2, 0.1)) for v in pair], 2, -3.0),
    ]

    def test_no_sample_exceeds_the_ceiling(self):
        for what, signal, channels, ceiling in self.CASES:
            with self.subTest(what):
                out = audio.limit(signal, RATE, channels, ceiling)
                self.assertEqual(len(out), len(signal))
                self.assertLessEqual(audio.peak(out), audio.db_to_gain(ceiling) * 1.01)

    def test_quiet_signal_passes_unchanged(self):
        signal = vowel(0.2, level=0.3)
        self.assertEqual(audio.limit(signal, RATE, 1, -1.0), signal)


class LoudnessMeterTest(unittest.TestCase):
    def test_reference_tone(self):
        # A 1 kHz sine with a peak of -20 dBFS reads -23.0 LUFS (BS.1770).
        tone = [0.1 * math.sin(2 * math.pi * 1000 * i / RATE) for i in range(3 * RATE)]
        self.assertAlmostEqual(audio.integrated_loudness(tone, RATE), -23.0, delta=0.1)

    def test_stereo_sums_channels(self):
        tone = [0.1 * math.sin(2 * math.pi * 1000 * i / RATE) for i in range(2 * RATE)]
        stereo = [v for s in tone for v in (s, s)]
        self.assertAlmostEqual(audio.integrated_loudness(stereo, RATE, 2),
                               audio.integrated_loudness(tone, RATE) + 3.01, delta=0.05)

    def test_silence_has_no_loudness(self):
        self.assertEqual(audio.integrated_loudness([0.0] * RATE, RATE), -math.inf)


if __name__ == "__main__":
    support.run()
