"""Composes the background music and writes it as standard MIDI files.

Each track is a small pop form in a major key: eight-bar phrases in an
A A B A pattern with a melody built from one catchy two-bar motif, a chord
part, a bass line and drums. The last phrase ends on the dominant so the
piece runs back into its first bar when it loops. Everything random comes
from the track's seed, so a track is the same on every build.

The loop length is a whole number of bars and every bar is a whole number of
samples at 44.1 kHz (hence tempos such as 100, 105, 112, 120, 126 and 144),
so the renderer can cut the loop exactly on a bar line.
"""

import random
import struct
from dataclasses import dataclass, field

PPQ = 480  # MIDI ticks per quarter note
SAMPLE_RATE = 44100
MIN_LOOP_SECONDS = 62.0
PHRASE_BARS = 8

MAJOR_SCALE = (0, 2, 4, 5, 7, 9, 11)
DRUM_CHANNEL = 9

# General MIDI drum notes used below.
KICK, SIDE_STICK, SNARE, CLAP, CLOSED_HAT, PEDAL_HAT, OPEN_HAT = 36, 37, 38, 39, 42, 44, 46
CRASH, TAMBOURINE, COWBELL, HI_CONGA_MUTE, HI_CONGA, LOW_CONGA, SHAKER, TRIANGLE = 49, 54, 56, 62, 63, 64, 70, 81
LOW_TOM, MID_TOM, HIGH_TOM = 45, 47, 50


