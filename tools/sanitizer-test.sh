#!/usr/bin/env bash
# Runs one test program of the sanitizer build. LeakSanitizer's leak check runs in a tracer thread that stops
# the process at its exit; that tracer itself can fail ("Tracer caught signal 11 ... LeakSanitizer has
# encountered a fatal error") with nothing wrong in the program. Such a run is tried once more. A leak report,
# any other sanitizer report or a failed assertion fails it as it stands.
log=$(mktemp "${TMPDIR:-/tmp}/vl-sanitizer-test.XXXXXX")
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
if [ "$rc" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$log" \
    && ! grep -q -e "ERROR: LeakSanitizer: detected memory leaks" -e "ERROR: AddressSanitizer" \
         -e "runtime error:" -e "^\[  FAILED  \]" "$log"; then
  echo "sanitizer-test: LeakSanitizer's own tracer failed (no leak was reported); running the test once more"
  # exec skips the exit trap.
  rm -f "$log"
  exec "$@"
fi
exit "$rc"
