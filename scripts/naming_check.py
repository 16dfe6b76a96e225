#!/usr/bin/env python3
"""Runs clang-tidy on translation units in parallel and skips the ones already found clean.

    naming_check.py BUILD_DIR JOBS CLANG_TIDY_ARG... -- UNIT...
    naming_check.py --cross BUILD_DIR JOBS CLANG_TIDY_ARG... -- UNIT... -- DEPS_COMPILER_ARG... -- COMPILE_ARG...

    naming_check.py --plain-database BUILD_DIR OUT_DIR

The --cross form checks units of another target (the Windows sources) that have no compile commands: their
dependencies come from DEPS_COMPILER -M, clang-tidy gets COMPILE_ARG after its "--", and a unit that needs a
Qt header the cross compiler lacks is skipped.

A clean result is kept in the user's cache folder under a key made of the unit's compile commands, the
content of the unit and of every project file it includes (the build's depfile, or the compiler's -M list
when the build is older than the sources), the .clang-tidy file, the clang-tidy version and its arguments.
A unit with findings, or one whose dependencies cannot be listed, is never kept. Units are checked without the
build's precompiled headers (GCC's, which clang cannot read), as if each included only what it names;
--plain-database writes such a compile_commands.json for other clang tools. clang-tidy's output goes
to stdout as it comes; the exit code is 1 when any unit failed.
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import threading
import time

KEEP_DAYS = 30


def cache_dir():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "merovin", "naming")


def without_precompiled_headers(arguments):
    """The compile arguments without the forced include of a precompiled header and its warning."""
    plain = []
    skip = False
    for i, argument in enumerate(arguments):
        if skip:
            skip = False
        elif argument == "-Winvalid-pch":
            pass
        elif (argument == "-include" and i + 1 < len(arguments)
              and os.path.basename(arguments[i + 1]).startswith("cmake_pch.")):
            skip = True
        else:
            plain.append(argument)
    return plain


def load_entries(build_dir):
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    for entry in entries:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        yield entry["directory"], entry["file"], without_precompiled_headers(arguments)


def load_commands(build_dir):
    commands = {}
    for directory, file, arguments in load_entries(build_dir):
        path = os.path.normpath(os.path.join(directory, file))
        commands.setdefault(path, []).append((directory, arguments))
    return commands


def write_plain_database(build_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    entries = [{"directory": directory, "file": file, "arguments": arguments}
               for directory, file, arguments in load_entries(build_dir)]
    with open(os.path.join(out_dir, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(entries, f)


def output_of(directory, arguments):
    for i, argument in enumerate(arguments[:-1]):
        if argument == "-o":
            return os.path.normpath(os.path.join(directory, arguments[i + 1]))
    return None


def load_ninja_deps(build_dir):
    """Object file -> (recorded mtime in ns, dependency paths), from the ninja deps log."""
    try:
        text = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], capture_output=True, text=True,
                              check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    deps = {}
    current = None
    for line in text.splitlines():
        if not line:
            current = None
        elif line.startswith("    "):
            if current is not None:
                current[1].append(os.path.normpath(os.path.join(build_dir, line.strip())))
        else:
            target, _, info = line.partition(": #deps ")
            if "(VALID)" not in info:
                current = None
                continue
            try:
                mtime = int(info.split("deps mtime ")[1].split()[0])
            except (IndexError, ValueError):
                current = None
                continue
            current = (mtime, [])
            deps[os.path.normpath(os.path.join(build_dir, target))] = current
    return deps


class FileHashes:
    def __init__(self):
        self.lock = threading.Lock()
        self.known = {}

    def stat(self, path):
        with self.lock:
            if path in self.known:
                return self.known[path]
        try:
            st = os.stat(path)
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            value = (st.st_mtime_ns, digest)
        except OSError:
            value = None
        with self.lock:
            self.known[path] = value
        return value


def compiler_deps(directory, arguments):
    """The compiler's -M list of one compile command, or None."""
    command = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
        elif argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif argument in ("-c", "-MD", "-MMD"):
            pass
        else:
            command.append(argument)
    command[1:1] = ["-M"]
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    if result.returncode != 0:
        return None
    text = result.stdout.replace("\\\n", " ")
    _, _, listed = text.partition(":")
    return [os.path.normpath(os.path.join(directory, p)) for p in listed.split()]


def hash_deps(digest, deps, hashes, root):
    for path in sorted(set(deps)):
        digest.update(b"\0" + path.encode())
        if path.startswith(root):
            known = hashes.stat(path)
            if known is None:
                return False
            digest.update(known[1].encode())
    return True


