#!/usr/bin/env bash
# Velloran set-up on Debian 12: installs what the build needs, builds, then runs the program or the tests.
#   ./setup.sh run    install, build, start the program on the new empty catalogue in build/bin/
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
  libdiscid-dev imagemagick xvfb xauth fonts-dejavu-core
  librsvg2-bin
  oxygen-icon-theme
  unrtf
  opensp w3c-sgml-lib
  clang-14 libclang-rt-14-dev
  qt6-webengine-dev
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

jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
  run)
    install_packages
    cmake --preset dev
    cmake --build --preset dev -j "$jobs"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display: starting under a virtual X server (xvfb-run)."
      exec xvfb-run -a build/bin/velloran
    fi
    exec build/bin/velloran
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
    echo "usage: $0 run|test|asan|odr" >&2
    exit 2
    ;;
esac
