#!/usr/bin/env python3
"""Moves C++ files from the whole text catalogue to the area accessor headers they read.

A unit that includes app/l10n/app_localizations.h (or screen_texts.h) is rebuilt for every new key. This rewrites
`texts->membersTitle()` / `texts.membersTitle()` on a catalogue object to `texts::membersTitle(*texts)` /
`texts::membersTitle(texts)` and the include to the area headers (app/l10n/texts/<area>_texts.h) the file reads,
plus screen_texts_core.h or app_localizations_fwd.h. A file that needs the whole catalogue type (a lookup, the
locale name, a call on an object it cannot tell is a catalogue) is left as it is and listed.

usage: scripts/texts_by_area.py [--dry-run] [--format] [PATH...]   (default: every app/ folder but app/l10n)
       scripts/texts_by_area.py --rebuilds build/ci   (how many built units a new key rebuilds, by area)
"""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "app", "l10n", "data")
WHOLE = ("app/l10n/app_localizations.h", "app/l10n/screen_texts.h", "app/l10n/app_localizations_interface.h")
KEYWORDS = {"delete", "default", "new", "return", "continue", "break", "export", "register", "switch", "case",
            "try", "catch", "this", "true", "false", "union", "private", "public", "protected", "signals", "slots",
            "emit", "foreach", "forever", "operator", "template", "typename", "class", "struct", "enum", "auto",
            "do", "for", "while", "if", "else", "goto", "static", "const", "inline", "friend", "virtual", "using",
            "namespace", "and", "or", "not", "xor", "bitand", "bitor", "compl", "char", "int", "long", "short",
            "bool", "void", "float", "double", "signed", "unsigned", "volatile", "mutable", "explicit", "extern",
            "sizeof", "typedef", "typeid", "throw", "asm", "alignas", "alignof", "concept", "requires"}
# What needs the whole catalogue type, not only its declaration.
NEEDS_WHOLE = re.compile(r"AppLocalizations::|lookupAppLocalizations|AppLocalizationsDelegate|UnsupportedLocaleError"
                         r"|make_unique<AppLocalizations")


def load_areas():
    with open(os.path.join(DATA, "keys.json"), encoding="utf-8") as f:
        keys = [k["key"] for k in json.load(f)["keys"]]
    with open(os.path.join(DATA, "areas.json"), encoding="utf-8") as f:
        areas = json.load(f)["areas"]
    area_of_word = {w: a["name"] for a in areas for w in a["words"]}
    accessor_area = {}
    for key in keys:
        word = re.match(r"[a-z]*", key).group(0)
        accessor = key + "_" if key in KEYWORDS else key
        accessor_area[accessor] = area_of_word.get(word, "common")
    return accessor_area


def catalogue_names(text):
    """Names of catalogue objects in the text: name -> how to pass it (a prefix '*' for pointer-like ones)."""
    names = {}
    for m in re.finditer(r"\bScreenTexts\s+(\w+)\s*[({]", text):
        names[m.group(1)] = "*"
    for m in re.finditer(r"\b(?:const\s+)?AppLocalizations\s*\*\s*(?:const\s+)?(\w+)", text):
        names[m.group(1)] = "*"
    for m in re.finditer(r"unique_ptr<\s*(?:const\s+)?AppLocalizations\s*>\s*(\w+)", text):
        names[m.group(1)] = "*"
    for m in re.finditer(r"\b(?:const\s+)?AppLocalizations\s*&\s*(\w+)", text):
        names[m.group(1)] = ""
    for m in re.finditer(r"\bauto\s*\*\s*(\w+)\s*=\s*AppLocalizations::of\b", text):
        names[m.group(1)] = "*"
    return names


LOOKUP = r"lookupAppLocalizations\(AppL10n::locale\(\)\)"


