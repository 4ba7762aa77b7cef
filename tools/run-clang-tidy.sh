#!/usr/bin/env bash
# Runs the checks of .clang-tidy over every C++ file of a configured build (its compile_commands.json);
# fails on any finding. Not part of .ci/run: over the whole tree it takes longer than the rest of the run.
#   tools/run-clang-tidy.sh [build-dir] [file-regex]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
filter=${2:-'/(src|app|tests|bench)/'}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "$build/compile_commands.json not found: configure first (cmake --preset ci)" >&2
  exit 2
fi
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
if [ -z "$runner" ]; then
  echo "run-clang-tidy not found (apt-get install clang-tidy)" >&2
  exit 2
fi
# clang reads no GCC precompiled header: the commands include the header itself instead.
db=$(mktemp -d)
trap 'rm -rf "$db"' EXIT
sed -e "s#-include [^ ]*/cmake_pch.hxx#-include $PWD/cmake/vl_pch.h#g" -e 's#-Winvalid-pch##g' \
  "$build/compile_commands.json" > "$db/compile_commands.json"
# The generated sources (moc, rcc) are Qt's, not ours: the file filter leaves them out, the header filter
# Qt's headers.
"$runner" -quiet -p "$db" -j "$(nproc)" -extra-arg=-Wno-unknown-warning-option "$filter"
