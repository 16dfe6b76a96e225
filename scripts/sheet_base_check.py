#!/usr/bin/env python3
"""Refuses a sheet or dialog class that does not stand on SheetBase.

    sheet_base_check.py FILE...

Every class or struct named `...Sheet` or `...Dialog` that the files define derives from SheetBase, directly or
through a class that does (the bases are read from all the files given, so pass the whole of app/). Prints
`file:line: ...` for each other one; the exit code is 1 when there is any.
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from catch_all_check import code_only  # noqa: E402

BASE = "SheetBase"
# Classes named as sheets that are not sheets of their own, each with why.
NOT_SHEETS = {
    "MerovinFormSheet": "the kit's form layout, which SheetBase builds a sheet's form from",
}
NAMED_AS_SHEET = re.compile(r"(Sheet|Dialog)$")
DEFINITION = re.compile(
    r"(?<![\w:])(?<!enum )(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)(?:\s+final)?\s*(?::([^;{()]*))?\{")
ACCESS = re.compile(r"\b(public|protected|private|virtual)\b")


def bare_name(base):
    """`public ns::Holder<T>` as `Holder`."""
    base = ACCESS.sub("", base)
    depth, plain = 0, []
    for c in base:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth == 0:
            plain.append(c)
    return "".join(plain).strip().split("::")[-1].strip()


def split_bases(bases):
    parts, depth, current = [], 0, []
    for c in bases:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        if c == "," and depth == 0:
            parts.append("".join(current))
            current = []
        else:
            current.append(c)
    parts.append("".join(current))
    return [name for name in (bare_name(part) for part in parts) if name]


def definitions(path):
    code = code_only(pathlib.Path(path).read_text(encoding="utf-8", errors="replace"))
    for match in DEFINITION.finditer(code):
        line = code.count("\n", 0, match.start()) + 1
        yield match.group(1), split_bases(match.group(2) or ""), line


def main(argv):
    bases, named = {}, []
    for path in argv:
        for name, own, line in definitions(path):
            bases.setdefault(name, set()).update(own)
            if NAMED_AS_SHEET.search(name) and name not in NOT_SHEETS:
                named.append((path, line, name))

    def stands_on_base(name, seen):
        if name == BASE:
            return True
        if name in seen:
            return False
        seen.add(name)
        return any(stands_on_base(base, seen) for base in bases.get(name, ()))

    found = [f"{path}:{line}: {name} is a sheet or dialog not derived from {BASE}" for path, line, name in named
             if not stands_on_base(name, set())]
    for finding in found:
        print(finding)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