def rewrite_calls(text, names, accessor_area):
    used = set()

    def accessor_call(prefix):
        def replace(m):
            accessor = m.group("key")
            if accessor not in accessor_area:
                return m.group(0)
            used.add(accessor_area[accessor])
            receiver = prefix(m)
            return "texts::%s(%s%s" % (accessor, receiver, ")" if m.group("close") else ", ")

        return replace

    call = r"\s*(?P<op>->|\.)\s*(?P<key>\w+)\s*\(\s*(?P<close>\))?"
    for name in names:
        pattern = re.compile(r"(?<![\w.>:])" + re.escape(name) + call)
        text = pattern.sub(accessor_call(lambda m, n=name: ("*" if m.group("op") == "->" else "") + n), text)
        locale = re.compile(r"(?<![\w.>:])" + re.escape(name) + r"\s*(->|\.)\s*localeName\s*\(\s*\)")
        text = locale.sub(lambda m, n=name: "texts::localeName(%s%s)" % ("*" if m.group(1) == "->" else "", n), text)
    for temporary in (r"ScreenTexts\((?P<widget>[\w*]*)\)", LOOKUP, r"(?<![\w.>:])texts\(\)"):
        pattern = re.compile(temporary + r"\s*(?P<op>->)\s*(?P<key>\w+)\s*\(\s*(?P<close>\))?")
        text = pattern.sub(accessor_call(
            lambda m: "*ScreenTexts(%s)" % (m.groupdict().get("widget") or "nullptr")), text)
    return text, used


def leftovers(text, names, accessor_area):
    """Uses that need the whole catalogue type after the rewrite."""
    found = []
    # An accessor left on something that looks like a catalogue (a member `access.texts`, a `catalogue()` call).
    for m in re.finditer(r"(\w+)\s*(?:\(\s*\))?\s*(?:->|\.)\s*(\w+)\s*\(", text):
        if m.group(2) in accessor_area and re.search(r"text|catalog|l10n|locali|^t$|^l$|^tr$", m.group(1), re.I):
            found.append(m.group(0))
    for name in names:
        for m in re.finditer(r"(?<![\w.>:])" + re.escape(name) + r"\s*(->|\.)\s*(get|reset|release)\s*\(",
                             text):
            found.append(m.group(0))
        found += re.findall(r"std::move\(\s*" + re.escape(name) + r"\s*\)", text)
    found += NEEDS_WHOLE.findall(text)
    found += re.findall(r"(?<![\w.>:])texts\(\)", text)
    return found


def sibling_header_names(path):
    stem, ext = os.path.splitext(path)
    if ext != ".cpp" or not os.path.exists(stem + ".h"):
        return {}
    with open(stem + ".h", encoding="utf-8") as f:
        return catalogue_names(f.read())


def convert(path, accessor_area):
    with open(path, encoding="utf-8") as f:
        original = f.read()
    include = re.compile(r'^#include "(%s)"\n' % "|".join(re.escape(w) for w in WHOLE), re.M)
    if not include.search(original):
        return None, "no whole-catalogue include"
    # A catalogue looked up for the current locale is the same as a ScreenTexts without a widget.
    text = re.sub(r"\b(?:const\s+)?auto\s+(\w+)\s*=\s*" + LOOKUP + ";", r"const ScreenTexts \1(nullptr);", original)
    # So is a helper that looks one up: its calls become calls on a ScreenTexts.
    text = re.sub(r"(?:static\s+)?std::unique_ptr<AppLocalizations>\s+texts\(\)\s*\{\s*return\s+" + LOOKUP
                  + r";\s*\}\n\n?", "", text)
    if not re.search(r"std::unique_ptr<AppLocalizations>\s+texts\(\)", text):
        text = re.sub(r"\b(?:const\s+)?auto\s+(\w+)\s*=\s*texts\(\);", r"const ScreenTexts \1(nullptr);", text)
    names = catalogue_names(text)
    names.update({n: d for n, d in sibling_header_names(path).items() if n not in names})
    text, used = rewrite_calls(text, names, accessor_area)
    # Any key accessor left on something the script cannot tell is a catalogue keeps the whole catalogue.
    left = leftovers(text, names, accessor_area)
    if left:
        return None, "needs the whole catalogue: " + ", ".join(sorted(set(left))[:4])
    lines = []
    includes_screen_texts = 'app/l10n/screen_texts.h"' in original or "ScreenTexts" in text
    if includes_screen_texts:
        lines.append("app/l10n/screen_texts_core.h")
        if "texts::localeName" in text:
            lines.append("app/l10n/app_localizations_fwd.h")
        if "AppL10n::" in text:
            lines.append("app/l10n/app_l10n.h")
    elif "AppLocalizations" in text or "texts::localeName" in text:
        lines.append("app/l10n/app_localizations_fwd.h")
    if re.search(r"\bAppLocale\b", text) and "app/l10n/app_locale.h" not in text:
        lines.append("app/l10n/app_locale.h")
    lines += ["app/l10n/texts/%s_texts.h" % area for area in sorted(used)]
    replacement = "".join('#include "%s"\n' % line for line in lines if '"%s"' % line not in text)
    text = include.sub(replacement, text, count=1)
    text = include.sub("", text)
    if text == original:
        return None, "unchanged"
    return text, "areas: " + (", ".join(sorted(used)) or "none")


