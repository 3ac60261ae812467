"""A small synthesiser for the game's sound effects.

Mono signals at 44.1 kHz as lists of floats. The building blocks are the
classic ones: oscillators with gliding frequency, noise, envelopes, RBJ
biquad filters (fixed or swept), plucked strings (Karplus-Strong), struck
bars and bells (decaying partials) and a formant voice for little "uh-oh"
and "yay" sounds. Everything random takes a seeded `random.Random`, so an
effect is the same on every build.
"""

import math

SR = 44100
TWO_PI = 2.0 * math.pi


def frames(seconds):
    return max(0, int(round(seconds * SR)))


def silence(seconds):
    return [0.0] * frames(seconds)


# --- Control curves ----------------------------------------------------------

def glide(start, end, seconds, shape="exp"):
    """A per-sample curve from `start` to `end` (exponential suits pitch)."""
    n = frames(seconds)
    if n <= 1:
        return [float(start)] * n
    if shape == "exp" and start > 0 and end > 0:
        ratio = math.log(end / start) / (n - 1)
        return [start * math.exp(ratio * i) for i in range(n)]
    step = (end - start) / (n - 1)
    return [start + step * i for i in range(n)]


def points(pairs, seconds):
    """Piecewise-linear curve through (time, value) pairs, held past the ends."""
    pairs = sorted(pairs)
    out = [0.0] * frames(seconds)
    k = 0
    for i in range(len(out)):
        t = i / SR
        while k + 1 < len(pairs) and pairs[k + 1][0] <= t:
            k += 1
        t0, v0 = pairs[k]
        if t <= t0 or k + 1 == len(pairs):
            out[i] = v0
        else:
            t1, v1 = pairs[k + 1]
            out[i] = v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return out


# --- Sources -----------------------------------------------------------------

def _frequencies(freq, seconds):
    if isinstance(freq, (int, float)):
        return [float(freq)] * frames(seconds)
    return list(freq)


def _poly_blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def oscillator(freq, seconds=None, shape="sine", phase=0.0):
    """Band-limited oscillator; `freq` is a number (needs `seconds`) or a curve."""
    freqs = _frequencies(freq, seconds)
    out = [0.0] * len(freqs)
    p = phase
    for i, f in enumerate(freqs):
        dt = f / SR
        if shape == "sine":
            v = math.sin(TWO_PI * p)
        elif shape == "triangle":
            v = 4.0 * abs(p - 0.5) - 1.0
        elif shape == "saw":
            v = 2.0 * p - 1.0 - _poly_blep(p, dt)
        elif shape == "square":
            v = (1.0 if p < 0.5 else -1.0) + _poly_blep(p, dt) - _poly_blep((p + 0.5) % 1.0, dt)
        else:
            raise ValueError("unknown oscillator shape %r" % shape)
        out[i] = v
        p += dt
        p -= math.floor(p)
    return out


def noise(seconds, rng, color="white"):
    """White, pink (-3 dB/octave) or brown (-6 dB/octave) noise, peak about 1."""
    n = frames(seconds)
    white = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    if color == "white":
        return white
    if color == "brown":
        out, acc = [0.0] * n, 0.0
        for i, w in enumerate(white):
            acc = 0.995 * acc + 0.06 * w
            out[i] = acc
        return normalize(out, 1.0)
    if color == "pink":
        # Paul Kellet's economy pink filter.
        b0 = b1 = b2 = 0.0
        out = [0.0] * n
        for i, w in enumerate(white):
            b0 = 0.99765 * b0 + w * 0.0990460
            b1 = 0.96300 * b1 + w * 0.2965164
            b2 = 0.57000 * b2 + w * 1.0526913
            out[i] = b0 + b1 + b2 + w * 0.1848
        return normalize(out, 1.0)
    raise ValueError("unknown noise colour %r" % color)


