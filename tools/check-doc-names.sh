#!/usr/bin/env bash
# Fails on any name in README.md or docs/*.md that the tree does not have, naming each one with its line.
#
#   tools/check-doc-names.sh [file.md...]
#
# Checked:
#   - every file name ending in .cpp, .h, .sh, .py, .md, .html, .json, .map or .dat, anywhere in the text: a
#     path must be a tracked file (from the root, or as the end of a tracked path, so `core/config.h` is
#     src/core/config.h); a bare name must be some tracked file's name; a glob (`mdi*.cpp`) must match one;
#     a path in a build folder (`build/...`) is the build's and not checked;
#   - every library `libX.so`: X must be a target of the build;
#   - every backticked identifier that reads as a name of the code (CamelCase, snake_case with an underscore,
#     `A::b`, or one followed by parentheses): each part must occur in a tracked source, CMake or script
#     file, and for `A::b` a file that defines A (class, struct, namespace, enum) or spells `A::b` must
#     hold b.
# Not checked: plain words outside backticks, Qt's and the standard library's names (a `Q` name, `std::`),
# and a name in a backticked span that is a command, an option or a setting (it holds a space, `=`, `-`, `/`
# or `.` outside a call's arguments).
# A line may be exempted with `<!-- names: ignore -->` at its end, for a name the text says is gone.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PY'
import fnmatch
import os
import re
import subprocess
import sys

FILE_EXTS = ("cpp", "h", "sh", "py", "md", "html", "json", "map", "dat")
FILE_RE = re.compile(r"(?<![\w./*<-])((?:[\w.*<>-]+/)*[\w*.-]*[\w*]\.(?:%s))(?![\w/])" % "|".join(FILE_EXTS))
LIB_RE = re.compile(r"\blib(\w+)\.so\b")
SPAN_RE = re.compile(r"`([^`\n]+)`")
IDENT_RE = re.compile(r"^([A-Za-z_]\w*(?:::~?[A-Za-z_]\w*)*)(\(.*\))?$")
TOKEN_RE = re.compile(r"[A-Za-z_]\w*")
# A definition, not a forward declaration: the name is followed by its body or its bases.
DECL_RE = re.compile(r"\b(?:class|struct|namespace|enum(?:\s+class)?)\s+(?:\w+\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?(?:\{|:(?!:))")
IGNORE_MARK = "<!-- names: ignore -->"
SOURCE_EXTS = (".cpp", ".h", ".txt", ".cmake", ".sh", ".py", ".in", ".json", ".ui", ".qrc", ".cfg", ".map")
# Names of the libraries below the program that the docs cite (Qt's internals, SQLite's flags): not ours.
EXTERNAL = {"markBlocksDirty", "reallocateAndGrow", "SQLITE_OPEN_NOMUTEX"}


def tracked_files():
    try:
        out = subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], check=True, capture_output=True,
                             text=True).stdout
        return [f for f in out.splitlines() if os.path.exists(f)]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for top, dirs, files in os.walk("."):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
            found += [os.path.relpath(os.path.join(top, f)) for f in files]
        return found


def index_sources(files):
    """Token -> files, and the names each file declares."""
    tokens = {}
    declared = {}
    for path in files:
        if not (path.endswith(SOURCE_EXTS) or os.path.basename(path) in ("setup.sh", "run")):
            continue
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            continue
        for tok in set(TOKEN_RE.findall(text)):
            tokens.setdefault(tok, set()).add(path)
        declared[path] = set(DECL_RE.findall(text))
    return tokens, declared


def file_exists(name, files, basenames):
    if re.match(r"^build[\w-]*/", name):  # the build's own files
        return True
    if "*" in name:
        pattern = name if "/" in name else "*/" + name
        return any(fnmatch.fnmatch(f, pattern) or fnmatch.fnmatch(f, name) for f in files)
    if "<" in name:  # a pattern such as tests/<folder>/...: the fixed end must exist
        tail = name.rsplit(">", 1)[1].lstrip("/")
        return not tail or any(f.endswith("/" + tail) or f == tail for f in files)
    if "/" not in name:
        return name in basenames
    name = name.lstrip("./")
    return any(f == name or f.endswith("/" + name) for f in files)


def code_name(span):
    """The identifier a backticked span names, or None when the span is not a name of the code."""
    span = span.strip()
    m = IDENT_RE.match(span)
    if not m:
        return None
    name, args = m.group(1), m.group(2)
    parts = name.split("::")
    if parts[0] == "std" or name in EXTERNAL or re.match(r"^Q[A-Z]", parts[0]) or parts[0].startswith("Q_"):
        return None
    if args is not None or len(parts) > 1:
        return name
    if "_" in name.strip("_") or re.search(r"[a-z][A-Z]|^[A-Z][a-z]+[A-Z]", name):
        return name
    return None


def name_missing(name, tokens, declared):
    parts = [p.lstrip("~") for p in name.split("::")]
    for p in parts:
        if p not in tokens:
            return True
    if len(parts) == 1:
        return False
    owner, member = parts[-2], parts[-1]
    literal = "::".join(parts[-2:])
    for path in tokens[member]:
        if owner in declared.get(path, ()):
            return False
        with open(path, encoding="utf-8", errors="replace") as f:
            if literal in f.read():
                return False
    return True


def main(argv):
    files = tracked_files()
    basenames = {os.path.basename(f) for f in files}
    tokens, declared = index_sources(files)
    docs = argv or ["README.md"] + sorted(f for f in files if f.startswith("docs/") and f.endswith(".md"))
    missing = []
    for doc in docs:
        with open(doc, encoding="utf-8") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            if line.rstrip().endswith(IGNORE_MARK):
                continue
            for m in FILE_RE.finditer(line):
                if not file_exists(m.group(1), files, basenames):
                    missing.append((doc, number, m.group(1), "no such file"))
            for m in LIB_RE.finditer(line):
                if m.group(1) not in tokens:
                    missing.append((doc, number, m.group(0), "no such library target"))
            for m in SPAN_RE.finditer(line):
                name = code_name(m.group(1))
                if name and name_missing(name, tokens, declared):
                    missing.append((doc, number, name, "not in the code"))
    for doc, number, name, why in missing:
        print(f"{doc}:{number}: {name}: {why}", file=sys.stderr)
    if missing:
        print(f"{len(missing)} names in the docs do not exist in the tree.", file=sys.stderr)
        return 1
    print(f"Names in the docs checked: {len(docs)} files.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
PY
