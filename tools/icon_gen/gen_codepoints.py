#!/usr/bin/env python3
"""Turns the icon font's SCSS name map into the client's codepoint table.

Input: the package's scss/_variables.scss, whose map lines read
    "name": e8d4,
Output: one "name hex" pair a line, sorted by name, which the icon service
reads from its resource. A map with no entries fails: the build must not ship
a font without names.
"""
import argparse
import re
import sys

ENTRY = re.compile(r'^\s*"([a-z0-9_]+)"\s*:\s*([0-9a-fA-F]{4,6})\s*,?\s*$')


def parse(text):
    table = {}
    for line in text.splitlines():
        m = ENTRY.match(line)
        if m:
            table[m.group(1)] = int(m.group(2), 16)
    return table


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scss")
    parser.add_argument("output")
    args = parser.parse_args()
    try:
        with open(args.scss, encoding="utf-8") as f:
            table = parse(f.read())
    except OSError as error:
        sys.exit(f"icon codepoints: cannot read {args.scss}: {error}")
    if len(table) < 100:
        sys.exit(f"icon codepoints: {args.scss} holds {len(table)} names; is it the Material Icons map?")
    with open(args.output, "w", encoding="ascii", newline="\n") as f:
        for name in sorted(table):
            f.write(f"{name} {table[name]:x}\n")


if __name__ == "__main__":
    main()
