#!/usr/bin/env bash
# Fails when a C++ file tracked by git is not laid out as .clang-format says, and lists what
# clang-format would change. Usage: scripts/check-format.sh [--fix]
#   --fix  rewrites the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$clang_format" ]; then
  echo "check-format: clang-format is not installed (Debian package clang-format)" >&2
  exit 2
fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  "$clang_format" -i --style=file "${files[@]}"
  exit 0
fi

unformatted=()
for f in "${files[@]}"; do
  if ! "$clang_format" --style=file "$f" | diff -q "$f" - >/dev/null; then
    unformatted+=("$f")
  fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
  for f in "${unformatted[@]}"; do
    "$clang_format" --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - | head -n 40 || true
  done
  echo "check-format: ${#unformatted[@]} of ${#files[@]} files are not formatted:" \
       "run scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
