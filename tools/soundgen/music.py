"""A tiny step sequencer for the two chiptune loops.

Notes are written per bar as "NAME:steps" (16 steps to a bar, "-" rests).
Everything is mixed into a buffer exactly one loop long; sounds that ring past
the end wrap round to the start, so the file loops without a seam.
"""
import math

import synth as Y

SR = 22050
STEPS_PER_BAR = 16


def parse(bars):
    """[(bar text)] -> [(step, length, freq or None)]."""
    notes = []
    step = 0
    for bar in bars:
        bar_start = step
        for token in bar.split():
            name, length = token.split(':')
            length = int(length)
            if name != '-':
                notes.append((step, length, Y.note_freq(name)))
            step += length
        if step - bar_start != STEPS_PER_BAR:
            raise ValueError('bar "%s" has %d steps, not %d' % (bar, step - bar_start, STEPS_PER_BAR))
    return notes


# ---------------------------------------------------------------- instruments

def lead(freq, dur, shape='square', duty=0.5, vibrato=0.004):
    n = Y.seconds(SR, dur + 0.04)

    def f(t):
        depth = vibrato * min(1.0, max(0.0, (t - 0.12) * 4.0))
        return freq * (1.0 + depth * math.sin(2.0 * math.pi * 5.5 * t))
    x = Y.osc(SR, n, f, shape, duty)
    return Y.mul(x, Y.env_adsr(SR, n, 0.004, 0.09, 0.55, 0.04, hold=dur))


def bass(freq, dur):
    n = Y.seconds(SR, dur + 0.02)
    x = Y.osc(SR, n, freq, 'triangle')
    return Y.mul(x, Y.env_adsr(SR, n, 0.003, 0.05, 0.8, 0.03, hold=dur))


def kick():
    n = Y.seconds(SR, 0.18)
    x = Y.osc(SR, n, lambda t: 45.0 + 110.0 * math.exp(-t / 0.025))
    return Y.mul(x, Y.env_exp(SR, n, 0.001, 0.06))


def snare(seed):
    n = Y.seconds(SR, 0.16)
    x = Y.mul(Y.highpass(Y.noise(n, seed), SR, 1500.0), Y.env_exp(SR, n, 0.001, 0.045))
    body = Y.mul(Y.osc(SR, n, lambda t: 200.0 - 150.0 * t), Y.env_exp(SR, n, 0.001, 0.03))
    Y.mix_into(x, body, gain=0.7)
    return x


def hat(seed):
    n = Y.seconds(SR, 0.05)
    return Y.mul(Y.highpass(Y.noise(n, seed), SR, 6000.0), Y.env_exp(SR, n, 0.0005, 0.012))


# ---------------------------------------------------------------- songs

SONGS = {
    'game': {
        'bpm': 150,
        'lead': [
            'E5:2 G5:2 C6:2 G5:2 E5:2 G5:2 C6:4',
            'D5:2 G5:2 B5:2 G5:2 D6:4 B5:4',
            'C6:2 B5:2 A5:2 E5:2 A5:2 C6:2 E6:4',
            'F5:2 A5:2 C6:2 A5:2 F5:4 -:2 E5:2',
            'G5:2 E5:2 G5:2 C6:2 E6:4 D6:2 C6:2',
            'B5:2 G5:2 D5:2 G5:2 B5:4 A5:2 B5:2',
            'C6:2 A5:2 F5:2 A5:2 C6:2 D6:2 C6:2 A5:2',
            'B5:4 D6:4 G5:4 -:4',
        ],
        'lead_shape': ('square', 0.5),
        'chords': ['C', 'G', 'Am', 'F', 'C', 'G', 'F', 'G'],
        'bass_pattern': (0, 7, 12, 7, 0, 7, 12, 7),    # semitones over the root, eighths
        'drums': {'kick': (0, 6, 8), 'snare': (4, 12), 'hat': (2, 6, 10, 14), 'hat_soft': (0, 4, 8, 12)},
        'gains': {'lead': 0.30, 'stab': 0.09, 'bass': 0.42, 'kick': 0.55, 'snare': 0.30, 'hat': 0.12},
    },
    'menu': {
        'bpm': 128,
        'lead': [
            'A5:4 C6:4 A5:2 G5:2 F5:4',
            'G5:4 B5:4 D6:4 B5:4',
            'G5:6 E5:2 B4:4 E5:4',
            'A5:4 G5:2 E5:2 C5:4 E5:4',
            'F5:4 A5:4 D6:4 C6:2 A5:2',
            'B5:4 G5:4 D5:4 G5:2 A5:2',
            'G5:4 E5:4 C5:2 E5:2 G5:4',
            'C6:8 -:4 G5:2 A5:2',
        ],
        'lead_shape': ('triangle', 0.5),
        'chords': ['F', 'G', 'Em', 'Am', 'Dm', 'G', 'C', 'C'],
        'bass_pattern': (0, None, 7, None, 12, None, 7, None),
        'drums': {'kick': (0, 8), 'snare': (4, 12), 'hat': (2, 6, 10, 14), 'hat_soft': ()},
        'gains': {'lead': 0.42, 'stab': 0.07, 'bass': 0.45, 'kick': 0.45, 'snare': 0.18, 'hat': 0.08},
    },
}

