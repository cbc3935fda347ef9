#!/usr/bin/env python3
"""Copies stdin to OUT and writes, for each read, a line "MONOTONIC_NS BYTES_SO_FAR" to STAMPS:
when each piece of a stream (a recording, a pane's output) arrived, on CLOCK_MONOTONIC."""
import os
import sys
import time

out_path, stamps_path = sys.argv[1], sys.argv[2]
chunk = int(sys.argv[3]) if len(sys.argv) > 3 else 4096
total = 0
with open(out_path, 'wb') as out, open(stamps_path, 'w') as stamps:
    while True:
        data = os.read(0, chunk)
        if not data:
            break
        now = time.monotonic_ns()
        out.write(data)
        total += len(data)
        stamps.write('%d %d\n' % (now, total))
        out.flush()
        stamps.flush()
