"""Sample-level audio work shared by every clip kind.

WAV reading and writing, DC removal, silence trimming, a look-ahead peak
limiter, loudness measurement and Vorbis encoding. Samples are Python floats
in -1..1, interleaved when there is more than one channel.

Loudness is always measured the same way, here and in the quality tests:
with ffmpeg's EBU R128 meter (ITU-R BS.1770 integrated loudness). The meter
works on 400 ms blocks, so a clip shorter than that is first padded with
silence to 400 ms: its energy is then spread over one block. Longer clips are
measured as they are.
"""

import array
import math
import os
import re
import struct
import subprocess
import sys
from collections import deque
from dataclasses import dataclass

SAMPLE_RATE = 44100

# Final sample peak allowed in a decoded clip; the limiter aims a little lower
# because Vorbis coding moves peaks by a fraction of a decibel.
PEAK_LIMIT_DB = -1.0
LIMITER_CEILING_DB = -1.5

MEASURE_BLOCK_S = 0.4


class AudioError(RuntimeError):
    """A tool failed or produced audio that does not meet its target."""


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


# --- WAV files ---------------------------------------------------------------

def parse_wav(data, origin):
    """Splits WAV bytes into (format fields, raw sample bytes)."""
    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise AudioError("%s: not a WAV file" % origin)
    pos = 12
    fmt = None
    while pos + 8 <= len(data):
        tag = data[pos:pos + 4]
        (size,) = struct.unpack_from("<I", data, pos + 4)
        body = pos + 8
        if tag == b"fmt ":
            fmt = list(struct.unpack_from("<HHIIHH", data, body))
            if fmt[0] == 0xFFFE and size >= 40:
                # WAVE_FORMAT_EXTENSIBLE: the real format tag opens the sub-format GUID.
                (fmt[0],) = struct.unpack_from("<H", data, body + 24)
        elif tag == b"data":
            if fmt is None:
                raise AudioError("%s: data before format chunk" % origin)
            # A WAV written to a pipe carries no real size: read to the end.
            end = len(data) if size in (0, 0xFFFFFFFF) or body + size > len(data) else body + size
            return fmt, data[body:end]
        pos = body + size + (size & 1)
    raise AudioError("%s: no audio data" % origin)


def _little_endian(typecode, raw):
    values = array.array(typecode)
    values.frombytes(raw[: len(raw) - len(raw) % values.itemsize])
    if sys.byteorder != "little":
        values.byteswap()
    return values


def _decode_pcm(fmt, raw, origin):
    """Samples of a data chunk as floats in -1..1 (a list, or a float array)."""
    tag, channels, rate, _byte_rate, _align, bits = fmt
    if tag == 1 and bits == 16:
        unit = 1.0 / 32768.0
        samples = [s * unit for s in _little_endian("h", raw)]
    elif tag == 1 and bits == 32:
        unit = 1.0 / 2147483648.0
        samples = [s * unit for s in _little_endian("i", raw)]
    elif tag == 3 and bits == 32:
        samples = _little_endian("f", raw)
    else:
        raise AudioError("%s: unsupported WAV encoding (format %d, %d bits)" % (origin, tag, bits))
    return rate, channels, samples


def read_pcm16(path):
    """Reads a 16-bit WAV file without converting it: (rate, channels, int16 array)."""
    with open(path, "rb") as f:
        data = f.read()
    fmt, raw = parse_wav(data, path)
    tag, channels, rate, _byte_rate, _align, bits = fmt
    if tag != 1 or bits != 16:
        raise AudioError("%s: expected 16-bit PCM" % path)
    return rate, channels, _little_endian("h", raw)


def write_pcm16(path, rate, channels, pcm):
    """Writes an array of 16-bit samples as a WAV file."""
    data = array.array("h", pcm)
    if sys.byteorder != "little":
        data.byteswap()
    raw = data.tobytes()
    header = struct.pack(
        "<4sI4s4sIHHIIHH4sI",
        b"RIFF", 36 + len(raw), b"WAVE", b"fmt ", 16, 1, channels, rate,
        rate * channels * 2, channels * 2, 16, b"data", len(raw))
    with open(path, "wb") as f:
        f.write(header)
        f.write(raw)


def read_wav(path):
    """Reads a WAV file; returns (sample rate, channels, interleaved floats)."""
    with open(path, "rb") as f:
        data = f.read()
    fmt, raw = parse_wav(data, path)
    return _decode_pcm(fmt, raw, path)


def write_wav(path, rate, channels, samples):
    """Writes interleaved floats as 16-bit PCM; values beyond +-1 are clamped."""
    write_pcm16(path, rate, channels,
                array.array("h", (int(max(-32767, min(32767, round(s * 32767.0)))) for s in samples)))