def struck(freq, seconds, partials, attack_s=0.001):
    """A struck body: sine partials (ratio, amplitude, decay time in s)."""
    n = frames(seconds)
    out = [0.0] * n
    attack = max(1, frames(attack_s))
    for ratio, amp, decay in partials:
        f = freq * ratio
        if f >= SR / 2:
            continue
        w = TWO_PI * f / SR
        k = math.exp(-1.0 / (decay * SR))
        level = amp
        for i in range(n):
            out[i] += level * math.sin(w * i)
            level *= k
    for i in range(min(attack, n)):
        out[i] *= i / attack
    return out


def marimba(freq, seconds=0.6):
    return struck(freq, seconds, [(1.0, 1.0, 0.22), (3.93, 0.35, 0.05), (9.5, 0.12, 0.015)])


def glockenspiel(freq, seconds=1.0):
    return struck(freq, seconds, [(1.0, 1.0, 0.45), (2.76, 0.45, 0.2), (5.4, 0.25, 0.08), (8.93, 0.12, 0.04)])


def bell(freq, seconds=1.2):
    return struck(freq, seconds, [(1.0, 1.0, 0.6), (2.0, 0.5, 0.4), (3.0, 0.25, 0.2), (4.2, 0.2, 0.12), (5.4, 0.1, 0.08)])


def pluck(freq, seconds, rng, brightness=0.5, decay=0.996):
    """Karplus-Strong plucked string; `brightness` 0..1 keeps more overtones."""
    period = max(2, int(round(SR / freq)))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    out = [0.0] * frames(seconds)
    a = 0.5 + 0.5 * brightness
    for i in range(len(out)):
        j = i % period
        v = line[j]
        out[i] = v
        line[j] = decay * (a * v + (1.0 - a) * line[(j + 1) % period])
    return out


def voice(f0, formants, seconds, rng, breath=0.05, vibrato_hz=5.5, vibrato_depth=0.01):
    """A sung or spoken vowel: a glottal buzz through three formant resonators.

    `f0` is a pitch curve (Hz per sample) or a number; `formants` is a list
    of (time, (F1, F2, F3)) targets that the vowel glides between.
    """
    n = frames(seconds)
    pitch = _frequencies(f0, seconds)[:n]
    phase0 = rng.random()
    pitch = [p * (1.0 + vibrato_depth * math.sin(TWO_PI * vibrato_hz * i / SR + phase0))
             for i, p in enumerate(pitch)]
    buzz = one_pole_lowpass(oscillator(pitch, shape="saw"), 1400.0)
    source = [b + breath * rng.uniform(-1.0, 1.0) for b in buzz]
    tracks = [points([(t, f[k]) for t, f in formants], seconds) for k in range(3)]
    out = [0.0] * n
    for k, (amp, bandwidth) in enumerate(((1.0, 90.0), (0.6, 110.0), (0.3, 160.0))):
        shaped = filter_swept(source, "bandpass", tracks[k], None, bandwidth=bandwidth)
        for i in range(n):
            out[i] += amp * shaped[i]
    return out


# --- Envelopes and mixing ----------------------------------------------------

def adsr(seconds, attack, decay, sustain, release):
    n = frames(seconds)
    a, d, r = frames(attack), frames(decay), frames(release)
    out = [0.0] * n
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / d
        else:
            v = sustain
        if i >= n - r:
            v *= (n - i) / r
        out[i] = v
    return out


def decay_envelope(seconds, tau, attack=0.002):
    n = frames(seconds)
    a = max(1, frames(attack))
    k = math.exp(-1.0 / (tau * SR))
    out = [0.0] * n
    level = 1.0
    for i in range(n):
        out[i] = level * min(1.0, i / a)
        if i >= a:
            level *= k
    return out


def multiply(a, b):
    return [x * y for x, y in zip(a, b)]


def gain(signal, g):
    return [x * g for x in signal]


