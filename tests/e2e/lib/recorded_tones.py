#!/usr/bin/env python3
"""The tones of a recording of the sink (mono s16le at 48 kHz), as a listener would count them.

A tone is a run of samples that are not silent, ended by at least 2 ms of silence. For each it
prints one line: onset in ms after the recording's start, length in ms, frequency in Hz (from
the rising zero crossings), peak amplitude.

  recorded_tones.py RECORDING                      the tones, one a line
  recorded_tones.py RECORDING --tune F1,F2,...      checks that the tones of at least 100 ms
        [--step MS] [--within MS]                   are the notes F1, F2, ... in that order,
                                                    each onset STEP ms after the one before
                                                    (a rest counts as a note of 0 Hz), within
                                                    MS ms of its moment; exit 1 otherwise
  recorded_tones.py RECORDING --ticks N             checks that N ticks (130 Hz, 5.1 ms) were
        [--length-ms MS]                            heard whole, one a second; exit 1 otherwise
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


def check_tune(tones, notes, step, within):
    long_tones = [t for t in tones if t['length_ms'] >= 100]
    sounding = [f for f in notes if f != 0]
    failures = []
    if len(long_tones) != len(sounding):
        failures.append('%d notes heard, not %d' % (len(long_tones), len(sounding)))
    origin = long_tones[0]['onset_ms'] if long_tones else 0
    moments = [k * step for k, f in enumerate(notes) if f != 0]
    for k, (tone, moment, f) in enumerate(zip(long_tones, moments, sounding)):
        late = tone['onset_ms'] - origin - moment
        print('note %d: %4.0f Hz at %+8.1f ms of its moment (heard %.0f Hz, %.1f ms)'
              % (k + 1, f, late, tone['hz'], tone['length_ms']))
        if abs(late) > within:
            failures.append('note %d %.1f ms off its moment' % (k + 1, late))
        if abs(tone['hz'] - f) > f * 0.01:
            failures.append('note %d at %.0f Hz, not %d' % (k + 1, tone['hz'], f))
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('recording')
    parser.add_argument('--tune')
    parser.add_argument('--step', type=float, default=681.4)
    parser.add_argument('--within', type=float, default=20.0)
    parser.add_argument('--ticks', type=int)
    parser.add_argument('--length-ms', type=float, default=5.1)
    args = parser.parse_args()
    samples = array.array('h')
    with open(args.recording, 'rb') as f:
        data = f.read()
    samples.frombytes(data[:len(data) // 2 * 2])
    tones = tones_of(samples)
    if args.tune is None and args.ticks is None:
        for t in tones:
            print('%10.1f ms %8.1f ms %8.1f Hz %6d' % (t['onset_ms'], t['length_ms'], t['hz'], t['peak']))
        return 0
    failures = []
    if args.tune is not None:
        failures += check_tune(tones, [int(f) for f in args.tune.split(',')], args.step, args.within)
    if args.ticks is not None:
        failures += check_ticks(tones, args.ticks, args.length_ms)
    if failures:
        print('FAIL: ' + '; '.join(failures))
        return 1
    return 0


sys.exit(main())
