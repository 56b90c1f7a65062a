#!/usr/bin/env python3
"""Mutation analysis of Tunelark's C++ code against the tests that cover it.

Each mutant is one small fault put into one line of a file: a comparison or
logical operator swapped, a condition negated, an integer constant moved by
one, a statement replaced by an empty one, two entries of a braced list
swapped, a string literal emptied. Comments, preprocessor lines and blank
lines are left alone.

The mutants are built and tested one at a time in a scratch copy of the work
tree, brought up to date at each run (what the tree no longer has is removed;
its build folder is configured once and kept for later runs), with only the
test programs that link the mutated library, which must exist: a test program
missing from the tree or the build ends the run with a message that names it. A mutant is killed when the
build fails, a test fails, or a test program outlives its time limit. A
mutant whose object file comes out byte for byte the same as the original's
changes nothing the compiler emits: it is counted as "same code" and not
tested. Each survivor is printed with its file, line and change; a summary
per folder closes the run.

  python3 tools/mutate.py conversion/PageWriter.cpp settings/ --sample 40 --seed 1
"""
import argparse
import collections
import filecmp
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# The test programs of each library's folder: those that link the library,
# its own first (a failure ends the mutant's run early).
COVERING_TESTS = {
    "platform": ["platform_test", "settings_test", "conversion_test", "ui_common_test"],
    "settings": ["settings_test", "conversion_test", "ui_common_test"],
    "conversion": ["conversion_test", "ui_common_test"],
    "ui/common": ["ui_common_test"],
}
CONFIGURE = ["-DCMAKE_BUILD_TYPE=Release", "-DTUNELARK_BUILD_UI=OFF",
             "-DTUNELARK_BUILD_BENCH=OFF", "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"]
TEST_ENV = {"LC_ALL": "C", "TZ": "UTC"}

Mutant = collections.namedtuple("Mutant", "path line rule before after text")


# ---- Finding the mutants ---------------------------------------------------

def mask(text):
    """The text with comments blanked and the insides of string and character
    literals replaced by '_' (newlines kept), so that patterns match code only."""
    out, i, n = list(text), 0, len(text)
    def blank(a, b, fill):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = fill
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j, " ")
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j, " ")
            i = j
        elif c == "R" and text.startswith('R"', i) and not (i and (text[i - 1].isalnum() or text[i - 1] == "_")):
            d = text.index("(", i)
            end = text.index(")" + text[i + 2:d] + '"', d)
            blank(d, end, "_")
            i = end + len(text[i + 2:d]) + 2
        elif c in "\"'" and not (c == "'" and i and text[i - 1].isalnum()):  # not 1'000
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, j, "_")
            i = j + 1
        else:
            i += 1
    return "".join(out)


def code_lines(masked):
    """The 1-based numbers of the lines that hold code: not blank (after the
    comments are gone) and not a preprocessor line or its continuation."""
    keep, continued = set(), False
    for number, line in enumerate(masked.split("\n"), 1):
        stripped = line.strip()
        preprocessor = continued or stripped.startswith("#")
        continued = preprocessor and line.rstrip().endswith("\\")
        if stripped and not preprocessor:
            keep.add(number)
    return keep


def matching(masked, start, opening, closing):
    """Index of the bracket closing the one at start, or -1."""
    depth = 0
    for k in range(start, len(masked)):
        if masked[k] == opening:
            depth += 1
        elif masked[k] == closing:
            depth -= 1
            if depth == 0:
                return k
    return -1


def split_entries(masked, a, b):
    """(start, end) of the top-level, comma-separated entries of masked[a:b];
    None when a ';' stands at the top level (a block of code, not a list)."""
    entries, depth, start = [], 0, a
    for k in range(a, b):
        ch = masked[k]
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        elif ch == "," and depth == 0:
            entries.append((start, k))
            start = k + 1
        elif ch == ";" and depth == 0:
            return None
    entries.append((start, b))
    trimmed = []
    for s, e in entries:
        while s < e and masked[s].isspace():
            s += 1
        while e > s and masked[e - 1].isspace():
            e -= 1
        if s < e:
            trimmed.append((s, e))
    return trimmed


