#!/usr/bin/env python3
"""Finds a song and a sound in an audio capture of the game.

Usage: sound_check.py CAPTURE.raw SONG.wav SHOT.wav
The capture is raw signed 16-bit little-endian stereo at 44100 Hz (SDL's disk
audio driver); the song and the shot are the offline renders of what the game
should have played. The song must be found from its start somewhere in the
capture (its loudness envelope follows the render's), and after it, on top of
the music, the energy of the shot. Prints what it found; exit status 1 when
either is missing.
"""
import array
import math
import sys
import wave

BLOCK = 441  # 10 ms at 44100 Hz


def blocks_from_samples(samples, channels):
    """Mean square of the left channel per 10 ms block."""
    out = []
    step = BLOCK * channels
    for start in range(0, len(samples) - step + 1, step):
        acc = 0
        for i in range(start, start + step, channels):
            v = samples[i]
            acc += v * v
        out.append(acc / BLOCK)
    return out


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getframerate() == 44100, path
        data = array.array("h", w.readframes(w.getnframes()))
        return blocks_from_samples(data, w.getnchannels())


def correlation(a, b):
    n = min(len(a), len(b))
    if n < 10:
        return 0.0
    a, b = a[:n], b[:n]
    ma, mb = sum(a) / n, sum(b) / n
    num = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    da = math.sqrt(sum((x - ma) ** 2 for x in a))
    db = math.sqrt(sum((y - mb) ** 2 for y in b))
    return num / (da * db) if da > 0 and db > 0 else 0.0


def main():
    capture_path, song_path, shot_path = sys.argv[1:4]
    raw = array.array("h")
    with open(capture_path, "rb") as f:
        raw.frombytes(f.read())
    if sys.byteorder != "little":
        raw.byteswap()
    cap = blocks_from_samples(raw, 2)
    song = read_wav(song_path)
    shot = read_wav(shot_path)
    print("capture %.2f s, song %.2f s, shot %.2f s" % (len(cap) / 100, len(song) / 100, len(shot) / 100))

    # The song: the lag at which the capture's envelope follows the render's.
    window = min(200, len(song))
    best_lag, best = -1, -1.0
    for lag in range(0, len(cap) - window):
        c = correlation(cap[lag:lag + window], song[:window])
        if c > best:
            best_lag, best = lag, c
    print("song found at %.2f s, envelope correlation %.3f" % (best_lag / 100, best))
    if best < 0.8:
        print("FAILED: the level's song is not in the capture")
        return 1

    # The shot: what the capture holds beyond the music, at the lag where it
    # follows the shot's envelope.
    scale_num = sum(cap[best_lag + i] * song[i] for i in range(window))
    scale_den = sum(song[i] * song[i] for i in range(window))
    scale = scale_num / scale_den if scale_den else 1.0
    residual = []
    for i in range(len(cap)):
        j = i - best_lag
        music = song[j % len(song)] * scale if j >= 0 else 0.0
        residual.append(cap[i] - music)
    shot_energy = sum(shot)
    found_at, found = -1, -1.0
    for lag in range(best_lag, len(cap) - len(shot)):
        c = correlation(residual[lag:lag + len(shot)], shot)
        if c > found:
            found_at, found = lag, c
    extra = sum(residual[found_at:found_at + len(shot)]) if found_at >= 0 else 0
    print("shot found at %.2f s, envelope correlation %.3f, energy %.2f of the render's"
          % (found_at / 100, found, extra / shot_energy if shot_energy else 0))
    if found < 0.6 or extra < 0.4 * shot_energy:
        print("FAILED: the weapon's sound is not in the capture")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
