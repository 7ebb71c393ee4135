#!/usr/bin/env bash
# Formats the project's own C and C++ sources as .clang-format says; with --check, only
# reports where they differ and fails then.
# Usage: scripts/format.sh [--check]
#
# Only the files git lists as *.c, *.cpp and *.h outside examples/ are touched: clang-format
# takes any other file for C++ and rewrites it too (a CMakeLists.txt formatted that way
# turns "${PROJECT_SOURCE_DIR}/src" into "${PROJECT_SOURCE_DIR} / src").
set -euo pipefail
cd "$(dirname "$0")/.."

list=$(mktemp)
trap 'rm -f "$list"' EXIT
# A failing git must fail the check, not pass it with no files.
git ls-files -z -- '*.c' '*.cpp' '*.h' ':!:examples' > "$list"
if [ ! -s "$list" ]; then
  echo "format: git lists no sources" >&2
  exit 1
fi
if [ "${1:-}" = "--check" ]; then
  xargs -0 -r clang-format --dry-run --Werror < "$list"
else
  xargs -0 -r clang-format -i < "$list"
fi
