#!/usr/bin/env python3
"""Runs gen_l10n.py on the real key tables and on broken copies of them.

The real tables must generate; every broken copy must make the generator exit
non-zero with a message naming the fault, and leave no output behind.

Usage: check_gen_l10n.py GEN_L10N_PY TABLE_DIR
"""

import glob
import json
import os
import subprocess
import sys
import tempfile


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def drop_key(tables):
    del tables["ps"]["sysBrName"]


def extra_key(tables):
    tables["tr"]["trNotInEnglish"] = "fazla"


def missing_placeholder(tables):
    tables["ar"]["bkImportSuccess"] = "تم استيراد {created}"


def unknown_placeholder(tables):
    tables["fa"]["tbShowMore"] = "نمایش {cnt} مورد دیگر"


def placeholder_in_plain_text(tables):
    tables["af"]["sysBrName"] = "نام {branch}"


def bad_placeholder_type(tables):
    tables["en"]["@tbShowMore"]["placeholders"]["count"]["type"] = "double"


def text_not_string(tables):
    tables["en"]["login"] = 5


def keyword_key(tables):
    for table in tables.values():
        table["delete"] = "x"


CASES = [
    (drop_key, "[ps] missing key: sysBrName"),
    (extra_key, "[tr] extra key not in the en table: trNotInEnglish"),
    (missing_placeholder, "[ar] bkImportSuccess: placeholder {skipped} is missing"),
    (unknown_placeholder, "[fa] tbShowMore: unknown placeholder {cnt}"),
    (placeholder_in_plain_text, "[af] sysBrName: unknown placeholder {branch}"),
    (bad_placeholder_type, "placeholder \"count\" has type 'double'"),
    (text_not_string, "[en] login: the text is not a string"),
    (keyword_key, "key \"delete\" cannot be a member name"),
]


def run(generator, tables, workdir):
    table_dir = os.path.join(workdir, "tables")
    out_dir = os.path.join(workdir, "out")
    os.makedirs(table_dir)
    paths = []
    for code, data in tables.items():
        path = os.path.join(table_dir, f"app_{code}.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False)
        paths.append(path)
    proc = subprocess.run([sys.executable, generator, "--output-dir", out_dir, *paths],
                          capture_output=True, text=True)
    return proc, os.path.isdir(out_dir) and bool(os.listdir(out_dir))


def main(argv):
    generator, table_dir = argv
    originals = {os.path.basename(p)[4:-5]: load(p)
                 for p in sorted(glob.glob(os.path.join(table_dir, "app_*.json")))}
    failures = []

    with tempfile.TemporaryDirectory() as tmp:
        proc, wrote = run(generator, json.loads(json.dumps(originals)), os.path.join(tmp, "good"))
        if proc.returncode != 0 or not wrote:
            failures.append(f"the real tables do not generate:\n{proc.stderr}")

        for i, (breaker, expected) in enumerate(CASES):
            tables = json.loads(json.dumps(originals))
            breaker(tables)
            proc, wrote = run(generator, tables, os.path.join(tmp, f"case{i}"))
            name = breaker.__name__
            if proc.returncode == 0:
                failures.append(f"{name}: the generator accepted the broken tables")
            elif expected not in proc.stderr:
                failures.append(f"{name}: expected {expected!r} in:\n{proc.stderr}")
            if wrote:
                failures.append(f"{name}: output written despite the error")

    for failure in failures:
        print(f"FAIL {failure}")
    print(f"{len(CASES) + 1 - len(failures)} of {len(CASES) + 1} checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
