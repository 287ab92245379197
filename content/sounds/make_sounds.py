#!/usr/bin/env python3
"""Makes every sound and music loop of the game.

Run from anywhere: python3 content/sounds/make_sounds.py
Needs sox (Ogg Vorbis encoding). The same seed gives the same files.
"""

import math
import os
import random
import struct
import subprocess
import tempfile
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))
rng = random.Random(20260301)
TAU = 2 * math.pi


# ---- Building blocks: a sound is a list of floats, -1..1 ----

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(dst, src, at=0.0, gain=1.0):
    start = int(at * RATE)
    if start + len(src) > len(dst):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    for i, s in enumerate(src):
        dst[start + i] += s * gain
    return dst


def envelope(n, attack, release, hold=None, curve=3.0):
    """Rises over `attack` seconds, holds until `hold` (or not at all), then dies away over `release`."""
    a = max(1, int(attack * RATE))
    h = max(a, int(hold * RATE)) if hold is not None else a
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < h:
            out.append(1.0)
        else:
            out.append(math.exp(-curve * (i - h) / r))
    return out


def decay(seconds, attack=0.003, tau=0.1):
    n = int(seconds * RATE)
    a = max(1, int(attack * RATE))
    return [(i / a if i < a else math.exp(-(i - a) / (tau * RATE))) for i in range(n)]


def shape(samples, env):
    return [s * e for s, e in zip(samples, env)]


def osc(freq, seconds, wave_kind="sine", phase=0.0, vibrato=0.0, vib_rate=5.0):
    """freq may be a number or a function of time."""
    n = int(seconds * RATE)
    out = []
    p = phase
    for i in range(n):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * vib_rate * t)
        p += f / RATE
        x = p % 1.0
        if wave_kind == "sine":
            v = math.sin(TAU * x)
        elif wave_kind == "tri":
            v = 4 * abs(x - 0.5) - 1
        elif wave_kind == "saw":
            v = 2 * x - 1
        else:  # soft square
            v = math.tanh(3 * math.sin(TAU * x))
        out.append(v)
    return out


