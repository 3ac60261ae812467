"""The music composer: its MIDI files and the properties the looping relies on.

    test_composer.py --tools-dir tools/audio
"""

import os
import struct
import tempfile
import unittest

import support

OPTIONS = support.setup("tools-dir")

import composer  # noqa: E402


def read_midi(path):
    """Parses a standard MIDI file: (format, ticks per quarter, tracks of (tick, status, data))."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:4] == b"MThd", "no MIDI header"
    _size, fmt, count, division = struct.unpack(">IHHH", data[4:14])
    pos, tracks = 14, []
    for _ in range(count):
        assert data[pos:pos + 4] == b"MTrk", "no track chunk"
        (size,) = struct.unpack(">I", data[pos + 4:pos + 8])
        body, pos = data[pos + 8:pos + 8 + size], pos + 8 + size
        tracks.append(_events(body))
    assert pos == len(data), "trailing bytes"
    return fmt, division, tracks


def _events(body):
    events, i, tick = [], 0, 0
    while i < len(body):
        delta = 0
        while True:
            byte = body[i]
            i += 1
            delta = (delta << 7) | (byte & 0x7F)
            if byte < 0x80:
                break
        tick += delta
        status = body[i]
        if status == 0xFF:
            kind, length = body[i + 1], body[i + 2]
            events.append((tick, status, bytes([kind]) + body[i + 3:i + 3 + length]))
            i += 3 + length
        else:
            size = 2 if status & 0xF0 in (0xC0, 0xD0) else 3
            events.append((tick, status, body[i + 1:i + size]))
            i += size
    return events


class ComposerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.songs = [composer.compose(style) for style in composer.STYLES]

    def test_six_tracks_with_their_own_key_tempo_and_sound(self):
        styles = composer.STYLES
        self.assertEqual(len(styles), 6)
        for field in ("tonic", "melody", "seed"):
            values = [getattr(s, field) % 12 if field == "tonic" else getattr(s, field) for s in styles]
            self.assertEqual(len(set(values)), 6, field)
        self.assertEqual(len({(s.tempo, s.beats_per_bar) for s in styles}), 6)

    def test_loops_are_long_enough_and_whole_bars_of_samples(self):
        for song in self.songs:
            with self.subTest(song.style.title):
                self.assertEqual(song.bars % composer.PHRASE_BARS, 0)
                seconds = song.bars * song.style.bar_frames / composer.SAMPLE_RATE
                self.assertGreaterEqual(seconds, 60.0)
                self.assertEqual(song.style.bar_frames * song.style.tempo,
                                 song.style.beats_per_bar * 60 * composer.SAMPLE_RATE)

    def test_the_same_seed_writes_the_same_music(self):
        again = composer.compose(composer.STYLES[3])
        self.assertEqual([p.notes for p in again.parts], [p.notes for p in self.songs[3].parts])
        self.assertNotEqual(self.songs[0].parts[0].notes, self.songs[1].parts[0].notes)

    def test_every_part_plays_inside_the_loop(self):
        for song in self.songs:
            for part in song.parts:
                with self.subTest(song.style.title, part=part.name):
                    self.assertTrue(part.notes, "silent part")
                    for start, length, pitch, velocity in part.notes:
                        self.assertTrue(0 <= start and start + length <= song.loop_ticks)
                        self.assertTrue(0 < length and 0 <= pitch <= 127 and 0 < velocity <= 127)

    def test_melody_stays_in_key_and_range(self):
        for song in self.songs:
            with self.subTest(song.style.title):
                scale = {(song.style.tonic + step) % 12 for step in composer.MAJOR_SCALE}
                pitches = [p for _s, _l, p, _v in song.parts[0].notes]
                self.assertTrue(set(p % 12 for p in pitches) <= scale)
                self.assertLessEqual(max(pitches) - min(pitches), 24)

    def test_loop_ends_on_the_dominant_and_starts_on_the_tonic(self):
        for song in self.songs:
            with self.subTest(song.style.title):
                bass = song.parts[2].notes
                tonic = song.style.tonic % 12
                dominant = (tonic + 7) % 12
                first = min(bass)
                last_bar = [n for n in bass if n[0] >= song.loop_ticks - song.bar_ticks]
                self.assertEqual(first[2] % 12, tonic)
                self.assertEqual(min(last_bar)[2] % 12, dominant)

    def test_midi_file_holds_two_passes_and_the_lead_in(self):
        song = self.songs[2]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "song.mid")
            composer.write_midi(song, path, passes=2, extra_bars=2)
            fmt, division, tracks = read_midi(path)
        self.assertEqual((fmt, division, len(tracks)), (1, composer.PPQ, 1 + len(song.parts)))
        end = 2 * song.loop_ticks + 2 * song.bar_ticks
        tempo = [e for e in tracks[0] if e[1] == 0xFF and e[2][0] == 0x51][0]
        self.assertEqual(int.from_bytes(tempo[2][1:], "big"), 60_000_000 // song.style.tempo)
        for part, events in zip(song.parts, tracks[1:]):
            with self.subTest(part.name):
                self.assertEqual(events[-1][1:], (0xFF, b"\x2f"), "no end of track")
                ons = [e for e in events if e[1] & 0xF0 == 0x90 and e[2][1] > 0]
                offs = [e for e in events if e[1] & 0xF0 == 0x80]
                self.assertEqual(len(ons), len(offs), "a note is left hanging")
                self.assertTrue(all(e[1] & 0x0F == part.channel for e in ons))
                self.assertTrue(all(e[0] <= end for e in events))
                in_lead_in = sum(1 for n in part.notes if n[0] < 2 * song.bar_ticks)
                self.assertEqual(len(ons), 2 * len(part.notes) + in_lead_in)
                second_pass = sorted((e[0] - song.loop_ticks, e[2][0]) for e in ons
                                     if song.loop_ticks <= e[0] < 2 * song.loop_ticks)
                self.assertEqual(second_pass, sorted((n[0], n[2]) for n in part.notes))


if __name__ == "__main__":
    support.run()
