"""Spoken letter names, object words and instructions.

The voice is festival's HTS build of the SLT American English voice. Both
festival (HTS) and flite (SLT) were compared on the 26 letter names and the
52 object words: a speech recogniser limited to those names understood both
about equally well (19 and 20 of the letters, 49 and 50 of the words; the
misses were letters that sound alike, such as B/P, M/N, C/T). So the other
two differences decided. Festival renders at 32 kHz where flite stops at
8 kHz, which keeps the hiss of s, f, z and v that tells "ess" from "ef" and
"zee" from "vee"; and festival takes pronunciations as phones through its
lexicon, so every letter is spoken as its name (a lone "A" otherwise comes
out as the article "uh") and the few words a rule reader gets wrong
("x-ray", "yo-yo") are spelled out exactly.

Speech is slowed a little for small children (the HTS speed factor), then
trimmed, resampled to 44.1 kHz and high-passed to remove rumble and offset.
"""

import os

import audio

VOICE = "voice_cmu_us_slt_arctic_hts"
VOICE_PACKAGE = "festvox-us-slt-hts"

# HTS speed factors: below 1 is slower than the voice's natural pace.
NAME_SPEED = 0.7  # letter names and object words
SENTENCE_SPEED = 0.85  # instructions

# The festival (CMU) phone set. Pronunciations are checked against it.
PHONES = frozenset(
    "aa ae ah ao aw ax axr ay b ch d dh dx eh el em en er ey f g hh hv ih iy jh k l m n nx ng "
    "ow oy p r s sh t th uh uw v w y z zh".split())

# Letter names as (syllable phones, stress) lists; American names ("zee").
LETTER_NAMES = {
    "A": [("ey", 1)], "B": [("b iy", 1)], "C": [("s iy", 1)], "D": [("d iy", 1)],
    "E": [("iy", 1)], "F": [("eh f", 1)], "G": [("jh iy", 1)], "H": [("ey ch", 1)],
    "I": [("ay", 1)], "J": [("jh ey", 1)], "K": [("k ey", 1)], "L": [("eh l", 1)],
    "M": [("eh m", 1)], "N": [("eh n", 1)], "O": [("ow", 1)], "P": [("p iy", 1)],
    "Q": [("k y uw", 1)], "R": [("aa r", 1)], "S": [("eh s", 1)], "T": [("t iy", 1)],
    "U": [("y uw", 1)], "V": [("v iy", 1)], "W": [("d ah", 1), ("b ax l", 0), ("y uw", 0)],
    "X": [("eh k s", 1)], "Y": [("w ay", 1)], "Z": [("z iy", 1)],
}

# Characters allowed in text handed to the synthesiser.
_TEXT_CHARS = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ '-,.!?")

# The word that carries a given pronunciation inside the lexicon.
_PRONUNCIATION_TOKEN = "zzpronounced"


class SpeechError(audio.AudioError):
    pass


def check_text(text):
    bad = sorted(set(text) - _TEXT_CHARS)
    if not text.strip() or bad:
        raise SpeechError("text %r cannot be spoken (characters %r)" % (text, "".join(bad)))
    return text


def check_pronunciation(syllables):
    """Checks a list of (phones, stress) syllables; returns it unchanged."""
    if not syllables:
        raise SpeechError("empty pronunciation")
    for phones, stress in syllables:
        names = phones.split()
        unknown = [p for p in names if p not in PHONES]
        if not names or unknown or stress not in (0, 1, 2):
            raise SpeechError("bad syllable %r (stress %r): unknown phones %r" % (phones, stress, unknown))
    return syllables


def scheme_string(text):
    """Quotes `text` as a Scheme string literal."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def festival_script(wav_path, speed, text=None, syllables=None):
    """The festival program that speaks `text`, or the given pronunciation."""
    lines = [
        "(%s)" % VOICE,
        '(set! hts_engine_params (append hts_engine_params (list (list "-r" %.3f))))' % speed,
    ]
    if syllables is not None:
        check_pronunciation(syllables)
        entry = " ".join("((%s) %d)" % (phones, stress) for phones, stress in syllables)
        lines.append("(lex.add.entry '(%s n (%s)))" % (scheme_string(_PRONUNCIATION_TOKEN), entry))
        text = _PRONUNCIATION_TOKEN
    else:
        check_text(text)
    # Utterance does not evaluate its arguments, hence the eval.
    lines += [
        "(set! spoken (eval (list 'Utterance 'Text %s)))" % scheme_string(text),
        "(utt.synth spoken)",
        "(utt.save.wave spoken %s 'riff)" % scheme_string(wav_path),
    ]
    return "\n".join(lines) + "\n"


def synthesize(tools, workdir, speed, text=None, syllables=None):
    """Speaks with festival and returns the path of the raw (32 kHz) recording."""
    raw = os.path.join(workdir, "voice.wav")
    script = os.path.join(workdir, "speak.scm")
    with open(script, "w", encoding="ascii") as f:
        f.write(festival_script(raw, speed, text, syllables))
    try:
        audio.run_tool([tools.festival, "-b", script], "festival")
    except audio.AudioError as err:
        if "unbound variable : " + VOICE in str(err):
            raise SpeechError("festival has no SLT HTS voice: install the Debian package %s"
                              % VOICE_PACKAGE) from err
        raise
    if not os.path.exists(raw) or os.path.getsize(raw) <= 44:
        raise SpeechError("festival produced no speech for %r" % (text or syllables,))
    return raw


def render(tools, workdir, speed, text=None, syllables=None):
    """Speech ready for mastering: mono floats at 44.1 kHz, silence trimmed."""
    raw = synthesize(tools, workdir, speed, text, syllables)
    resampled = os.path.join(workdir, "voice44.wav")
    audio.run_tool([tools.sox, "-V1", raw, "-b", "16", resampled, "gain", "-6", "highpass", "60",
                    "rate", "-v", str(audio.SAMPLE_RATE)], "resampling speech")
    rate, channels, samples = audio.read_wav(resampled)
    if channels != 1:
        raise SpeechError("festival returned %d channels" % channels)
    return audio.trim_silence(audio.remove_dc(samples), rate)
