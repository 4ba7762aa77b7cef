#!/usr/bin/env bash
# Velloran set-up on Debian 12: installs what the build needs, builds, then runs the program or the tests.
#   ./setup.sh run [folder]      install the packages, build the program alone (build/), install it into
#                                the program folder (default ~/Velloran) and start it there. The folder's
#                                catalogue, vrc.cfg and data folders are kept; a new folder gets an empty catalogue.
#                                Without a desktop (no display) it installs and says how to start the program.
#   ./setup.sh install [folder]  the same without starting the program
#   ./setup.sh test   install, build with warnings as errors, run the whole test suite
#   ./setup.sh asan   install, build with AddressSanitizer and UBSan in build-asan/, run the whole test suite
#                     there; undefined behaviour and leaks fail it
#   ./setup.sh odr    install, build the program alone with GCC's link-time optimisation in build-odr/: two
#                     different types of one name, or one function or variable declared with two different
#                     types, anywhere in the linked program fail the build (the bfd linker of build-essential)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential g++ cmake ninja-build ccache lld pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libsqlite3-dev libgumbo-dev qtkeychain-qt6-dev libicu-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libdiscid-dev imagemagick xvfb xauth openbox libxcb1-dev libxcb-xtest0-dev fonts-dejavu-core
  librsvg2-bin
  oxygen-icon-theme
  unrtf
  opensp w3c-sgml-lib
  clang-14 libclang-rt-14-dev
  qt6-webengine-dev
  python3
  sudo dbus-x11
  clang-format clang-tidy
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# One compile job per core, but no more than the memory holds (about 1.5 GB a job); JOBS=n overrides.
if [ -z "${JOBS:-}" ]; then
  JOBS=$(nproc 2>/dev/null || echo 2)
  mem_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || echo 0)
  by_memory=$(( mem_kb / 1500000 ))
  [ "$by_memory" -lt 1 ] && by_memory=1
  [ "$mem_kb" -gt 0 ] && [ "$by_memory" -lt "$JOBS" ] && JOBS=$by_memory
fi
jobs=$JOBS

# The person who logged in, where root runs this through sudo or su: the audit login uid, which neither changes.
logged_in_person() {
  local uid
  uid=$(cat /proc/self/loginuid 2> /dev/null || true)
  [ "$(id -u)" -eq 0 ] && [ -n "$uid" ] && [ "$uid" != 0 ] && [ "$uid" != 4294967295 ] && getent passwd "$uid" > /dev/null \
    && echo "$uid"
}

# Run by root, the person whose folder the program folder is: the person who logged in for the default folder, else
# the owner of the folder as given (the entry itself, not where a link of it leads) or of the nearest folder above it
# that is there. Nothing where it is root's, or nobody's with an account.
folder_owner() {
  local path=$1 uid
  while [ ! -e "$path" ] && [ ! -L "$path" ]; do path=$(dirname -- "$path"); done
  uid=$(stat -c %u -- "$path")
  [ "$uid" -ne 0 ] && getent passwd "$uid" > /dev/null && echo "$uid"
}

# A step inside a person's folder, run by root: done with the person's own rights and groups, an environment of the
# person's account alone and away from root's terminal (a session of its own, its output through a pipe), so that
# the system's own rules keep it inside what the person may change: a link the person made leads only where the
# person may go, and nothing needs to be given away after.
as_person() {
  local uid=$1
  shift
  setsid -w setpriv --reuid="$uid" --regid="$(getent passwd "$uid" | cut -d: -f4)" --init-groups --reset-env -- "$@" \
    < /dev/null 2>&1 | cat
}

# Root's install of the build, staged in a folder of root's that the person may read, then put into the person's
# folder by the person.
install_as_person() {
  local person=$1 folder=$2 stage rc=0
  stage=$(umask 022 && mktemp -d /tmp/velloran-install.XXXXXX)
  chmod 755 "$stage"
  cp cmake/InstallCatalogue.cmake cmake/InstallFromStage.cmake "$stage/"
  (umask 022 && cmake --install build --prefix "$stage/files" --strip > /dev/null) || rc=$?
  if [ "$rc" -eq 0 ]; then
    as_person "$person" cmake -DSTAGE="$stage/files" -DFOLDER="$folder" -P "$stage/InstallFromStage.cmake" || rc=$?
  fi
  rm -rf "$stage"
  return "$rc"
}

