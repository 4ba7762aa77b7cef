#!/usr/bin/env bash
# Without a desktop (a console, an SSH session without a display) the run command installs and says how to start
# the program from a desktop instead of running it where nobody sees it, and the installed program, started
# there or with a display that does not answer (DISPLAY left from an ended session), says in its own words that
# it needs a desktop session and ends.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$work/Velloran
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
fail() { echo "no_desktop: $*" >&2; [ -f "$work/out.log" ] && cat "$work/out.log" >&2; exit 1; }
headless() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_STATE_HOME="$work/state" "$@"
}
# What a start that went on would leave: the settings file, the one-copy lock in the state folder.
started() { [ -e "$folder/vrc.cfg" ] || [ -e "$work/state/Velloran" ] || [ -e "$work/home/.local/state/Velloran" ]; }

rc=0
headless ./setup.sh run "$folder" > "$work/out.log" 2>&1 < /dev/null || rc=$?
[ "$rc" -eq 0 ] || fail "the run command without a display ended with status $rc"
[ -x "$folder/velloran" ] || fail "the run command without a display did not install the program"
grep -q "^    $folder/velloran\$" "$work/out.log" || fail "the run command did not say how to start the program"
started && fail "the run command started the program"

# Velloran does not run as root: root's start over its own folder is refused before anything else, saying so; the
# rest is tried as a plain account ("nobody") over a folder of its own.
if [ "$(id -u)" -eq 0 ]; then
  rc=0
  headless "$folder/velloran" > "$work/out.log" 2>&1 < /dev/null || rc=$?
  [ "$rc" -eq 1 ] || fail "root's start over root's folder ended with status $rc"
  grep -q "^Velloran does not run as root\." "$work/out.log" || fail "root's start did not say that Velloran does not run as root"
  started && fail "root's start over root's folder went on"
  chmod 755 "$work"
  chown -R 65534:65534 "$folder" "$work/home" "$work/runtime"
  headless() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
      XDG_STATE_HOME="$work/state" setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  }
fi

rc=0
headless "$folder/velloran" > "$work/out.log" 2>&1 < /dev/null || rc=$?
[ "$rc" -eq 1 ] || fail "the program without a display ended with status $rc"
grep -q "^Velloran needs a desktop session" "$work/out.log" || fail "the program did not say it needs a desktop"
grep -qi "reinstall" "$work/out.log" && fail "the program gave Qt's advice to reinstall"
started && fail "the program started without a display"
# No X server has that number: nothing listens on its socket.
[ ! -e /tmp/.X11-unix/X9173 ] || fail "display :9173 exists here"
rc=0
headless env DISPLAY=:9173 "$folder/velloran" > "$work/out.log" 2>&1 < /dev/null || rc=$?
[ "$rc" -eq 1 ] || fail "the program with a dead display ended with status $rc"
grep -q "^Velloran needs a desktop session.*DISPLAY=:9173" "$work/out.log" || fail "the program did not name the dead display"
grep -qi "reinstall" "$work/out.log" && fail "the program with a dead display gave Qt's advice to reinstall"
started && fail "the program started with a dead display"
echo "no_desktop: without a display the run command installs and says how to start, and the program says it needs a desktop, also with a dead display"
