#!/usr/bin/env python3
"""Synthesises the game's sound effects and menu music as WAV files.

Mono, 16-bit, 22050 Hz. Everything is made from sine, pulse, triangle and
seeded noise, so a run gives the same bytes every time. Python 3 standard
library only.

    python3 tools/synth_sounds/synth_sounds.py            # writes assets/sounds/*.wav
    python3 tools/synth_sounds/synth_sounds.py --check    # prints levels of the files there
"""
import argparse
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi
OUT_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds"))


def samples(seconds):
    return int(round(seconds * RATE))


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


# --- filters -----------------------------------------------------------------

class Biquad:
    """Band-pass / low-pass / high-pass from the usual audio-EQ formulas."""

    def __init__(self, kind, freq, q):
        self.kind = kind
        self.q = q
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set(freq)

    def set(self, freq):
        w = TAU * min(freq, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2 * self.q)
        cw = math.cos(w)
        if self.kind == "band":
            b0, b1, b2 = alpha, 0.0, -alpha
        elif self.kind == "low":
            b0 = b2 = (1 - cw) / 2
            b1 = 1 - cw
        else:  # high
            b0 = b2 = (1 + cw) / 2
            b1 = -(1 + cw)
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
        self.b0, self.b1, self.b2 = b0 / a0, b1 / a0, b2 / a0
        self.a1, self.a2 = a1 / a0, a2 / a0

    def __call__(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def filtered(buf, make_filter, circular=False):
    """Runs a filter over the buffer; a circular buffer is run twice so the
    filter's state at the start is the one it has at the end (a seamless loop)."""
    f = make_filter()
    if circular:
        for x in buf:
            f(x)
    return [f(x) for x in buf]


# --- shaping -----------------------------------------------------------------

def noise(rng, n):
    return [rng.random() * 2 - 1 for _ in range(n)]


def fade_edges(buf, ms_in=2.0, ms_out=8.0):
    n_in, n_out = samples(ms_in / 1000), samples(ms_out / 1000)
    for i in range(min(n_in, len(buf))):
        buf[i] *= i / n_in
    for i in range(min(n_out, len(buf))):
        buf[-1 - i] *= i / n_out
    return buf


def remove_dc(buf):
    mean = sum(buf) / len(buf)
    return [x - mean for x in buf]


def normalise(buf, peak):
    top = max(abs(x) for x in buf) or 1.0
    return [x * peak / top for x in buf]


def crossfade_loop(buf, loop_len):
    """buf holds loop_len + fade samples; the tail is blended into the head with
    equal power, so the end runs on into the start without a seam."""
    fade = len(buf) - loop_len
    out = buf[:loop_len]
    for i in range(fade):
        w = i / fade
        out[i] = buf[i] * math.sqrt(w) + buf[loop_len + i] * math.sqrt(1 - w)
    return out


def add_at(buf, start, part, circular=False):
    n = len(buf)
    for i, x in enumerate(part):
        j = start + i
        if circular:
            buf[j % n] += x
        elif j < n:
            buf[j] += x


# --- the sounds ----------------------------------------------------------------

def tray_tap(rng):
    """A soft wooden tap: a short noise tick ringing two body resonances."""
    n = samples(0.09)
    exc = [0.0] * n
    for i in range(samples(0.003)):
        exc[i] = (rng.random() * 2 - 1) * (1 - i / samples(0.003))
    body = [0.0] * n
    for freq, q, gain in ((820, 9, 1.0), (1930, 12, 0.55), (3400, 6, 0.2)):
        f = Biquad("band", freq, q)
        for i, x in enumerate(exc):
            body[i] += f(x) * gain
    out = [x * math.exp(-i / samples(0.025)) for i, x in enumerate(body)]
    return fade_edges(out, 0.5, 20), 0.55


def sauce_squirt(rng):
    """Squeezed bottle: band-passed noise sweeping up and down, with a wet wobble."""
    n = samples(0.42)
    src = noise(rng, n)
    f = Biquad("band", 700, 4)
    out = []
    for i, x in enumerate(src):
        t = i / n
        f.set(650 + 1500 * math.sin(math.pi * t) ** 1.5)
        env = min(1.0, i / samples(0.02)) * (1 - t) ** 1.2
        wobble = 0.65 + 0.35 * math.sin(TAU * 23 * i / RATE + 2 * math.sin(TAU * 5 * i / RATE))
        out.append(f(x) * env * wobble)
    # a little splat at the end
    splat = [(rng.random() * 2 - 1) * math.exp(-i / samples(0.012)) for i in range(samples(0.06))]
    splat = filtered(splat, lambda: Biquad("low", 1400, 0.9))
    add_at(out, samples(0.30), [x * 0.8 for x in splat])
    return fade_edges(out), 0.6


def sizzle_texture(rng, n, circular):
    """Hissing fat: high-passed noise breathing slowly, sprinkled with crackles."""
    hiss = filtered(noise(rng, n), lambda: Biquad("high", 2600, 0.7), circular)
    # slow random swell (low-passed noise) so it breathes
    swell = filtered(noise(rng, n), lambda: Biquad("low", 3, 0.7), circular)
    swell = filtered(swell, lambda: Biquad("low", 3, 0.7), circular)
    top = max(abs(x) for x in swell) or 1.0
    buf = [h * (0.75 + 0.25 * s / top) * 0.5 for h, s in zip(hiss, swell)]
    crack_len = samples(0.006)
    for _ in range(int(n / RATE * 38)):
        at = int(rng.random() * n)
        amp = 0.15 + rng.random() * 0.45
        part = [(rng.random() * 2 - 1) * amp * math.exp(-i / (crack_len / 3)) for i in range(crack_len)]
        add_at(buf, at, part, circular)
    return buf


def grill_sizzle_start(rng):
    """Meat hitting the grill: a loud burst that settles into the sizzle."""
    n = samples(0.9)
    buf = sizzle_texture(rng, n, False)
    out = []
    for i, x in enumerate(buf):
        t = i / RATE
        env = min(1.0, t / 0.012) * (0.45 + 0.55 * math.exp(-t / 0.18)) * min(1.0, (0.9 - t) / 0.35)
        out.append(x * env)
    return fade_edges(out), 0.6


def grill_sizzle_loop(rng):
    n = samples(2.0)
    return sizzle_texture(rng, n, True), 0.45


def ready_ding(rng):
    """A small service bell."""
    n = samples(1.1)
    f0 = 1568.0
    partials = ((1.0, 1.0, 0.45), (2.0, 0.28, 0.30), (2.76, 0.22, 0.18), (5.4, 0.08, 0.07))
    out = []
    for i in range(n):
        t = i / RATE
        x = sum(a * math.exp(-t / d) * math.sin(TAU * f0 * r * t) for r, a, d in partials)
        out.append(x * min(1.0, t / 0.002))
    return fade_edges(out, 0.5, 30), 0.6


def burnt_warning(rng):
    """Uh-oh: a pop and two low buzzes going down."""
    n = samples(0.6)
    out = [0.0] * n
    # the pop
    for i in range(samples(0.07)):
        t = i / RATE
        out[i] += math.sin(TAU * (140 * t - 500 * t * t)) * math.exp(-t / 0.02) * 0.9
    phase = 0.0
    for start, length, freq in ((0.05, 0.2, 155.0), (0.3, 0.26, 110.0)):
        a, m = samples(start), samples(length)
        part = []
        for i in range(m):
            phase += freq * (1 - 0.08 * i / m) / RATE
            saw = 2 * (phase % 1.0) - 1
            env = min(1.0, i / samples(0.01)) * min(1.0, (m - i) / samples(0.04))
            part.append(saw * env * 0.5)
        part = filtered(part, lambda: Biquad("low", 900, 0.8))
        add_at(out, a, part)
    return fade_edges(out, 0.5, 10), 0.65


def trash_drop(rng):
    """Food into the bin: a soft thud, a bounce and a short rattle."""
    n = samples(0.5)
    out = [0.0] * n
    for at, amp in ((0.0, 1.0), (0.11, 0.45)):
        ph = 0.0
        part = []
        for i in range(samples(0.18)):
            t = i / RATE
            ph += (55 + 95 * math.exp(-t / 0.03)) / RATE
            part.append(math.sin(TAU * ph) * math.exp(-t / 0.05) * amp)
        add_at(out, samples(at), part)
    rattle = filtered(noise(rng, samples(0.3)), lambda: Biquad("band", 1900, 1.5))
    rattle = [x * math.exp(-i / samples(0.05)) * 0.6 * (0.5 + 0.5 * math.sin(TAU * 31 * i / RATE))
              for i, x in enumerate(rattle)]
    add_at(out, samples(0.015), rattle)
    return fade_edges(out, 0.5, 20), 0.65


def fryer_bubble_loop(rng):
    """Oil bubbling: a low rumble and lots of small rising bubble blips."""
    n = samples(3.0)
    rumble = filtered(noise(rng, n), lambda: Biquad("low", 380, 0.7), True)
    buf = [x * 0.5 for x in rumble]
    hiss = filtered(noise(rng, n), lambda: Biquad("high", 4000, 0.7), True)
    buf = [b + h * 0.05 for b, h in zip(buf, hiss)]
    for _ in range(int(3.0 * 32)):
        at = int(rng.random() * n)
        f0 = 260 + rng.random() * 700
        length = samples(0.02 + rng.random() * 0.04)
        amp = 0.15 + rng.random() * 0.35
        ph = 0.0
        part = []
        for i in range(length):
            u = i / length
            ph += f0 * (1 + 0.8 * u) / RATE
            part.append(math.sin(TAU * ph) * math.sin(math.pi * u) * (1 - u) * amp)
        add_at(buf, at, part, True)
    return buf, 0.45


def fries_ready(rng):
    """A bright rising three-note pluck."""
    n = samples(0.75)
    out = [0.0] * n
    for k, note in enumerate((79, 83, 86, 91)):
        f = midi_hz(note)
        amp = 0.8 if k < 3 else 0.5
        part = []
        for i in range(samples(0.45)):
            t = i / RATE
            tri = 2 * abs(2 * ((f * t) % 1.0) - 1) - 1
            part.append((0.7 * tri + 0.3 * math.sin(TAU * 2 * f * t)) * math.exp(-t / 0.12) * amp
                        * min(1.0, t / 0.003))
        add_at(out, samples(0.075 * k), part)
    return fade_edges(out, 0.5, 30), 0.6


def coin(rng):
    """Coins to the till: the classic two-tone pickup chime."""
    n = samples(0.5)
    out = []
    for i in range(n):
        t = i / RATE
        f = 987.8 if t < 0.07 else 1318.5
        # a soft square: the first odd harmonics only
        x = sum(math.sin(TAU * f * h * t) / h for h in (1, 3, 5))
        env = min(1.0, t / 0.002) * (1.0 if t < 0.07 else math.exp(-(t - 0.07) / 0.12))
        out.append(x * env)
    return fade_edges(out, 0.5, 20), 0.5


def button_click(rng):
    """A short, neutral interface click."""
    n = samples(0.05)
    tick = filtered([(rng.random() * 2 - 1) if i < samples(0.002) else 0.0 for i in range(n)],
                    lambda: Biquad("band", 3000, 3))
    out = [tick[i] * 2.5 + math.sin(TAU * 1750 * i / RATE) * math.exp(-i / samples(0.008)) * 0.6
           for i in range(n)]
    return fade_edges(out, 0.3, 10), 0.5


# --- the menu music ------------------------------------------------------------

STEP = 2205          # one sixteenth at 150 beats a minute
BAR = 16 * STEP
BARS = 8

# (step in bar, length in steps, midi note), one list per bar.
MELODY = [
    [(0, 2, 76), (2, 2, 79), (4, 4, 84), (8, 2, 79), (10, 2, 76), (12, 4, 79)],
    [(0, 2, 74), (2, 2, 79), (4, 4, 83), (8, 2, 81), (10, 2, 79), (12, 4, 74)],
    [(0, 2, 72), (2, 2, 76), (4, 4, 81), (8, 2, 79), (10, 2, 76), (12, 2, 72), (14, 2, 76)],
    [(0, 4, 77), (4, 2, 81), (6, 2, 84), (8, 4, 81), (12, 4, 79)],
    [(0, 2, 76), (2, 2, 79), (4, 2, 84), (6, 2, 88), (8, 2, 86), (10, 2, 84), (12, 4, 79)],
    [(0, 2, 83), (2, 2, 86), (4, 2, 83), (6, 2, 79), (8, 2, 81), (10, 2, 83), (12, 4, 86)],
    [(0, 2, 84), (2, 2, 81), (4, 4, 77), (8, 2, 74), (10, 2, 79), (12, 4, 83)],
    [(0, 6, 84), (6, 2, 79), (8, 2, 76), (10, 2, 74), (12, 4, 72)],
]
# Bass root per half bar: C G Am F C G F-G C.
ROOTS = [48, 48, 43, 43, 45, 45, 41, 41, 48, 48, 43, 43, 41, 43, 48, 48]


def note_env(i, hold, attack, decay, sustain, release):
    if i < attack:
        return i / attack
    if i < hold:
        return sustain + (1 - sustain) * math.exp(-(i - attack) / decay)
    level = sustain + (1 - sustain) * math.exp(-(hold - attack) / decay)
    return level * max(0.0, 1 - (i - hold) / release)


def pulse_voice(freq, hold, duty=0.25, amp=1.0):
    release = samples(0.05)
    out = []
    ph = 0.0
    for i in range(hold + release):
        vib = 1 + 0.004 * math.sin(TAU * 5.5 * i / RATE) * min(1.0, i / samples(0.15))
        ph = (ph + freq * vib / RATE) % 1.0
        x = 1.0 if ph < duty else -1.0
        out.append(x * amp * note_env(i, hold, samples(0.004), samples(0.08), 0.55, release))
    return out


def triangle_voice(freq, hold, amp=1.0):
    release = samples(0.03)
    out = []
    for i in range(hold + release):
        p = (freq * i / RATE) % 1.0
        x = 4 * abs(p - 0.5) - 1
        out.append(x * amp * note_env(i, hold, samples(0.003), samples(0.12), 0.7, release))
    return out


def menu_music(rng):
    n = BARS * BAR
    lead = [0.0] * n
    bass = [0.0] * n
    drums = [0.0] * n
    for bar, notes in enumerate(MELODY):
        for step, length, note in notes:
            hold = length * STEP - samples(0.02)
            add_at(lead, bar * BAR + step * STEP, pulse_voice(midi_hz(note), hold, amp=0.32), True)
            # a quiet echo an eighth later gives the chip lead some room
            add_at(lead, bar * BAR + step * STEP + 2 * STEP,
                   pulse_voice(midi_hz(note), hold, duty=0.5, amp=0.07), True)
    for half, root in enumerate(ROOTS):
        for k, offset in enumerate((0, 12, 7, 12)):
            start = half * 8 * STEP + k * 2 * STEP
            add_at(bass, start, triangle_voice(midi_hz(root + offset), 2 * STEP - samples(0.015), amp=0.55), True)
    kick = []
    ph = 0.0
    for i in range(samples(0.16)):
        t = i / RATE
        ph += (50 + 110 * math.exp(-t / 0.02)) / RATE
        kick.append(math.sin(TAU * ph) * math.exp(-t / 0.05) * 0.7)
    snare_noise = filtered(noise(rng, samples(0.12)), lambda: Biquad("band", 2500, 0.8))
    snare = [x * math.exp(-i / samples(0.035)) * 0.55 + math.sin(TAU * 190 * i / RATE) * math.exp(-i / samples(0.02)) * 0.25
             for i, x in enumerate(snare_noise)]
    hat_noise = filtered(noise(rng, samples(0.03)), lambda: Biquad("high", 7000, 0.7))
    hat = [x * math.exp(-i / samples(0.008)) * 0.35 for i, x in enumerate(hat_noise)]
    for bar in range(BARS):
        base = bar * BAR
        for step in (0, 8, 11):
            add_at(drums, base + step * STEP, kick, True)
        for step in (4, 12):
            add_at(drums, base + step * STEP, snare, True)
        for step in range(2, 16, 4):
            add_at(drums, base + step * STEP, hat, True)
    # soften the pulse edges a little, around the loop
    lead = filtered(lead, lambda: Biquad("low", 5200, 0.7), True)
    mix = [l + b + d for l, b, d in zip(lead, bass, drums)]
    return mix, 0.6


# --- the customers ---------------------------------------------------------------

def voiced(f0_of, n, vowels, rng, growl=0.0):
    """A small cartoon voice: a band-limited buzz at a moving pitch through two
    vowel formants that glide from one (f1, f2) pair to the next."""
    ph = 0.0
    buzz = []
    for i in range(n):
        ph += f0_of(i / n) / RATE
        saw = 2 * (ph % 1.0) - 1
        rough = 1 - growl * (0.5 + 0.5 * math.sin(TAU * 33 * i / RATE + 3 * rng.random() * growl))
        buzz.append(saw * rough)
    f1, f2 = Biquad("band", vowels[0][0], 4), Biquad("band", vowels[0][1], 6)
    out = []
    for i, x in enumerate(buzz):
        if i % 64 == 0:
            u = i / n * (len(vowels) - 1)
            k = min(int(u), len(vowels) - 2)
            w = u - k
            f1.set(vowels[k][0] * (1 - w) + vowels[k + 1][0] * w)
            f2.set(vowels[k][1] * (1 - w) + vowels[k + 1][1] * w)
        out.append(f1(x) * 1.0 + f2(x) * 0.6)
    return out


def customer_angry(rng):
    """A grumble: a low "hmm" and a growled "grr" falling at the end."""
    n = samples(0.85)
    out = [0.0] * n
    m = samples(0.22)
    hmm = voiced(lambda u: 150 - 20 * u, m, ((300, 900), (280, 800)), rng)
    add_at(out, 0, [x * math.sin(math.pi * i / m) ** 0.5 for i, x in enumerate(hmm)])
    m = samples(0.55)
    grr = voiced(lambda u: 125 + 25 * math.sin(math.pi * u) - 45 * u * u, m, ((520, 1100), (640, 1200), (480, 1000)),
                 rng, growl=0.8)
    add_at(out, samples(0.28), [x * 1.8 * min(1.0, i / samples(0.03)) * min(1.0, (m - i) / samples(0.12))
                                for i, x in enumerate(grr)])
    return fade_edges(out, 0.5, 20), 0.7


def step_thud(rng, amp):
    part = []
    ph = 0.0
    for i in range(samples(0.09)):
        t = i / RATE
        ph += (70 + 60 * math.exp(-t / 0.015)) / RATE
        part.append(math.sin(TAU * ph) * math.exp(-t / 0.03) * amp)
    scuff = filtered(noise(rng, samples(0.05)), lambda: Biquad("band", 1400, 1.2))
    for i, x in enumerate(scuff):
        part[i] += x * math.exp(-i / samples(0.012)) * amp * 0.5
    return part


def customer_away(rng):
    """A customer giving up: a breathy huff, then footsteps walking off."""
    n = samples(1.35)
    out = [0.0] * n
    m = samples(0.26)
    huff = filtered(noise(rng, m), lambda: Biquad("band", 900, 1.4))
    add_at(out, 0, [x * min(1.0, i / samples(0.02)) * math.exp(-i / samples(0.08)) * 1.6 for i, x in enumerate(huff)])
    for k in range(5):
        add_at(out, samples(0.34 + 0.2 * k), step_thud(rng, 0.95 * (0.78 ** k)))
    return fade_edges(out, 0.5, 20), 0.65


def sale(rng):
    """A happy till: the drawer's clunk and a bright two-bell ring."""
    n = samples(0.95)
    out = [0.0] * n
    clunk = filtered(noise(rng, samples(0.06)), lambda: Biquad("band", 2400, 2.0))
    add_at(out, 0, [x * math.exp(-i / samples(0.012)) * 1.2 for i, x in enumerate(clunk)])
    thump = [math.sin(TAU * 180 * i / RATE) * math.exp(-i / samples(0.02)) * 0.5 for i in range(samples(0.08))]
    add_at(out, samples(0.01), thump)
    for at, f0 in ((0.07, 2093.0), (0.16, 2637.0)):
        bell = []
        for i in range(n - samples(at)):
            t = i / RATE
            bell.append((math.sin(TAU * f0 * t) * math.exp(-t / 0.28) + 0.3 * math.sin(TAU * f0 * 2.01 * t)
                         * math.exp(-t / 0.1)) * min(1.0, t / 0.002) * 0.6)
        add_at(out, samples(at), bell)
    return fade_edges(out, 0.5, 30), 0.6


def money(rng):
    """Picking up the cash: a quick paper flutter and one soft coin clink."""
    n = samples(0.5)
    out = [0.0] * n
    m = samples(0.2)
    paper = filtered(noise(rng, m), lambda: Biquad("band", 3200, 0.9))
    flutter = [x * (0.55 + 0.45 * math.sin(TAU * 42 * i / RATE)) * math.sin(math.pi * i / m) for i, x in enumerate(paper)]
    add_at(out, 0, flutter)
    clink = []
    for i in range(samples(0.3)):
        t = i / RATE
        x = sum(a * math.sin(TAU * f * t) * math.exp(-t / d) for f, a, d in
                ((3150.0, 0.6, 0.07), (4410.0, 0.4, 0.05), (5830.0, 0.25, 0.03)))
        clink.append(x * min(1.0, t / 0.001))
    add_at(out, samples(0.17), clink)
    return fade_edges(out, 0.5, 20), 0.55


def like(rng):
    """A like token popping up: a round rising bloop and a sparkle."""
    n = samples(0.4)
    out = [0.0] * n
    ph = 0.0
    for i in range(samples(0.09)):
        t = i / RATE
        ph += (520 + 1100 * (t / 0.09) ** 0.6) / RATE
        out[i] += math.sin(TAU * ph) * math.sin(math.pi * t / 0.09) * 0.9
    for at, f in ((0.07, 2637.0), (0.12, 3520.0)):
        add_at(out, samples(at), [math.sin(TAU * f * i / RATE) * math.exp(-i / samples(0.06)) * 0.35
                                  * min(1.0, i / samples(0.002)) for i in range(samples(0.25))])
    return fade_edges(out, 0.5, 20), 0.55
# --- the end-of-day jingles ----------------------------------------------------

def jingle(notes, step_s, lead_duty, lead_amp, bass_notes):
    """A few chip notes over a triangle bass; notes are (step, length in steps, midi note)."""
    step = samples(step_s)
    last = max(st + ln for st, ln, _ in notes)
    n = last * step + samples(0.35)
    out = [0.0] * n
    for st, ln, note in notes:
        hold = ln * step - samples(0.015)
        add_at(out, st * step, pulse_voice(midi_hz(note), hold, duty=lead_duty, amp=lead_amp))
        add_at(out, st * step, triangle_voice(midi_hz(note - 12), hold, amp=lead_amp * 0.35))
    for st, ln, note in bass_notes:
        add_at(out, st * step, triangle_voice(midi_hz(note), ln * step - samples(0.015), amp=0.5))
    out = filtered(out, lambda: Biquad("low", 5200, 0.7))
    return fade_edges(out, 1, 60)


def day_won(rng):
    """The day's goal is reached: a bright rising fanfare that ends on a held major chord."""
    notes = [(0, 1, 72), (1, 1, 76), (2, 1, 79), (3, 2, 84), (5, 1, 79), (6, 4, 84), (6, 4, 88)]
    bass = [(0, 3, 48), (3, 3, 43), (6, 4, 48)]
    return jingle(notes, 0.11, 0.25, 0.3, bass), 0.6


def day_lost(rng):
    """The day ends below its goal: a slow falling line that settles on a soft minor note."""
    notes = [(0, 2, 72), (2, 2, 71), (4, 2, 69), (6, 2, 68), (8, 6, 67)]
    bass = [(0, 4, 45), (4, 4, 41), (8, 6, 43)]
    return jingle(notes, 0.14, 0.5, 0.28, bass), 0.5


SOUNDS = [
    # file, maker, loops, what it is for
    ("tray_tap.wav", tray_tap, False, "tapping a tray: an ingredient goes to the counter"),
    ("sauce_squirt.wav", sauce_squirt, False, "a sauce bottle squirting onto food"),
    ("grill_sizzle_start.wav", grill_sizzle_start, False, "an ingredient landing on the grill"),
    ("grill_sizzle_loop.wav", grill_sizzle_loop, True, "cooking on the grill (loops)"),
    ("ready_ding.wav", ready_ding, False, "grilled ingredient is ready"),
    ("burnt_warning.wav", burnt_warning, False, "grilled ingredient burns"),
    ("trash_drop.wav", trash_drop, False, "food thrown into the trash"),
    ("fryer_bubble_loop.wav", fryer_bubble_loop, True, "the fryer cooking fries (loops)"),
    ("fries_ready.wav", fries_ready, False, "fries done, portions filled"),
    ("coin.wav", coin, False, "money collected, like picked up"),
    ("button_click.wav", button_click, False, "menu and window buttons"),
    ("menu_music_loop.wav", menu_music, True, "menu music (loops, 12.8 s)"),
    ("customer_angry.wav", customer_angry, False, "a customer runs out of patience (a grumble)"),
    ("customer_away.wav", customer_away, False, "a customer leaves without paying (a huff and footsteps)"),
    ("sale.wav", sale, False, "food or fries served to a customer (a happy till)"),
    ("money.wav", money, False, "the money a customer left is picked up"),
    ("like.wav", like, False, "a like token popping out for a perfect order"),
    ("day_won.wav", day_won, False, "the won-day screen: the goal is reached"),
    ("day_lost.wav", day_lost, False, "the lost-day screen: the goal is missed"),
]


def to_pcm(buf):
    return b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767))))) for x in buf)


