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

# The program folder a user runs from: never inside a build folder, which a rebuild or a clean may remove. Velloran
# does not run as root: run by root for a person who logged in, the default folder is that person's, and theirs.
program_folder() {
  local folder="${1:-${VELLORAN_FOLDER:-}}" person
  person=$(logged_in_person || true)
  if [ -z "$folder" ] && [ -n "$person" ]; then
    folder="$(getent passwd "$person" | cut -d: -f6)/Velloran"
    [ -e "$folder" ] || { mkdir -p "$folder" && chown "$person:$(id -g "$person")" "$folder"; }
  fi
  folder="${folder:-$HOME/Velloran}"
  mkdir -p "$folder"
  (cd "$folder" && pwd)
}

# Run by root into a folder of a person's, what the install made there is the person's, as the folder is.
give_installed_files() {
  local folder=$1 log=$2 owner
  [ "$(id -u)" -eq 0 ] || return 0
  owner=$(stat -c %u:%g "$folder")
  [ "${owner%%:*}" -ne 0 ] || return 0
  xargs -d '\n' -r chown -h "$owner" < build/install_manifest.txt
  find "$folder/help" "$folder/icons" -type d -exec chown -h "$owner" {} +
  if grep -q 'New empty catalogue' <<< "$log"; then chown -h "$owner" "$folder/Velloran.vlb"; fi
}

install_program() {
  local folder
  folder=$(program_folder "${1:-}")
  case "$folder/" in
    "$PWD"/build*) echo "The program folder must not be inside a build folder: $folder" >&2; exit 2 ;;
  esac
  cmake --preset program > /dev/null
  cmake --build --preset program -j "$jobs"
  local log
  log=$(cmake --install build --prefix "$folder" --strip) || { echo "$log" >&2; exit 1; }
  give_installed_files "$folder" "$log"
  grep -e 'New empty catalogue' -e 'Catalogue kept' <<< "$log" || true
  echo "Program folder: $folder"
  PROGRAM_FOLDER=$folder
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
