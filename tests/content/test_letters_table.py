"""The letters table and its validator.

    test_letters_table.py --tools-dir tools/audio --letters content/data/letters.json
                          [--emoji-font PATH]
"""

import copy
import json
import os
import tempfile
import unittest

import support

OPTIONS = support.setup("tools-dir", "letters", "emoji-font")

import emoji_font  # noqa: E402
import letters  # noqa: E402


def real_table():
    with open(OPTIONS.letters, encoding="utf-8") as f:
        return json.load(f)


def entry(table, letter):
    return next(e for e in table["letters"] if e["letter"] == letter)


def drop_letter(table, letter):
    table["letters"] = [e for e in table["letters"] if e["letter"] != letter]


def set_word(letter, index, word, key="words"):
    def change(table):
        entry(table, letter)[key][index]["word"] = word
    return change


def set_field(letter, index, field, value, key="words"):
    def change(table):
        entry(table, letter)[key][index][field] = value
    return change


def swap_first_two(table):
    table["letters"][0], table["letters"][1] = table["letters"][1], table["letters"][0]


def duplicate_b(table):
    table["letters"][1] = copy.deepcopy(table["letters"][1])
    table["letters"][2] = copy.deepcopy(table["letters"][1])


def keep_others(letter, count):
    def change(table):
        entry(table, letter)["others"] = entry(table, letter)["others"][:count]
    return change


def three_words(table):
    entry(table, "D")["words"].append({"word": "drum", "emoji": "🥁"})


class ValidatorTest(unittest.TestCase):
    # (what, change to the real table, words the message must contain)
    BAD_TABLES = [
        ("a letter missing", lambda t: drop_letter(t, "Z"), ["letter Z", "missing"]),
        ("a letter twice", duplicate_b, ["letter B", "2 times"]),
        ("letters out of order", swap_first_two, ["order"]),
        ("word not beginning with its letter", set_word("B", 1, "apple"), ["letter B, word 2 'apple'", "begin with B"]),
        ("other beginning with the letter", set_word("M", 0, "mango", "others"), ["letter M, other 1 'mango'"]),
        ("other sounding like the letter", set_word("C", 2, "kite", "others"), ["letter C, other 3 'kite'", "sound like C"]),
        ("too few others", keep_others("F", 3), ["letter F", "at least 4"]),
        ("three words", three_words, ["letter D", "exactly two"]),
        ("both words the same", set_word("G", 1, "Goat"), ["letter G", "both words"]),
        ("picture without emoji", set_field("H", 0, "emoji", ""), ["letter H, word 1 'hat'", "emoji"]),
        ("emoji written as text", set_field("H", 0, "emoji", "hat"), ["letter H, word 1 'hat'", "emoji"]),
        ("word with a path in it", set_word("K", 0, "k/../../x"), ["letter K, word 1", "letters, spaces"]),
        ("word with punctuation", set_word("K", 1, "key;rm"), ["letter K, word 2"]),
        ("unknown phone", set_field("X", 0, "phones", [["eh k s", 1], ["qq ey", 1]]), ["letter X, word 1 'x-ray'", "phones"]),
        ("bad stress mark", set_field("X", 0, "phones", [["eh k s", 7]]), ["letter X, word 1 'x-ray'", "phones"]),
        ("unknown field", set_field("A", 0, "colour", "red"), ["letter A, word 1", "colour"]),
        ("not a letter", lambda t: entry(t, "Q").update(letter="q"), ["letters[16]", "'q'"]),
    ]

    def test_bad_tables_fail_naming_the_entry(self):
        for what, change, fragments in self.BAD_TABLES:
            with self.subTest(what):
                table = real_table()
                change(table)
                with self.assertRaises(letters.TableError) as raised:
                    letters.validate(table)
                for fragment in fragments:
                    self.assertIn(fragment, str(raised.exception))

    def test_emoji_missing_from_the_font(self):
        table = real_table()
        code_points = {ord(ch) for e in table["letters"] for p in e["words"] + e["others"] for ch in p["emoji"]}
        code_points.discard(ord("🦓"))
        with self.assertRaises(letters.TableError) as raised:
            letters.validate(table, code_points)
        self.assertIn("letter Z, word 1 'zebra'", str(raised.exception))
        self.assertIn("U+1F993", str(raised.exception))

    def test_unreadable_file(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "letters.json")
            with open(path, "w", encoding="utf-8") as f:
                f.write('{"letters": [')
            with self.assertRaises(letters.TableError):
                letters.load(path)


class RealTableTest(unittest.TestCase):
    def test_table_is_valid_against_the_emoji_font(self):
        entries = letters.load(OPTIONS.letters, emoji_font.read_code_points(OPTIONS.emoji_font))
        self.assertEqual([e.letter for e in entries], list(letters.ALPHABET))
        for e in entries:
            with self.subTest(e.letter):
                self.assertEqual(len(e.words), 2)
                self.assertGreaterEqual(len(e.others), 4)


if __name__ == "__main__":
    support.run()
