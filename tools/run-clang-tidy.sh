#!/usr/bin/env bash
# Runs the checks of .clang-tidy over the C++ files of a configured build (its compile_commands.json) and fails on
# any finding, naming each one.
#   tools/run-clang-tidy.sh [-b build-dir] [-j jobs] [--fresh] [--list] [--changed N | file...]
# With no file, every source file of the tree the build compiles (src, app, tests, bench, resources); with
# --changed N, those of the last N commits and of the uncommitted changes: a changed .cpp file itself, a changed
# header through its own .cpp file, else through one file that includes it.
# A file that passed is remembered under <build-dir>/clang-tidy/, keyed by the checks, its compile command and
# the text of the file and of the project's headers it includes (from the build's dependency lists): a run again
# checks only what changed since. A file changed since the build last compiled it is always checked, its list
# of headers being old. --fresh forgets what passed; --list names the files it would check and checks none.
# Over the whole tree it takes about 30 minutes on two cores (docs/architecture.md), so .ci/run checks only the
# files of the last commit.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
jobs=$(nproc)
fresh=0
list=0
changed=""
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    -b) build=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --fresh) fresh=1; shift ;;
    --list) list=1; shift ;;
    --changed) changed=$2; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    -*) echo "Unknown option $1" >&2; exit 2 ;;
    *) files+=("$1"); shift ;;
  esac
done
if [ ! -f "$build/compile_commands.json" ]; then
  echo "$build/compile_commands.json not found: configure first (cmake --preset dev)" >&2
  exit 2
fi
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "clang-tidy not found (apt-get install clang-tidy)" >&2
  exit 2
fi
export TIDY="$tidy" BUILD="$build" JOBS="$jobs" FRESH="$fresh" LIST="$list" CHANGED="$changed"
exec python3 - "${files[@]}" <<'PY'
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time

root = os.getcwd()
build = os.path.abspath(os.environ["BUILD"])
tidy = os.environ["TIDY"]
jobs = max(1, int(os.environ["JOBS"]))
OURS = ("src", "app", "tests", "bench", "resources")


def ours(path):
    rel = os.path.relpath(path, root)
    return rel.split(os.sep, 1)[0] in OURS and not rel.startswith("..")


# clang reads no GCC precompiled header: the commands include the header itself instead.
work = os.path.join(build, "clang-tidy")
passed_dir = os.path.join(work, "passed")
os.makedirs(passed_dir, exist_ok=True)
if os.environ["FRESH"] == "1" and os.environ["LIST"] != "1":
    for name in os.listdir(passed_dir):
        os.remove(os.path.join(passed_dir, name))
with open(os.path.join(build, "compile_commands.json")) as f:
    entries = json.load(f)

def pch_header(match):
    # The test programs have a precompiled header of their own.
    name = "vl_test_pch.h" if "/vl_test_pch.dir/" in match.group(0) else "vl_pch.h"
    return "-include " + os.path.join(root, "cmake", name)


commands = {}
for e in entries:
    path = os.path.normpath(os.path.join(e["directory"], e["file"]))
    # Generated sources (moc, rcc) are Qt's; a file compiled into two targets is checked once.
    if not ours(path) or path in commands or path.endswith("vl_pch.cpp"):
        continue
    cmd = e.get("command") or shlex.join(e["arguments"])
    cmd = re.sub(r"-include \S*/cmake_pch\.hxx", pch_header, cmd).replace("-Winvalid-pch", "")
    e = dict(e, command=cmd, file=path)
    e.pop("arguments", None)
    commands[path] = e
with open(os.path.join(work, "compile_commands.json"), "w") as f:
    json.dump(list(commands.values()), f)

# The project's headers each file includes, from the build's dependency lists (none for a file not built yet),
# and when its object was built.
deps = {}
built = {}
try:
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    by_object = {}
    for e in commands.values():
        m = re.search(r"\s-o\s+(\S+)", e["command"])
        if m:
            by_object[os.path.normpath(os.path.join(e["directory"], m.group(1)))] = e["file"]
    current = None
    for line in out.splitlines():
        if line and not line[0].isspace():
            obj = line.split(":", 1)[0]
            obj = os.path.normpath(os.path.join(build, obj))
            current = by_object.get(obj)
            if current is not None:
                deps[current] = []
                built[current] = os.path.getmtime(obj) if os.path.exists(obj) else 0
        elif current is not None and line.strip():
            dep = os.path.normpath(os.path.join(build, line.strip()))
            if dep != current and ours(dep):
                deps[current].append(dep)
