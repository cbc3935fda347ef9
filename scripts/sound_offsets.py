#!/usr/bin/env python3
"""Offsets between the screen and the sound. Reads a recording of the sink (mono s16le at
48 kHz) with its arrival stamps and the pane's output with its stamps (stamped_capture.py),
finds each sound's onset, and prints, for the ticks and for the first long tone (a chime's
first note), the time from the nearest screen change to the onset: median and worst.

Usage: sound_offsets.py RECORDING RECORDING_STAMPS PANE PANE_STAMPS [LABEL]"""
import struct
import sys

RATE = 48000


def stamps_of(path):
    rows = []
    for line in open(path):
        ns, total = line.split()
        rows.append((int(ns), int(total)))
    return rows


def sample_times(stamps):
    """A function from sample index to the monotonic ns it was captured at: each read's last
    sample arrived at the read's stamp."""
    import bisect
    ends = [total // 2 for _, total in stamps]

    def at(index):
        k = bisect.bisect_right(ends, index)
        if k >= len(stamps):
            k = len(stamps) - 1
        ns, total = stamps[k]
        return ns - (total // 2 - 1 - index) * 1e9 / RATE
    return at


def onsets(samples):
    """(start, length) of each run of sound, runs closer than 2 ms joined."""
    runs = []
    start = None
    last = None
    for i, s in enumerate(samples):
        if s != 0:
            if start is None:
                start = i
            elif i - last > RATE // 500:
                runs.append((start, last + 1 - start))
                start = i
            last = i
    if start is not None:
        runs.append((start, last + 1 - start))
    return runs


def main():
    recording, recording_stamps, pane, pane_stamps = sys.argv[1:5]
    label = sys.argv[5] if len(sys.argv) > 5 else ''
    data = open(recording, 'rb').read()
    samples = struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2])
    at = sample_times(stamps_of(recording_stamps))
    screen = [ns for ns, _ in stamps_of(pane_stamps)]
    ticks, chimes = [], []
    for start, length in onsets(samples):
        onset = at(start)
        nearest = min(screen, key=lambda ns: abs(ns - onset)) if screen else None
        if nearest is None or abs(onset - nearest) > 400e6:
            continue
        offset_ms = (onset - nearest) / 1e6
        (chimes if length > RATE // 10 else ticks).append(offset_ms)

    def show(name, values):
        if not values:
            print('%s%s: none heard' % (label, name))
            return
        ordered = sorted(values)
        median = ordered[len(ordered) // 2]
        worst = max(values, key=abs)
        print('%s%s: %d, offset sound - screen median %+.1f ms, worst %+.1f ms' %
              (label, name, len(values), median, worst))
    show('ticks', ticks)
    if chimes:
        show('first long tone', chimes[:1])


main()
