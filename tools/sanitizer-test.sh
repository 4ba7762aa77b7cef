#!/usr/bin/env bash
# Runs one test program of the sanitizer build (CMake's CROSSCOMPILING_EMULATOR of every test program).
# LeakSanitizer's leak check runs in a tracer thread that stops the process at its exit; that tracer itself can
# fail ("Tracer caught signal 11 ... LeakSanitizer has encountered a fatal error") with nothing wrong in the
# program. Such a run is tried once more, and only when that failure is all that went wrong: the sanitizers' exit
# code, gtest's own result file saying that every test it ran passed, gtest's printed summary naming no failure,
# and no other sanitizer report. A failed or missing test result (a program that stopped before its tests, or in
# one), a leak, another report or any other exit fails as it stands. The result file alone misses a failed
# SetUpTestSuite or TearDownTestSuite (gtest 1.12 records it nowhere there), which gtest prints as
# "[  FAILED  ] Suite: SetUpTestSuite or TearDownTestSuite". The printed output is read only for a failure, never
# for a pass: the program's own words could print one.
set -u
# Listing the tests (CTest's discovery) is never run twice: the second list would be read after the first. A
# listing tests nothing, so it runs without the leak check, whose tracer could fail it by chance.
for arg in "$@"; do
  case "$arg" in --gtest_list_tests*) ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" exec "$@" ;; esac
done
work=$(mktemp -d "${TMPDIR:-/tmp}/vl-sanitizer-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
# On the command line, not in the environment, so that the test programs a test starts do not write it. A
# caller's own --gtest_output comes later and wins; then no result file is here and nothing is run again. A
# caller's own --gtest_color wins too: the failure marker is sought anywhere in a line, so its colour codes, which
# only wrap it, do not hide it.
program=$1
shift
# Colour off, so that gtest's markers stand as plain text in the log.
"$program" "--gtest_output=json:$work/result.json" --gtest_color=no "$@" 2>&1 | tee "$work/log"
rc=${PIPESTATUS[0]}
all_passed() {
  python3 - "$work/result.json" <<'CHECK'
import json, sys
try:
    with open(sys.argv[1]) as f:
        result = json.load(f)
except (OSError, ValueError):
    sys.exit(1)
# A failure outside any test (an environment's set-up) is a suite of its own, not counted at the top.
suites = result.get("testsuites", [])
cases = [case for suite in suites for case in suite.get("testsuite", [])]
ok = (result.get("tests", 0) > 0 and result.get("failures", 1) == 0 and result.get("errors", 1) == 0
      and all(suite.get("failures", 1) == 0 and suite.get("errors", 0) == 0 for suite in suites)
      and all(not case.get("failures") for case in cases))
sys.exit(0 if ok else 1)
CHECK
}
if [ "$rc" -eq 1 ] && grep -q "LeakSanitizer has encountered a fatal error" "$work/log" \
    && ! grep -q -E -e "ERROR: [A-Za-z]*Sanitizer" -e "runtime error:" "$work/log" \
    && ! grep -q -F "[  FAILED  ]" "$work/log" && all_passed; then
  echo "sanitizer-test: LeakSanitizer's own tracer failed after every test passed; running the test once more"
  # exec skips the exit trap.
  rm -rf "$work"
  exec "$program" "$@"
fi
exit "$rc"
