#!/usr/bin/env bash
# A collector's catalogue, settings and data folders survive what a build does: the installed program starts on
# a new program folder and creates what it needs; then a rebuild after the empty catalogue's writer changed, an
# install over the folder and the run command again keep every row, setting and data file.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
pid=""
xserver=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2> /dev/null || true
  [ -n "$xserver" ] && kill "$xserver" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
folder=$work/Velloran
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
fail() { echo "collection_survives: $*" >&2; [ -f "$work/run.log" ] && cat "$work/run.log" >&2; exit 1; }

# Velloran does not run as root: run as root, the test keeps the collection in a folder of a plain account's
# ("nobody"), which the program started by root then runs as, and whose own steps (the collector's changes) it takes
# as that account. The account's home is the test's, through a mount namespace whose account database says so (its
# lock then lies there).
state=$work/state
as_root=()
person=()
if [ "$(id -u)" -eq 0 ]; then
  unshare --mount true 2> /dev/null || { echo "collection_survives: run as root, this needs a mount namespace" >&2; exit 1; }
  awk -F: -v OFS=: -v home="$work/home" '$3 == 65534 { $6 = home } { print }' /etc/passwd > "$work/passwd"
  as_root=(unshare --mount sh -c 'mount --bind "$1" /etc/passwd && shift && exec "$@"' sh "$work/passwd")
  # The system's own programs: root's PATH may lead through folders the account cannot enter.
  person=(setpriv --reuid=65534 --regid=65534 --clear-groups env PATH=/usr/bin:/bin)
  state=$work/home/.local/state
  mkdir -p "$folder"
  chown 65534:65534 "$work" "$work/home" "$work/runtime" "$folder"
  chmod 755 "$work"
fi

# A display of the test's own: a run by root sets the person's environment afresh, which keeps the display and no
# platform of the caller's.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3> "$work/display" 2> /dev/null &
xserver=$!
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  kill -0 "$xserver" 2> /dev/null || fail "Xvfb did not start"
  sleep 0.1
done
display=":$(cat "$work/display")"

# Runs "$@" as the program, away from the real home folder, and ends it as a logout does (SIGTERM closes the
# main window as an exit, with the exit maintenance) once it has started.
run_and_end() {
  env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" QT_QPA_PLATFORM=offscreen \
    DISPLAY="$display" \
    "${as_root[@]}" "$@" > "$work/run.log" 2>&1 &
  pid=$!
  # The program holds its one-copy lock in the user's state folder from the start on.
  for _ in $(seq 600); do
    compgen -G "$state/Velloran/velloran-*.lock" > /dev/null && [ -f "$folder/vrc.cfg" ] && break
    kill -0 "$pid" 2> /dev/null || fail "the program ended before it started"
    sleep 0.1
  done
  sleep 3
  kill -TERM "$pid"
  for _ in $(seq 600); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2> /dev/null && fail "the program did not end on SIGTERM"
  local rc=0
  wait "$pid" || rc=$?
  pid=""
  [ "$rc" -eq 0 ] || fail "the program ended with status $rc"
}

catalogue() {
  "${person[@]}" python3 - "$folder/Velloran.vlb" "$1" << 'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.create_collation("VLNOCASE", lambda a, b: (a.casefold() > b.casefold()) - (a.casefold() < b.casefold()))
names = [("Dvořák", "Antonín"), ("Saint-Saëns", "Camille")]
if sys.argv[2] == "fill":
    db.executemany("INSERT INTO Cps (CpsLname, CpsFname) VALUES (?, ?)", names)
    db.commit()
else:
    found = db.execute("SELECT COUNT(*) FROM Cps WHERE CpsLname IN (?, ?)", [n[0] for n in names]).fetchone()[0]
    ok = db.execute("PRAGMA integrity_check").fetchone()[0]
    if found != len(names) or ok != "ok":
        sys.exit(f"{sys.argv[1]}: {found} of {len(names)} composers, integrity {ok}")
PY
}

check_kept() {
  catalogue check || fail "the catalogue lost its rows $1"
  grep -q '^WorkInBold=0[[:space:]]*$' "$folder/vrc.cfg" || fail "vrc.cfg lost its setting $1"
  [ "$(cat "$folder/Velloran_Docs/1" 2> /dev/null)" = "kept" ] || fail "Velloran_Docs lost a document $1"
}

./setup.sh install "$folder"
[ -f "$folder/Velloran.vlb" ] || fail "the install gave the new folder no catalogue"
[ ! -e "$folder/Velloran.vlb.new" ] || fail "the install left its work copy of the catalogue"
[ ! -e build/bin/Velloran.vlb ] || fail "the build wrote a catalogue into its own folder"
run_and_end "$folder/velloran"
for made in vrc.cfg Velloran_Images Velloran_Docs Velloran_Labels Velloran_Media Velloran_Html; do
  [ -e "$folder/$made" ] || fail "the first start did not create $made"
done

catalogue fill
"${person[@]}" sed -i 's/^WorkInBold=[^\r]*/WorkInBold=0/' "$folder/vrc.cfg"
grep -q '^WorkInBold=0[[:space:]]*$' "$folder/vrc.cfg" || fail "vrc.cfg has no WorkInBold line to set"
"${person[@]}" sh -c 'echo kept > "$1"' sh "$folder/Velloran_Docs/1"

touch app/mkcat.cpp
./setup.sh install "$folder" | tee "$work/install.log"
grep -q 'Catalogue kept' "$work/install.log" || fail "the install did not say it kept the catalogue"
cmp -s build/bin/Velloran.empty.vlb "$folder/Velloran.empty.vlb" || fail "the install did not renew the empty catalogue"
check_kept "after a rebuild and an install over it"

run_and_end ./setup.sh run "$folder"
check_kept "after the run command again"

# A collection kept in the shipped empty catalogue, set by hand as the catalogue, is not replaced by an install.
"${person[@]}" cp "$folder/Velloran.vlb" "$folder/Velloran.empty.vlb"
"${person[@]}" sed -i "s|^Database=[^\r]*|Database=$folder/Velloran.empty.vlb|" "$folder/vrc.cfg"
grep -q "^Database=$folder/Velloran.empty.vlb" "$folder/vrc.cfg" || fail "vrc.cfg has no Database line to set"
./setup.sh install "$folder" > "$work/install.log"
cmp -s "$folder/Velloran.vlb" "$folder/Velloran.empty.vlb" \
  || fail "the install replaced the empty catalogue that vrc.cfg names as the catalogue"
echo "collection_survives: the catalogue, vrc.cfg and the data folders outlived the rebuild, the install and the run command"