def noise(seconds):
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def lowpass(samples, cutoff):
    """One pole; cutoff may be a function of the sample index."""
    out, y = [], 0.0
    for i, s in enumerate(samples):
        c = cutoff(i) if callable(cutoff) else cutoff
        k = 1 - math.exp(-TAU * c / RATE)
        y += k * (s - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [s - l for s, l in zip(samples, low)]


def bandpass(samples, centre, q=2.0):
    """A state-variable filter; centre may be a function of the sample index."""
    low = band = 0.0
    out = []
    damp = 1.0 / q
    for i, s in enumerate(samples):
        c = centre(i) if callable(centre) else centre
        f = 2 * math.sin(math.pi * min(c, RATE / 6) / RATE)
        low += f * band
        high = s - low - damp * band
        band += f * high
        out.append(band)
    return out


def bell(freq, seconds, tau=0.35, bright=1.0):
    """A struck metal bar: a few inharmonic partials that die away at their own rates."""
    out = silence(seconds)
    for ratio, amp, t in ((1, 1, 1), (2.0, 0.35 * bright, 0.6), (3.01, 0.18 * bright, 0.4), (4.2, 0.08 * bright, 0.25)):
        mix(out, shape(osc(freq * ratio, seconds), decay(seconds, 0.002, tau * t)), 0, amp)
    return out


def pluck(freq, seconds, brightness=0.5):
    """A plucked string (Karplus-Strong)."""
    period = max(2, int(RATE / freq))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    buf = lowpass(buf, 2000 + 6000 * brightness)
    out = []
    keep = 0.996
    for i in range(int(seconds * RATE)):
        j = i % period
        nxt = buf[(j + 1) % period]
        v = buf[j]
        buf[j] = keep * 0.5 * (v + nxt)
        out.append(v)
    return out


def thud(seconds=0.4, freq=70, drop=40, tau=0.09):
    body = shape(osc(lambda t: freq + drop * math.exp(-t * 30), seconds), decay(seconds, 0.002, tau))
    grit = shape(lowpass(noise(seconds), 900), decay(seconds, 0.001, tau * 0.4))
    return mix(body, grit, 0, 0.6)


def normalise(samples, peak=0.89):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def fade_edges(samples, fade_in=0.002, fade_out=0.01):
    n = len(samples)
    a, b = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(min(a, n)):
        samples[i] *= i / a
    for i in range(min(b, n)):
        samples[n - 1 - i] *= i / b
    return samples


def fold_loop(samples, seconds):
    """Makes a seamless loop of `seconds`: whatever rings on past the end is laid over the start."""
    n = int(seconds * RATE)
    out = samples[:n] + [0.0] * max(0, n - len(samples))
    for i, s in enumerate(samples[n:]):
        out[i % n] += s
    return out


def note(name):
    """'A4' -> Hz; sharps as '#'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0) - (1 if "b" in name[1:] else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def write(path, channels):
    """channels: one list (mono) or two (stereo)."""
    if isinstance(channels[0], float):
        channels = [channels]
    n = max(len(c) for c in channels)
    channels = [c + [0.0] * (n - len(c)) for c in channels]
    target = os.path.join(HERE, path + ".ogg")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "x.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(len(channels))
            w.setsampwidth(2)
            w.setframerate(RATE)
            frames = bytearray()
            for i in range(n):
                for c in channels:
                    frames += struct.pack("<h", int(max(-1.0, min(1.0, c[i])) * 32767))
            w.writeframes(bytes(frames))
        subprocess.run(["sox", wav, "-C", "4", target], check=True)
    print("made", path)


# ---- Interface ----

def ui_sounds():
    for i, f in enumerate((1900, 2150)):
        tick = shape(osc(f, 0.05), decay(0.05, 0.0005, 0.008))
        body = shape(osc(f / 2, 0.06, "tri"), decay(0.06, 0.001, 0.015))
        click = mix(tick, body, 0, 0.7)
        write("ui/click_%d" % (i + 1), fade_edges(normalise(click, 0.7)))

    def pop(f0, f1, seconds=0.14):
        s = shape(osc(lambda t: f0 + (f1 - f0) * min(1, t / (seconds * 0.6)), seconds), envelope(int(seconds * RATE), 0.006, seconds * 0.5))
        s = mix(s, shape(osc(lambda t: 2 * (f0 + (f1 - f0) * min(1, t / (seconds * 0.6))), seconds), decay(seconds, 0.004, 0.03)), 0, 0.15)
        return fade_edges(normalise(s, 0.6))

    write("ui/pop_show", pop(480, 920))
    write("ui/pop_hide", pop(820, 430))

    coin = silence(0.7)
    mix(coin, bell(note("E6"), 0.7, 0.25), 0.0, 0.8)
    mix(coin, bell(note("B6"), 0.6, 0.3), 0.07, 0.9)
    write("ui/buy", fade_edges(normalise(coin, 0.75)))

    up = silence(0.9)
    for i, n in enumerate(("C5", "E5", "G5", "C6")):
        mix(up, bell(note(n), 0.6, 0.22, 0.6), i * 0.07, 0.7 + 0.1 * i)
    write("ui/upgrade", fade_edges(normalise(up, 0.75)))

    sparkle = silence(1.1)
    for i, n in enumerate(("G5", "C6", "E6", "G6", "C7")):
        mix(sparkle, bell(note(n), 0.7, 0.2, 0.4), i * 0.06, 0.6)
    write("ui/reward", fade_edges(normalise(sparkle, 0.7)))

    seconds = 0.55
    hiss = bandpass(noise(seconds), lambda i: 3500 + 2500 * i / (seconds * RATE), 1.2)
    hiss = shape(hiss, envelope(int(seconds * RATE), 0.05, 0.12, hold=0.35))
    write("ui/paint", fade_edges(normalise(hiss, 0.5)))

    wrench = silence(0.55)
    for i in range(5):
        mix(wrench, shape(bandpass(noise(0.03), 2800, 4), decay(0.03, 0.0005, 0.006)), i * 0.055, 0.8)
    mix(wrench, thud(0.3, 110, 60, 0.05), 0.3, 0.9)
    mix(wrench, bell(620, 0.3, 0.15, 0.5), 0.3, 0.15)
    write("ui/wheel", fade_edges(normalise(wrench, 0.75)))


# ---- Jingles ----

def jingles():
    beat = 0.16
    win = silence(2.6)
    melody = (("C5", 0), ("E5", 1), ("G5", 2), ("C6", 3), ("G5", 4.5), ("C6", 5))
    for n, at in melody:
        length = 1.4 if at == 5 else 0.35
        lead = shape(osc(note(n), length, "tri"), decay(length, 0.005, 0.12 if at < 5 else 0.5))
        mix(win, lead, at * beat, 0.55)
        mix(win, bell(note(n), length, 0.25, 0.5), at * beat, 0.25)
    for n in ("C4", "E4", "G4", "C5"):
        pad = shape(lowpass(osc(note(n), 1.8, "saw"), 1500), envelope(int(1.8 * RATE), 0.03, 0.6, hold=0.9))
        mix(win, pad, 5 * beat, 0.12)
    mix(win, shape(osc(note("C3"), 1.6), decay(1.6, 0.005, 0.5)), 5 * beat, 0.45)
    write("jingles/level_complete", fade_edges(normalise(win, 0.8), 0.002, 0.2))

    out = silence(1.7)
    for i, (n, length) in enumerate((("G4", 0.22), ("D#4", 0.22), ("D4", 1.1))):
        at = i * 0.24
        tone = mix(osc(note(n), length, "saw"), osc(note(n) * 1.005, length, "saw"), 0, 1.0)
        tone = lowpass(tone, lambda k: 900 + 1800 * math.exp(-k / (0.15 * RATE)))
        tone = shape(tone, envelope(len(tone), 0.01, 0.35 if length > 0.5 else 0.06, hold=length * 0.6))
        mix(out, tone, at, 0.5)
    mix(out, thud(0.6, 60, 30, 0.18), 0.48, 0.5)
    write("jingles/time_out", fade_edges(normalise(out, 0.8), 0.002, 0.15))


# ---- Vehicles ----

def vehicle_sounds():
    seconds = 1.0
    horn = silence(seconds)
    for f in (185.0, 233.0, 277.0):
        tone = mix(osc(f, seconds, "saw"), osc(f * 1.004, seconds, "saw"), 0, 0.8)
        mix(horn, tone, 0, 0.4)
    horn = lowpass(lowpass(horn, 1800), 2600)
    horn = shape(horn, envelope(len(horn), 0.04, 0.08, hold=0.85, curve=5))
    write("vehicle/horn", fade_edges(normalise(horn, 0.8)))

    beep = lowpass(osc(1250, 0.32, "square"), 4000)
    beep = shape(beep, envelope(len(beep), 0.008, 0.03, hold=0.27, curve=6))
    write("vehicle/reverse_beep", fade_edges(normalise(beep, 0.6)))

    door = silence(1.0)
    hiss = bandpass(noise(0.65), lambda i: 2600 - 1400 * i / (0.65 * RATE), 1.5)
    mix(door, shape(hiss, envelope(len(hiss), 0.01, 0.15, hold=0.45)), 0, 0.6)
    mix(door, thud(0.35, 90, 50, 0.06), 0.62, 0.9)
    mix(door, shape(bandpass(noise(0.05), 1800, 3), decay(0.05, 0.001, 0.01)), 0.62, 0.5)
    write("vehicle/door_open", fade_edges(normalise(door, 0.8)))

    couple = silence(0.7)
    mix(couple, thud(0.5, 80, 80, 0.08), 0, 1.0)
    mix(couple, bell(410, 0.6, 0.2, 0.8), 0.005, 0.25)
    mix(couple, bell(1030, 0.4, 0.1, 0.5), 0.01, 0.12)
    mix(couple, thud(0.3, 120, 40, 0.04), 0.12, 0.5)
    write("vehicle/body_connect", fade_edges(normalise(couple, 0.85)))

    seconds = 1.6
    whine = osc(lambda t: 180 + 60 * min(1, t / 0.3), seconds, "saw")
    whine = shape(lowpass(whine, 900), envelope(int(seconds * RATE), 0.15, 0.1, hold=1.3, curve=6))
    ramp = mix(whine, thud(0.4, 70, 40, 0.1), 1.35, 1.5)
    write("vehicle/ramp", fade_edges(normalise(ramp, 0.75)))

    write("vehicle/collision", fade_edges(normalise(mix(thud(0.5, 55, 60, 0.12), bandpass(shape(noise(0.2), decay(0.2, 0.001, 0.03)), 1200, 1), 0, 0.5), 0.9)))

    loop = 2.0
    crunch = silence(loop)
    for _ in range(90):
        grain = shape(bandpass(noise(0.03), rng.uniform(1500, 4500), 2.5), decay(0.03, 0.001, 0.006))
        mix(crunch, grain, rng.uniform(0, loop), rng.uniform(0.2, 0.6))
    rumble = lowpass(noise(loop), 300)
    mix(crunch, rumble, 0, 0.5)
    write("vehicle/gravel", normalise(fold_loop(crunch, loop), 0.6))

    def diesel(fire, seconds, roughness, bright):
        """A six-cylinder diesel: firing pulses, each a little different, through a body resonance."""
        out = silence(seconds + 0.2)
        period = 1.0 / fire
        count = int(round(seconds / period))
        period = seconds / count  # A whole number of firings, so the loop closes.
        for k in range(count):
            at = k * period + rng.uniform(-roughness, roughness) * period
            f = 60 + rng.uniform(-6, 6)
            pulse = shape(osc(f, 0.09), decay(0.09, 0.001, 0.018))
            pulse = mix(pulse, shape(lowpass(noise(0.04), bright), decay(0.04, 0.0005, 0.006)), 0, 0.5)
            mix(out, pulse, max(0.0, at), rng.uniform(0.8, 1.0))
        out = lowpass(out, bright * 1.5)
        hum = osc(fire / 2, seconds + 0.2, "tri")
        mix(out, hum, 0, 0.08)
        return normalise(fold_loop(out, seconds), 0.7)

    write("vehicle/engine_idle", diesel(38, 2.0, 0.04, 700))
    write("vehicle/engine_run", diesel(60, 2.0, 0.02, 1400))

    tick = silence(1.0)
    for at, f in ((0.0, 2400), (0.5, 1900)):
        click = shape(bandpass(noise(0.02), f, 5), decay(0.02, 0.0005, 0.003))
        mix(tick, click, at, 1.0)
        mix(tick, shape(osc(f / 3, 0.02), decay(0.02, 0.0005, 0.004)), at, 0.4)
    write("vehicle/indicator_tick", normalise(tick, 0.5))

    seconds = 0.9
    squeal = osc(lambda t: 2700 + 90 * math.sin(TAU * 7 * t) - 200 * t, seconds)
    squeal = mix(squeal, osc(lambda t: 5400 + 180 * math.sin(TAU * 7 * t), seconds), 0, 0.2)
    squeal = shape(squeal, envelope(len(squeal), 0.08, 0.1, hold=0.55, curve=6))
    air = bandpass(noise(0.5), 3000, 1)
    squeal = mix(squeal, shape(air, envelope(len(air), 0.01, 0.1, hold=0.3)), 0.55, 0.35)
    write("vehicle/brake_squeal", fade_edges(normalise(squeal, 0.45)))

    loop = 2.0
    rotor = silence(loop)
    blades = 36  # Blade passes in the loop, 18 a second.
    for k in range(blades):
        chop = shape(lowpass(noise(0.06), 500), decay(0.06, 0.004, 0.02))
        mix(rotor, mix(chop, shape(osc(45, 0.06), decay(0.06, 0.002, 0.02)), 0, 0.8), k * loop / blades, 1.0)
    mix(rotor, lowpass(osc(1100, loop + 0.1, "saw"), 1500), 0, 0.05)
    write("vehicle/rotor", normalise(fold_loop(rotor, loop), 0.7))

    seconds = 0.8
    whoosh = bandpass(noise(seconds), lambda i: 400 + 1800 * math.sin(math.pi * i / (seconds * RATE)), 1.3)
    whoosh = shape(whoosh, [math.sin(math.pi * i / (seconds * RATE)) ** 2 for i in range(int(seconds * RATE))])
    write("vehicle/ride", fade_edges(normalise(whoosh, 0.5)))


def ambient():
    loop = 8.0
    sea = silence(loop)
    base = lowpass(noise(loop + 1), 500)
    swell = [0.45 + 0.55 * math.sin(math.pi * ((i / RATE) % 4.0) / 4.0) ** 3 for i in range(len(base))]
    mix(sea, shape(base, swell), 0, 1.0)
    foam = highpass(lowpass(noise(loop + 1), 3000), 800)
    mix(sea, shape(foam, [s ** 2 for s in swell]), 0, 0.4)
    write("ambient/ocean_loop", normalise(fold_loop(sea, loop), 0.5))


# ---- Music: short calm loops, each a whole number of bars ----

def song(name, bpm, chords, bass_pattern, arp_pattern, drums, lead=None, bars_per_chord=1):
    beat = 60.0 / bpm
    bar = 4 * beat
    length = bar * bars_per_chord * len(chords)
    left, right = silence(length + 3), silence(length + 3)

    def stereo(samples, at, gain, pan):
        mix(left, samples, at, gain * math.cos((pan + 1) * math.pi / 4))
        mix(right, samples, at, gain * math.sin((pan + 1) * math.pi / 4))

    for ci, chord in enumerate(chords):
        start = ci * bar * bars_per_chord
        span = bar * bars_per_chord
        for k, n in enumerate(chord):
            pad = mix(osc(note(n), span + 1.0, "saw"), osc(note(n) * 1.006, span + 1.0, "saw"), 0, 1)
            pad = lowpass(lowpass(pad, 900), 1400)
            pad = shape(pad, envelope(len(pad), 0.4, 0.5, hold=span))
            stereo(pad, start, 0.035, -0.5 + k * 0.5)
        root = note(chord[0][0] + "2")
        for step, at in bass_pattern:
            for rep in range(bars_per_chord):
                f = root * (1.5 if step == 5 else 2 if step == 8 else 1)
                b = shape(mix(osc(f, beat * 1.2), osc(f * 2, beat * 1.2, "tri"), 0, 0.25), decay(beat * 1.2, 0.005, beat * 0.5))
                stereo(b, start + rep * bar + at * beat, 0.32, 0)
        for rep in range(bars_per_chord):
            for i, at in enumerate(arp_pattern):
                n = chord[i % len(chord)]
                octave = int(n[-1]) + 1
                p = shape(pluck(note(n[:-1] + str(octave)), beat * 2, 0.4), decay(beat * 2, 0.002, beat * 0.8))
                stereo(p, start + rep * bar + at * beat, 0.22, 0.6 if i % 2 else -0.6)
    if lead:
        for n, at, dur in lead:
            tone = shape(osc(note(n), dur * beat + 0.3, "tri", vibrato=0.004, vib_rate=5), envelope(int((dur * beat + 0.3) * RATE), 0.03, 0.25, hold=dur * beat))
            stereo(lowpass(tone, 2500), at * beat, 0.16, 0.15)
            stereo(lowpass(tone, 1500), at * beat + beat * 0.75, 0.05, -0.4)  # A soft echo.
    if drums:
        bars = int(length / bar)
        for b_i in range(bars):
            t0 = b_i * bar
            for at in (0, 2):
                stereo(thud(0.35, 55, 70, 0.07), t0 + at * beat, 0.35, 0)
            for at in (1, 3):
                snare = shape(bandpass(noise(0.18), 1800, 0.8), decay(0.18, 0.001, 0.05))
                stereo(snare, t0 + at * beat, 0.12, 0.1)
            for h in range(8):
                hat = shape(highpass(noise(0.05), 7000), decay(0.05, 0.0005, 0.012))
                stereo(hat, t0 + h * beat / 2, 0.07 if h % 2 else 0.1, 0.35)
    left = fold_loop(left, length)
    right = fold_loop(right, length)
    peak = max(max(abs(s) for s in left), max(abs(s) for s in right))
    write(name, [[s * 0.8 / peak for s in left], [s * 0.8 / peak for s in right]])


def music():
    # Menus: unhurried, no drums.
    song("music/menu", 84,
         [("F3", "A3", "C4", "E4"), ("D3", "F3", "A3", "C4"), ("A#2", "D3", "F3", "A3"), ("C3", "E3", "G3", "A#3")],
         [(1, 0), (5, 2)], [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5], False,
         lead=[("A4", 0, 3), ("G4", 4, 2), ("F4", 6, 2), ("A4", 8, 3), ("C5", 12, 2), ("A#4", 14, 2)],
         bars_per_chord=2)
    # Driving: a light groove.
    song("music/drive_a", 104,
         [("C3", "E3", "G3", "B3"), ("A2", "C3", "E3", "G3"), ("F2", "A2", "C3", "E3"), ("G2", "B2", "D3", "F3")],
         [(1, 0), (1, 1.5), (5, 2), (8, 3)], [0, 0.75, 1.5, 2, 2.75, 3.5], True,
         lead=[("E4", 0, 1.5), ("G4", 1.5, 1.5), ("A4", 4, 3), ("G4", 8, 1.5), ("E4", 9.5, 1.5), ("D4", 12, 3)],
         bars_per_chord=2)
    song("music/drive_b", 96,
         [("D3", "F3", "A3", "C4"), ("G2", "B2", "D3", "F3"), ("C3", "E3", "G3", "B3"), ("A2", "C3", "E3", "G3")],
         [(1, 0), (5, 1.5), (1, 2), (8, 3.5)], [0, 0.5, 1.5, 2, 2.5, 3.5], True,
         lead=[("A4", 2, 2), ("C5", 4, 1), ("B4", 5, 3), ("G4", 10, 2), ("E4", 12, 4)],
         bars_per_chord=2)


if __name__ == "__main__":
    ui_sounds()
    jingles()
    vehicle_sounds()
    ambient()
    music()