# The program folder a user runs from: never inside a build folder, which a rebuild or a clean may remove. Velloran
# does not run as root: run by root for a person who logged in, the default folder is that person's, and every step
# inside a person's folder is the person's own (PERSON names them).
PERSON=""
install_program() {
  local folder="${1:-${VELLORAN_FOLDER:-}}" log
  if [ "$(id -u)" -eq 0 ]; then
    if [ -z "$folder" ]; then
      PERSON=$(logged_in_person || true)
      [ -n "$PERSON" ] && folder="$(getent passwd "$PERSON" | cut -d: -f6)/Velloran"
    else
      PERSON=$(folder_owner "$folder" || true)
    fi
  fi
  folder="${folder:-$HOME/Velloran}"
  if [ -n "$PERSON" ]; then
    log=$(as_person "$PERSON" sh -c 'mkdir -p -- "$1" && cd -- "$1" && pwd' sh "$folder") \
      || { echo "$log" >&2; echo "The program folder $folder cannot be made or entered by its person." >&2; exit 1; }
    folder=$log
  else
    mkdir -p "$folder"
    folder=$(cd "$folder" && pwd)
  fi
  case "$folder/" in
    "$PWD"/build*) echo "The program folder must not be inside a build folder: $folder" >&2; exit 2 ;;
  esac
  cmake --preset program > /dev/null
  cmake --build --preset program -j "$jobs"
  if [ -n "$PERSON" ]; then
    log=$(install_as_person "$PERSON" "$folder") || { echo "$log" >&2; exit 1; }
  else
    log=$(cmake --install build --prefix "$folder" --strip) || { echo "$log" >&2; exit 1; }
  fi
  grep -e 'New empty catalogue' -e 'Catalogue kept' <<< "$log" || true
  echo "Program folder: $folder"
  PROGRAM_FOLDER=$folder
}

# An entry of this kind (test's -f, -d, -S) that is the person's own, not a link to one.
persons_own() {
  [ "$1" "$2" ] && [ ! -L "$2" ] && [ "$(stat -c %u -- "$2")" = "$3" ]
}

# Run by root, the person's program runs as the person, never its file as root: with the person's rights and
# groups, and an environment set afresh as the program sets it when root starts it (the account's HOME, USER,
# LOGNAME, SHELL and a secure PATH; of root's only the display and the person's own key, the locale, the terminal's
# kind, the time zone, and the person's runtime folder and session bus). It runs in a session of its own with no
# descriptor of root's terminal: its output passes through pipes, and this script stays to pass Ctrl+C, SIGTERM and
# SIGHUP on and to end with the program's exit status.
run_as_person() {
  local uid=$1 program=$2 name gid home shell runtime=/run/user/$1 fresh=() variable child rc
  IFS=: read -r name _ _ gid _ home shell < <(getent passwd "$uid")
  for variable in DISPLAY LANG LANGUAGE TERM TZ $(compgen -e | grep '^LC_' || true); do
    [ -n "${!variable+x}" ] && fresh+=("$variable=${!variable}")
  done
  if [ -n "${XAUTHORITY:-}" ] && persons_own -f "$XAUTHORITY" "$uid"; then
    fresh+=("XAUTHORITY=$XAUTHORITY")
  fi
  if persons_own -d "$runtime" "$uid"; then
    fresh+=("XDG_RUNTIME_DIR=$runtime")
  fi
  if persons_own -S "$runtime/bus" "$uid"; then
    fresh+=("DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus")
  else
    fresh+=("DBUS_SESSION_BUS_ADDRESS=disabled:")
  fi
  cd /
  env -i "${fresh[@]}" HOME="$home" USER="$name" LOGNAME="$name" SHELL="${shell:-/bin/sh}" \
    PATH=/usr/local/bin:/usr/bin:/bin setsid setpriv --reuid="$uid" --regid="$gid" --init-groups -- "$program" \
    < /dev/null > >(trap '' INT TERM HUP && exec cat) 2> >(trap '' INT TERM HUP && exec cat >&2) &
  child=$!
  for variable in INT TERM HUP; do
    # shellcheck disable=SC2064
    trap "kill -$variable $child 2> /dev/null || true" "$variable"
  done
  while :; do
    rc=0
    wait "$child" || rc=$?
    kill -0 "$child" 2> /dev/null || break
  done
  exit "$rc"
}

case "${1:-}" in
  run)
    install_packages
    install_program "${2:-}"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      # Nobody would see the windows of a program started here; the install is done, the start is the user's.
      echo "Velloran is installed. This session has no desktop (no display), so it was not started."
      echo "Start it from your desktop: open a terminal there and run"
      echo "    $PROGRAM_FOLDER/velloran"
      echo "or open that file from the desktop's file manager."
      exit 0
    fi
    [ -n "$PERSON" ] && run_as_person "$PERSON" "$PROGRAM_FOLDER/velloran"
    exec "$PROGRAM_FOLDER/velloran"
    ;;
  install)
    install_packages
    install_program "${2:-}"
    ;;
  test)
    install_packages
    cmake --preset ci
    cmake --build --preset ci -j "$jobs"
    ctest --preset ci
    ;;
  asan)
    install_packages
    cmake --preset asan
    cmake --build --preset asan -j "$jobs"
    ctest --preset asan
    ;;
  odr)
    install_packages
    cmake --preset odr
    cmake --build --preset odr -j "$jobs"
    echo "One-definition check passed: no name has two different definitions in velloran."
    ;;
  *)
    echo "usage: $0 run [folder]|install [folder]|test|asan|odr" >&2
    exit 2
    ;;
esac