COMPARISON = re.compile(r"(?<![<>=!])(==|!=)(?!=)|(?<=\s)(<=|>=|<|>)(?=\s)")
COMPARISON_SWAP = {"==": "!=", "!=": "==", "<": "<=", "<=": "<", ">": ">=", ">=": ">"}
LOGICAL = re.compile(r"(?<=\s)(&&|\|\|)(?=\s)")
CONDITION = re.compile(r"\b(if|while)\s*(?:constexpr\s*)?\(")
INTEGER = re.compile(r"(?<![\w.'])(0[xX][0-9a-fA-F]+|\d+)([uUlLzZ]*)(?![\w.'])")
STRING = re.compile(r'(?<![\w"])((?:u8|u|U|L)?)"(_+)"')
DECLARATION = re.compile(
    r"^(?:(?:const|constexpr|static|auto|using|typedef|namespace|template|struct|class|enum|"
    r"extern|friend|inline|unsigned|signed|virtual|explicit|static_assert)\b|~|(?:[A-Za-z_][\w:]*(?:<[^;]*>)?[\s*&]+)+[A-Za-z_]\w*\s*(?:[=({\[;]|$))")


def find_mutants(path, text):
    """Every mutant of one file's text, in file order."""
    masked = mask(text)
    lines_ok = code_lines(masked)
    line_starts = [0] + [m.end() for m in re.finditer("\n", text)]
    found = []

    def line_of(offset):
        lo, hi = 0, len(line_starts) - 1
        while lo < hi:
            mid = (lo + hi + 1) // 2
            if line_starts[mid] <= offset:
                lo = mid
            else:
                hi = mid - 1
        return lo + 1

    def add(rule, edits, describe):
        """edits: (start, end, replacement) triples, applied from the end."""
        line = line_of(edits[0][0])
        if line not in lines_ok:
            return
        new = text
        for s, e, r in sorted(edits, reverse=True):
            new = new[:s] + r + new[e:]
        found.append(Mutant(path, line, rule, *describe, new))

    for m in COMPARISON.finditer(masked):
        op = m.group(m.lastindex)
        add("comparison", [(m.start(m.lastindex), m.end(m.lastindex), COMPARISON_SWAP[op])],
            (op, COMPARISON_SWAP[op]))
    for m in LOGICAL.finditer(masked):
        other = "||" if m.group(1) == "&&" else "&&"
        add("logical", [(m.start(1), m.end(1), other)], (m.group(1), other))
    for m in CONDITION.finditer(masked):
        close = matching(masked, m.end() - 1, "(", ")")
        if close > 0:
            condition = text[m.end():close]
            add("negation", [(m.end(), close, "!(" + condition + ")")],
                (condition, "!(" + condition + ")"))
    for m in INTEGER.finditer(masked):
        if re.search(r"=\s*0\s*;", masked[m.start() - 3:m.end() + 2]) and "virtual" in masked[
                line_starts[line_of(m.start()) - 1]:m.start()]:
            continue  # "= 0" of a pure virtual function
        digits = m.group(1)
        value = int(digits, 16) if digits[:2].lower() == "0x" else int(digits)
        for moved in (value + 1, value - 1):
            if moved < 0:
                continue
            spelled = hex(moved) if digits[:2].lower() == "0x" else str(moved)
            add("constant", [(m.start(1), m.end(1), spelled)], (digits, spelled))
    for m in STRING.finditer(masked):
        literal = text[m.start():m.end()]
        add("string", [(m.start(), m.end(), m.group(1) + '""')], (literal, m.group(1) + '""'))
    # Braced lists: braces whose own level holds no ';' (no block of code).
    for start in (k for k, ch in enumerate(masked) if ch == "{"):
        close = matching(masked, start, "{", "}")
        if close < 0:
            continue
        entries = split_entries(masked, start + 1, close)
        if entries is None or len(entries) < 2:
            continue
        for (s1, e1), (s2, e2) in zip(entries, entries[1:]):
            first, second = text[s1:e1], text[s2:e2]
            if first != second and ";" not in masked[s1:e2]:
                add("swap", [(s1, e1, second), (s2, e2, first)], (first, second))
    # Statements on one line, replaced by an empty statement.
    previous = ""
    for number, line in enumerate(masked.split("\n"), 1):
        stripped = line.strip()
        if number not in lines_ok:
            continue
        whole = (stripped.endswith(";") and not stripped.endswith("};") and stripped[0] not in "}{_"
                 and stripped.count("(") == stripped.count(")")
                 and stripped.count("{") == stripped.count("}")
                 and previous[-1:] in (";", "{", "}", ":", ")"))
        keyword = re.match(r"(throw|delete|return|break|continue|goto|if|else)\b", stripped)
        if keyword and keyword.group(1) == "return" and stripped != "return;":
            whole = False
        if whole and (keyword or not DECLARATION.match(stripped)):
            s = line_starts[number - 1] + len(line) - len(line.lstrip())
            e = line_starts[number - 1] + len(line.rstrip())
            add("statement", [(s, e, ";")], (text[s:e], ";"))
        previous = stripped
    found.sort(key=lambda m: m.line)
    return found


