#!/usr/bin/env python3
"""Fails when a layer's archive uses a symbol that only layers it does not link define.

The closures file has a line for each layer: "<layer> <archive> <layers it links...>" (written by CMake from the
targets' links, merovin_write_link_closures). A symbol a layer uses and defines nowhere in itself is looked up
in the other layers; when only layers outside its closure define it, the use is a fault, printed with the layer,
the symbol (demangled) and the layers that define it. Symbols no layer defines (Qt, platform) are not checked.
"""

import argparse
import concurrent.futures
import re
import subprocess
import sys

# nm's letters for a symbol an object needs from elsewhere; the weak ones (w, v) need no definition.
UNDEFINED = {"U"}
WEAK_UNDEFINED = {"w", "v"}


def read_closures(path):
    layers = []
    with open(path, encoding="utf-8") as closures:
        for line in closures:
            fields = line.split()
            if len(fields) >= 2:
                layers.append((fields[0], fields[1], set(fields[2:])))
    return layers


def archive_symbols(nm, archive):
    """The external symbols the archive defines and those it uses without defining them itself."""
    answer = subprocess.run([nm, "-P", "-g", archive], capture_output=True, text=True, check=False)
    if answer.returncode != 0:
        raise RuntimeError(f"{nm} failed on {archive}: {answer.stderr.strip()}")
    defined = set()
    used = set()
    for line in answer.stdout.splitlines():
        fields = line.split()
        if len(fields) < 2 or len(fields[1]) != 1:
            continue  # a member's header line
        name, kind = fields[0], fields[1]
        if kind in UNDEFINED:
            used.add(name)
        elif kind not in WEAK_UNDEFINED:
            defined.add(name)
    return defined, used - defined


def demangled(demangler, names):
    if not names:
        return {}
    answer = subprocess.run([demangler], input="\n".join(names) + "\n", capture_output=True, text=True, check=False)
    lines = answer.stdout.splitlines()
    if answer.returncode != 0 or len(lines) != len(names):
        return {name: name for name in names}
    return dict(zip(names, lines))


def parse_allowance(text):
    layer, _, pattern = text.partition(":")
    if not layer or not pattern:
        raise argparse.ArgumentTypeError(f"expected LAYER:REGEX, got {text!r}")
    return layer, re.compile(pattern)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("closures", help="the closures file CMake writes")
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--demangler", default="c++filt")
    parser.add_argument("--allow", action="append", default=[], type=parse_allowance, metavar="LAYER:REGEX",
                        help="a use by LAYER of a symbol whose demangled name matches REGEX passes")
    arguments = parser.parse_args()

    layers = read_closures(arguments.closures)
    if not layers:
        print(f"{arguments.closures}: no layers", file=sys.stderr)
        return 2
    with concurrent.futures.ThreadPoolExecutor() as pool:
        found = list(pool.map(lambda layer: archive_symbols(arguments.nm, layer[1]), layers))
    definers = {}
    for (name, _, _), (defined, _) in zip(layers, found):
        for symbol in defined:
            definers.setdefault(symbol, set()).add(name)

    faults = []
    for (name, _, linked), (_, used) in zip(layers, found):
        for symbol in used:
            owners = definers.get(symbol)
            if owners and not owners & linked:
                faults.append((name, symbol, sorted(owners)))
    names = demangled(arguments.demangler, sorted({symbol for _, symbol, _ in faults}))
    shown = []
    for layer, symbol, owners in faults:
        text = names.get(symbol, symbol)
        if any(layer == allowed and pattern.search(text) for allowed, pattern in arguments.allow):
            continue
        shown.append(f"{layer} uses {text}, defined only in {', '.join(owners)}, which {layer} does not link")
    for line in sorted(shown):
        print(line)
    if shown:
        print(f"{len(shown)} uses of symbols of unlinked layers")
        return 1
    print(f"{len(layers)} layer archives use only symbols of the layers they link")
    return 0


if __name__ == "__main__":
    sys.exit(main())
