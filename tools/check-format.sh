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
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/tr-format.$$; then
  head -n 40 /tmp/tr-format.$$ >&2
  rm -f /tmp/tr-format.$$
  echo "Formatting differs from .clang-format: run tools/check-format.sh --fix" >&2
  exit 1
fi
rm -f /tmp/tr-format.$$
echo "format: ${#files[@]} files follow .clang-format"
