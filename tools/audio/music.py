"""Renders the composed tracks to seamless loops.

The MIDI file holds the piece twice and then its first bars again. fluidsynth
plays it through the General MIDI soundfont, and the loop is cut from the
start of the second pass to the start of the third: its first samples then
already carry the reverb and the ringing notes of its own last bar, so
nothing is cut off at the loop point. A short crossfade into the third pass
makes the join continuous down to the sample.
"""

import os

import audio
import composer

CROSSFADE_S = 0.05
RENDER_GAIN = 0.8  # fluidsynth master gain: good level, well clear of clipping
MUSIC_QUALITY = 4


def render_raw(tools, song, workdir):
    """Plays the song through fluidsynth; returns the path of a 16-bit stereo WAV."""
    midi = os.path.join(workdir, "track.mid")
    composer.write_midi(song, midi, passes=2, extra_bars=2)
    raw = os.path.join(workdir, "render.wav")
    audio.run_tool([tools.fluidsynth, "-n", "-i", "-q", "-g", str(RENDER_GAIN),
                    "-r", str(composer.SAMPLE_RATE), "-O", "s16", "-T", "wav", "-F", raw,
                    tools.soundfont, midi], "rendering music")
    return raw


def _read_render(path):
    rate, channels, pcm = audio.read_pcm16(path)
    if channels != 2 or rate != composer.SAMPLE_RATE:
        raise audio.AudioError("%s: expected stereo at %d Hz" % (path, composer.SAMPLE_RATE))
    return pcm


def cut_loop(pcm, loop_frames, crossfade_frames, channels=2):
    """One loop from the second pass, its start crossfaded from the third pass.

    The loop ends where the third pass begins, so its last sample runs into
    the third pass's first one; fading from there into the second pass's own
    start makes the wrap-around continuous.
    """
    start, third = loop_frames * channels, 2 * loop_frames * channels
    needed = third + crossfade_frames * channels
    if len(pcm) < needed:
        raise audio.AudioError("the rendering is %d frames long; the loop needs %d"
                               % (len(pcm) // channels, needed // channels))
    loop = pcm[start:third]
    peak = max(max(loop), -min(loop))
    if peak >= 32767:
        raise audio.AudioError("the rendering clips; lower the render gain")
    for frame in range(crossfade_frames):
        w = frame / crossfade_frames
        for c in range(channels):
            i = frame * channels + c
            loop[i] = int(round(w * pcm[start + i] + (1.0 - w) * pcm[third + i]))
    return loop


def render(tools, index, workdir, target_lufs, ogg_path):
    """Composes, renders, loops and masters track `index`; returns audio.Mastered."""
    style = composer.STYLES[index]
    song = composer.compose(style)
    pcm = _read_render(render_raw(tools, song, workdir))
    loop_frames = song.bars * style.bar_frames
    loop = cut_loop(pcm, loop_frames, int(CROSSFADE_S * composer.SAMPLE_RATE))
    loop_wav = os.path.join(workdir, "loop.wav")
    audio.write_pcm16(loop_wav, composer.SAMPLE_RATE, 2, loop)
    mastered = audio.master_file(tools.ffmpeg, loop_wav, target_lufs, ogg_path, MUSIC_QUALITY)
    expected = loop_frames / composer.SAMPLE_RATE
    if abs(mastered.duration_s - expected) > 0.5 / composer.SAMPLE_RATE:
        raise audio.AudioError("%s: encoded loop lasts %.6f s instead of %.6f s"
                               % (ogg_path, mastered.duration_s, expected))
    return mastered