# ---- Building and testing --------------------------------------------------

def run(command, cwd, timeout, env=None):
    """(exit status, output); status None when the time limit was hit. The
    whole process group is ended then, so no stray child keeps running."""
    process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, encoding="utf-8", errors="replace",
                               start_new_session=True)
    try:
        output, _ = process.communicate(timeout=timeout)
        return process.returncode, output
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        output, _ = process.communicate()
        return None, output


def sync_tree(scratch):
    """Makes scratch/src a copy of the work tree's files that git knows or
    would add: rewrites only those whose bytes differ, and removes those the
    tree no longer has (deleted, renamed or ignored since the last run), with
    the folders they leave empty."""
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=ROOT,
                            check=True, capture_output=True, text=True).stdout.split("\0")
    source = scratch / "src"
    kept = set()
    for name in filter(None, listed):
        origin, copy = ROOT / name, source / name
        if not origin.is_file():
            continue  # known to git but deleted from the tree
        kept.add(copy)
        if not copy.exists() or not filecmp.cmp(origin, copy, shallow=False):
            copy.parent.mkdir(parents=True, exist_ok=True)
            # A fresh time stamp, so that the build sees the change even
            # when the file only goes back to what it was.
            shutil.copyfile(origin, copy)
            shutil.copymode(origin, copy)
    # Deepest first, so that a folder is looked at after what it held.
    for path in sorted(source.rglob("*"), reverse=True):
        if path.is_dir() and not path.is_symlink():
            if not any(path.iterdir()):
                path.rmdir()
        elif path not in kept:
            path.unlink()
    return source


def defined_tests(source):
    """The test programs the tree defines: tunelark_test(NAME ...) in the
    CMakeLists.txt files under tests/."""
    names = set()
    for lists in (source / "tests").rglob("CMakeLists.txt"):
        names.update(re.findall(r"^\s*tunelark_test\(\s*(\w+)", lists.read_text(), re.M))
    return names


