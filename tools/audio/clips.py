"""The game's whole audio vocabulary: every clip, its kind, file and recipe.

Clip names are the names the game's code asks for. Letter names are named by
the capital letter, object words by the word itself, music by "music_<n>";
effects and instructions by the names below.
"""

import re
from dataclasses import dataclass, field

import composer
import sfx
import speech

KINDS = ("letter", "word", "instruction", "effect", "music")

# Integrated loudness per kind (LUFS, measured as described in audio.py).
# Effects sit below speech and music well below both, so that spoken words
# stay clear over the music and the feedback sounds.
TARGET_LUFS = {"letter": -16.0, "word": -16.0, "instruction": -16.0, "effect": -20.0, "music": -23.0}

FOLDERS = {"letter": "letters", "word": "words", "instruction": "instructions",
           "effect": "effects", "music": "music"}

# What each game says when it starts. The egg, ball and boat sentences are
# followed by the letter's name (the boat game's second half comes after it),
# so they end where the name fits in.
INSTRUCTIONS = {
    "tracing_instruction": "Trace the letter with your finger.",
    "taptheeggs_instruction": "Tap the eggs with the letter",
    "poptheball_instruction": "Pop the balls with the letter",
    "boat_instruction1": "Find the pictures for the letter",
    "boat_instruction2": "and put them on the boat!",
    "seesaw_instruction": "Put big letters on one side, and small letters on the other.",
    "sorting_instruction": "Put each letter in the box with the same letter.",
    "rope_instruction": "Pull the letters off the ropes, and put each one on its cloud.",
}

EFFECT_SEED = 20240601


@dataclass(frozen=True)
class Clip:
    """One clip to produce: what it is called, where it goes, how it is made."""

    name: str
    kind: str
    file: str  # relative to the audio folder
    recipe: dict  # everything that decides the sound (hashed for the cache)
    extra: dict = field(default_factory=dict)  # further manifest fields


def file_stem(name):
    """A file name for a clip name: lower case, letters, digits and underscores."""
    stem = re.sub(r"[^a-z0-9]+", "_", name.lower()).strip("_")
    if not stem:
        raise ValueError("clip name %r gives no file name" % name)
    return stem


def _file(kind, name):
    stem = name if kind == "letter" else file_stem(name)
    return "%s/%s.ogg" % (FOLDERS[kind], stem)


def letter_clips():
    return [Clip(letter, "letter", _file("letter", letter),
                     {"producer": "speech", "speed": speech.NAME_SPEED,
                      "syllables": [list(s) for s in syllables]}, {"letter": letter})
            for letter, syllables in sorted(speech.LETTER_NAMES.items())]


def word_clips(entries):
    clips = []
    for entry in entries:
        for number, picture in enumerate(entry.words, start=1):
            recipe = {"producer": "speech", "speed": speech.NAME_SPEED}
            if picture.phones:
                recipe["syllables"] = [list(s) for s in picture.phones]
            else:
                recipe["text"] = picture.word
            clips.append(Clip(picture.word, "word", _file("word", picture.word), recipe,
                                  {"letter": entry.letter, "set": number}))
    return clips


def instruction_clips():
    return [Clip(name, "instruction", _file("instruction", name),
                     {"producer": "speech", "speed": speech.SENTENCE_SPEED, "text": text})
            for name, text in INSTRUCTIONS.items()]


def effect_clips():
    clips = []
    for name in sfx.EFFECTS:
        recipe = {"producer": "effect", "effect": name, "seed": EFFECT_SEED,
                  "reverb": list(sfx.REVERB.get(name, ()))}
        extra = {"loop": True} if name in sfx.LOOPING else {}
        clips.append(Clip(name, "effect", _file("effect", name), recipe, extra))
    return clips


def music_clips():
    clips = []
    for index, style in enumerate(composer.STYLES):
        name = "music_%d" % index
        recipe = {"producer": "music", "index": index, "style": repr(style)}
        extra = {"loop": True, "title": style.title, "bpm": style.tempo,
                 "beats_per_bar": style.beats_per_bar, "bars": style.bars}
        clips.append(Clip(name, "music", _file("music", name), recipe, extra))
    return clips


def vocabulary(entries):
    """Every clip of the game, in manifest order."""
    clips = letter_clips() + word_clips(entries) + instruction_clips() + effect_clips() + music_clips()
    names = [c.name for c in clips]
    duplicates = sorted({n for n in names if names.count(n) > 1})
    if duplicates:
        raise ValueError("clip names used twice: %s" % ", ".join(duplicates))
    files = [c.file for c in clips]
    if len(set(files)) != len(files):
        raise ValueError("two clips would share a file")
    return clips
