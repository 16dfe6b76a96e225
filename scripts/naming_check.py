#!/usr/bin/env python3
"""Runs clang-tidy on translation units in parallel and skips the ones already found clean.

    naming_check.py BUILD_DIR JOBS CLANG_TIDY_ARG... -- UNIT...
    naming_check.py --cross BUILD_DIR JOBS CLANG_TIDY_ARG... -- UNIT... -- DEPS_COMPILER_ARG... -- COMPILE_ARG...

    naming_check.py --plain-database BUILD_DIR OUT_DIR

Units of a build without precompiled headers (the ci preset) are checked in batches: one clang-tidy run
parses several units of the same target and flags after each other, so the headers they share are parsed and
checked once. The build itself then proves that each unit includes what it uses. A batch that does not compile
as one (two units with the same file-local name) is split until each part compiles or is a single unit; a unit
that defines or undefines a macro is checked alone, so that nothing it defines reaches another unit. Where the
build uses precompiled headers, each unit is checked alone without them, as if it included only what it names.

The --cross form checks units of another target (the Windows sources) that have no compile commands: their
dependencies come from DEPS_COMPILER -M, clang-tidy gets COMPILE_ARG after its "--", and a unit that needs a
Qt header the cross compiler lacks is skipped.

A clean result is kept in the user's cache folder under a key made of the unit's compile commands, the
content of the unit and of every project file it includes (the build's depfile, or the compiler's -M list
when the build is older than the sources), the .clang-tidy file, the clang-tidy version and its arguments.
A unit with findings (or in a batch with findings), or one whose dependencies cannot be listed, is never
kept. Units are checked without the build's precompiled headers (GCC's, which clang cannot read);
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
# Units a batch holds at most: larger batches share more headers but split more often and balance worse.
BATCH_UNITS = 24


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


def uses_precompiled_headers(build_dir):
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    return any("-Winvalid-pch" in (entry.get("arguments") or shlex.split(entry["command"])) for entry in entries)


def batch_flags(unit, directory, arguments):
    """The compiler arguments of one unit without the compiler, its output and its source: what units of one
    batch must share."""
    flags = []
    skip = False
    for argument in arguments[1:]:
        if skip:
            skip = False
        elif argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif argument in ("-c", "-MD", "-MMD"):
            pass
        elif os.path.normpath(os.path.join(directory, argument)) == unit:
            pass
        else:
            flags.append(argument)
    return flags


TYPE_NAME = re.compile(r"^(?:class|struct|union|enum(?:[ \t]+class)?)[ \t]+(\w+)", re.MULTILINE)
ALIAS_NAME = re.compile(r"^using[ \t]+(\w+)[ \t]*=", re.MULTILINE)
# A declaration at the start of a line: the name before its "(", "=", "{", "[" or ";", unless qualified.
DECLARED_NAME = re.compile(r"^(?![ \t#/}])(?!(?:namespace|using|return|typedef|template|extern)\b)"
                           r"[^;(){}=\n]*?(?<![:\w])(\w+)[ \t]*[(={\[;]", re.MULTILINE)


# Flags that differ between test folders without changing what a unit declares: Qt Test's data paths and each
# target's moc output folder. Units that differ only in these share batches, with every moc folder on the path.
FOLDER_FLAG = re.compile(r"^-D(QT_TESTCASE_BUILDDIR|QT_TESTCASE_SOURCEDIR)=|^-I.*_autogen/include$")


def shared_flags(flags):
    return [flag for flag in flags if not FOLDER_FLAG.match(flag)]


def moc_folders(flags):
    return [flag for flag in flags if flag.startswith("-I") and flag.endswith("_autogen/include")]


def file_local_names(path):
    """The names a source declares at the start of a line outside any class (its file-local helpers, mostly);
    None when it defines or undefines a macro or cannot be read."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return None
    if re.search(r"^[ \t]*#[ \t]*(define|undef)\b", text, re.MULTILINE):
        return None
    names = set(TYPE_NAME.findall(text)) | set(ALIAS_NAME.findall(text))
    names |= {name for name in DECLARED_NAME.findall(text) if not name.isupper()}
    return names


