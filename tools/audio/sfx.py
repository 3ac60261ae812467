"""The game's sound effects, each made from scratch with the synthesiser.

`EFFECTS` maps every clip name the game asks for to its recipe. A recipe
takes a seeded random generator and returns a mono signal; `REVERB` names the
effects that get a touch of room from sox afterwards (jingles and the crowd
sound thin without it). Feedback sounds are short and start at once; the
ambient loops (waves, birds) end where they begin so they can repeat.
"""

import math
import random

from synth import (SR, adsr, bandpass, bell, decay_envelope, fade_edges, filter_swept, frames,
                   glide, glockenspiel, highpass, loop_crossfade, lowpass, marimba, mix, multiply,
                   noise, note_frequency, oscillator, pluck, points, struck, voice)

N = note_frequency


# --- Building blocks shared by several effects -------------------------------

def blip(f_start, f_end, seconds, tau, shape="sine", glide_s=0.02):
    """A short pitched tick: a quick glide, then a held tone under a decay."""
    held = max(0.0, seconds - glide_s)
    curve = glide(f_start, f_end, min(glide_s, seconds)) + [float(f_end)] * frames(held)
    return multiply(oscillator(curve, shape=shape), decay_envelope(seconds, tau))


def transient(seconds, rng, centre, tau, q=1.0):
    """A burst of band-passed noise: the 'click' at the front of a tap."""
    return multiply(bandpass(noise(seconds, rng), centre, q), decay_envelope(seconds, tau, 0.0005))


def tone(freq, seconds, shape="triangle", attack=0.01, release=0.05, cutoff=None):
    sig = multiply(oscillator(freq, seconds, shape), adsr(seconds, attack, 0.05, 0.8, release))
    return lowpass(sig, cutoff) if cutoff else sig


def brass(freq, seconds):
    """A soft brass-like note: saw through a filter that opens with the attack."""
    env = adsr(seconds, 0.03, 0.08, 0.75, 0.12)
    cutoff = [600.0 + 2600.0 * e for e in env]
    body = filter_swept(oscillator(freq, seconds, "saw"), "lowpass", cutoff, 0.9)
    return multiply(body, env)


def square_beep(freq, seconds, cutoff=2500.0):
    return lowpass(multiply(oscillator(freq, seconds, "square"), adsr(seconds, 0.005, 0.03, 0.7, 0.03)), cutoff)


# --- Interface ---------------------------------------------------------------

def click(rng):
    return mix(0.08, [(blip(1800, 1100, 0.08, 0.012), 0, 0.8),
                      (transient(0.01, rng, 3500, 0.002), 0, 0.5)])


def sorting_click(rng):
    return mix(0.09, [(blip(2300, 1700, 0.06, 0.009), 0, 0.8),
                      (blip(2600, 2000, 0.05, 0.007), 0.028, 0.45),
                      (transient(0.01, rng, 4500, 0.0015), 0, 0.4)])


def button_click(rng):
    return mix(0.1, [(blip(1050, 900, 0.1, 0.02), 0, 0.8),
                     (blip(2100, 1800, 0.06, 0.01), 0, 0.2),
                     (transient(0.008, rng, 3000, 0.0015), 0, 0.25)])


def play_button_click(rng):
    sweep = glide(350, 950, 0.13) + [950.0] * frames(0.07)
    body = multiply(oscillator(sweep, shape="sine"), adsr(0.2, 0.01, 0.05, 0.7, 0.08))
    return mix(0.2, [(body, 0, 0.8), (transient(0.01, rng, 2500, 0.002), 0, 0.2)])


def main_play(rng):
    return mix(1.0, [(marimba(N(79), 0.5), 0.0, 0.7),
                     (marimba(N(84), 0.8), 0.12, 0.8),
                     (glockenspiel(N(88), 0.8), 0.2, 0.25),
                     (glockenspiel(N(91), 0.75), 0.25, 0.2)])


def error(rng):
    return mix(0.42, [(tone(N(64), 0.14, cutoff=1500), 0.0, 0.7),
                      (tone(N(60), 0.24, cutoff=1300), 0.16, 0.7)])


def pencil_pick(rng):
    scratch = multiply(bandpass(noise(0.07, rng), 5200, 1.5),
                       [0.4 + 0.6 * rng.random() for _ in range(frames(0.07))])
    scratch = multiply(scratch, adsr(0.07, 0.005, 0.02, 0.6, 0.03))
    return mix(0.15, [(blip(2600, 1800, 0.05, 0.008), 0, 0.7), (scratch, 0.03, 0.5)])


