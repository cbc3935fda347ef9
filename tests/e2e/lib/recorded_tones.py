#!/usr/bin/env python3
"""The tones of a recording of the sink (mono s16le at 48 kHz), as a listener would count them.

A tone is a run of samples that are not silent, ended by at least 2 ms of silence. For each it
prints one line: onset in ms after the recording's start, length in ms, frequency in Hz (from
the rising zero crossings), peak amplitude.

  recorded_tones.py RECORDING                      the tones, one a line
  recorded_tones.py RECORDING --expect TUNE         checks the notes (tones of 30 ms or more);
        [--expect TUNE...] [--within MS]            they fall in groups parted by a second of
                                                    silence, one TUNE each: "F/TICKS,..." gives
                                                    each element's frequency (0: a rest) and
                                                    the player ticks from its onset to the
                                                    next; each note within MS ms of its moment
                                                    from the group's first, at its pitch
  recorded_tones.py RECORDING --ticks N             checks that N ticks (130 Hz, 5.1 ms) were
        [--length-ms MS]                            heard whole, one a second; exit 1 otherwise
  recorded_tones.py RECORDING --beeps N             checks that N minute beeps (1010 Hz,
                                                    27.5 ms) were heard whole
"""
import argparse
import array
import sys

RATE = 48000


def tones_of(samples):
    tones = []
    start = last = None
    quiet = RATE // 500
    for i, s in enumerate(samples):
        if s != 0:
            if start is None or i - last > quiet:
                if start is not None:
                    tones.append((start, last + 1))
                start = i
            last = i
    if start is not None:
        tones.append((start, last + 1))
    out = []
    for a, b in tones:
        rises = [i for i in range(a + 1, b) if samples[i - 1] < 0 <= samples[i]]
        hz = RATE * (len(rises) - 1) / (rises[-1] - rises[0]) if len(rises) > 1 else 0.0
        peak = max(abs(s) for s in samples[a:b])
        out.append({'onset_ms': a * 1000.0 / RATE, 'length_ms': (b - a) * 1000.0 / RATE,
                    'hz': hz, 'peak': peak})
    return out


PLAYER_TICK_MS = 2048 * 1000.0 / 1193180


def check_tunes(tones, tunes, within):
    notes = [t for t in tones if t['length_ms'] >= 30]
    groups = []
    for tone in notes:
        if groups and tone['onset_ms'] - (groups[-1][-1]['onset_ms'] + groups[-1][-1]['length_ms']) < 1000:
            groups[-1].append(tone)
        else:
            groups.append([tone])
    failures = []
    if len(groups) != len(tunes):
        failures.append('%d tunes heard, not %d' % (len(groups), len(tunes)))
    for number, (group, tune) in enumerate(zip(groups, tunes), 1):
        expected, at = [], 0
        for element in tune.split(','):
            hz, ticks = (int(x) for x in element.split('/'))
            if hz != 0:
                expected.append((hz, at * PLAYER_TICK_MS))
            at += ticks
        if len(group) != len(expected):
            failures.append('tune %d: %d notes heard, not %d' % (number, len(group), len(expected)))
        origin = group[0]['onset_ms']
        worst = 0.0
        for k, (tone, (hz, moment)) in enumerate(zip(group, expected), 1):
            off = tone['onset_ms'] - origin - moment
            worst = max(worst, abs(off))
            if abs(off) > within:
                failures.append('tune %d note %d %+.1f ms off its moment' % (number, k, off))
            # The timer's pitch: the divisor of the interval timer rounds the frequency.
            if abs(tone['hz'] - hz) > hz * 0.015:
                failures.append('tune %d note %d at %.0f Hz, not %d' % (number, k, tone['hz'], hz))
        print('tune %d: %d notes, onsets within %.1f ms of their moments' % (number, len(group), worst))
    return failures


def check_ticks(tones, count, length_ms):
    ticks = [t for t in tones if t['length_ms'] < 15 and t['hz'] < 200]
    print('%d ticks heard; lengths %s ms' % (len(ticks), sorted({round(t['length_ms'], 1) for t in ticks})))
    failures = []
    if len(ticks) < count:
        failures.append('%d ticks heard, not %d' % (len(ticks), count))
    short = [t for t in ticks if t['length_ms'] < length_ms - 0.3]
    if short:
        failures.append('%d ticks cut short (%.1f ms)' % (len(short), short[0]['length_ms']))
    gaps = [b['onset_ms'] - a['onset_ms'] for a, b in zip(ticks, ticks[1:])]
    odd = [g for g in gaps if not 900 < g < 1100 and not 1900 < g < 2100]
    if odd:
        failures.append('ticks %s ms apart' % ', '.join('%.0f' % g for g in odd[:5]))
    return failures


def check_beeps(tones, count):
    beeps = [t for t in tones if abs(t['hz'] - 1010) < 20 and t['length_ms'] < 100]
    print('%d minute beeps heard; lengths %s ms' % (len(beeps), sorted({round(t['length_ms'], 1) for t in beeps})))
    failures = []
    if len(beeps) != count:
        failures.append('%d minute beeps heard, not %d' % (len(beeps), count))
    short = [t for t in beeps if t['length_ms'] < 27.5 - 0.3]
    if short:
        failures.append('%d minute beeps cut short (%.1f ms)' % (len(short), short[0]['length_ms']))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('recording')
    parser.add_argument('--expect', action='append')
    parser.add_argument('--within', type=float, default=20.0)
    parser.add_argument('--ticks', type=int)
    parser.add_argument('--length-ms', type=float, default=5.1)
    parser.add_argument('--beeps', type=int)
    args = parser.parse_args()
    samples = array.array('h')
    with open(args.recording, 'rb') as f:
        data = f.read()
    samples.frombytes(data[:len(data) // 2 * 2])
    tones = tones_of(samples)
    if args.expect is None and args.ticks is None and args.beeps is None:
        for t in tones:
            print('%10.1f ms %8.1f ms %8.1f Hz %6d' % (t['onset_ms'], t['length_ms'], t['hz'], t['peak']))
        return 0
    failures = []
    if args.expect is not None:
        failures += check_tunes(tones, args.expect, args.within)
    if args.ticks is not None:
        failures += check_ticks(tones, args.ticks, args.length_ms)
    if args.beeps is not None:
        failures += check_beeps(tones, args.beeps)
    if failures:
        print('FAIL: ' + '; '.join(failures))
        return 1
    return 0


sys.exit(main())