except (OSError, subprocess.CalledProcessError):
    pass


def chosen_files(args):
    if args:
        picked = []
        for a in args:
            p = os.path.abspath(a)
            if p not in commands:
                sys.exit(f"{a}: not in {build}/compile_commands.json")
            picked.append(p)
        return picked
    if not os.environ["CHANGED"]:
        return sorted(commands)
    n = int(os.environ["CHANGED"])
    git = ["git", "-c", "core.quotepath=off"]
    names = set(subprocess.run(git + ["diff", "--name-only", "HEAD"], capture_output=True, text=True).stdout.split())
    base = subprocess.run(["git", "rev-parse", "--verify", "-q", f"HEAD~{n}"], capture_output=True, text=True)
    if base.returncode == 0:
        rng = [base.stdout.strip(), "HEAD"]
    else:  # fewer commits than asked for: all of them
        rng = [subprocess.run(["git", "hash-object", "-t", "tree", "/dev/null"], capture_output=True,
                              text=True).stdout.strip(), "HEAD"]
    names |= set(subprocess.run(git + ["diff", "--name-only"] + rng, capture_output=True, text=True).stdout.split())
    picked = set()
    for name in sorted(names):
        p = os.path.join(root, name)
        if not os.path.exists(p):
            continue
        if p in commands:
            picked.add(p)
        elif name.endswith(".h"):
            own = p[:-2] + ".cpp"
            if own in commands:
                picked.add(own)
                continue
            users = sorted(f for f, d in deps.items() if p in d)
            if not users:
                inc = os.path.relpath(p, os.path.join(root, "src"))
                users = sorted(f for f in commands if f"\"{inc}\"" in open(f, errors="replace").read())
            if users:
                picked.add(users[0])
    return sorted(picked)


with open(".clang-tidy", "rb") as f:
    config = f.read()
version = subprocess.run([tidy, "--version"], capture_output=True, text=True).stdout


def key(path):
    """The file's fingerprint, or None when its headers are not known: not built, or changed since."""
    if path not in deps:
        return None
    h = hashlib.sha256()
    h.update(version.encode() + config + commands[path]["command"].encode())
    for p in [path] + sorted(deps[path]):
        h.update(p.encode())
        try:
            if os.path.getmtime(p) > built[path]:
                return None
            with open(p, "rb") as f:
                h.update(f.read())
        except OSError:
            return None
    return h.hexdigest()


escaped = re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", root)
header_filter = "^" + escaped + "/(" + "|".join(OURS) + ")/"


def check(path):
    k = key(path)
    if k and os.path.exists(os.path.join(passed_dir, k)):
        return path, None, True
    r = subprocess.run([tidy, "-p", work, "--quiet", "--header-filter=" + header_filter,
                        "--extra-arg=-Wno-unknown-warning-option", path], capture_output=True, text=True)
    if r.returncode == 0:
        if k:
            open(os.path.join(passed_dir, k), "w").close()
        return path, None, False
    # Only the findings: the counts of suppressed warnings say nothing.
    text = "\n".join(l for l in (r.stdout + r.stderr).splitlines()
                     if not re.match(r"^\d+ warnings? (and \d+ errors? )?generated\.$", l)
                     and not l.startswith(("Suppressed ", "Use -header-filter", "Error while processing")))
    return path, text.strip() or f"clang-tidy ended with {r.returncode}", False


todo = chosen_files(sys.argv[1:])
if os.environ["LIST"] == "1":
    for path in todo:
        print(os.path.relpath(path, root))
    sys.exit(0)
start = time.monotonic()
failed = []
remembered = 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for path, problem, cached in pool.map(check, todo):
        remembered += cached
        if problem:
            failed.append(path)
            print(problem, flush=True)
seconds = time.monotonic() - start
print(f"clang-tidy: {len(todo)} files ({remembered} passed before, unchanged), {len(failed)} with findings, "
      f"{seconds:.0f} s with {jobs} jobs.")
for path in failed:
    print("  " + os.path.relpath(path, root), file=sys.stderr)
sys.exit(1 if failed else 0)
PY