def scroll(rng):
    env = adsr(0.3, 0.08, 0.1, 0.5, 0.12)
    swish = filter_swept(noise(0.3, rng), "bandpass", glide(700, 2800, 0.3), 1.2)
    return multiply(swish, env)


def transition(rng):
    length = 1.0
    sweep = points([(0.0, 300.0), (0.45, 2500.0), (1.0, 500.0)], length)
    body = filter_swept(noise(length, rng, "pink"), "bandpass", sweep, 0.9)
    env = points([(0.0, 0.0), (0.45, 1.0), (1.0, 0.0)], length)
    return multiply(body, [e * e for e in env])


# --- Answers and jingles -----------------------------------------------------

def try_again(rng):
    """A gentle sung "uh-oh": two vowels, the second lower, nothing harsh."""
    uh = voice(glide(360, 330, 0.2), [(0.0, (720, 1250, 2700)), (0.2, (700, 1200, 2650))], 0.2, rng)
    oh = voice(glide(300, 215, 0.36), [(0.0, (560, 950, 2700)), (0.36, (430, 780, 2600))], 0.36, rng)
    uh = multiply(uh, adsr(0.2, 0.03, 0.05, 0.85, 0.05))
    oh = multiply(oh, adsr(0.36, 0.03, 0.08, 0.8, 0.14))
    return lowpass(mix(0.7, [(uh, 0.0, 1.0), (oh, 0.27, 1.0)]), 4000)


def victory_1(rng):
    notes = [N(72), N(76), N(79), N(84)]
    parts = [(marimba(f, 0.6), 0.11 * i, 0.7) for i, f in enumerate(notes)]
    parts += [(glockenspiel(f, 1.1), 0.46, 0.3) for f in (N(84), N(88), N(91))]
    return mix(1.7, parts)


def victory_2(rng):
    parts = [(brass(N(67), 0.11), 0.0, 0.6), (brass(N(67), 0.11), 0.15, 0.6),
             (brass(N(67), 0.11), 0.30, 0.6)]
    parts += [(brass(f, 0.85), 0.45, 0.45) for f in (N(72), N(76), N(79))]
    parts += [(glockenspiel(N(84), 1.0), 0.45, 0.2)]
    return mix(1.7, parts)


def victory_3(rng):
    run = [N(n) for n in (84, 86, 88, 89, 91, 93, 95, 96)]
    parts = [(glockenspiel(f, 0.5), 0.065 * i, 0.45) for i, f in enumerate(run)]
    parts += [(bell(f, 1.1), 0.58, 0.3) for f in (N(84), N(88), N(91))]
    return mix(1.75, parts)


def victory_4(rng):
    melody = [(72, 0.0), (76, 0.14), (79, 0.28), (76, 0.42), (79, 0.56), (84, 0.70)]
    parts = [(pluck(N(n), 0.9, rng, 0.6), t, 0.6) for n, t in melody]
    parts += [(pluck(N(48), 1.2, rng, 0.3, 0.998), 0.0, 0.5), (pluck(N(55), 1.1, rng, 0.3, 0.998), 0.70, 0.45)]
    parts += [(pluck(N(n), 1.1, rng, 0.5, 0.997), 0.70, 0.3) for n in (76, 79)]
    return mix(1.9, parts)


def _child_yay(rng, seconds):
    scale = rng.uniform(1.1, 1.25)  # children's vocal tracts are short: formants sit high
    y, eh, ee = (300, 2500, 3300), (700, 1900, 2900), (420, 2500, 3300)
    formants = [(0.0, [f * scale for f in y]), (0.12 * seconds, [f * scale for f in eh]),
                (0.75 * seconds, [f * scale for f in eh]), (seconds, [f * scale for f in ee])]
    base = rng.uniform(340, 480)
    pitch = points([(0.0, base), (0.3 * seconds, base * 1.18), (seconds, base * 0.85)], seconds)
    sig = voice(pitch, formants, seconds, rng, breath=0.12, vibrato_depth=0.02)
    return multiply(sig, adsr(seconds, 0.05, 0.1, 0.8, 0.25 * seconds))