def mix(seconds, parts):
    """Sums (signal, start time in s, gain) parts into a buffer `seconds` long."""
    out = silence(seconds)
    for signal, start, g in parts:
        offset = frames(start)
        for i, v in enumerate(signal):
            j = offset + i
            if j >= len(out):
                break
            out[j] += g * v
    return out


def normalize(signal, target_peak=0.5):
    top = max((abs(v) for v in signal), default=0.0)
    return [v * target_peak / top for v in signal] if top > 0 else list(signal)


def fade_edges(signal, fade_in=0.002, fade_out=0.01):
    out = list(signal)
    n = len(out)
    fi, fo = min(n, frames(fade_in)), min(n, frames(fade_out))
    for i in range(fi):
        out[i] *= i / fi
    for i in range(fo):
        out[n - 1 - i] *= i / fo
    return out


def loop_crossfade(signal, overlap_s):
    """Makes a signal loop seamlessly by folding its tail over its head.

    The last `overlap_s` seconds fade out over the first ones as those fade
    in; the result is shorter by the overlap and its end runs into its start.
    """
    k = frames(overlap_s)
    body = list(signal[: len(signal) - k])
    tail = signal[len(signal) - k:]
    for i in range(k):
        w = i / k
        body[i] = body[i] * math.sqrt(w) + tail[i] * math.sqrt(1.0 - w)
    return body


# --- Filters -----------------------------------------------------------------

def _biquad_coefficients(kind, freq, q):
    freq = min(max(freq, 10.0), SR * 0.45)
    w0 = TWO_PI * freq / SR
    cos_w, sin_w = math.cos(w0), math.sin(w0)
    alpha = sin_w / (2.0 * q)
    if kind == "lowpass":
        b = ((1 - cos_w) / 2, 1 - cos_w, (1 - cos_w) / 2)
    elif kind == "highpass":
        b = ((1 + cos_w) / 2, -(1 + cos_w), (1 + cos_w) / 2)
    elif kind == "bandpass":
        b = (alpha, 0.0, -alpha)
    else:
        raise ValueError("unknown filter kind %r" % kind)
    a0, a1, a2 = 1 + alpha, -2 * cos_w, 1 - alpha
    return b[0] / a0, b[1] / a0, b[2] / a0, a1 / a0, a2 / a0


def filter_swept(signal, kind, freq, q=0.707, bandwidth=None, block=32):
    """RBJ biquad whose cut-off follows `freq` (a number or a per-sample curve).

    For band-passes a fixed `bandwidth` in Hz may be given instead of `q`.
    Coefficients are recomputed every `block` samples.
    """
    n = len(signal)
    freqs = freq if isinstance(freq, list) else None
    out = [0.0] * n
    x1 = x2 = y1 = y2 = 0.0
    coeffs = None
    for start in range(0, n, block):
        f = freqs[min(start, len(freqs) - 1)] if freqs else freq
        qq = f / bandwidth if bandwidth else q
        if freqs or coeffs is None:
            coeffs = _biquad_coefficients(kind, f, max(qq, 0.1))
        b0, b1, b2, a1, a2 = coeffs
        for i in range(start, min(start + block, n)):
            x = signal[i]
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out[i] = y
    return out


def lowpass(signal, freq, q=0.707):
    return filter_swept(signal, "lowpass", freq, q)


def highpass(signal, freq, q=0.707):
    return filter_swept(signal, "highpass", freq, q)


def bandpass(signal, freq, q=1.0):
    return filter_swept(signal, "bandpass", freq, q)


def one_pole_lowpass(signal, freq):
    k = 1.0 - math.exp(-TWO_PI * freq / SR)
    out = [0.0] * len(signal)
    y = 0.0
    for i, x in enumerate(signal):
        y += k * (x - y)
        out[i] = y
    return out


def note_frequency(midi_note):
    return 440.0 * 2.0 ** ((midi_note - 69) / 12.0)