# --- Signal helpers ----------------------------------------------------------

def peak(samples):
    return max((abs(s) for s in samples), default=0.0)


def scale(samples, gain):
    return [s * gain for s in samples]


def remove_dc(samples):
    if not samples:
        return []
    mean = sum(samples) / len(samples)
    return [s - mean for s in samples]


def fade(samples, rate, fade_in_s=0.0, fade_out_s=0.0):
    """Applies raised-cosine fades to a mono signal (returns a new list)."""
    out = list(samples)
    n = len(out)
    fin = min(n, int(round(fade_in_s * rate)))
    for i in range(fin):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fin)
    fout = min(n, int(round(fade_out_s * rate)))
    for i in range(fout):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fout)
    return out


def window_rms(samples, window):
    """RMS of consecutive non-overlapping windows of `window` samples."""
    levels = []
    for start in range(0, len(samples), window):
        block = samples[start:start + window]
        levels.append(math.sqrt(sum(s * s for s in block) / len(block)))
    return levels


@dataclass(frozen=True)
class TrimSettings:
    """How speech is cut out of the synthesiser's output.

    A word begins where the first short window rises above `threshold_db`
    below the loudest window; the cut is then moved `preroll_s` earlier.
    The burst of b, p, t or k is short and far quieter than the vowel that
    follows it, so a plain level threshold lands after it ("bee" turns into
    "ee"); the low relative threshold finds most bursts and the pre-roll keeps
    the ones it misses. The end uses the same low threshold, because a final
    "f" or "s" runs 40 to 50 dB below the vowel, and a post-roll for the
    release.
    """

    threshold_db: float = -50.0
    window_s: float = 0.005
    preroll_s: float = 0.06
    postroll_s: float = 0.10
    floor_db: float = -70.0
    fade_in_s: float = 0.004
    fade_out_s: float = 0.025


def find_voiced_span(samples, rate, settings=TrimSettings()):
    """Returns (start, end) sample indices of the sound, with pre- and post-roll."""
    window = max(1, int(round(settings.window_s * rate)))
    levels = window_rms(samples, window)
    loudest = max(levels, default=0.0)
    if loudest <= 0.0:
        raise AudioError("cannot trim a silent signal")
    threshold = max(loudest * db_to_gain(settings.threshold_db), db_to_gain(settings.floor_db))
    active = [i for i, level in enumerate(levels) if level >= threshold]
    first, last = active[0], active[-1]
    start = max(0, first * window - int(round(settings.preroll_s * rate)))
    end = min(len(samples), (last + 1) * window + int(round(settings.postroll_s * rate)))
    return start, end


def trim_silence(samples, rate, settings=TrimSettings()):
    """Cuts leading and trailing silence off a mono signal without losing onsets."""
    start, end = find_voiced_span(samples, rate, settings)
    return fade(samples[start:end], rate, settings.fade_in_s, settings.fade_out_s)


def _forward_minimum(values, span):
    """out[i] = min(values[i : i + span + 1]), computed with a monotonic queue."""
    out = [0.0] * len(values)
    queue = deque()
    for i in range(len(values) - 1, -1, -1):
        while queue and values[queue[-1]] >= values[i]:
            queue.pop()
        queue.append(i)
        while queue[0] > i + span:
            queue.popleft()
        out[i] = values[queue[0]]
    return out


def limit(samples, rate, channels, ceiling_db, lookahead_s=0.002, release_s=0.05):
    """Look-ahead peak limiter: no output sample exceeds `ceiling_db` dBFS.

    The gain needed at each frame is brought forward over the look-ahead so
    that it is already reduced when the peak arrives, then recovers
    exponentially; quiet passages pass through unchanged.
    """
    ceiling = db_to_gain(ceiling_db)
    frames = len(samples) // channels
    levels = [abs(s) for s in samples]
    if channels > 1:
        levels = [max(levels[f * channels:(f + 1) * channels]) for f in range(frames)]
    need = [ceiling / level if level > ceiling else 1.0 for level in levels]
    ahead = max(1, int(round(lookahead_s * rate)))
    target = _forward_minimum(need, ahead)
    # The gain glides down over the look-ahead (no step, so no click) and
    # has all but reached the needed value when the peak arrives; the last
    # fraction is clamped, as is a peak too close to the start to glide to.
    attack = 1.0 - math.exp(-5.0 / ahead)
    recover = 1.0 - math.exp(-1.0 / (release_s * rate))
    gain = 1.0
    out = list(samples)
    for f in range(frames):
        step = attack if target[f] < gain else recover
        gain = min(gain + (target[f] - gain) * step, need[f])
        if gain < 1.0:
            for c in range(channels):
                out[f * channels + c] *= gain
    return out


