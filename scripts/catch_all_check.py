#!/usr/bin/env python3
"""Refuses a `catch (...)` whose block does not let a cancellation through.

    catch_all_check.py [--skip FILE]... FILE...

A block passes when it rethrows (a bare `throw;` at its own level, after any clean-up), asks
`isCancellation(...)` or calls `rethrowAsSeenHere(...)`, or starts with the comment `// Synchronous:`
(its try holds no await, so no cancellation reaches it). Prints `file:line: ...` for each other block;
the exit code is 1 when there is any.
"""

import re
import sys

MARKER = "// Synchronous:"
CATCH_ALL = re.compile(r"\bcatch\s*\(\s*\.\.\.\s*\)\s*\{")
LETS_THROUGH = re.compile(r"\bisCancellation\s*\(|\brethrowAsSeenHere\s*\(")
RETHROW = re.compile(r"\bthrow\s*;")


def code_only(text):
    """The text with comments and the contents of literals blanked out, lines kept."""
    out = list(text)
    i, n = 0, len(text)

    def blank(start, end):
        for k in range(start, end):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2 : open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            blank(i + 2, end - 1)
            i = end
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator
                i += 1
                continue
            k = i + 1
            while k < n and text[k] != c and text[k] != "\n":
                k += 2 if text[k] == "\\" else 1
            blank(i + 1, min(k, n))
            i = k + 1
        else:
            i += 1
    return "".join(out)


def block_end(code, open_brace):
    depth = 0
    for k in range(open_brace, len(code)):
        if code[k] == "{":
            depth += 1
        elif code[k] == "}":
            depth -= 1
            if depth == 0:
                return k
    return len(code)


def own_level(body):
    """The block's body without its nested blocks."""
    out, depth = [], 0
    for c in body:
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def findings(path):
    with open(path, encoding="utf-8") as source:
        text = source.read()
    code = code_only(text)
    for match in CATCH_ALL.finditer(code):
        open_brace = match.end() - 1
        body = code[open_brace + 1 : block_end(code, open_brace)]
        if LETS_THROUGH.search(body) or RETHROW.search(own_level(body)):
            continue
        if text[open_brace + 1 :].lstrip().startswith(MARKER):
            continue
        line = code.count("\n", 0, match.start()) + 1
        yield f"{path}:{line}: catch (...) does not let a cancellation through"


def main(argv):
    skipped, files = set(), []
    args = iter(argv)
    for arg in args:
        if arg == "--skip":
            skipped.add(next(args))
        else:
            files.append(arg)
    found = [finding for path in files if path not in skipped for finding in findings(path)]
    for finding in found:
        print(finding)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
