#!/usr/bin/env python3
"""Synthesise Hutsel's two answer sounds into data/Geluid/.

    goed.wav  a short, bright rising chime for a right answer
    fout.wav  a soft falling "oh-oh" for a wrong answer

Only the standard library is used (wave, struct, math) and nothing is
random, so every run writes byte-identical files.

    python3 tools/gengeluid.py [output-directory]
"""

import math
import os
import struct
import sys
import wave

RATE = 44100
# Both sounds get the same loudness (RMS over the whole file), so that a wrong answer never
# sounds more prominent than a right one. The level leaves room for the music under it: the
# game mixes the tunes at half volume, whose loudest peak is then about -9 dBFS, and the
# loudest peak of an effect (the bell's, at about -6 dBFS) over it stays below -1 dBFS.
RMS = 10 ** (-18.5 / 20.0)
MAX_PEAK = 10 ** (-5.5 / 20.0)


def seconds(n):
    return int(round(n * RATE))


def raised_cosine(x):
    """0 -> 1 over x in [0, 1], smooth at both ends (no click)."""
    if x <= 0.0:
        return 0.0
    if x >= 1.0:
        return 1.0
    return 0.5 - 0.5 * math.cos(math.pi * x)


def add_bell(buf, start, freq, length, decay, level):
    """One chime stroke: a sine with a few quickly dying overtones.

    The slightly inharmonic upper partial (2.76 x) is what makes a struck
    bar sound like a bell rather than an organ; it dies away much faster
    than the fundamental so the tail stays pure.
    """
    partials = (
        (1.0, 1.00, 1.0),   # (frequency ratio, amplitude, decay speed-up)
        (2.0, 0.22, 1.8),
        (2.76, 0.10, 3.5),
        (4.0, 0.04, 5.0),
    )
    attack = 0.006
    n0 = seconds(start)
    for i in range(seconds(length)):
        idx = n0 + i
        if idx >= len(buf):
            break
        t = i / RATE
        env_a = raised_cosine(t / attack)
        s = 0.0
        for ratio, amp, speed in partials:
            s += amp * math.exp(-t * speed / decay) * math.sin(2 * math.pi * freq * ratio * t)
        buf[idx] += level * env_a * s


def add_hum(buf, start, length, f_from, f_to, level):
    """A warm, rounded tone gliding from f_from to f_to.

    Phase is integrated sample by sample so the glide has no jumps. The
    small second and third harmonics give it a voice-like "oh" without
    any edge; the slow attack and release keep it gentle for children.
    """
    attack, release = 0.035, 0.09
    n = seconds(length)
    n0 = seconds(start)
    phase = 0.0
    for i in range(n):
        idx = n0 + i
        if idx >= len(buf):
            break
        t = i / RATE
        x = i / max(1, n - 1)
        # ease the pitch down: most of the fall happens late, like a sigh
        f = f_from + (f_to - f_from) * (x * x)
        vib = 1.0 + 0.004 * math.sin(2 * math.pi * 5.0 * t) * x
        phase += 2 * math.pi * f * vib / RATE
        env = raised_cosine(t / attack) * raised_cosine((length - t) / release)
        env *= 1.0 - 0.25 * x  # a little softer towards the end
        s = math.sin(phase) + 0.22 * math.sin(2 * phase) + 0.06 * math.sin(3 * phase)
        buf[idx] += level * env * s


def rms(buf):
    return math.sqrt(sum(v * v for v in buf) / len(buf))


def finish(buf, fade_in=0.003, fade_out=0.04):
    """Fade both ends to true zero and scale the whole to the common RMS."""
    n = len(buf)
    fi, fo = seconds(fade_in), seconds(fade_out)
    for i in range(min(fi, n)):
        buf[i] *= raised_cosine(i / fi)
    for i in range(min(fo, n)):
        buf[n - 1 - i] *= raised_cosine(i / fo)
    level = rms(buf)
    if level == 0.0:
        raise ValueError("silent buffer")
    out = [v * RMS / level for v in buf]
    if max(abs(v) for v in out) > MAX_PEAK:
        raise ValueError("a peak above %.1f dBFS would eat the music's headroom" % (20 * math.log10(MAX_PEAK)))
    return out


def write_wav(path, samples):
    frames = bytearray()
    for v in samples:
        q = int(round(v * 32767.0))
        q = max(-32767, min(32767, q))
        frames += struct.pack('<h', q)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def make_goed():
    # C6 - E6 - G6, a major arpeggio struck quickly upwards, plus a soft
    # C7 on top that rings the longest and leaves a "sparkle".
    length = 0.78
    buf = [0.0] * seconds(length)
    strokes = (
        (0.000, 1046.50, 0.80),
        (0.085, 1318.51, 0.85),
        (0.170, 1567.98, 0.95),
        (0.255, 2093.00, 0.45),
    )
    for start, freq, level in strokes:
        add_bell(buf, start, freq, length - start, decay=0.16, level=level)
    return finish(buf, fade_in=0.002, fade_out=0.06)


def make_fout():
    # "oh-oh": G4 then a falling E4 (a minor third, the interval of a sigh).
    length = 0.82
    buf = [0.0] * seconds(length)
    add_hum(buf, 0.00, 0.27, 392.00, 385.0, 1.0)
    add_hum(buf, 0.31, 0.50, 329.63, 300.0, 0.95)
    return finish(buf, fade_in=0.004, fade_out=0.05)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'data', 'Geluid')
    os.makedirs(out, exist_ok=True)
    for name, maker in (('goed.wav', make_goed), ('fout.wav', make_fout)):
        path = os.path.join(out, name)
        samples = maker()
        write_wav(path, samples)
        print('%s  %.3f s  peak %.2f dBFS  RMS %.2f dBFS' % (
            os.path.normpath(path), len(samples) / RATE,
            20 * math.log10(max(abs(v) for v in samples)), 20 * math.log10(rms(samples))))


if __name__ == '__main__':
    main()