def cross_deps(unit, deps_compiler, root):
    """The cross compiler's -M list of one unit, "qt" when it needs Qt headers the compiler lacks, or None."""
    result = subprocess.run(deps_compiler + ["-M", unit], cwd=root, capture_output=True, text=True)
    if result.returncode != 0:
        return "qt" if re.search(r"fatal error: Q[A-Za-z]*: No such file", result.stderr) else None
    text = result.stdout.replace("\\\n", " ")
    _, _, listed = text.partition(":")
    return [os.path.normpath(os.path.join(root, p)) for p in listed.split()]


def unit_key(unit, commands, ninja_deps, hashes, root, fixed):
    entries = commands.get(unit)
    if not entries:
        return None
    digest = hashlib.sha256(fixed)
    for directory, arguments in entries:
        digest.update(json.dumps([directory, arguments]).encode())
        deps = None
        recorded = ninja_deps.get(output_of(directory, arguments) or "")
        if recorded is not None:
            mtime, listed = recorded
            fresh = unit in listed
            for path in listed:
                if not fresh:
                    break
                if path.startswith(root):
                    known = hashes.stat(path)
                    fresh = known is not None and known[0] <= mtime
            if fresh:
                deps = listed
        if deps is None:
            deps = compiler_deps(directory, arguments)
        if deps is None or not hash_deps(digest, deps, hashes, root):
            return None
    return digest.hexdigest()


def main():
    args = sys.argv[1:]
    if args[:1] == ["--plain-database"]:
        write_plain_database(os.path.abspath(args[1]), os.path.abspath(args[2]))
        return 0
    cross = args[:1] == ["--cross"]
    if cross:
        args = args[1:]
    build_dir = os.path.abspath(args[0])
    jobs = max(1, int(args[1]))
    rest = args[2:]
    split = rest.index("--")
    tidy, units = rest[:split], rest[split + 1:]
    deps_compiler, compile_args = [], []
    if cross:
        split = units.index("--")
        units, rest = units[:split], units[split + 1:]
        split = rest.index("--")
        deps_compiler, compile_args = rest[:split], rest[split + 1:]
    root = os.getcwd() + os.sep

    version = subprocess.run([tidy[0], "--version"], capture_output=True, text=True).stdout
    with open(os.path.join(root, ".clang-tidy"), "rb") as f:
        config = f.read()
    fixed = json.dumps([version, tidy, build_dir, deps_compiler, compile_args]).encode() + b"\0" + config

    commands = {} if cross else load_commands(build_dir)
    ninja_deps = {} if cross else load_ninja_deps(build_dir)
    hashes = FileHashes()
    folder = cache_dir()
    os.makedirs(folder, exist_ok=True)
    print_lock = threading.Lock()

    def key_of(unit):
        path = os.path.normpath(os.path.join(root, unit))
        if not cross:
            return unit_key(path, commands, ninja_deps, hashes, root, fixed)
        deps = cross_deps(unit, deps_compiler, root)
        if deps == "qt" or deps is None:
            return deps
        digest = hashlib.sha256(fixed + b"\0" + unit.encode())
        return digest.hexdigest() if hash_deps(digest, deps, hashes, root) else None

    def check(unit):
        key = key_of(unit)
        if key == "qt":
            with print_lock:
                print(f"check_style: skipped (needs Qt): {unit}", flush=True)
            return True
        entry = os.path.join(folder, key) if key else None
        if entry and os.path.exists(entry):
            os.utime(entry)
            return True
        command = tidy + [unit, "--"] + compile_args if cross else tidy + ["-p", database, unit]
        result = subprocess.run(command, capture_output=True, text=True)
        if result.stdout:
            with print_lock:
                sys.stdout.write(result.stdout)
                sys.stdout.flush()
        clean = result.returncode == 0 and not result.stdout.strip()
        if clean and entry:
            open(entry, "wb").close()
        return result.returncode == 0

    with tempfile.TemporaryDirectory() as plain_dir:
        if not cross:
            write_plain_database(build_dir, plain_dir)
        database = plain_dir
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            results = list(pool.map(check, units))

    # Entries no run has used for a while go.
    cutoff = time.time() - KEEP_DAYS * 86400
    with os.scandir(folder) as it:
        for item in it:
            try:
                if item.stat().st_mtime < cutoff:
                    os.unlink(item.path)
            except OSError:
                pass
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
