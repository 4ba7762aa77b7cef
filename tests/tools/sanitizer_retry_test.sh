#!/usr/bin/env bash
# tools/sanitizer-test.sh against stand-in test programs: only a failure of LeakSanitizer's own tracer is run
# again, once; a leak, a failed assertion or another sanitizer report fails as it stands.
set -u
script="$(cd "$(dirname "$0")/../.." && pwd)/tools/sanitizer-test.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/program" <<'PROGRAM'
#!/usr/bin/env bash
runs=$(( $(cat "$COUNT" 2>/dev/null || echo 0) + 1 ))
echo "$runs" > "$COUNT"
tracer() { echo "Tracer caught signal 11: addr=0x0 pc=0x0 sp=0x0"; echo "==1==LeakSanitizer has encountered a fatal error."; }
case "$1" in
  tracer-once) echo "[  PASSED  ] 1 test."; [ "$runs" -eq 1 ] && { tracer; exit 1; }; exit 0 ;;
  tracer-always) echo "[  PASSED  ] 1 test."; tracer; exit 1 ;;
  leak) echo "[  PASSED  ] 1 test."; echo "==1==ERROR: LeakSanitizer: detected memory leaks"; tracer; exit 1 ;;
  assertion) echo "[  FAILED  ] Case.Name"; tracer; exit 1 ;;
  address) echo "==1==ERROR: AddressSanitizer: heap-use-after-free"; tracer; exit 1 ;;
  undefined) echo "a.cpp:1:2: runtime error: signed integer overflow"; tracer; exit 1 ;;
  plain-failure) echo "[  FAILED  ] Case.Name"; exit 1 ;;
  pass) echo "[  PASSED  ] 1 test."; exit 0 ;;
esac
PROGRAM
chmod +x "$work/program"
failed=0
# case, exit code expected, runs expected
while read -r name rc runs; do
  export COUNT="$work/$name.count"
  "$script" "$work/program" "$name" > "$work/$name.log" 2>&1
  got=$?
  got_runs=$(cat "$COUNT")
  if [ "$got" -ne "$rc" ] || [ "$got_runs" -ne "$runs" ]; then
    echo "FAIL $name: exit $got after $got_runs runs, expected exit $rc after $runs"
    failed=$((failed + 1))
  fi
done <<'CASES'
tracer-once 0 2
tracer-always 1 2
leak 1 1
assertion 1 1
address 1 1
undefined 1 1
plain-failure 1 1
pass 0 1
CASES
echo "$(( 8 - failed )) passed, $failed failed"
[ "$failed" -eq 0 ]
