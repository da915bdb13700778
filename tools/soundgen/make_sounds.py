#!/usr/bin/env python3
"""Synthesises every sound effect and both music loops of the game.

Run from the repository root:  python3 tools/soundgen/make_sounds.py [--out DIR]
Effects: assets/sound/*.wav, 16-bit mono 44100 Hz.  Music: assets/music/*.wav,
16-bit mono 22050 Hz seamless loops.  Output is byte-identical between runs.
--out DIR writes DIR/sound/ and DIR/music/ in place of the repository's assets/.
"""
import argparse
import math
import os
import sys

sys.dont_write_bytecode = True   # keep the tool folders free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import synth as Y   # noqa: E402
import music        # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, '..', '..'))
SR = 44100


def n_of(t):
    return Y.seconds(SR, t)


def tone(freq, dur, shape='sine', duty=0.5, attack=0.003, tau=None, release=0.02):
    n = n_of(dur)
    x = Y.osc(SR, n, freq, shape, duty)
    if tau is None:
        env = Y.env_adsr(SR, n, attack, 0.05, 0.8, release)
    else:
        env = Y.env_exp(SR, n, attack, tau)
    return Y.mul(x, env)


def bell(freq, dur, tau, partials=((1.0, 1.0), (2.0, 0.35), (3.01, 0.15), (4.2, 0.08))):
    n = n_of(dur)
    out = [0.0] * n
    for ratio, amp in partials:
        part = Y.mul(Y.osc(SR, n, freq * ratio), Y.env_exp(SR, n, 0.002, tau / ratio ** 0.5))
        Y.mix_into(out, part, gain=amp)
    return out


def blank(dur):
    return [0.0] * n_of(dur)


# ---------------------------------------------------------------- effects

def coin_00():
    out = blank(0.42)
    Y.mix_into(out, tone(Y.note_freq('B5'), 0.07, 'square', 0.25, tau=0.05), gain=0.5)
    Y.mix_into(out, bell(Y.note_freq('E6'), 0.35, 0.12), at=n_of(0.065), gain=0.8)
    Y.mix_into(out, tone(Y.note_freq('E6'), 0.34, 'square', 0.25, tau=0.09), at=n_of(0.065), gain=0.35)
    return out


def coin_01():
    out = blank(0.8)
    for i, name in enumerate(('E6', 'G#6', 'B6', 'E7')):
        at = n_of(0.06 * i)
        Y.mix_into(out, bell(Y.note_freq(name), 0.8 - 0.06 * i, 0.18), at=at, gain=0.6)
        Y.mix_into(out, tone(Y.note_freq(name), 0.12, 'square', 0.25, tau=0.05), at=at, gain=0.25)
    # second ding, an octave higher, for the "big" feel
    Y.mix_into(out, bell(Y.note_freq('B6'), 0.5, 0.15), at=n_of(0.28), gain=0.5)
    return out


def step_00():
    n = n_of(0.06)
    x = Y.bandpass(Y.noise(n, 2), SR, 1800.0, 1.2)
    x = Y.mul(x, Y.env_exp(SR, n, 0.001, 0.008))
    thump = Y.mul(Y.osc(SR, n, lambda t: 220.0 - 1200.0 * t), Y.env_exp(SR, n, 0.001, 0.012))
    Y.mix_into(x, thump, gain=0.5)
    return x


def landing():
    n = n_of(0.22)
    body = Y.mul(Y.osc(SR, n, lambda t: 55.0 + 110.0 * math.exp(-t / 0.03)), Y.env_exp(SR, n, 0.002, 0.06))
    dust = Y.mul(Y.lowpass(Y.noise(n, 3), SR, 900.0), Y.env_exp(SR, n, 0.002, 0.04))
    Y.mix_into(body, dust, gain=0.9)
    return body


def explosion():
    n = n_of(1.1)
    x = Y.lowpass(Y.noise(n, 4), SR, lambda t: 200.0 + 5000.0 * math.exp(-t / 0.12))
    x = Y.mul(x, Y.env_exp(SR, n, 0.002, 0.28))
    boom = Y.mul(Y.osc(SR, n, lambda t: 40.0 + 90.0 * math.exp(-t / 0.08)), Y.env_exp(SR, n, 0.002, 0.22))
    crackle = Y.mul(Y.highpass(Y.noise(n, 5), SR, 3000.0), Y.env_exp(SR, n, 0.001, 0.05))
    Y.mix_into(x, boom, gain=1.2)
    Y.mix_into(x, crackle, gain=0.5)
    return x


def jump_00():
    dur = 0.2
    x = Y.osc(SR, n_of(dur), lambda t: 280.0 * (1.0 + 8.0 * t) ** 1.1, 'square', 0.5)
    return Y.mul(x, Y.env_adsr(SR, len(x), 0.004, 0.06, 0.6, 0.06))


