#!/usr/bin/env bash
# Root's set-up for a person who logged in does the person's part as the person: the install into the person's
# program folder and the run are the person's own, so links the person made (the folder itself, help/, icons/) to
# folders of root's change nothing of root's, what is installed is the person's, and the program file, swapped by
# the person while the set-up runs, never runs as root nor with root's environment.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "$(id -u)" -ne 0 ]; then
  echo "setup_as_person: not run as root, nothing to try"
  exit 0
fi
fail() { echo "setup_as_person: $*" >&2; [ -f "$work/out.log" ] && cat "$work/out.log" >&2; exit 1; }
unshare --mount true 2> /dev/null || { echo "setup_as_person: this needs a mount namespace" >&2; exit 1; }
work=$(mktemp -d /tmp/vlsetup.XXXXXX)
watcher=""
cleanup() {
  [ -n "$watcher" ] && kill "$watcher" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
uid=12345
gid=23456
home=$work/home
program=$home/Velloran
mkdir -p "$home"
chown "$uid:$gid" "$home"
cp /etc/passwd "$work/passwd"
echo "vlperson:x:$uid:$gid:Velloran person:$home:/bin/sh" >> "$work/passwd"
cp /etc/group "$work/group"
echo "vlpeople:x:$gid:" >> "$work/group"
echo 'vlother:x:23457:vlperson' >> "$work/group"

# Root, in a shell the person logged in to (the login uid is the person's), with a variable of root's. Where the
# system gives runs no login uid, the person's folder is named to the set-up instead, which takes its owner.
folder_given=()
if ! sh -c 'echo 12345 > /proc/self/loginuid' 2> /dev/null; then
  echo "setup_as_person: no login uid can be given here; the set-up is given the person's folder"
  folder_given=("$program")
fi
as_root_for_person() {
  env VL_ROOT_SECRET=s3cr3t unshare --mount sh -c \
    'mount --bind "$1" /etc/passwd && mount --bind "$2" /etc/group && { [ -n "$4" ] || echo "$3" > /proc/self/loginuid; } \
       && shift 4 && exec "$@"' \
    sh "$work/passwd" "$work/group" "$uid" "${folder_given[*]}" "$@" "${folder_given[@]}"
}
as_the_person() { setpriv --reuid="$uid" --regid="$gid" --clear-groups "$@"; }

# Root's own folders, which the person's links lead to.
roots=$work/roots
for name in folder help icons; do
  mkdir -p "$roots/$name"
  echo "root's alone" > "$roots/$name/root.txt"
  chmod 600 "$roots/$name/root.txt"
  chmod 700 "$roots/$name"
done
state_of_roots() {
  find "$roots" -printf '%p %y %u:%g %m\n' | sort
  find "$roots" -type f -exec sha1sum {} + | sort
}
before=$(state_of_roots)
roots_unchanged() { [ "$(state_of_roots)" = "$before" ] || fail "root's files changed $1: $(diff <(echo "$before") <(state_of_roots) || true)"; }

# ~/Velloran itself a link to a folder of root's: the person's install cannot enter it.
as_the_person ln -s "$roots/folder" "$program"
rc=0
as_root_for_person ./setup.sh install > "$work/out.log" 2>&1 || rc=$?
[ "$rc" -ne 0 ] || fail "the install into a link to root's folder went through"
roots_unchanged "through the link at ~/Velloran"
rm "$program"

# help/ and icons/ links to folders of root's: nothing goes into them.
as_the_person mkdir "$program"
as_the_person ln -s "$roots/help" "$program/help"
as_the_person ln -s "$roots/icons" "$program/icons"
rc=0
as_root_for_person ./setup.sh install > "$work/out.log" 2>&1 || rc=$?
[ "$rc" -ne 0 ] || fail "the install through links to root's folders went through"
roots_unchanged "through the links at help/ and icons/"
others=$(find "$home" ! -user "$uid" -printf '%p %u\n')
[ -z "$others" ] || fail "the install left what is not the person's: $others"

# Without links, what is installed is the person's, with the person's group, inside the folder.
rm "$program/help" "$program/icons"
as_root_for_person ./setup.sh install > "$work/out.log" 2>&1 || fail "the install for the person failed"
[ -x "$program/velloran" ] && [ -f "$program/Velloran.vlb" ] && [ -d "$program/help" ] || fail "the install is not whole"
others=$(find "$home" \( ! -user "$uid" -o ! -group "$gid" \) -printf '%p %u:%g\n')
[ -z "$others" ] || fail "the install left what is not the person's: $others"
roots_unchanged "by the install"

# The run, while the person swaps the program file for a script of their own as soon as the install put it there:
# whatever runs from the folder runs as the person, with none of root's variables.
cat > "$work/script" << SCRIPT
#!/bin/sh
id -u >> "$work/ran-as"
env > "$work/ran-with"
SCRIPT
chmod 755 "$work/script"
touch "$work/ran-as" "$work/ran-with"
chmod 666 "$work/ran-as" "$work/ran-with"
as_the_person sh -c 'while [ ! -e "$1/stop" ]; do
  cmp -s "$1/script" "$2/velloran" || { cp "$1/script" "$2/velloran.new" && mv -f "$2/velloran.new" "$2/velloran"; }
done' sh "$work" "$program" &
watcher=$!
rc=0
DISPLAY=:9173 as_root_for_person ./setup.sh run > "$work/out.log" 2>&1 || rc=$?
touch "$work/stop"
wait "$watcher" || true
watcher=""
grep -qx 0 "$work/ran-as" && fail "the person's program file ran as root"
ran="the installed program ran"
if [ -s "$work/ran-as" ]; then
  ran="the person's own file ran, as the person"
  [ "$(sort -u "$work/ran-as")" = "$uid" ] || fail "the person's program file ran as $(sort -u "$work/ran-as" | tr '\n' ' ')"
  grep -q VL_ROOT_SECRET "$work/ran-with" && fail "root's variable reached the person's program"
  grep -qx "HOME=$home" "$work/ran-with" || fail "the person's program did not get the person's HOME"
else
  # The install's own file ran: it says that the display it was given cannot be used.
  grep -q "Velloran needs a desktop session" "$work/out.log" || fail "the run ran neither file (status $rc)"
fi
roots_unchanged "by the run"
echo "setup_as_person: root's set-up installs and runs as the person ($ran), and changes nothing of root's through the person's links"