class Scratch:
    def __init__(self, scratch, jobs, test_timeout):
        self.source = sync_tree(scratch)
        self.build = scratch / "build"
        self.jobs = jobs
        self.test_timeout = test_timeout
        if not (self.build / "CMakeCache.txt").exists():
            generator = ["-G", "Ninja"] if shutil.which("ninja") else []  # quicker to rebuild
            subprocess.run(["cmake", "-S", self.source, "-B", self.build, *generator, *CONFIGURE],
                           check=True, stdout=subprocess.DEVNULL)
        self.test_dirs, self.test_seconds = {}, {}

    def make(self, targets):
        status, output = run(["cmake", "--build", self.build, "-j", str(self.jobs),
                              "--target", *targets], self.source, 1800)
        return status == 0, output

    def object_of(self, path):
        """The object file and library target of a source file, or (None, None)."""
        folder, name = os.path.split(path)
        for library_folder in (folder, os.path.dirname(folder)):
            rest = os.path.relpath(path, library_folder)
            for found in (self.build / library_folder / "CMakeFiles").glob(f"*.dir/{rest}.o"):
                target = found.relative_to(self.build / library_folder / "CMakeFiles").parts[0]
                return found, target[:-len(".dir")]
        return None, None

    def run_tests(self, tests, timeout=None):
        """The first test program that fails, 'timeout: X' for one that ran
        out of time, or None when all pass."""
        for test in tests:
            folder = self.test_dirs[test]
            limit = timeout or max(self.test_timeout, 5 * self.test_seconds[test])
            status, _ = run([folder / test, "--gtest_brief=1", "--gtest_fail_fast"], folder,
                            limit, env={**os.environ, **TEST_ENV})
            if status is None:
                return "timeout: " + test
            if status != 0:
                return test
        return None

    def baseline(self, tests):
        defined = defined_tests(self.source)
        missing = [test for test in tests if test not in defined]
        if missing:
            sys.exit(f"mutate: the tree defines no test program {', '.join(missing)}, which "
                     f"COVERING_TESTS in tools/mutate.py names for the files asked (renamed or "
                     f"moved?); tests/ defines {', '.join(sorted(defined)) or 'none'}")
        ok, output = self.make(tests)
        if not ok:
            unknown = [test for test in tests if f"unknown target '{test}'" in output
                       or f"No rule to make target '{test}'" in output]
            if unknown:
                sys.exit(f"mutate: the build in {self.build} ({' '.join(CONFIGURE)}) makes no "
                         f"test program {', '.join(unknown)}")
            sys.exit(output[-4000:] + "\nmutate: the unmutated tree does not build")
        for test in tests:
            found = next((p.parent for p in self.build.rglob(test) if p.is_file()), None)
            if found is None:
                sys.exit(f"mutate: {test} was built, but no program of that name is in {self.build}")
            self.test_dirs[test] = found
            started = time.monotonic()
            failed = self.run_tests([test], timeout=600)
            self.test_seconds[test] = time.monotonic() - started
            if failed:
                sys.exit(f"mutate: {test} fails on the unmutated tree")


def covering_tests(path):
    for folder in sorted(COVERING_TESTS, key=len, reverse=True):
        if path.startswith(folder + "/"):
            return COVERING_TESTS[folder]
    return None


def expand(arguments):
    """Files named, and the .cpp and .h files of folders named, relative to ROOT."""
    files = []
    for argument in arguments:
        full = (Path.cwd() / argument).resolve()
        if full.is_dir():
            files += sorted(p for p in full.rglob("*") if p.suffix in (".cpp", ".h"))
        elif full.is_file():
            files.append(full)
        else:
            sys.exit(f"mutate: no such file or folder: {argument}")
    return [str(f.relative_to(ROOT)) for f in files]


def shorten(text, width=70):
    text = " ".join(text.split())
    return text if len(text) <= width else text[:width - 3] + "..."