def _child_woo(rng, seconds):
    scale = rng.uniform(1.1, 1.25)
    formants = [(0.0, [300 * scale, 700 * scale, 2400 * scale]), (seconds, [380 * scale, 900 * scale, 2600 * scale])]
    base = rng.uniform(380, 520)
    pitch = points([(0.0, base * 0.8), (0.4 * seconds, base * 1.25), (seconds, base)], seconds)
    sig = voice(pitch, formants, seconds, rng, breath=0.15, vibrato_depth=0.025)
    return multiply(sig, adsr(seconds, 0.06, 0.1, 0.8, 0.3 * seconds))


def _clap(rng):
    body = lowpass(bandpass(noise(0.05, rng), rng.uniform(900, 1600), 0.9), 7000)
    return multiply(body, decay_envelope(0.05, rng.uniform(0.007, 0.012), 0.0008))


def _applause(rng, start, end, clappers=7):
    """Several children clapping, each at their own uneven pace."""
    parts = []
    for _ in range(clappers):
        t = start + rng.uniform(0.0, 0.2)
        pace = rng.uniform(0.16, 0.24)
        level = rng.uniform(0.2, 0.4)
        while t < end:
            parts.append((_clap(rng), t, level * rng.uniform(0.7, 1.0)))
            t += pace * rng.uniform(0.8, 1.25)
    return parts


def cheers(rng):
    """A small crowd of children: "yay!" and "woo!" voices over clapping."""
    length = 2.8
    parts = []
    for _ in range(10):
        seconds = rng.uniform(0.5, 0.9)
        parts.append((_child_yay(rng, seconds), rng.uniform(0.0, 0.35), rng.uniform(0.5, 0.8)))
    for _ in range(4):
        seconds = rng.uniform(0.5, 0.8)
        parts.append((_child_woo(rng, seconds), rng.uniform(0.1, 0.5), rng.uniform(0.4, 0.6)))
    for _ in range(6):
        seconds = rng.uniform(0.45, 0.7)
        parts.append((_child_yay(rng, seconds), rng.uniform(1.0, 1.5), rng.uniform(0.35, 0.55)))
    parts += _applause(rng, 0.15, length - 0.35)
    bed = multiply(bandpass(noise(length, rng, "pink"), 1200, 0.7),
                   points([(0.0, 0.0), (0.2, 0.25), (1.8, 0.2), (length, 0.0)], length))
    parts.append((bed, 0.0, 0.4))
    return fade_edges(mix(length, parts), 0.005, 0.5)


# --- Game sounds -------------------------------------------------------------

def tracing_click_and_release(rng):
    return mix(0.1, [(blip(1250, 1500, 0.1, 0.025, glide_s=0.015), 0, 0.8),
                     (blip(2500, 3000, 0.05, 0.01, glide_s=0.015), 0, 0.15)])


def tracing_slip(rng):
    """A soft falling "boop": the tracing point slides back to its start."""
    length = 0.22
    pitch = glide(520, 330, length)
    return lowpass(multiply(oscillator(pitch, shape="sine"), adsr(length, 0.01, 0.05, 0.7, 0.12)), 2000)


def tangram_drop(rng):
    knock = struck(330, 0.3, [(1.0, 1.0, 0.06), (2.3, 0.5, 0.03), (4.1, 0.3, 0.015), (6.2, 0.15, 0.008)])
    thump = multiply(lowpass(noise(0.05, rng), 1500), decay_envelope(0.05, 0.008, 0.0005))
    return mix(0.3, [(knock, 0, 0.8), (thump, 0, 0.5)])


def seesaw_move(rng):
    """A slide-whistle "wheee" as the beam tips."""
    length = 0.6
    pitch = glide(520, 950, length)
    wobble = [p * (1.0 + 0.012 * oscillator_value(6.0, i)) for i, p in enumerate(pitch)]
    return lowpass(multiply(oscillator(wobble, shape="sine"), adsr(length, 0.04, 0.1, 0.85, 0.15)), 3500)


def oscillator_value(freq, index):
    """Value of a unit sine of `freq` Hz at sample `index` (for slow wobbles)."""
    return math.sin(2.0 * math.pi * freq * index / SR)


def jigsaw_click_and_drop(rng):
    return mix(0.13, [(blip(2500, 1900, 0.05, 0.007), 0.0, 0.7),
                      (transient(0.008, rng, 4000, 0.0012), 0.0, 0.4),
                      (blip(1900, 1500, 0.07, 0.012), 0.035, 0.8),
                      (transient(0.008, rng, 3000, 0.0012), 0.035, 0.45)])


