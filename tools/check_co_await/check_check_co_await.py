#!/usr/bin/env python3
"""The co_await check must report each marked line of the cases file, with its
kind, and nothing else. Run with the cases file."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_co_await  # noqa: E402

MARK = re.compile(r'//\s*fault:\s*(.+?)\s*$')


def main():
    cases = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), '..', '..', 'tests', 'tools', 'co_await_cases.cpp')
    with open(cases, encoding='utf-8') as f:
        text = f.read()
    expected = {}
    for number, line in enumerate(text.splitlines(), 1):
        mark = MARK.search(line)
        if mark:
            expected[number] = mark.group(1)
    found = {}
    for number, what in check_co_await.check_text(text):
        found.setdefault(number, []).append(what)
    failed = 0
    for number, what in sorted(expected.items()):
        ok = any(what in reported for reported in found.get(number, []))
        print(('PASS' if ok else 'FAIL') + f': line {number} reports {what}'
              + ('' if ok else f' (got {found.get(number)})'))
        failed += not ok
    for number in sorted(set(found) - set(expected)):
        print(f'FAIL: line {number} is sound but reported {found[number]}')
        failed += 1
    print(f'{len(expected)} faults expected, {failed} failures')
    return 1 if failed or not expected else 0


if __name__ == '__main__':
    sys.exit(main())