def main():
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog="Files outside " + ", ".join(COVERING_TESTS) + " have no covering tests here "
               "and are skipped.")
    parser.add_argument("paths", nargs="+", help="C++ files, or folders whose .cpp and .h files to mutate")
    parser.add_argument("--sample", type=int, metavar="N",
                        help="test at most N mutants of each file, picked at random")
    parser.add_argument("--seed", default="0", metavar="S",
                        help="seed of the pick; the same seed and files give the same mutants (default 0)")
    parser.add_argument("--scratch", type=Path, default=Path("/tmp/tunelark-mutate"),
                        help="scratch copy of the tree and its build folder (default %(default)s)")
    parser.add_argument("--jobs", type=int, default=2, help="build jobs (default %(default)s)")
    parser.add_argument("--timeout", type=float, default=20, metavar="SECONDS",
                        help="least time a test program gets; it also gets five times what it "
                             "took unmutated (default %(default)s)")
    parser.add_argument("--lines", metavar="N,M...",
                        help="of the mutants picked, only those on these lines (to test survivors again)")
    parser.add_argument("--list", action="store_true", help="only list the mutants that would be tested")
    args = parser.parse_args()

    plan = []
    for path in expand(args.paths):
        tests = covering_tests(path)
        if tests is None:
            print(f"mutate: no test program covers {path}: skipped", file=sys.stderr)
            continue
        mutants = find_mutants(path, (ROOT / path).read_text(encoding="utf-8", errors="surrogateescape"))
        if args.sample is not None and len(mutants) > args.sample:
            picked = random.Random(f"{args.seed}/{path}").sample(range(len(mutants)), args.sample)
            mutants = [mutants[k] for k in sorted(picked)]
        if args.lines:
            mutants = [m for m in mutants if str(m.line) in args.lines.split(",")]
        plan.append((path, tests, mutants))
    if args.list:
        for path, tests, mutants in plan:
            for m in mutants:
                print(f"{m.path}:{m.line}: {m.rule}: {shorten(m.before, 40)!r} -> {shorten(m.after, 40)!r}")
        print(f"{sum(len(m) for _, _, m in plan)} mutants", file=sys.stderr)
        return 0

    scratch = Scratch(args.scratch, args.jobs, args.timeout)
    scratch.baseline(sorted({t for _, tests, _ in plan for t in tests}))
    totals = collections.defaultdict(collections.Counter)
    survivors = []
    started = time.monotonic()
    for path, tests, mutants in plan:
        copy = scratch.source / path
        original = copy.read_bytes()
        object_file, library = scratch.object_of(path) if path.endswith(".cpp") else (None, None)
        if path.endswith(".cpp") and not object_file:
            print(f"mutate: {path} is not built here: skipped", file=sys.stderr)
            continue
        original_object = object_file.read_bytes() if object_file else None
        folder = totals[os.path.dirname(path)]
        try:
            for number, m in enumerate(mutants, 1):
                copy.write_text(m.text, encoding="utf-8", errors="surrogateescape")
                folder["made"] += 1
                if library:
                    built, _ = scratch.make([library])
                    if built and object_file.read_bytes() == original_object:
                        verdict = "same code"
                    elif not built:
                        verdict = "killed by the build"
                    else:
                        verdict = None
                else:
                    verdict = None if scratch.make(tests)[0] else "killed by the build"
                if verdict is None:
                    if library and not scratch.make(tests)[0]:
                        verdict = "killed by the build"
                    else:
                        failed = scratch.run_tests(tests)
                        verdict = f"killed by {failed}" if failed else "survived"
                kind = ("survived" if verdict == "survived" else "same code" if verdict == "same code"
                        else "killed")
                folder[kind] += 1
                where = f"{m.path}:{m.line}: {m.rule}: {shorten(m.before)!r} -> {shorten(m.after)!r}"
                print(f"[{number}/{len(mutants)}] {verdict:28} {where}", flush=True)
                if kind == "survived":
                    survivors.append(where)
        finally:
            copy.write_bytes(original)
    scratch.make(sorted({t for _, tests, _ in plan for t in tests}))  # leave it built unmutated

    print(f"\nSurvivors ({len(survivors)}):")
    for where in survivors:
        print("  " + where)
    print(f"\n{'folder':24} {'made':>6} {'killed':>7} {'survived':>9} {'same code':>10}")
    for name in sorted(totals):
        t = totals[name]
        print(f"{name + '/':24} {t['made']:6} {t['killed']:7} {t['survived']:9} {t['same code']:10}")
    print(f"\n{time.monotonic() - started:.0f} s for the mutants (seed {args.seed}, "
          f"sample {args.sample if args.sample is not None else 'all'})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