def jump_01():
    dur = 0.22
    x = Y.osc(SR, n_of(dur), lambda t: (420.0 + 1800.0 * t) * (1.0 + 0.03 * math.sin(t * 2 * math.pi * 30)),
              'square', 0.25)
    tri = Y.osc(SR, n_of(dur), lambda t: 210.0 + 900.0 * t, 'triangle')
    Y.mix_into(x, tri, gain=0.6)
    return Y.mul(x, Y.env_adsr(SR, len(x), 0.003, 0.08, 0.5, 0.07))


def snap():
    n = n_of(0.05)
    x = Y.mul(Y.osc(SR, n, 2600.0), Y.env_exp(SR, n, 0.0005, 0.006))
    click = Y.mul(Y.highpass(Y.noise(n, 6), SR, 4000.0), Y.env_exp(SR, n, 0.0003, 0.003))
    Y.mix_into(x, click, gain=0.7)
    return x


def bubble():
    n = n_of(0.16)
    x = Y.osc(SR, n, lambda t: 260.0 * math.exp(t * 11.0))
    return Y.mul(x, Y.env_adsr(SR, n, 0.004, 0.05, 0.7, 0.06))


def fanfare_00():
    out = blank(1.5)
    notes = (('C5', 0.0), ('E5', 0.11), ('G5', 0.22), ('C6', 0.33))
    for name, t in notes:
        f = Y.note_freq(name)
        Y.mix_into(out, tone(f, 0.16, 'square', 0.5, release=0.03), at=n_of(t), gain=0.3)
        Y.mix_into(out, tone(f / 2, 0.16, 'triangle', release=0.03), at=n_of(t), gain=0.35)
    hold = 1.5 - 0.46
    for name, g in (('C6', 0.3), ('G5', 0.2), ('E5', 0.2), ('C4', 0.35)):
        f = Y.note_freq(name)
        n = n_of(hold)
        vib = (lambda ff: (lambda t: ff * (1.0 + 0.006 * math.sin(2 * math.pi * 5.5 * t) * min(1.0, t * 3))))(f)
        x = Y.osc(SR, n, vib, 'square' if name != 'C4' else 'triangle', 0.5)
        x = Y.mul(x, Y.env_adsr(SR, n, 0.01, 0.2, 0.6, 0.45))
        Y.mix_into(out, x, at=n_of(0.46), gain=g)
    Y.mix_into(out, bell(Y.note_freq('C7'), 0.9, 0.25), at=n_of(0.46), gain=0.25)
    return out


def ventolin():
    n = n_of(0.6)
    x = Y.bandpass(Y.noise(n, 7), SR, lambda t: 500.0 + 3500.0 * math.sin(math.pi * t / 0.6) ** 2, 1.5)
    env = [math.sin(math.pi * i / n) ** 1.5 for i in range(n)]
    return Y.mul(x, env)


def beep(freq, dur):
    n = n_of(dur)
    x = Y.osc(SR, n, freq, 'square', 0.5)
    s = Y.osc(SR, n, freq)
    Y.mix_into(x, s, gain=1.5)
    x = Y.lowpass(x, SR, 5000.0)
    return Y.mul(x, Y.env_adsr(SR, n, 0.004, 0.03, 0.85, 0.03))


def countdown_00():
    return beep(880.0, 0.13)


def countdown_01():
    return beep(1760.0, 0.45)


def splash_00():
    n = n_of(0.65)
    x = Y.highpass(Y.noise(n, 8), SR, 800.0)
    x = Y.lowpass(x, SR, lambda t: 7000.0 * math.exp(-t / 0.25) + 600.0)
    x = Y.mul(x, Y.env_exp(SR, n, 0.004, 0.13))
    for k, (t0, f0) in enumerate(((0.08, 500.0), (0.16, 700.0), (0.24, 420.0), (0.33, 900.0))):
        m = n_of(0.07)
        b = Y.mul(Y.osc(SR, m, lambda t, f0=f0: f0 * math.exp(t * 14.0)), Y.env_adsr(SR, m, 0.003, 0.02, 0.7, 0.03))
        Y.mix_into(x, b, at=n_of(t0), gain=0.25)
    return x


def spike():
    n = n_of(0.45)
    out = [0.0] * n
    for f, a, tau in ((1230.0, 1.0, 0.12), (2790.0, 0.6, 0.08), (4150.0, 0.45, 0.05), (6020.0, 0.3, 0.03)):
        Y.mix_into(out, Y.mul(Y.osc(SR, n, f), Y.env_exp(SR, n, 0.0005, tau)), gain=a)
    hit = Y.mul(Y.highpass(Y.noise(n, 9), SR, 2500.0), Y.env_exp(SR, n, 0.0003, 0.01))
    Y.mix_into(out, hit, gain=1.2)
    return out