def _engine(pitch_points, level_points, seconds, rng):
    """A toy car's engine: a buzzing, puttering tone bright enough for small speakers."""
    pitch = points(pitch_points, seconds)
    buzz = lowpass(oscillator(pitch, shape="saw"), 1800, 0.8)
    putter = [0.6 + 0.4 * max(0.0, oscillator_value(p * 0.25, i)) for i, p in enumerate(pitch)]
    grit = bandpass(noise(seconds, rng, "pink"), 900, 0.8)
    body = [b * q + 0.2 * g * q for b, q, g in zip(buzz, putter, grit)]
    return multiply(body, points(level_points, seconds))


def _horn(seconds):
    return mix(seconds, [(square_beep(440, seconds, 1800), 0, 0.5), (square_beep(554, seconds, 1800), 0, 0.4)])


def car_enter(rng):
    length = 2.0
    engine = _engine([(0.0, 190.0), (1.2, 160.0), (1.7, 125.0), (length, 115.0)],
                     [(0.0, 0.0), (0.8, 0.8), (1.5, 0.6), (length, 0.0)], length, rng)
    return fade_edges(mix(length, [(engine, 0, 0.8), (_horn(0.12), 1.5, 0.5), (_horn(0.16), 1.68, 0.5)]), 0.01, 0.1)


def car_exit(rng):
    length = 2.0
    engine = _engine([(0.0, 120.0), (0.6, 150.0), (1.4, 240.0), (length, 270.0)],
                     [(0.0, 0.0), (0.3, 0.6), (0.9, 0.9), (length, 0.0)], length, rng)
    return fade_edges(mix(length, [(_horn(0.12), 0.0, 0.5), (_horn(0.16), 0.18, 0.5), (engine, 0.1, 0.8)]), 0.005, 0.2)


def eggs_scroll(rng):
    length = 0.5
    roll = multiply(bandpass(noise(length, rng, "pink"), 700, 0.7), adsr(length, 0.05, 0.1, 0.7, 0.2))
    hum = multiply(oscillator(glide(300, 440, length), shape="triangle"), adsr(length, 0.05, 0.1, 0.6, 0.2))
    return mix(length, [(roll, 0, 0.8), (hum, 0, 0.25)])


def egg_cracking(rng):
    length = 0.42
    parts = [(multiply(lowpass(noise(0.08, rng), 700), decay_envelope(0.08, 0.02)), 0.0, 0.5)]
    t = 0.0
    for _ in range(7):
        burst = rng.uniform(0.004, 0.012)
        crackle = multiply(bandpass(noise(burst + 0.03, rng), rng.uniform(1500, 4500), 1.8),
                           decay_envelope(burst + 0.03, burst, 0.0003))
        parts.append((crackle, t, rng.uniform(0.5, 1.0)))
        t += rng.uniform(0.025, 0.06)
    return mix(length, parts)


def _chirp(rng):
    seconds = rng.uniform(0.04, 0.07)
    top = rng.uniform(3800, 4800)
    pitch = glide(top, top * rng.uniform(0.55, 0.7), seconds)
    trill = [p * (1.0 + 0.04 * oscillator_value(55.0, i)) for i, p in enumerate(pitch)]
    return multiply(oscillator(trill, shape="sine"), adsr(seconds, 0.005, 0.01, 0.8, 0.02))


def bird_chirping(rng):
    """Chirps in little groups, with quiet at both ends so the clip loops."""
    length = 2.4
    parts = []
    t = 0.08
    while t < length - 0.35:
        for _ in range(rng.randint(2, 4)):
            parts.append((_chirp(rng), t, rng.uniform(0.5, 0.9)))
            t += rng.uniform(0.07, 0.11)
        t += rng.uniform(0.25, 0.4)
    return mix(length, parts)


def pop(rng, low=300, high=1500):
    body = multiply(oscillator(glide(low, high, 0.03) + [float(high)] * frames(0.07), shape="sine"),
                    decay_envelope(0.1, 0.02, 0.001))
    return mix(0.1, [(body, 0, 0.8), (transient(0.006, rng, 2500, 0.001), 0, 0.5)])


def ball_pop(rng):
    return pop(rng)


def pop_all(rng):
    parts = []
    t = 0.0
    for _ in range(7):
        low = rng.uniform(250, 450)
        parts.append((pop(rng, low, low * rng.uniform(3.5, 5.0)), t, rng.uniform(0.6, 1.0)))
        t += rng.uniform(0.07, 0.12)
    return mix(t + 0.15, parts)


