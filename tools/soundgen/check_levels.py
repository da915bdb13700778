#!/usr/bin/env python3
"""Checks the generated audio: format, length, peak level, loop seams, and the mix: the effects'
levels (RMS over the whole clip, as sox stats reports it) within 3 dB of each other except the
fanfare, which stands out, and the music about 6 dB under the effects.

Run from the repository root:  python3 tools/soundgen/check_levels.py
Prints one line per file and exits 1 if any file breaks a rule.
"""
import math
import os
import struct
import sys
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
PEAK_CEILING_DB = -1.0
EFFECT_SPREAD_DB = 3.0
STANDS_OUT = ('fanfare_00.wav',)
MUSIC_UNDER_DB = (5.0, 7.0)   # how far under the effects' median the music sits
RULES = {
    # folder: (sample rate, shortest s, longest s, loops)
    'sound': (44100, 0.05, 1.5, False),
    'music': (22050, 8.0, 16.0, True),
}


def db(v):
    return 20.0 * math.log10(v) if v > 0 else -200.0


def read(path):
    with wave.open(path, 'rb') as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            return None, w.getframerate(), 'not 16-bit mono'
        raw = w.readframes(w.getnframes())
        sr = w.getframerate()
    x = [v / 32768.0 for v in struct.unpack('<%dh' % (len(raw) // 2), raw)]
    return x, sr, None


def check(folder, name):
    sr_want, t_min, t_max, loops = RULES[folder]
    x, sr, err = read(os.path.join(ROOT, 'assets', folder, name))
    problems = [err] if err else []
    if x is None:
        return problems, '%-28s %s' % (name, err), -200.0
    dur = len(x) / float(sr)
    pk = max(abs(v) for v in x)
    rms = math.sqrt(sum(v * v for v in x) / len(x))
    if sr != sr_want:
        problems.append('sample rate %d, want %d' % (sr, sr_want))
    if not t_min <= dur <= t_max:
        problems.append('length %.2f s outside %.2f..%.2f' % (dur, t_min, t_max))
    if db(pk) > PEAK_CEILING_DB:
        problems.append('peak %.2f dBFS above %.1f' % (db(pk), PEAK_CEILING_DB))
    extra = ''
    if loops:
        # the jump from the last sample to the first should be no bigger than
        # the largest step inside the file
        steps = max(abs(x[i + 1] - x[i]) for i in range(len(x) - 1))
        seam = abs(x[0] - x[-1])
        extra = ' seam %.4f (max step %.4f)' % (seam, steps)
        if seam > steps:
            problems.append('loop seam jump %.4f' % seam)
    else:
        edge = max(abs(x[0]), abs(x[-1]))
        extra = ' ends %.4f' % edge
        if edge > 0.01:
            problems.append('starts or ends off zero (click)')
    line = '%-28s %5d Hz %6.3f s  peak %6.2f dBFS  rms %6.2f dBFS%s' % (
        name, sr, dur, db(pk), db(rms), extra)
    return problems, line, db(rms)


def check_mix(levels):
    """Problems of the mix, given each file's RMS level in dBFS by folder and name."""
    problems = []
    effects = {n: v for n, v in levels['sound'].items() if n not in STANDS_OUT}
    if not effects:
        return ['no effects']
    low, high = min(effects.values()), max(effects.values())
    if high - low > EFFECT_SPREAD_DB:
        problems.append('effects spread over %.1f dB (%s %.1f to %s %.1f), more than %.1f' % (
            high - low, min(effects, key=effects.get), low, max(effects, key=effects.get), high, EFFECT_SPREAD_DB))
    for n in STANDS_OUT:
        if n in levels['sound'] and levels['sound'][n] < high:
            problems.append('%s does not stand out (%.1f dB)' % (n, levels['sound'][n]))
    ordered = sorted(effects.values())
    median = ordered[len(ordered) // 2]
    for n, v in levels['music'].items():
        under = median - v
        if not MUSIC_UNDER_DB[0] <= under <= MUSIC_UNDER_DB[1]:
            problems.append('%s is %.1f dB under the effects (median %.1f), want %.0f to %.0f' % (
                n, under, median, MUSIC_UNDER_DB[0], MUSIC_UNDER_DB[1]))
    print('mix: effects %.1f to %.1f dBFS RMS (median %.1f), music %s' % (
        low, high, median, ', '.join('%s %.1f' % (n, v) for n, v in sorted(levels['music'].items()))))
    return problems


def main():
    bad = 0
    levels = {'sound': {}, 'music': {}}
    for folder in ('sound', 'music'):
        d = os.path.join(ROOT, 'assets', folder)
        for name in sorted(os.listdir(d)):
            if not name.endswith('.wav'):
                continue
            problems, line, level = check(folder, name)
            print(line + ('' if not problems else '  <-- ' + '; '.join(problems)))
            bad += bool(problems)
            levels[folder][name] = level
    for problem in check_mix(levels):
        print('mix: ' + problem)
        bad += 1
    if bad:
        print('%d problem(s)' % bad)
        sys.exit(1)


if __name__ == '__main__':
    main()