def _k_weighting(rate):
    """The two biquads of the ITU-R BS.1770 K-weighting filter at `rate` Hz."""
    k = math.tan(math.pi * 1681.974450955533 / rate)
    q = 0.7071752369554196
    vh = 10.0 ** (3.999843853973347 / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    k = math.tan(math.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1.0 + k / q + k * k
    high_pass = (1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    return shelf, high_pass


def _biquad(signal, coefficients):
    b0, b1, b2, a1, a2 = coefficients
    out = [0.0] * len(signal)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(signal):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def integrated_loudness(samples, rate, channels=1):
    """BS.1770 integrated loudness (LUFS), clips under 400 ms padded as above.

    The same measure as `measure`, computed here so that mastering can
    iterate without running ffmpeg; the encoded file is still checked with
    ffmpeg's meter.
    """
    block = int(MEASURE_BLOCK_S * rate)
    frames = len(samples) // channels
    pad = [0.0] * max(0, block - frames)
    shelf, high_pass = _k_weighting(rate)
    squares = None
    for c in range(channels):
        weighted = _biquad(_biquad(list(samples[c::channels]) + pad, shelf), high_pass)
        power = [v * v for v in weighted]
        squares = power if squares is None else [a + b for a, b in zip(squares, power)]
    step = block // 4
    prefix = [0.0]
    for v in squares:
        prefix.append(prefix[-1] + v)
    energies = [(prefix[i + block] - prefix[i]) / block for i in range(0, len(squares) - block + 1, step)]
    gated = [e for e in energies if e > 0 and -0.691 + 10.0 * math.log10(e) > -70.0]
    if not gated:
        return -math.inf
    relative = -0.691 + 10.0 * math.log10(sum(gated) / len(gated)) - 10.0
    kept = [e for e in gated if -0.691 + 10.0 * math.log10(e) > relative]
    return -0.691 + 10.0 * math.log10(sum(kept) / len(kept))


# --- External tools ----------------------------------------------------------

def run_tool(args, what):
    """Runs a tool with an argument list (never through a shell)."""
    try:
        result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    except OSError as err:
        raise AudioError("%s: cannot run %s: %s" % (what, args[0], err)) from err
    if result.returncode != 0:
        tail = result.stderr.decode("utf-8", "replace").strip().splitlines()[-8:]
        raise AudioError("%s failed (%s exited with %d):\n  %s"
                         % (what, os.path.basename(args[0]), result.returncode, "\n  ".join(tail)))
    return result


@dataclass(frozen=True)
class Loudness:
    integrated_lufs: float
    peak_db: float


_INTEGRATED = re.compile(r"I:\s+(-?\d+(?:\.\d+)?|-inf)\s+LUFS")
_PEAK = re.compile(r"Peak:\s+(-?\d+(?:\.\d+)?|-inf)\s+dBFS")


def measure_filter():
    """The ffmpeg filter chain of the loudness convention described above."""
    return "apad=whole_dur=%g,ebur128=peak=sample" % MEASURE_BLOCK_S


def _read_summary(stderr, origin):
    text = stderr.decode("utf-8", "replace")
    summary = text[text.rfind("Summary:"):]
    integrated = _INTEGRATED.search(summary)
    peak_match = _PEAK.search(summary)
    if not integrated or not peak_match:
        raise AudioError("could not read the loudness of %s" % origin)
    return Loudness(float(integrated.group(1)), float(peak_match.group(1)))


def measure(ffmpeg, path):
    """Integrated loudness (LUFS) and sample peak (dBFS) of an audio file."""
    result = run_tool([ffmpeg, "-hide_banner", "-nostats", "-i", path,
                       "-af", measure_filter(), "-f", "null", "-"], "measuring " + path)
    return _read_summary(result.stderr, path)


def decode_and_measure(ffmpeg, path):
    """Decodes a file and measures it in one run: (rate, channels, samples, Loudness)."""
    graph = "[0:a]asplit=2[pcm][meter];[meter]%s[metered]" % measure_filter()
    result = run_tool([ffmpeg, "-hide_banner", "-nostats", "-i", path, "-filter_complex", graph,
                       "-map", "[pcm]", "-f", "wav", "-c:a", "pcm_f32le", "pipe:1",
                       "-map", "[metered]", "-f", "null", "-"], "checking " + path)
    fmt, raw = parse_wav(result.stdout, path)
    rate, channels, samples = _decode_pcm(fmt, raw, path)
    return rate, channels, samples, _read_summary(result.stderr, path)


def decode(ffmpeg, path):
    """Decodes any audio file to (sample rate, channels, interleaved floats)."""
    result = run_tool([ffmpeg, "-hide_banner", "-v", "error", "-i", path,
                       "-f", "wav", "-c:a", "pcm_f32le", "-"], "decoding " + path)
    fmt, raw = parse_wav(result.stdout, path)
    return _decode_pcm(fmt, raw, path)


def encode_vorbis(ffmpeg, wav_path, ogg_path, gain_db=0.0, quality=4):
    """Encodes a WAV file to Ogg Vorbis at 44.1 kHz, optionally changing its level."""
    chain = "volume=%.4fdB,aresample=%d" % (gain_db, SAMPLE_RATE)
    run_tool([ffmpeg, "-hide_banner", "-v", "error", "-y", "-i", wav_path, "-af", chain,
              "-map_metadata", "-1", "-c:a", "libvorbis", "-q:a", str(quality), ogg_path],
             "encoding " + ogg_path)


@dataclass(frozen=True)
class Mastered:
    duration_s: float
    loudness: Loudness


def _verify(ffmpeg, ogg_path):
    rate, channels, samples, loudness = decode_and_measure(ffmpeg, ogg_path)
    return len(samples) / channels / rate, loudness


def _fit_gain(samples, rate, channels, target_lufs, gain_db, ceiling_db):
    """Finds the gain that brings the limited signal to the target loudness."""
    shaped = samples
    for _attempt in range(12):
        shaped = limit(scale(samples, db_to_gain(gain_db)), rate, channels, ceiling_db)
        error = target_lufs - integrated_loudness(shaped, rate, channels)
        if abs(error) <= 0.1:
            break
        # Limiting takes back part of every gain step; overshoot to make up for it.
        gain_db += error * (1.5 if error > 0 else 1.0)
    return shaped, gain_db


def master_clip(ffmpeg, samples, rate, channels, target_lufs, workdir, ogg_path, quality=6):
    """Normalises a short clip to `target_lufs`, limits its peaks and encodes it.

    The gain is fitted against the loudness meter above with the limiter in
    the loop. Vorbis coding moves the loudness of a clip by up to about a
    decibel (most for noisy sounds), so the encoded file is checked with
    ffmpeg's meter and the fit aimed higher or lower by what coding changed,
    until both the loudness (within 0.5 LU) and the decoded peak are right.
    """
    top = peak(samples)
    if top <= 0.0:
        raise AudioError("%s: the clip is silent" % ogg_path)
    samples = scale(samples, 0.5 / top)
    aim = target_lufs
    gain_db = aim - integrated_loudness(samples, rate, channels)
    ceiling_db = LIMITER_CEILING_DB
    final = os.path.join(workdir, "final.wav")
    for _attempt in range(6):
        shaped, gain_db = _fit_gain(samples, rate, channels, aim, gain_db, ceiling_db)
        write_wav(final, rate, channels, shaped)
        encode_vorbis(ffmpeg, final, ogg_path, 0.0, quality)
        duration, loud = _verify(ffmpeg, ogg_path)
        loud_error = target_lufs - loud.integrated_lufs
        peak_excess = loud.peak_db - PEAK_LIMIT_DB
        if abs(loud_error) <= 0.5 and peak_excess <= 0.0:
            return Mastered(duration, loud)
        aim += loud_error
        if peak_excess > 0.0:
            ceiling_db -= peak_excess + 0.2
    raise AudioError("%s: cannot reach %.1f LUFS with peaks below %.1f dBFS (got %.1f LUFS, %.1f dBFS)"
                     % (ogg_path, target_lufs, PEAK_LIMIT_DB, loud.integrated_lufs, loud.peak_db))


def master_file(ffmpeg, wav_path, target_lufs, ogg_path, quality=4):
    """Normalises a long recording by gain alone (no limiting) and encodes it.

    Used for music, which sits far enough below full scale that it never
    needs limiting; a peak above the limit is reported as an error.
    """
    gain_db = target_lufs - measure(ffmpeg, wav_path).integrated_lufs
    for _attempt in range(3):
        encode_vorbis(ffmpeg, wav_path, ogg_path, gain_db, quality)
        duration, loud = _verify(ffmpeg, ogg_path)
        error = target_lufs - loud.integrated_lufs
        if loud.peak_db > PEAK_LIMIT_DB:
            raise AudioError("%s: peak %.1f dBFS at %.1f LUFS; the mix has too little headroom"
                             % (ogg_path, loud.peak_db, loud.integrated_lufs))
        if abs(error) <= 0.5:
            return Mastered(duration, loud)
        gain_db += error
    raise AudioError("%s: cannot reach %.1f LUFS (got %.1f)" % (ogg_path, target_lufs, loud.integrated_lufs))
