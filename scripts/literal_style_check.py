#!/usr/bin/env python3
"""Finds fonts and colours typed as literals outside the design layer.

  literal_style_check.py [ROOT]

A font outside app/design is named by role or by a MerovinFontSpec of the design layer: the first argument of
`merovinFont(` (each branch of a `?:`) is a MerovinFontRole, a MerovinFontSpec or role the file declares (a parameter, a
local), a MerovinFontSpec constant, or a MerovinFontSpec or role field of a metrics struct. A number, a numeric field or arithmetic on
them is refused, and so is a MerovinFontSpec typed with a size outside app/design. A colour in app/screens,
app/widgets and app/main is the palette's name: one of the palette's values typed again (0xRRGGBB, 0xFFRRGGBB,
#RRGGBB or the three channels (0xRR, 0xGG, 0xBB)) is refused. Prints each finding as path:line and exits 1 when
there is one.
"""

import pathlib
import re
import subprocess
import sys

# Files that still carry such a literal while other work changes them; each goes from the list once fixed.
NOT_YET_CHECKED: set = set()

PALETTE = "app/design/theme/merovin_palette.h"
COLOUR_FOLDERS = ("app/screens/", "app/widgets/", "app/main/")
FONT_BY_SIZE = "a font by size; name its role or a MerovinFontSpec of the design layer"
SPEC_BY_SIZE = "a MerovinFontSpec typed outside the design layer; name it there"
FONT_CALL = re.compile(r"\bmerovinFont\(")
SPEC_LITERAL = re.compile(r"\bMerovinFontSpec\b(?:\s+\w+)?\s*(?:=\s*)?[{(]\s*[-+]?[0-9.]")
FONT_NAME = re.compile(r"\b(?:MerovinFontSpec|MerovinFontRole)\s*&?\s+(\w+)\b")
STRUCT = re.compile(r"\bstruct\s+(\w+)\s*(?::[^{;]*)?\{")
INSTANCE = re.compile(r"\bconstexpr\s+(?:const\s+)?(\w+)\s*&?\s*(\w+)\s*[{=]")
ALIAS = re.compile(r"\bconst\s+(\w+)\s*&\s*(\w+)\s*=")
NAME_PATH = re.compile(r"[A-Za-z_]\w*(?:\.[A-Za-z_]\w*)?")
COLOUR_PATTERNS = (
    re.compile(r"\b0x(?:[Ff]{2})?([0-9A-Fa-f]{6})\b"),
    re.compile(r"#([0-9A-Fa-f]{6})\b"),
    re.compile(r"\(\s*0x([0-9A-Fa-f]{2})\s*,\s*0x([0-9A-Fa-f]{2})\s*,\s*0x([0-9A-Fa-f]{2})\b"),
)


def palette_values(root):
    text = (root / PALETTE).read_text()
    return {value[2:].upper(): name for name, value in re.findall(r"(k\w+) = 0x([0-9A-Fa-f]{8});", text)}


def closing(text, start):
    """The index of the bracket that closes the one before `start`."""
    depth = 0
    for index in range(start, len(text)):
        if text[index] in "([{":
            depth += 1
        elif text[index] in ")]}":
            if depth == 0:
                return index
            depth -= 1
    return len(text)


def first_argument(text, start):
    """The first argument of the call whose bracket opens before `start`."""
    depth = 0
    for index in range(start, len(text)):
        if text[index] in "([{":
            depth += 1
        elif text[index] in ")]}" and depth:
            depth -= 1
        elif text[index] in ",)]}":
            return text[start:index]
    return text[start:]


def branches(argument):
    """The values a `cond ? a : b` (or a plain value) may take."""
    depth = 0
    for index, char in enumerate(argument):
        if char in "([{":
            depth += 1
        elif char in ")]}":
            depth -= 1
        elif char == "?" and depth == 0:
            rest = argument[index + 1:]
            for colon in re.finditer(r"(?<!:):(?!:)", rest):
                if rest[:colon.start()].count("(") == rest[:colon.start()].count(")"):
                    return branches(rest[:colon.start()]) + branches(rest[colon.end():])
    return [argument.strip()]


def read_fonts(text, fields, instances):
    """Adds the MerovinFontSpec and role fields of each struct of `text` and the struct of each of its constants."""
    for match in STRUCT.finditer(text):
        body = text[match.end():closing(text, match.end())]
        fields.setdefault(match.group(1), set()).update(FONT_NAME.findall(body))
    for match in INSTANCE.finditer(text):
        instances.setdefault(match.group(2), match.group(1))


def font_fields(root, files):
    """The MerovinFontSpec and role fields of each struct and the struct of each constant, over the headers."""
    fields, instances = {}, {}
    for path in files:
        if path.endswith(".h"):
            text = (root / path).read_text(errors="replace")
            if "MerovinFont" in text:
                read_fonts(text, fields, instances)
    return fields, instances


def named_font(value, declared, aliases, fields, instances):
    if re.fullmatch(r"MerovinFontRole::\w+", value):
        return True
    if not NAME_PATH.fullmatch(value):
        return False
    owner, _, field = value.partition(".")
    if not field:
        return owner in declared or instances.get(owner) in ("MerovinFontSpec", "MerovinFontRole")
    struct = aliases.get(owner) or instances.get(owner)
    return field in fields.get(struct, ())


def font_findings(text, fields, instances):
    own_fields, own_instances = {}, {}
    read_fonts(text, own_fields, own_instances)
    fields, instances = {**fields, **own_fields}, {**instances, **own_instances}
    declared = set(FONT_NAME.findall(text))
    aliases = {name: struct for struct, name in ALIAS.findall(text) + INSTANCE.findall(text)}
    for match in FONT_CALL.finditer(text):
        argument = " ".join(first_argument(text, match.end()).split())
        if not all(named_font(value, declared, aliases, fields, instances) for value in branches(argument)):
            yield text.count("\n", 0, match.start()) + 1, FONT_BY_SIZE
    for match in SPEC_LITERAL.finditer(text):
        yield text.count("\n", 0, match.start()) + 1, SPEC_BY_SIZE


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    palette = palette_values(root)
    files = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "--", "app/*.cpp",
                            "app/*.h"], cwd=root, check=True, capture_output=True, text=True).stdout.split()
    files = sorted(path for path in set(files) if (root / path).is_file())
    fields, instances = font_fields(root, files)
    findings = []
    for path in files:
        if path.startswith("app/design/") or path in NOT_YET_CHECKED:
            continue
        text = (root / path).read_text(errors="replace")
        found = []
        if "MerovinFont" in text or "merovinFont" in text:
            found.extend(font_findings(text, fields, instances))
        colours = path.startswith(COLOUR_FOLDERS)
        for number, line in enumerate(text.splitlines(), 1):
            if not colours:
                continue
            for pattern in COLOUR_PATTERNS:
                for match in pattern.finditer(line):
                    name = palette.get("".join(match.groups()).upper())
                    if name:
                        found.append((number, f"the palette's {name} typed again"))
        findings.extend(f"{path}:{number}: {message}" for number, message in sorted(found))
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