WHOLE_INCLUDE = re.compile(r'^#include "(%s)"' % "|".join(re.escape(w) for w in WHOLE), re.M)


def all_sources(paths):
    files = []
    for p in paths:
        if os.path.isdir(p):
            for d, _, names in os.walk(p):
                files += [os.path.join(d, n) for n in sorted(names) if n.endswith((".cpp", ".h"))]
        else:
            files.append(p)
    return files


def rebuild_counts(build_dir, accessor_area):
    """How many compiled units a new key rebuilds, from the build's recorded dependencies."""
    out = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    units, current = {}, None
    for line in out.splitlines():
        if line and not line.startswith(" "):
            current = line.split(":")[0]
            units[current] = []
        elif line.strip() and current:
            units[current].append(line.strip())
    interface = "generated/app/l10n/app_localizations_interface.h"
    whole = sum(1 for deps in units.values() if any(d.endswith(interface) for d in deps))
    by_area = {}
    for area in sorted(set(accessor_area.values())):
        header = "generated/app/l10n/texts/%s_texts.h" % area
        by_area[area] = sum(1 for deps in units.values()
                            if any(d.endswith(interface) or d.endswith(header) for d in deps))
    print("%d compiled units recorded; %d reach the whole catalogue (every new key rebuilds them)" % (len(units), whole))
    ranked = sorted(by_area.items(), key=lambda item: item[1])
    print("a new key rebuilds, by its area: fewest %d (%s), median %d, most %d (%s)" % (
        ranked[0][1], ranked[0][0], ranked[len(ranked) // 2][1], ranked[-1][1], ranked[-1][0]))
    for area, count in ranked:
        print("  %-12s %d" % (area, count))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dry-run", action="store_true", help="say what would change, write nothing")
    parser.add_argument("--format", action="store_true", help="clang-format every rewritten file")
    parser.add_argument("--rebuilds", metavar="BUILD_DIR",
                        help="count the units a new key rebuilds in that (built) build folder, change nothing")
    parser.add_argument("paths", nargs="*", default=["app/screens", "app/widgets", "app/providers", "app/main",
                                                     "app/design", "app/models", "app/utils", "app/services"])
    args = parser.parse_args()
    os.chdir(ROOT)
    accessor_area = load_areas()
    if args.rebuilds:
        rebuild_counts(args.rebuilds, accessor_area)
        return 0
    files = all_sources(args.paths)
    changed, kept = [], []
    for path in sorted(files):
        text, why = convert(path, accessor_area)
        if text is None:
            if why != "no whole-catalogue include":
                kept.append((path, why))
            continue
        changed.append((path, why))
        if not args.dry_run:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    # A file that kept the whole catalogue but reached it only through a header rewritten here includes it itself.
    rewritten_headers = [p for p, _ in changed if p.endswith(".h")]
    if rewritten_headers:
        reaches = re.compile(r'^#include "(%s)"\n' % "|".join(re.escape(h) for h in rewritten_headers), re.M)
        needs = re.compile(r"\b(AppLocalizations|lookupAppLocalizations|ScreenTexts|UnsupportedLocaleError)\b")
        done = {p for p, _ in changed}
        for path in all_sources(["app"]):
            if path in done or path.startswith("app/l10n/"):
                continue
            with open(path, encoding="utf-8") as f:
                text = f.read()
            if not reaches.search(text) or not needs.search(text) or WHOLE_INCLUDE.search(text):
                continue
            at = reaches.search(text).start()
            text = text[:at] + '#include "app/l10n/app_localizations.h"\n' + text[at:]
            changed.append((path, "keeps the whole catalogue it reached through a rewritten header"))
            if not args.dry_run:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    for path, why in changed:
        print("rewritten  %s (%s)" % (path, why))
    for path, why in kept:
        print("kept       %s (%s)" % (path, why))
    print("%d rewritten, %d kept on the whole catalogue" % (len(changed), len(kept)))
    if args.format and not args.dry_run and changed:
        subprocess.run(["clang-format", "-i"] + [p for p, _ in changed], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
