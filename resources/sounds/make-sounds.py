#!/usr/bin/env python3
"""Writes the program's own expansion sounds: a few short tones, made here
so that no sound of anyone else is shipped. Run it again after changing a
sound; the .wav files it writes are committed."""

import math
import struct
import wave
from pathlib import Path

RATE = 22050


def tone(frequencies, seconds, decay):
    """Sums sine waves with a quick attack and an exponential decay."""
    frames = []
    count = int(RATE * seconds)
    for i in range(count):
        t = i / RATE
        attack = min(1.0, i / (RATE * 0.004))
        envelope = attack * math.exp(-decay * t)
        sample = sum(math.sin(2 * math.pi * f(t) * t) for f in frequencies) / len(frequencies)
        frames.append(int(max(-1.0, min(1.0, sample * envelope * 0.6)) * 32767))
    return frames


def constant(frequency):
    return lambda t: frequency


def rising(start, end, seconds):
    return lambda t: start + (end - start) * min(1.0, t / seconds)


SOUNDS = {
    "Chirp": tone([rising(1200, 2200, 0.12)], 0.14, 18),
    "Pluck": tone([constant(660), constant(1320)], 0.25, 16),
    "Tick": tone([constant(2400)], 0.05, 60),
}

for name, frames in SOUNDS.items():
    with wave.open(str(Path(__file__).with_name(name + ".wav")), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(frames), *frames))