@dataclass(frozen=True)
class Style:
    """What makes one track sound like itself."""

    title: str
    seed: int
    tonic: int  # MIDI note of the tonic at the bottom of the melody's range
    tempo: int  # quarter notes per minute
    beats_per_bar: int
    melody: int  # General MIDI programs (0-based)
    chords: int
    bass: int
    counter: int
    chord_style: str  # "broken", "block", "offbeat" or "waltz"
    drum_style: str  # "pop", "light", "waltz", "calypso" or "soft"

    @property
    def bar_frames(self):
        frames = self.beats_per_bar * 60 * SAMPLE_RATE / self.tempo
        if frames != int(frames):
            raise ValueError("%s: a bar at %d bpm is not a whole number of samples"
                             % (self.title, self.tempo))
        return int(frames)

    @property
    def bars(self):
        bar_seconds = self.bar_frames / SAMPLE_RATE
        phrases = -(-MIN_LOOP_SECONDS // (bar_seconds * PHRASE_BARS))
        return int(phrases) * PHRASE_BARS


# Index 4 is the menu music: calm and bright; the others play in the games.
STYLES = (
    Style("Sunny Steps", 101, 65, 112, 4, melody=12, chords=0, bass=32, counter=11,
          chord_style="broken", drum_style="pop"),
    Style("Meadow Run", 202, 67, 120, 4, melody=73, chords=24, bass=33, counter=45,
          chord_style="offbeat", drum_style="light"),
    Style("Merry-Go-Round", 303, 62, 144, 3, melody=21, chords=45, bass=58, counter=9,
          chord_style="waltz", drum_style="waltz"),
    Style("Bouncy Boots", 404, 69, 105, 4, melody=71, chords=4, bass=32, counter=48,
          chord_style="block", drum_style="pop"),
    Style("Star Garden", 505, 72, 100, 4, melody=10, chords=46, bass=32, counter=48,
          chord_style="broken", drum_style="soft"),
    Style("Island Hop", 606, 70, 126, 4, melody=114, chords=25, bass=33, counter=11,
          chord_style="offbeat", drum_style="calypso"),
)

# Chord progressions of one phrase, one entry per bar, as scale degrees
# (0 = I ... 5 = vi); a pair splits the bar in two.
A_PROGRESSIONS = (
    (0, 4, 5, 3, 0, 4, (3, 4), 0),
    (0, 3, 4, 0, 5, 3, (1, 4), 0),
    (0, 5, 3, 4, 0, 5, (3, 4), 0),
)
B_PROGRESSIONS = (
    (3, 0, 3, 4, 3, 0, 1, 4),
    (5, 3, 0, 4, 5, 3, 1, 4),
    (3, 4, 2, 5, 1, 4, 0, 4),
)

RHYTHMS = {
    4: ((1, 1, 1, 1), (0.5, 0.5, 1, 1, 1), (1, 0.5, 0.5, 2), (1.5, 0.5, 1, 1),
        (2, 1, 1), (0.5, 0.5, 0.5, 0.5, 2), (1, 1, 0.5, 0.5, 1)),
    3: ((1, 1, 1), (2, 1), (0.5, 0.5, 1, 1), (1, 0.5, 0.5, 1), (1.5, 0.5, 1)),
}
CADENCE_RHYTHMS = {4: ((1, 1, 2), (4,)), 3: ((1, 1, 1), (3,))}


@dataclass
class Part:
    name: str
    channel: int
    program: int
    volume: int
    pan: int
    reverb: int
    notes: list = field(default_factory=list)  # (start tick, length ticks, pitch, velocity)


@dataclass
class Song:
    style: Style
    bars: int
    parts: list

    @property
    def bar_ticks(self):
        return self.style.beats_per_bar * PPQ

    @property
    def loop_ticks(self):
        return self.bars * self.bar_ticks


# --- Harmony -----------------------------------------------------------------

def degree_pitch(tonic, degree):
    """MIDI pitch of a scale degree counted from the tonic (may be negative)."""
    octave, step = divmod(degree, 7)
    return tonic + 12 * octave + MAJOR_SCALE[step]


def chord_tones(root):
    return {(root + k) % 7 for k in (0, 2, 4)}


def nearest_chord_tone(degree, root, direction):
    tones = chord_tones(root)
    for distance in range(0, 4):
        for candidate in ((degree + distance, degree - distance) if direction >= 0 else
                          (degree - distance, degree + distance)):
            if candidate % 7 in tones:
                return candidate
    return degree


def chord_at(progression, bar, beat, beats_per_bar):
    chord = progression[bar]
    if isinstance(chord, tuple):
        return chord[0] if beat < beats_per_bar / 2 else chord[1]
    return chord


# --- Melody ------------------------------------------------------------------

def make_motif(rng, beats_per_bar):
    """Two bars of rhythm with a contour of scale steps."""
    bars = [rng.choice(RHYTHMS[beats_per_bar]) for _ in range(2)]
    steps = []
    direction = rng.choice((-1, 1))
    for bar in bars:
        for _ in bar:
            if rng.random() < 0.3:
                direction = -direction
            steps.append(direction * rng.choice((1, 1, 1, 2, 2, 3)) if rng.random() > 0.12 else 0)
    return bars, steps


def realise(rhythm_bars, steps, progression, first_bar, start_degree, beats_per_bar, low, high):
    """Turns a rhythm and contour into (bar, beat, length, degree) notes over the chords.

    Notes on strong beats snap to the nearest chord tone; the line turns
    around at the edges of the range.
    """
    notes = []
    degree = start_degree
    k = 0
    for offset, rhythm in enumerate(rhythm_bars):
        bar = first_bar + offset
        beat = 0.0
        for length in rhythm:
            step = steps[k % len(steps)]
            k += 1
            candidate = degree + step
            if candidate > high or candidate < low:
                candidate = degree - step
            strong = beat == int(beat) and (int(beat) % 2 == 0 or beats_per_bar == 3)
            if strong:
                root = chord_at(progression, bar, beat, beats_per_bar)
                candidate = nearest_chord_tone(candidate, root, step)
            degree = max(low, min(high, candidate))
            notes.append((bar, beat, length, degree))
            beat += length
    return notes


def cadence(rng, progression, first_bar, previous, beats_per_bar, low, high):
    """Two closing bars: a short lead-in, then a long chord tone."""
    lead, final = CADENCE_RHYTHMS[beats_per_bar]
    notes = []
    degree = previous
    beat = 0.0
    for length in lead:
        degree = max(low, min(high, degree + rng.choice((-1, 1))))
        if beat == 0:
            degree = nearest_chord_tone(degree, chord_at(progression, first_bar, 0, beats_per_bar), -1)
        notes.append((first_bar, beat, length, degree))
        beat += length
    root = chord_at(progression, first_bar + 1, 0, beats_per_bar)
    target = nearest_chord_tone(degree, root, -1 if degree > (low + high) / 2 else 1)
    notes.append((first_bar + 1, 0.0, final[0], max(low, min(high, target))))
    return notes


def phrase_melody(rng, motif, progression, start_degree, beats_per_bar, low, high):
    bars, steps = motif
    notes = []
    for first_bar in (0, 2, 4):
        notes += realise(bars, steps, progression, first_bar, start_degree, beats_per_bar, low, high)
    notes += cadence(rng, progression, 6, notes[-1][3], beats_per_bar, low, high)
    return notes


# --- Accompaniment -----------------------------------------------------------

def voiced_chord(tonic, root, previous):
    """Triad close to the previous voicing (smooth voice leading)."""
    base = [degree_pitch(tonic - 12, root + k) for k in (0, 2, 4)]
    options = [sorted(base[i:] + [p + 12 for p in base[:i]]) for i in range(3)]
    options += [[p - 12 for p in o] for o in options]
    if previous is None:
        return min(options, key=lambda o: abs(o[0] - (tonic - 7)))
    return min(options, key=lambda o: sum(abs(a - b) for a, b in zip(o, previous)))


def chord_events(style, root, start_beat, beats, voicing):
    """Chord-part notes as (beat, length, pitch, velocity) for one chord span."""
    events = []
    if style.chord_style == "block":
        for b in range(0, beats, 2 if beats >= 2 else 1):
            length = min(2, beats - b)
            events += [(start_beat + b, length - 0.1, p, 58) for p in voicing]
    elif style.chord_style == "broken":
        pattern = [voicing[0], voicing[1], voicing[2], voicing[1]]
        for i in range(beats * 2):
            length = min(0.9, beats - i * 0.5 - 0.05)  # ring on, but not past the chord
            events.append((start_beat + i * 0.5, length, pattern[i % 4], 54 if i % 2 else 62))
    elif style.chord_style == "offbeat":
        for b in range(beats):
            events += [(start_beat + b + 0.5, 0.4, p, 56) for p in voicing]
    elif style.chord_style == "waltz":
        for b in range(1, beats):
            events += [(start_beat + b, 0.6, p, 55) for p in voicing]
    else:
        raise ValueError("unknown chord style %r" % style.chord_style)
    return events


def bass_events(style, root, start_beat, beats):
    low_root = degree_pitch(style.tonic - 24, root)
    if low_root > style.tonic - 14:
        low_root -= 12
    fifth = degree_pitch(style.tonic - 24, root + 4)
    while fifth - low_root > 9:
        fifth -= 12
    if style.beats_per_bar == 3:
        return [(start_beat, 0.9, low_root, 84)]
    if beats < 4:
        return [(start_beat, beats - 0.1, low_root, 84)]
    if style.drum_style == "calypso":
        return [(start_beat, 1.4, low_root, 86), (start_beat + 1.5, 1.0, fifth, 76),
                (start_beat + 3, 0.9, low_root + 12, 72)]
    return [(start_beat, 1.4, low_root, 86), (start_beat + 1.5, 0.4, low_root, 70),
            (start_beat + 2, 1.9, fifth, 78)]


DRUM_PATTERNS = {
    # steps of a sixteenth note: {drum: [(step, velocity), ...]}
    "pop": {KICK: [(0, 82), (8, 78), (10, 60)], SIDE_STICK: [(4, 70), (12, 72)],
            CLOSED_HAT: [(s, 52 if s % 4 else 62) for s in range(0, 16, 2)]},
    "light": {KICK: [(0, 74), (8, 70)], TAMBOURINE: [(4, 56), (12, 58)],
              SHAKER: [(s, 40 if s % 4 else 50) for s in range(0, 16, 2)]},
    "waltz": {KICK: [(0, 74)], PEDAL_HAT: [(4, 50), (8, 50)], SHAKER: [(s, 38) for s in range(0, 12, 2)]},
    "calypso": {KICK: [(0, 78), (4, 64), (8, 76), (12, 64)], HI_CONGA_MUTE: [(2, 56), (10, 56)],
                HI_CONGA: [(3, 60), (6, 62), (11, 60), (14, 62)], LOW_CONGA: [(7, 60), (15, 60)],
                SHAKER: [(s, 42 if s % 4 else 52) for s in range(0, 16, 2)], COWBELL: [(0, 40), (6, 36), (12, 36)]},
    "soft": {KICK: [(0, 60), (8, 56)], SHAKER: [(s, 36 if s % 4 else 44) for s in range(0, 16, 2)],
             TRIANGLE: [(0, 40)]},
}


def drum_bar(style, bar, last_of_phrase):
    steps_per_bar = style.beats_per_bar * 4
    notes = []
    for drum, hits in DRUM_PATTERNS[style.drum_style].items():
        for step, velocity in hits:
            if step < steps_per_bar and not (last_of_phrase and step >= steps_per_bar - 4 and drum != KICK):
                notes.append((step, drum, velocity))
    if last_of_phrase:  # a little fill into the next phrase
        toms = (HIGH_TOM, HIGH_TOM, MID_TOM, LOW_TOM)
        for i, drum in enumerate(toms):
            notes.append((steps_per_bar - 4 + i, drum, 56 + 6 * i))
    if bar % PHRASE_BARS == 0:
        notes.append((0, CRASH, 50))
    return [(bar * steps_per_bar + step, drum, velocity) for step, drum, velocity in notes]


# --- The whole song ----------------------------------------------------------

def form(bars):
    phrases = bars // PHRASE_BARS
    pattern = "AABAAB"
    return [pattern[i % len(pattern)] for i in range(phrases - 1)] + ["A"]


def compose(style):
    """Writes the notes of one track; returns a Song."""
    rng = random.Random(style.seed)
    bpb = style.beats_per_bar
    a_prog = rng.choice(A_PROGRESSIONS)
    b_prog = rng.choice(B_PROGRESSIONS)
    turnaround = a_prog[:6] + ((3, 4), 4)  # ends on V so the loop leads home
    motif_a, motif_b = make_motif(rng, bpb), make_motif(rng, bpb)
    melody_a = phrase_melody(rng, motif_a, a_prog, 4, bpb, 0, 9)
    melody_turn = melody_a[:-4] + cadence(rng, turnaround, 6, melody_a[-5][3], bpb, 0, 9)
    melody_b = phrase_melody(rng, motif_b, b_prog, 7, bpb, 2, 11)
    bars = style.bars
    labels = form(bars)

    melody = Part("melody", 0, style.melody, 104, 64, 40)
    chords = Part("chords", 1, style.chords, 78, 44, 55)
    bass = Part("bass", 2, style.bass, 96, 64, 20)
    counter = Part("counter", 3, style.counter, 62, 86, 60)
    drums = Part("drums", DRUM_CHANNEL, 0, 74, 64, 30)

    beat_ticks = PPQ
    voicing = None
    for index, label in enumerate(labels):
        last = index == len(labels) - 1
        progression = b_prog if label == "B" else (turnaround if last else a_prog)
        line = melody_b if label == "B" else (melody_turn if last else melody_a)
        first_bar = index * PHRASE_BARS
        for bar, beat, length, degree in line:
            start = ((first_bar + bar) * bpb + beat) * beat_ticks
            velocity = 96 if beat == 0 else 86
            melody.notes.append((int(start), int(length * beat_ticks * 0.92),
                                 degree_pitch(style.tonic, degree), velocity))
            if index % 2 == 1 and label == "A" and beat == 0:
                # Second time round, a high echo doubles the downbeats.
                counter.notes.append((int(start), int(length * beat_ticks * 0.9),
                                      degree_pitch(style.tonic + 12, degree), 52))
        for bar in range(PHRASE_BARS):
            absolute_bar = first_bar + bar
            spans = progression[bar] if isinstance(progression[bar], tuple) else (progression[bar],)
            span_beats = bpb // len(spans)
            for k, root in enumerate(spans):
                start_beat = absolute_bar * bpb + k * span_beats
                voicing = voiced_chord(style.tonic, root, voicing)
                for beat, length, pitch, velocity in chord_events(style, root, start_beat, span_beats,
                                                                  voicing):
                    chords.notes.append((int(beat * beat_ticks), int(length * beat_ticks), pitch, velocity))
                for beat, length, pitch, velocity in bass_events(style, root, start_beat, span_beats):
                    bass.notes.append((int(beat * beat_ticks), int(length * beat_ticks), pitch, velocity))
                if label == "B":
                    counter.notes.append((int(start_beat * beat_ticks), int((span_beats - 0.1) * beat_ticks),
                                          voicing[-1] + 12, 44))
            for step, drum, velocity in drum_bar(style, absolute_bar, bar == PHRASE_BARS - 1):
                drums.notes.append((step * beat_ticks // 4, beat_ticks // 4, drum, velocity))
    parts = [melody, chords, bass, counter, drums]
    for part in parts:
        part.notes.sort()
    return Song(style, bars, parts)


# --- Standard MIDI files -----------------------------------------------------

def _variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def _track_chunk(events):
    """events: (tick, order, bytes); returns an MTrk chunk with an end marker."""
    data = bytearray()
    now = 0
    for tick, _order, message in sorted(events, key=lambda e: (e[0], e[1])):
        data += _variable_length(tick - now) + message
        now = tick
    data += _variable_length(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def _tempo_track(song, end_tick):
    micros = 60_000_000 // song.style.tempo
    events = [
        (0, 0, b"\xff\x51\x03" + micros.to_bytes(3, "big")),
        (0, 1, b"\xff\x58\x04" + bytes((song.style.beats_per_bar, 2, 24, 8))),
        (end_tick, 2, b"\xff\x01\x00"),  # empty text: holds the track open to the end
    ]
    return _track_chunk(events)


def _part_track(part, copies, end_tick, loop_ticks):
    ch = part.channel
    events = [(0, 0, bytes((0xB0 | ch, 7, part.volume))), (0, 0, bytes((0xB0 | ch, 10, part.pan))),
              (0, 0, bytes((0xB0 | ch, 91, part.reverb))), (0, 0, bytes((0xB0 | ch, 93, 10)))]
    if ch != DRUM_CHANNEL:
        events.append((0, 1, bytes((0xC0 | ch, part.program))))
    for copy in range(copies):
        offset = copy * loop_ticks
        for start, length, pitch, velocity in part.notes:
            on = start + offset
            if on >= end_tick:
                continue
            off = min(on + max(1, length), end_tick)
            events.append((on, 3, bytes((0x90 | ch, pitch, velocity))))
            events.append((off, 2, bytes((0x80 | ch, pitch, 0))))
    return _track_chunk(events)


def write_midi(song, path, passes=2, extra_bars=2):
    """Writes the song `passes` times in a row plus its first `extra_bars` bars.

    The renderer cuts one pass out of the middle of this, so that the loop's
    start carries the reverb and release tails of its own end.
    """
    loop = song.loop_ticks
    end_tick = passes * loop + extra_bars * song.bar_ticks
    copies = passes + 1
    tracks = [_tempo_track(song, end_tick)] + [_part_track(p, copies, end_tick, loop) for p in song.parts]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
    with open(path, "wb") as f:
        f.write(header + b"".join(tracks))