def make_batches(units, commands, root, shown):
    """Lists of units to check together: units of one flag set, in path order, at most BATCH_UNITS each, no two
    declaring the same file-local name. A unit stands alone when it has more than one compile command, defines
    macros, or lies where findings in an included file are not shown (SHOWN, the header filter)."""
    groups = {}
    singles = []
    for unit in units:
        path = os.path.normpath(os.path.join(root, unit))
        entries = commands.get(path) or []
        names = file_local_names(path) if len(entries) == 1 and shown.search(path) else None
        if names is None:
            singles.append([unit])
            continue
        directory, arguments = entries[0]
        key = json.dumps(shared_flags(batch_flags(path, directory, arguments)))
        groups.setdefault(key, []).append((unit, names))
    batches = []
    for members in groups.values():
        members.sort()
        # Open batches of the group: (units, names declared so far).
        open_batches = []
        for unit, names in members:
            for batch in open_batches:
                if len(batch[0]) < BATCH_UNITS and not (batch[1] & names):
                    batch[0].append(unit)
                    batch[1].update(names)
                    break
            else:
                open_batches.append(([unit], set(names)))
            # A batch that is full is done; keeping few open keeps neighbours together.
            full = [batch for batch in open_batches if len(batch[0]) >= BATCH_UNITS]
            batches += [batch[0] for batch in full]
            open_batches = [batch for batch in open_batches if len(batch[0]) < BATCH_UNITS]
        batches += [batch[0] for batch in open_batches]
    # The largest first, so that the last ones to finish are short.
    batches.sort(key=len, reverse=True)
    return batches + singles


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
    # Batches only where the build proves the includes, and where findings in included files are shown.
    header_filter = [argument.partition("=")[2] for argument in tidy if argument.startswith("--header-filter=")]
    batched = not cross and bool(header_filter) and not uses_precompiled_headers(build_dir)
    fixed = json.dumps([version, tidy, build_dir, deps_compiler, compile_args, batched]).encode() + b"\0" + config

    commands = {} if cross else load_commands(build_dir)
    ninja_deps = {} if cross else load_ninja_deps(build_dir)
    hashes = FileHashes()
    folder = cache_dir()
    os.makedirs(folder, exist_ok=True)
    print_lock = threading.Lock()
    splits = []

    def key_of(unit):
        path = os.path.normpath(os.path.join(root, unit))
        if not cross:
            return unit_key(path, commands, ninja_deps, hashes, root, fixed)
        deps = cross_deps(unit, deps_compiler, root)
        if deps == "qt" or deps is None:
            return deps
        digest = hashlib.sha256(fixed + b"\0" + unit.encode())
        return digest.hexdigest() if hash_deps(digest, deps, hashes, root) else None

    def report(text):
        if text:
            with print_lock:
                sys.stdout.write(text)
                sys.stdout.flush()

    def entry_of(unit):
        key = key_of(unit)
        if key == "qt":
            report(f"check_style: skipped (needs Qt): {unit}\n")
            return "qt"
        return os.path.join(folder, key) if key else None

    def check(unit):
        entry = entry_of(unit)
        if entry == "qt":
            return True
        if entry and os.path.exists(entry):
            os.utime(entry)
            return True
        command = tidy + [unit, "--"] + compile_args if cross else tidy + ["-p", database, unit]
        result = subprocess.run(command, capture_output=True, text=True)
        report(result.stdout)
        clean = result.returncode == 0 and not result.stdout.strip()
        if clean and entry:
            open(entry, "wb").close()
        return result.returncode == 0

    def check_together(units, entries):
        """Checks units as one translation unit; splits them while they do not compile as one."""
        if len(units) == 1:
            return check(units[0])
        flags = []
        for unit in units:
            path = os.path.normpath(os.path.join(root, unit))
            directory, arguments = commands[path][0]
            own = batch_flags(path, directory, arguments)
            if not flags:
                flags = own
            flags += [flag for flag in moc_folders(own) if flag not in flags]
        with tempfile.NamedTemporaryFile("w", suffix=".cpp", prefix="naming_batch_", dir=batch_dir,
                                         delete=False) as source:
            for unit in units:
                source.write(f'#include "{os.path.normpath(os.path.join(root, unit))}"\n')
        command = tidy + [source.name, "--"] + flags
        result = subprocess.run(command, capture_output=True, text=True, cwd=directory)
        os.unlink(source.name)
        if "[clang-diagnostic-error]" in result.stdout or (result.returncode != 0 and not result.stdout.strip()):
            with print_lock:
                splits.append(units)
            if os.environ.get("MEROVIN_NAMING_TRACE"):
                report("".join(line + "\n" for line in result.stdout.splitlines() if "error:" in line))
            half = len(units) // 2
            first = check_together(units[:half], entries[:half])
            second = check_together(units[half:], entries[half:])
            return first and second
        report(result.stdout)
        if result.returncode == 0 and not result.stdout.strip():
            for entry in entries:
                if entry:
                    open(entry, "wb").close()
        return result.returncode == 0

    def check_batch(units):
        if len(units) == 1:
            return check(units[0])
        entries = [entry_of(unit) for unit in units]
        pending = [(unit, entry) for unit, entry in zip(units, entries) if not (entry and os.path.exists(entry))]
        for entry in entries:
            if entry and os.path.exists(entry):
                os.utime(entry)
        if not pending:
            return True
        return check_together([unit for unit, _ in pending], [entry for _, entry in pending])

    # A batch's source lies under the source tree, where clang-tidy finds the .clang-tidy that applies.
    batch_parent = build_dir if build_dir.startswith(root) else root
    with tempfile.TemporaryDirectory() as plain_dir, \
            tempfile.TemporaryDirectory(prefix=".naming_batches_", dir=batch_parent) as batch_dir:
        if not cross:
            write_plain_database(build_dir, plain_dir)
        database = plain_dir
        batches = (make_batches(units, commands, root, re.compile(header_filter[-1])) if batched
                   else [[unit] for unit in units])
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            results = list(pool.map(check_batch, batches))
        if batched:
            print(f"naming_check: {len(units)} units in {len(batches)} batches, {len(splits)} split", file=sys.stderr)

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
