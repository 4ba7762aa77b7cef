#!/usr/bin/env bash
# Fails on any C++ file that clang-format would change or that lacks its final newline, naming each one; with
# --fix it formats them instead.
#   tools/check-format.sh [--fix] [file...]
# Debian 12's clang-format 14 is the reference: another version may lay out a few lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$clang_format" ]; then
  echo "clang-format not found (apt-get install clang-format)" >&2
  exit 2
fi
fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi
if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find app bench resources src tests \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
# clang-format 14 leaves a missing final newline alone.
unended=()
for f in "${files[@]}"; do
  [ -s "$f" ] && [ -n "$(tail -c 1 "$f")" ] && unended+=("$f")
done
if [ "$fix" -eq 1 ]; then
  for f in "${unended[@]}"; do echo >> "$f"; done
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$clang_format" -i
  exit 0
fi
if [ ${#unended[@]} -gt 0 ]; then
  echo "No newline at the end:" >&2
  printf '%s\n' "${unended[@]}" >&2
  exit 1
fi
# --dry-run --Werror reports every line it would change as an error; one line per file is enough here.
rc=0
out=$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$clang_format" --dry-run --Werror 2>&1) || rc=$?
bad=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<< "$out" | sort -u)
if [ -n "$bad" ]; then
  echo "Not formatted (tools/check-format.sh --fix formats them):" >&2
  echo "$bad" >&2
  exit 1
elif [ "$rc" -ne 0 ]; then
  echo "$out" >&2
  exit 1
fi
echo "Formatting checked: ${#files[@]} files."
