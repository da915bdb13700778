"""Small deterministic synthesiser: oscillators, envelopes, noise, filters, WAV out."""
import math
import random
import struct
import wave

TWO_PI = 2.0 * math.pi
PEAK_LIMIT_DB = -1.5      # stay clear of the -1 dBFS ceiling after 16-bit rounding


def seconds(sr, t):
    return int(round(sr * t))


def note_freq(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {'C': -9, 'D': -7, 'E': -5, 'F': -4, 'G': -2, 'A': 0, 'B': 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith('#'):
        semis += 1
        rest = rest[1:]
    elif rest.startswith('b'):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + (octave - 4) * 12) / 12.0)


# ---------------------------------------------------------------- oscillators

def _blep(t, dt):
    """PolyBLEP correction that takes the aliasing off a hard edge."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(sr, n, freq, shape='sine', duty=0.5, phase=0.0):
    """n samples of an oscillator; freq is a number or a function of time (s)."""
    out = [0.0] * n
    ph = phase
    const = not callable(freq)
    for i in range(n):
        f = freq if const else freq(i / sr)
        dt = f / sr
        if shape == 'sine':
            v = math.sin(TWO_PI * ph)
        elif shape == 'square':
            v = 1.0 if ph < duty else -1.0
            v += _blep(ph, dt)
            v -= _blep((ph - duty) % 1.0, dt)
        elif shape == 'triangle':
            v = 4.0 * ph - 1.0 if ph < 0.5 else 3.0 - 4.0 * ph
        elif shape == 'saw':
            v = 2.0 * ph - 1.0 - _blep(ph, dt)
        else:
            raise ValueError('unknown oscillator shape %s' % shape)
        out[i] = v
        ph += dt
        ph -= math.floor(ph)
    return out


def noise(n, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1.0, 1.0) for _ in range(n)]


# ---------------------------------------------------------------- envelopes

def env_adsr(sr, n, attack, decay, sustain, release, hold=None):
    """Attack-decay-sustain, then release over the last `release` seconds."""
    a = max(1, seconds(sr, attack))
    d = max(1, seconds(sr, decay))
    r = max(1, seconds(sr, release))
    out = [0.0] * n
    rel_start = n - r if hold is None else min(n - r, seconds(sr, hold))
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / d
        else:
            v = sustain
        if i >= rel_start:
            v *= max(0.0, 1.0 - (i - rel_start) / r)
        out[i] = v
    return out


def env_exp(sr, n, attack, tau):
    """Fast attack, exponential decay with time constant tau (s)."""
    a = max(1, seconds(sr, attack))
    out = [0.0] * n
    for i in range(n):
        if i < a:
            out[i] = i / a
        else:
            out[i] = math.exp(-(i - a) / (sr * tau))
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(a, k):
    return [x * k for x in a]


def mix_into(dst, src, at=0, gain=1.0, wrap=False):
    n = len(dst)
    for i, v in enumerate(src):
        j = at + i
        if wrap:
            j %= n
        elif j >= n:
            break
        dst[j] += v * gain


# ---------------------------------------------------------------- filters

def lowpass(x, sr, cutoff):
    """One-pole low-pass; cutoff may be a function of time."""
    out = [0.0] * len(x)
    y = 0.0
    const = not callable(cutoff)
    k = 1.0 - math.exp(-TWO_PI * cutoff / sr) if const else 0.0
    for i, v in enumerate(x):
        if not const:
            k = 1.0 - math.exp(-TWO_PI * cutoff(i / sr) / sr)
        y += k * (v - y)
        out[i] = y
    return out


def highpass(x, sr, cutoff):
    low = lowpass(x, sr, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, sr, centre, q=2.0):
    """RBJ band-pass biquad (constant peak gain); centre may be a function of time."""
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    const = not callable(centre)
    coeffs = None
    for i, v in enumerate(x):
        if coeffs is None or not const:
            f = centre if const else centre(i / sr)
            f = min(f, sr * 0.45)
            w0 = TWO_PI * f / sr
            alpha = math.sin(w0) / (2.0 * q)
            a0 = 1.0 + alpha
            coeffs = (alpha / a0, 0.0, -alpha / a0, -2.0 * math.cos(w0) / a0, (1.0 - alpha) / a0)
        b0, b1, b2, a1, a2 = coeffs
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, y
        out[i] = y
    return out


# ---------------------------------------------------------------- finishing

def dc_block(x, sr, cutoff=20.0, loop=False):
    """Removes the offset that narrow pulse waves carry.  For a loop the filter
    runs over the buffer twice so that its state at the start matches the end."""
    r = math.exp(-TWO_PI * cutoff / sr)
    out = [0.0] * len(x)
    prev_x = prev_y = 0.0
    for _ in range(2 if loop else 1):
        for i, v in enumerate(x):
            y = v - prev_x + r * prev_y
            prev_x, prev_y = v, y
            out[i] = y
    return out


def fade(x, sr, fade_in=0.002, fade_out=0.01):
    n = len(x)
    a = max(1, seconds(sr, fade_in))
    b = max(1, seconds(sr, fade_out))
    for i in range(min(a, n)):
        x[i] *= i / a
    for i in range(min(b, n)):
        x[n - 1 - i] *= i / b
    return x


def peak(x):
    return max(abs(v) for v in x) or 1e-12


def rms(x):
    """Root mean square over the whole clip: the level sox stats reports as "RMS lev dB"."""
    return math.sqrt(sum(v * v for v in x) / max(1, len(x))) or 1e-12


def db(v):
    return 20.0 * math.log10(v) if v > 0 else -200.0


def _sliding_min(x, half):
    """Each value's minimum over [i - half, i + half] (monotonic queue: linear time)."""
    from collections import deque
    n = len(x)
    out = [0.0] * n
    q = deque()
    right = 0
    for i in range(n):
        while right < n and right <= i + half:
            while q and x[q[-1]] >= x[right]:
                q.pop()
            q.append(right)
            right += 1
        while q[0] < i - half:
            q.popleft()
        out[i] = x[q[0]]
    return out


