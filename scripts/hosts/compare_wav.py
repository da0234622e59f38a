#!/usr/bin/env python3
"""Compares two float or PCM WAV files sample by sample (standard library only).

Usage: compare_wav.py A.wav B.wav [--skip N] [--frames N] [--tolerance T] [--lag-search N] [--muted N]
       compare_wav.py A.wav --silent-prefix
Prints the frame counts, peak and RMS of each file, the largest difference and
where it lies, and whether every sample is finite. Exits 1 when a sample is not
finite or the largest difference exceeds the tolerance. --lag-search N first
finds the delay of A against B (within N frames) and compares at that delay.
--silent-prefix prints how many leading frames of A are exactly zero.
--muted N checks a mute of exactly N frames at the start of A: those frames are
exactly zero while B's are not all zero, B's frame N lies beyond the tolerance
from zero (so that a longer mute would show), and from frame N on A matches B.
"""
import math
import struct
import sys


def read_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"{path}: not a WAV file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            tag, channels, rate = struct.unpack_from("<HHI", body, 0)
            bits = struct.unpack_from("<H", body, 14)[0]
            if tag == 0xFFFE:
                tag = struct.unpack_from("<H", body, 24)[0]
            fmt = (tag, channels, rate, bits)
        elif cid == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    tag, channels, rate, bits = fmt
    if tag == 3 and bits == 32:
        values = struct.unpack(f"<{len(samples) // 4}f", samples[:len(samples) // 4 * 4])
    elif tag == 1 and bits == 16:
        values = [v / 32768.0 for v in struct.unpack(f"<{len(samples) // 2}h", samples[:len(samples) // 2 * 2])]
    elif tag == 1 and bits == 24:
        values = [int.from_bytes(samples[i:i + 3], "little", signed=True) / 8388608.0
                  for i in range(0, len(samples) - 2, 3)]
    else:
        raise SystemExit(f"{path}: unsupported sample format {tag}/{bits}")
    frames = len(values) // channels
    return rate, [values[c::channels][:frames] for c in range(channels)]


def describe(name, rate, chans):
    flat = [v for ch in chans for v in ch]
    finite = all(math.isfinite(v) for v in flat)
    peak = max((abs(v) for v in flat if math.isfinite(v)), default=0.0)
    rms = math.sqrt(sum(v * v for v in flat if math.isfinite(v)) / max(1, len(flat)))
    print(f"{name}: {rate} Hz, {len(chans)} ch, {len(chans[0])} frames, peak {peak:.6f}, rms {rms:.6f}, finite {finite}")
    return finite


def find_lag(a, b, limit):
    """The delay of a against b that best matches a window of b's busiest part."""
    n = min(len(a), len(b))
    window = 256
    start = max(range(limit, max(limit + 1, n - limit - window), window),
                key=lambda i: sum(abs(v) for v in b[i:i + window]))
    def error(lag):
        return sum(abs(a[i + lag] - b[i]) for i in range(start, start + window))
    return min(range(-limit, limit + 1), key=error)


def main(argv):
    args, skip, frames, tol, lag_limit, silent, muted = [], 0, None, 1e-6, 0, False, None
    it = iter(argv)
    for a in it:
        if a == "--silent-prefix":
            silent = True
        elif a == "--lag-search":
            lag_limit = int(next(it))
        elif a == "--muted":
            muted = int(next(it))
        elif a == "--skip":
            skip = int(next(it))
        elif a == "--frames":
            frames = int(next(it))
        elif a == "--tolerance":
            tol = float(next(it))
        else:
            args.append(a)
    if silent:
        _, a = read_wav(args[0])
        count = next((i for i in range(len(a[0])) if any(ch[i] != 0 for ch in a)), len(a[0]))
        print(f"{count} leading frames are exactly zero")
        return 0
    (ra, a), (rb, b) = read_wav(args[0]), read_wav(args[1])
    ok = describe(args[0], ra, a) & describe(args[1], rb, b)
    if lag_limit:
        lag = find_lag(a[0], b[0], lag_limit)
        print(f"A lags B by {lag} frames")
        if lag > 0:
            a = [ch[lag:] for ch in a]
        elif lag < 0:
            b = [ch[-lag:] for ch in b]
    if muted is not None:
        skip = muted
        zeros = sum(1 for ch in a for v in ch[:muted] if v == 0)
        print(f"A's first {muted} frames: {zeros} of {muted * len(a)} samples exactly zero")
        quiet_b = all(v == 0 for ch in b for v in ch[:muted])
        edge = max((abs(ch[muted]) for ch in b if len(ch) > muted), default=0.0)
        if zeros != muted * len(a) or quiet_b or not edge > tol:
            print("B cannot show a mute there" if quiet_b or not edge > tol else "A is not muted there")
            ok = False
    n = min(len(a[0]), len(b[0]))
    if frames is not None:
        n = min(n, skip + frames)
    worst, where = 0.0, (0, 0)
    for c in range(min(len(a), len(b))):
        for i in range(skip, n):
            d = abs(a[c][i] - b[c][i])
            if d > worst or not math.isfinite(d):
                worst, where = d, (c, i)
    print(f"compared frames {skip}..{n}: largest difference {worst:.3g} at channel {where[0]} frame {where[1]}")
    return 0 if ok and worst <= tol else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
