#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the characters the browser version's fonts must keep to OUT, as U+XXXX lines
for pyftsubset --unicodes-file: the printable ranges of English, German and Russian and
every other character the app's own sources (the folders after OUT) write."""
import os
import sys

ranges = [(0x20, 0x7E), (0xA0, 0xFF), (0x400, 0x45F), (0x2010, 0x2027), (0x2030, 0x203A), (0x2190, 0x2193),
          (0x2116, 0x2116), (0x20AC, 0x20AC), (0x2212, 0x2212)]
chars = {c for lo, hi in ranges for c in range(lo, hi + 1)}
for folder in sys.argv[2:]:
    for top, _, names in os.walk(folder):
        for n in names:
            if n.endswith(('.cpp', '.h', '.xml')):
                with open(os.path.join(top, n), encoding='utf-8', errors='ignore') as f:
                    chars.update(ord(c) for c in f.read() if ord(c) > 0x7E)
with open(sys.argv[1], 'w', encoding='ascii') as out:
    out.writelines('U+%04X\n' % c for c in sorted(chars))
