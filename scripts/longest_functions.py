#!/usr/bin/env python3
"""Prints the longest function bodies under src/ (lines from the opening line to the closing
brace), longest first: scripts/longest_functions.py [SOURCE_ROOT] [COUNT].

A function starts on a line that ends in "{" after a parameter list's ")" (with const,
override, noexcept or an initialiser list allowed between), at namespace or class level; it
ends at the brace that closes it. Lambdas and control blocks inside are part of it."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
count = int(sys.argv[2]) if len(sys.argv) > 2 else 10
start = re.compile(r"^( {0,2})[A-Za-z~][^;=]*\)\s*(const|override|noexcept|final|\s)*(:.*)?\{\s*$")
control = re.compile(r"^\s*(if|for|while|switch|catch|else|do)\b")
found = []
for path in sorted((root / "src").rglob("*.[ch]*")):
    lines = path.read_text().splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if start.match(line) and not control.match(line):
            depth, j = 0, i
            while j < len(lines):
                depth += lines[j].count("{") - lines[j].count("}")
                if depth <= 0:
                    break
                j += 1
            name = re.sub(r"\s*\(.*", "", line.strip()).split()[-1]
            found.append((j - i + 1, f"{path.relative_to(root)}:{i + 1}", name))
            i = j
        i += 1
for length, where, name in sorted(found, reverse=True)[:count]:
    print(f"{length:4d}  {name}  {where}")