def write(path, buf):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(to_pcm(buf))


def read(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2 and w.getframerate() == RATE, path
        raw = w.readframes(w.getnframes())
    return [v / 32767 for (v,) in struct.iter_unpack("<h", raw)]


def db(x):
    return 20 * math.log10(x) if x > 0 else -999.0


def check(out_dir):
    """Levels of every file: peak, loudness, DC offset, clipping, and how well
    the ends meet (for loops the step across the seam against a typical step)."""
    total = 0
    ok = True
    print("%-24s %6s %8s %8s %9s %5s  %s" % ("file", "secs", "peak dB", "rms dB", "dc", "clip", "ends"))
    for name, _, loops, _ in SOUNDS:
        path = os.path.join(out_dir, name)
        total += os.path.getsize(path)
        x = read(path)
        peak = max(abs(v) for v in x)
        rms = math.sqrt(sum(v * v for v in x) / len(x))
        dc = sum(x) / len(x)
        clip = sum(1 for v in x if abs(v) >= 0.9999)
        diffs = sorted(abs(x[i + 1] - x[i]) for i in range(len(x) - 1))
        typical = diffs[int(len(diffs) * 0.99)]
        if loops:
            seam = abs(x[0] - x[-1])
            ends = "seam step %.4f (99%% of steps below %.4f)" % (seam, typical)
            good = seam <= typical
        else:
            ends = "first %.4f last %.4f" % (x[0], x[-1])
            good = abs(x[0]) < 0.01 and abs(x[-1]) < 0.01
        good = good and clip == 0 and abs(dc) < 0.002 and -12 < db(peak) < -0.5
        ok = ok and good
        print("%-24s %6.2f %8.1f %8.1f %9.5f %5d  %s%s" % (name, len(x) / RATE, db(peak), db(rms), dc, clip, ends,
                                                         "" if good else "   <-- check"))
    print("total %.0f KB" % (total / 1024))
    return ok and total < 2 * 1024 * 1024


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=OUT_DIR, help="folder for the WAV files (default: assets/sounds)")
    ap.add_argument("--check", action="store_true", help="only print the levels of the files in --out")
    ap.add_argument("--only", help="make only this file")
    args = ap.parse_args()
    if not args.check:
        os.makedirs(args.out, exist_ok=True)
        for index, (name, maker, loops, _) in enumerate(SOUNDS):
            if args.only and args.only != name:
                continue
            rng = random.Random(1000 + index)
            buf, peak = maker(rng)
            buf = normalise(remove_dc(buf), peak)
            if not loops:
                buf = fade_edges(buf, 0.3, 3)
            write(os.path.join(args.out, name), buf)
            print("wrote", name)
    return 0 if check(args.out) else 1


if __name__ == "__main__":
    sys.exit(main())
