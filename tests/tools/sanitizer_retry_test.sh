#!/usr/bin/env bash
# tools/sanitizer-test.sh against stand-in test programs: only a failure of LeakSanitizer's own tracer after
# every test passed is run again, once; a failed or missing test result, a failed suite set-up or tear-down (which
# gtest 1.12 prints but leaves out of its result file), a leak, another sanitizer report or the program's own
# failure fails as it stands, and a listing of the tests is read once.
set -u
script="$(cd "$(dirname "$0")/../.." && pwd)/tools/sanitizer-test.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The stand-in writes gtest's result file where --gtest_output asks. Its second run passes (but for
# tracer-always), so a case that is run again when it should not be passes and shows.
cat > "$work/program" <<'PROGRAM'
#!/usr/bin/env bash
runs=$(( $(cat "$COUNT" 2>/dev/null || echo 0) + 1 ))
echo "$runs" > "$COUNT"
result=""
listing=0
colour=yes
for arg in "$@"; do
  case "$arg" in
    --gtest_output=json:*) result=${arg#--gtest_output=json:} ;;
    --gtest_list_tests) listing=1 ;;
    --gtest_color=*) colour=${arg#--gtest_color=} ;;
  esac
done
tracer() { echo "Tracer caught signal 11: addr=0x0 pc=0x0 sp=0x0"; echo "==1==LeakSanitizer has encountered a fatal error."; }
passed() {
  [ -n "$result" ] && echo '{"tests": 1, "failures": 0, "disabled": 0, "errors": 0, "testsuites": [{"name": "Case",
    "tests": 1, "failures": 0, "disabled": 0, "errors": 0, "testsuite": [{"name": "Name", "status": "RUN",
    "result": "COMPLETED"}]}]}' > "$result"
  echo "[  PASSED  ] 1 test."
}
failed() {
  [ -n "$result" ] && echo '{"tests": 1, "failures": 1, "disabled": 0, "errors": 0, "testsuites": [{"name": "Case",
    "tests": 1, "failures": 1, "disabled": 0, "errors": 0, "testsuite": [{"name": "Name", "status": "RUN",
    "result": "COMPLETED", "failures": [{"failure": "a.cpp:1\nExpected equality", "type": ""}]}]}]}' > "$result"
  printf '\033[0;31m[  FAILED  ] \033[mCase.Name\n'
}
# What gtest 1.12 writes when a suite's SetUpTestSuite (its test then skipped) or TearDownTestSuite failed: the
# result file has no failure; only the printed summary names it.
suite_failed() {
  [ -n "$result" ] && echo '{"tests": 1, "failures": 0, "disabled": 0, "errors": 0, "testsuites": [{"name": "Case",
    "tests": 1, "failures": 0, "disabled": 0, "errors": 0, "testsuite": [{"name": "Name", "status": "RUN",
    "result": "'"$1"'"}]}]}' > "$result"
  red() { if [ "$colour" = no ]; then printf '%s' "$1"; else printf '\033[0;31m%s\033[m' "$1"; fi; }
  echo "a.cpp:4: Failure"
  echo "[  PASSED  ] $2 tests."
  red "[  FAILED  ] "; echo "0 tests, listed below:"
  printf '\n 0 FAILED TESTS\n'
  red "[  FAILED  ] "; echo "Case: SetUpTestSuite or TearDownTestSuite"
  printf '\n 1 FAILED TEST SUITE\n'
}
if [ "$listing" -eq 1 ]; then
  printf 'Case.\n  Name\n'
  [ "$runs" -eq 1 ] && { tracer; exit 1; }
  exit 0
fi
if [ "$runs" -gt 1 ] && [ "$CASE" != tracer-always ]; then passed; exit 0; fi
case "$CASE" in
  tracer-once) passed; tracer; exit 1 ;;
  tracer-always) passed; tracer; exit 1 ;;
  leak) passed; echo "==1==ERROR: LeakSanitizer: detected memory leaks"; tracer; exit 1 ;;
  coloured-failure) failed; tracer; exit 1 ;;
  own-words) echo "Xvfb did not start"; tracer; exit 1 ;;
  no-result) echo "[  PASSED  ] 1 test."; tracer; exit 1 ;;
  failure-outside-tests)
    echo '{"tests": 1, "failures": 0, "disabled": 0, "errors": 0, "testsuites": [{"name": "Case", "tests": 1,
      "failures": 0, "testsuite": [{"name": "Name", "result": "COMPLETED"}]}, {"name": "NonTestSuiteFailure",
      "tests": 1, "failures": 1, "testsuite": [{"name": "", "failures": [{"failure": "set-up", "type": ""}]}]}]}' \
      > "$result"
    tracer; exit 1 ;;
  crash-after-tests) passed; tracer; exit 139 ;;
  address) passed; echo "==1==ERROR: AddressSanitizer: heap-use-after-free"; tracer; exit 1 ;;
  undefined) passed; echo "a.cpp:1:2: runtime error: signed integer overflow"; tracer; exit 1 ;;
  suite-set-up) suite_failed SKIPPED 0; tracer; exit 1 ;;
  suite-tear-down) suite_failed COMPLETED 1; tracer; exit 1 ;;
  plain-failure) failed; exit 1 ;;
  pass) passed; exit 0 ;;
esac
PROGRAM
chmod +x "$work/program"
failed=0
total=0
check() {
  total=$((total + 1))
  if [ "$2" -ne "$4" ] || [ "$3" -ne "$5" ]; then
    echo "FAIL $1: exit $2 after $3 runs, expected exit $4 after $5"
    failed=$((failed + 1))
  fi
}
# case, exit code expected, runs expected, the caller's own arguments besides the filter
while read -r name rc runs args; do
  label="$name${args:+ $args}"
  export CASE="$name" COUNT="$work/$label.count"
  # shellcheck disable=SC2086 # the arguments are words
  "$script" "$work/program" --gtest_filter=Case.Name $args > "$work/$label.log" 2>&1
  check "$label" $? "$(cat "$COUNT")" "$rc" "$runs"
done <<'CASES'
tracer-once 0 2
tracer-always 1 2
leak 1 1
coloured-failure 1 1
own-words 1 1
no-result 1 1
failure-outside-tests 1 1
crash-after-tests 139 1
address 1 1
undefined 1 1
plain-failure 1 1
pass 0 1
suite-set-up 1 1
suite-tear-down 1 1
suite-set-up 1 1 --gtest_color=yes
CASES
# A listing whose tracer failed is read once, as it stands, and fails.
export CASE=listing COUNT="$work/listing.count"
"$script" "$work/program" --gtest_list_tests > "$work/listing.log" 2>/dev/null
check listing $? "$(cat "$COUNT")" 1 1
total=$((total + 1))
if [ "$(grep -c '^  Name$' "$work/listing.log")" -ne 1 ]; then
  echo "FAIL listing: the test is listed $(grep -c '^  Name$' "$work/listing.log") times"
  failed=$((failed + 1))
fi
echo "$((total - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