ROOTS = {'C': 'C3', 'D': 'D3', 'E': 'E3', 'F': 'F2', 'G': 'G2', 'A': 'A2', 'B': 'B2'}


def chord_notes(name):
    root = Y.note_freq(ROOTS[name[0]])
    minor = name.endswith('m')
    return root, (0, 3 if minor else 4, 7)


def render(name):
    song = SONGS[name]
    step_s = 60.0 / song['bpm'] / 4.0
    bars = len(song['lead'])
    total = int(round(bars * STEPS_PER_BAR * step_s * SR))
    buf = [0.0] * total
    g = song['gains']

    def at(step):
        return int(round(step * step_s * SR))

    shape, duty = song['lead_shape']
    for step, length, freq in parse(song['lead']):
        Y.mix_into(buf, lead(freq, length * step_s * 0.92, shape, duty), at(step), g['lead'], wrap=True)
        # a quiet echo an eighth later fills out the single voice
        Y.mix_into(buf, lead(freq, length * step_s * 0.8, 'square', 0.125), at(step + 3), g['lead'] * 0.22,
                   wrap=True)

    for bar, chord in enumerate(song['chords']):
        root, intervals = chord_notes(chord)
        base = bar * STEPS_PER_BAR
        for i, semis in enumerate(song['bass_pattern']):
            if semis is None:
                continue
            length = 2 if song['bass_pattern'][(i + 1) % 8] is not None else 4
            f = root * 2.0 ** (semis / 12.0)
            Y.mix_into(buf, bass(f, length * step_s * 0.85), at(base + i * 2), g['bass'], wrap=True)
        for s in (2, 6, 10, 14):
            for semis in intervals:
                f = root * 4.0 * 2.0 ** (semis / 12.0)
                Y.mix_into(buf, lead(f, step_s * 0.9, 'square', 0.25, 0.0), at(base + s), g['stab'], wrap=True)
        drums = song['drums']
        for s in drums['kick']:
            Y.mix_into(buf, kick(), at(base + s), g['kick'], wrap=True)
        for s in drums['snare']:
            Y.mix_into(buf, snare(bar * 16 + s), at(base + s), g['snare'], wrap=True)
        for s in drums['hat']:
            Y.mix_into(buf, hat(1000 + bar * 16 + s), at(base + s), g['hat'], wrap=True)
        for s in drums['hat_soft']:
            Y.mix_into(buf, hat(2000 + bar * 16 + s), at(base + s), g['hat'] * 0.5, wrap=True)

    # no fades: the loop must be continuous end to start
    buf = Y.dc_block(buf, SR, loop=True)
    return Y.scale(buf, 10.0 ** (Y.PEAK_LIMIT_DB / 20.0) / Y.peak(buf)), SR
