"""Makes one clip (runs in a worker process)."""

import os
import tempfile
from dataclasses import dataclass

import audio
import music
import sfx
import speech


@dataclass(frozen=True)
class Tools:
    """Full paths of the external programs and data files."""

    festival: str
    sox: str
    ffmpeg: str
    fluidsynth: str
    soundfont: str


def _speech(tools, recipe, target, workdir, ogg):
    syllables = recipe.get("syllables")
    samples = speech.render(tools, workdir, recipe["speed"], text=recipe.get("text"),
                            syllables=[tuple(s) for s in syllables] if syllables else None)
    return audio.master_clip(tools.ffmpeg, samples, audio.SAMPLE_RATE, 1, target, workdir, ogg)


def _with_reverb(tools, samples, settings, workdir):
    """Adds sox's room reverb and keeps the tail until it has died away."""
    dry = os.path.join(workdir, "dry.wav")
    wet = os.path.join(workdir, "wet.wav")
    audio.write_wav(dry, audio.SAMPLE_RATE, 1, samples)
    reverberance, damping, room = settings
    audio.run_tool([tools.sox, "-V1", dry, wet, "pad", "0", "0.8",
                    "reverb", str(reverberance), str(damping), str(room)], "adding reverb")
    _rate, _channels, out = audio.read_wav(wet)
    end = audio.find_voiced_span(out, audio.SAMPLE_RATE, audio.TrimSettings(threshold_db=-50.0))[1]
    return audio.fade(out[:end], audio.SAMPLE_RATE, 0.0, 0.03)


def _effect(tools, recipe, target, workdir, ogg):
    samples = sfx.synthesize(recipe["effect"], recipe["seed"])
    if recipe["reverb"]:
        samples = _with_reverb(tools, samples, recipe["reverb"], workdir)
    return audio.master_clip(tools.ffmpeg, samples, audio.SAMPLE_RATE, 1, target, workdir, ogg)


def _music(tools, recipe, target, workdir, ogg):
    return music.render(tools, recipe["index"], workdir, target, ogg)


PRODUCERS = {"speech": _speech, "effect": _effect, "music": _music}


def make(clip, target, tools, output_path):
    """Makes `clip` into `output_path`; returns the clip's measured facts."""
    directory = os.path.dirname(output_path)
    with tempfile.TemporaryDirectory(dir=directory, prefix="work-") as workdir:
        partial = os.path.join(workdir, "clip.ogg")
        mastered = PRODUCERS[clip.recipe["producer"]](tools, clip.recipe, target, workdir, partial)
        os.replace(partial, output_path)
    return {"duration": round(mastered.duration_s, 6),
            "lufs": round(mastered.loudness.integrated_lufs, 2),
            "peak_db": round(mastered.loudness.peak_db, 2)}