def ouch_00():
    n = n_of(0.55)
    f = lambda t: (620.0 - 380.0 * (t / 0.55) ** 0.7) * (1.0 + 0.025 * math.sin(2 * math.pi * 9.0 * t))  # noqa: E731
    x = Y.osc(SR, n, f, 'square', 0.35)
    x = Y.lowpass(x, SR, 3000.0)
    return Y.mul(x, Y.env_adsr(SR, n, 0.01, 0.1, 0.75, 0.15))


def magic_00():
    out = blank(1.1)
    scale_notes = ('C6', 'E6', 'G6', 'B6', 'D7', 'G7')
    for i, name in enumerate(scale_notes):
        Y.mix_into(out, bell(Y.note_freq(name), 1.1 - i * 0.07, 0.22), at=n_of(i * 0.07), gain=0.45)
    import random
    rnd = random.Random(16)
    for _ in range(12):
        t0 = rnd.uniform(0.1, 0.8)
        f = rnd.uniform(3000.0, 6000.0)
        Y.mix_into(out, bell(f, 0.15, 0.04, ((1.0, 1.0),)), at=n_of(t0), gain=0.18)
    return out


def drift_00():
    n = n_of(0.26)
    x = Y.bandpass(Y.noise(n, 10), SR, lambda t: 2600.0 - 1400.0 * t, 4.0)
    am = [0.75 + 0.25 * math.sin(2 * math.pi * 45.0 * i / SR) for i in range(n)]
    x = Y.mul(x, am)
    return Y.mul(x, Y.env_adsr(SR, n, 0.01, 0.05, 0.8, 0.12))


def button_click():
    n = n_of(0.06)
    x = Y.mul(Y.osc(SR, n, lambda t: 1500.0 - 6000.0 * t), Y.env_exp(SR, n, 0.0005, 0.012))
    tick = Y.mul(Y.bandpass(Y.noise(n, 11), SR, 3500.0, 2.0), Y.env_exp(SR, n, 0.0003, 0.004))
    Y.mix_into(x, tick, gain=0.8)
    return x


EFFECTS = [
    ('coin_00', coin_00), ('coin_01', coin_01), ('step_00', step_00), ('landing', landing),
    ('explosion', explosion), ('jump_00', jump_00), ('jump_01', jump_01), ('snap', snap),
    ('bubble', bubble), ('fanfare_00', fanfare_00), ('ventolin', ventolin),
    ('init_Countdown_beep_00', countdown_00), ('init_Countdown_beep_01', countdown_01),
    ('splash_00', splash_00), ('spike', spike), ('ouch_00', ouch_00), ('magic_00', magic_00),
    ('drift_00', drift_00), ('button_click', button_click),
]

# Levels as RMS over the whole clip (what sox stats calls "RMS lev dB"). Every effect sits at
# EFFECT_LEVEL, the ones repeated all through play (strides, the item flight's snaps) a little
# under it, and the fanfare of a new record stands out. The music loops sit 6 dB under the effects,
# so that the quietest effect is still heard over them.
EFFECT_LEVEL = -16.0
LOUDNESS = {'step_00': -17.5, 'snap': -17.5, 'fanfare_00': -13.0}
MUSIC_LEVEL = EFFECT_LEVEL - 6.0


def main(argv):
    ap = argparse.ArgumentParser(description='Synthesises the sound effects and music loops.')
    ap.add_argument('--out', metavar='DIR', default=os.path.join(ROOT, 'assets'),
                    help='assets folder to write into (default: the repository\'s assets/)')
    assets = os.path.abspath(ap.parse_args(argv).out)
    out_dir = os.path.join(assets, 'sound')
    os.makedirs(out_dir, exist_ok=True)
    for name, fn in EFFECTS:
        x = Y.fade(Y.dc_block(fn(), SR), SR)
        x = Y.normalise(x, SR, LOUDNESS.get(name, EFFECT_LEVEL))
        Y.write_wav(os.path.join(out_dir, name + '.wav'), x, SR)
    print('sound: %d effects' % len(EFFECTS))
    music_dir = os.path.join(assets, 'music')
    os.makedirs(music_dir, exist_ok=True)
    for name in ('menu', 'game'):
        x, sr = music.render(name)
        x = Y.normalise(x, sr, MUSIC_LEVEL)
        Y.write_wav(os.path.join(music_dir, name + '.wav'), x, sr)
        print('music: %s %.2f s' % (name, len(x) / float(sr)))


if __name__ == '__main__':
    main(sys.argv[1:])
