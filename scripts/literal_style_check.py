#!/usr/bin/env python3
"""Finds fonts and colours typed as literals outside the design layer.

  literal_style_check.py [ROOT]

A font outside app/design is named by role or by a MerovinFontSpec of the metrics: `merovinFont(` with a number
first is refused. A colour in app/screens, app/widgets and app/main is the palette's name: one of the palette's
values typed again (0xRRGGBB, 0xFFRRGGBB, #RRGGBB or the three channels (0xRR, 0xGG, 0xBB)) is refused. Prints each finding
as path:line and exits 1 when there is one.
"""

import pathlib
import re
import subprocess
import sys

# Files that still carry such a literal while other work changes them; each goes from the list once fixed.
NOT_YET_CHECKED: set = set()

PALETTE = "app/design/theme/merovin_palette.h"
COLOUR_FOLDERS = ("app/screens/", "app/widgets/", "app/main/")
FONT_LITERAL = re.compile(r"merovinFont\(\s*[0-9.]")
COLOUR_PATTERNS = (
    re.compile(r"\b0x(?:[Ff]{2})?([0-9A-Fa-f]{6})\b"),
    re.compile(r"#([0-9A-Fa-f]{6})\b"),
    re.compile(r"\(\s*0x([0-9A-Fa-f]{2})\s*,\s*0x([0-9A-Fa-f]{2})\s*,\s*0x([0-9A-Fa-f]{2})\b"),
)


def palette_values(root):
    text = (root / PALETTE).read_text()
    return {value[2:].upper(): name for name, value in re.findall(r"(k\w+) = 0x([0-9A-Fa-f]{8});", text)}


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    palette = palette_values(root)
    files = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "--", "app/*.cpp",
                            "app/*.h"], cwd=root, check=True, capture_output=True, text=True).stdout.split()
    findings = []
    for path in sorted(set(files)):
        if path.startswith("app/design/") or path in NOT_YET_CHECKED or not (root / path).is_file():
            continue
        colours = path.startswith(COLOUR_FOLDERS)
        for number, line in enumerate((root / path).read_text(errors="replace").splitlines(), 1):
            if FONT_LITERAL.search(line):
                findings.append(f"{path}:{number}: a font by size; name its role or a MerovinFontSpec")
            if not colours:
                continue
            for pattern in COLOUR_PATTERNS:
                for match in pattern.finditer(line):
                    name = palette.get("".join(match.groups()).upper())
                    if name:
                        findings.append(f"{path}:{number}: the palette's {name} typed again")
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