def robot_letter_spawn(rng):
    length = 0.42
    pitch = glide(300, 900, 0.25) + [900.0] * frames(length - 0.25)
    wobble = [p * (1.0 + 0.03 * oscillator_value(12.0, i)) for i, p in enumerate(pitch)]
    return lowpass(multiply(oscillator(wobble, shape="square"), adsr(length, 0.01, 0.05, 0.8, 0.15)), 2000)


def robot_dance(rng):
    tune = [72, 79, 76, 84, 79, 76, 72, 79, 77, 74, 71, 79, 84, 79, 84]
    parts = [(square_beep(N(n), 0.1), 0.12 * i, 0.5) for i, n in enumerate(tune)]
    parts += [(blip(N(48), N(48), 0.12, 0.05, "triangle"), 0.24 * i, 0.6) for i in range(8)]
    return fade_edges(mix(1.95, parts), 0.002, 0.1)


def boat_wave(rng):
    """Two slow waves washing in and out; the loop joins without a seam.

    The swell (level and brightness) repeats twice per loop, so the tail
    that is folded over the start is at the same point of its swell.
    """
    loop_s, overlap_s, period_s = 5.0, 1.0, 2.5
    total = loop_s + overlap_s
    swell = [math.sin(math.pi * (i / SR) / period_s) ** 2 for i in range(frames(total))]
    cutoff = [350.0 + 1500.0 * s for s in swell]
    water = filter_swept(noise(total, rng, "pink"), "lowpass", cutoff, 0.7)
    foam = bandpass(noise(total, rng), 3000, 0.6)
    wave = [(0.3 + 0.7 * s) * w + 0.12 * s * s * f for w, f, s in zip(water, foam, swell)]
    return loop_crossfade(wave, overlap_s)


def boat_drop(rng):
    knock = struck(300, 0.4, [(1.0, 1.0, 0.08), (1.6, 0.5, 0.05), (2.9, 0.25, 0.02)])
    splash = multiply(highpass(noise(0.3, rng), 1500), adsr(0.3, 0.02, 0.05, 0.4, 0.2))
    return mix(0.4, [(knock, 0.0, 0.8), (splash, 0.03, 0.25)])


EFFECTS = {
    "transition": transition,
    "scroll": scroll,
    "click": click,
    "try_again": try_again,
    "victory_1": victory_1,
    "victory_2": victory_2,
    "victory_3": victory_3,
    "victory_4": victory_4,
    "cheers": cheers,
    "tracing_clickandrelease": tracing_click_and_release,
    "tracing_slip": tracing_slip,
    "tangram_drop": tangram_drop,
    "seesaw_move": seesaw_move,
    "jigsaw_clickanddrop": jigsaw_click_and_drop,
    "car_enter": car_enter,
    "car_exit": car_exit,
    "taptheeggs_scroll": eggs_scroll,
    "taptheeggs_eggcracking": egg_cracking,
    "taptheeggs_birdchirping": bird_chirping,
    "poptheball_pop": ball_pop,
    "poptheball_popall": pop_all,
    "sorting_click": sorting_click,
    "robot_letterspawn": robot_letter_spawn,
    "robot_dance": robot_dance,
    "boat_wave": boat_wave,
    "boat_drop": boat_drop,
    # Shared interface sounds, one per CommonSound value, and the main
    # screen's play button.
    "common_playbuttonclick": play_button_click,
    "common_buttonclick": button_click,
    "common_error": error,
    "common_pencilpick": pencil_pick,
    "mainscreen_play": main_play,
}

# sox reverb settings (reverberance %, HF damping %, room scale %) per effect.
REVERB = {
    "victory_1": (35, 50, 50),
    "victory_2": (35, 50, 50),
    "victory_3": (40, 40, 50),
    "victory_4": (30, 50, 40),
    "cheers": (30, 50, 60),
    "mainscreen_play": (25, 50, 40),
    "robot_dance": (15, 50, 30),
}

# Clips that the game loops; they get no fades and no reverb tail.
LOOPING = {"boat_wave", "taptheeggs_birdchirping"}


def synthesize(name, seed):
    """Runs the recipe of effect `name` with a generator seeded by `seed`."""
    recipe = EFFECTS[name]
    signal = recipe(random.Random(seed))
    if name not in LOOPING:
        signal = fade_edges(signal, 0.001, 0.01)
    return signal