def _moving_average(x, half):
    n = len(x)
    pre = [0.0]
    for v in x:
        pre.append(pre[-1] + v)
    return [(pre[min(n, i + half + 1)] - pre[max(0, i - half)]) / (min(n, i + half + 1) - max(0, i - half))
            for i in range(n)]


def limit(x, sr, ceiling_db=PEAK_LIMIT_DB, attack=0.002, release=0.06):
    """Look-ahead peak limiter: the gain leans down over `attack` before a peak that would pass the
    ceiling and comes back over `release`, so loud transients are tamed without clicks."""
    c = 10.0 ** (ceiling_db / 20.0)
    a = max(1, seconds(sr, attack))
    need = [min(1.0, c / abs(v)) if v else 1.0 for v in x]
    held = _sliding_min(need, a)
    k = 1.0 - math.exp(-1.0 / (release * sr))
    g = 1.0
    released = []
    for v in held:
        g = v if v < g else g + (v - g) * k
        released.append(g)
    # averaging over half the window keeps each peak's gain at or under what it needs
    gain = _moving_average(released, a // 2)
    return [v * w for v, w in zip(x, gain)]


def normalise(x, sr, target_db, peak_db=PEAK_LIMIT_DB):
    """Scales a clip to a level (RMS over the whole clip), limiting the peaks that would pass the
    ceiling on the way: every effect then sits at its level however spiky it is."""
    gain = 10.0 ** (target_db / 20.0) / rms(x)
    for _ in range(40):
        y = scale(x, gain)
        if peak(y) > 10.0 ** (peak_db / 20.0):
            y = limit(y, sr, peak_db)
        off = db(rms(y)) - target_db
        if abs(off) < 0.05:
            break
        gain *= 10.0 ** (-off / 20.0)
    return y


def write_wav(path, x, sr):
    frames = bytearray()
    for v in x:
        s = int(round(v * 32767.0))
        s = max(-32767, min(32767, s))
        frames += struct.pack('<h', s)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(bytes(frames))
