#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what .clang-format makes of it; `tools/check-format.sh --fix` rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
[ ${#files[@]} -eq 0 ] && exit 0
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
log=$(mktemp)
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$log"; then
  head -n 40 "$log" >&2
  rm -f "$log"
  echo "Formatting differs from .clang-format: run tools/check-format.sh --fix" >&2
  exit 1
fi
rm -f "$log"
echo "format: ${#files[@]} files follow .clang-format"
