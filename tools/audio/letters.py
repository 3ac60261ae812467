"""The letters table: two object words per letter and the boat game's other pictures.

Format (content/data/letters.json):

    {"letters": [
      {"letter": "A",
       "words":  [{"word": "apple", "emoji": "🍎"}, {"word": "ant", "emoji": "🐜"}],
       "others": [{"word": "flower", "emoji": "🌸"}, ...]},
      ...]}

`words[0]` is the object of the first object-name set, `words[1]` of the
second. A word may carry `"phones": [["eh k s", 1], ["r ey", 1]]`, its
pronunciation as syllables of festival phones with a stress mark, when the
synthesiser's own reading of it is wrong.

`validate` checks everything the game and the speech tools rely on and fails
with a message that names the entry at fault.
"""

import json
import re
from dataclasses import dataclass

import emoji_font
import speech

ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
MIN_OTHERS = 4

# Letters whose words can begin with the same sound: an "other" picture for
# one of them must not begin with the other (a "kite" among the pictures for
# C would be a right answer to the ear).
SOUNDS_ALIKE = {
    "C": "KQ", "K": "CQ", "Q": "CK", "G": "J", "J": "G", "E": "X", "X": "E", "U": "Y", "Y": "U",
}

_WORD = re.compile(r"^[A-Za-z][A-Za-z' -]*[A-Za-z]$")


class TableError(ValueError):
    """The letters table is malformed; the message names the entry."""


@dataclass(frozen=True)
class Picture:
    word: str
    emoji: str
    phones: tuple = None  # ((phones, stress), ...) or None


@dataclass(frozen=True)
class LetterEntry:
    letter: str
    words: tuple  # (Picture, Picture)
    others: tuple  # Pictures whose words do not begin with the letter


def load(path, emoji_code_points=None):
    """Reads and validates the table; returns the 26 entries in A-Z order."""
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, json.JSONDecodeError) as err:
        raise TableError("%s: %s" % (path, err)) from err
    return validate(data, emoji_code_points)


def _picture(raw, where, emoji_code_points):
    if not isinstance(raw, dict):
        raise TableError("%s: expected an object with 'word' and 'emoji'" % where)
    unknown = set(raw) - {"word", "emoji", "phones"}
    if unknown:
        raise TableError("%s: unknown field(s) %s" % (where, ", ".join(sorted(unknown))))
    word, emoji = raw.get("word"), raw.get("emoji")
    if not isinstance(word, str) or not _WORD.match(word):
        raise TableError("%s: word %r must be letters, spaces, hyphens or apostrophes" % (where, word))
    where = "%s '%s'" % (where, word)
    if not isinstance(emoji, str) or not emoji or emoji.isascii():
        raise TableError("%s: emoji %r must be the picture's emoji characters" % (where, emoji))
    if emoji_code_points is not None:
        missing = emoji_font.missing_characters(emoji, emoji_code_points)
        if missing:
            raise TableError("%s: emoji %s has no glyph in the emoji font (%s)"
                             % (where, emoji, " ".join("U+%04X" % ord(c) for c in missing)))
    return Picture(word, emoji, _phones(raw.get("phones"), where))


def _phones(raw, where):
    if raw is None:
        return None
    try:
        syllables = tuple((phones, stress) for phones, stress in raw)
        speech.check_pronunciation(syllables)
    except (TypeError, ValueError, AttributeError, speech.SpeechError) as err:
        raise TableError("%s: phones %r: %s" % (where, raw, err)) from err
    return syllables


def _starts_with(word, letter):
    return word[0].upper() == letter


def _entry(raw, index, emoji_code_points):
    if not isinstance(raw, dict):
        raise TableError("letters[%d]: expected an object" % index)
    letter = raw.get("letter")
    if not isinstance(letter, str) or len(letter) != 1 or letter not in ALPHABET:
        raise TableError("letters[%d]: letter %r is not a capital A-Z" % (index, letter))
    here = "letter %s" % letter
    words, others = raw.get("words"), raw.get("others")
    if not isinstance(words, list) or len(words) != 2:
        raise TableError("%s: 'words' must hold exactly two pictures" % here)
    pictures = tuple(_picture(w, "%s, word %d" % (here, i + 1), emoji_code_points)
                     for i, w in enumerate(words))
    for i, picture in enumerate(pictures):
        if not _starts_with(picture.word, letter):
            raise TableError("%s, word %d '%s': does not begin with %s" % (here, i + 1, picture.word, letter))
    if pictures[0].word.lower() == pictures[1].word.lower():
        raise TableError("%s: both words are '%s'" % (here, pictures[0].word))
    if not isinstance(others, list) or len(others) < MIN_OTHERS:
        raise TableError("%s: 'others' must hold at least %d pictures" % (here, MIN_OTHERS))
    other_pictures = tuple(_picture(o, "%s, other %d" % (here, i + 1), emoji_code_points)
                           for i, o in enumerate(others))
    seen = {p.word.lower() for p in pictures}
    for i, picture in enumerate(other_pictures):
        where = "%s, other %d '%s'" % (here, i + 1, picture.word)
        first = picture.word[0].upper()
        if first == letter:
            raise TableError("%s: begins with %s" % (where, letter))
        if first in SOUNDS_ALIKE.get(letter, ""):
            raise TableError("%s: begins with %s, which can sound like %s" % (where, first, letter))
        if picture.word.lower() in seen:
            raise TableError("%s: appears twice for this letter" % where)
        seen.add(picture.word.lower())
    return LetterEntry(letter, pictures, other_pictures)


def validate(data, emoji_code_points=None):
    """Checks a parsed table and returns its entries in A-Z order.

    With `emoji_code_points` (from `emoji_font.read_code_points`) every emoji
    is also checked against the font.
    """
    if not isinstance(data, dict) or not isinstance(data.get("letters"), list):
        raise TableError("the table must be an object with a 'letters' list")
    entries = [_entry(raw, i, emoji_code_points) for i, raw in enumerate(data["letters"])]
    letters = [e.letter for e in entries]
    for letter in ALPHABET:
        if letters.count(letter) > 1:
            raise TableError("letter %s: appears %d times" % (letter, letters.count(letter)))
        if letter not in letters:
            raise TableError("letter %s: missing" % letter)
    if letters != list(ALPHABET):
        raise TableError("letters must be listed in order A to Z")
    return entries
