#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the formatting and runs
# every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh ci

# Formatting of the project's own sources.
unformatted=$(git ls-files '*.cpp' '*.h' '*.c' ':!examples' | xargs clang-format --dry-run 2>&1 | grep -c 'warning:' || true)
if [ "$unformatted" != "0" ]; then
  git ls-files '*.cpp' '*.h' '*.c' ':!examples' | xargs clang-format --dry-run 2>&1 | grep 'warning:' | head -20
  echo "clang-format: $unformatted places differ from .clang-format" >&2
  exit 1
fi

QT_QPA_PLATFORM=offscreen ctest --preset ci --timeout 300 -j "$(nproc)"

# The same tests once more under the address and undefined-behaviour sanitizers.
cmake --preset asan >/dev/null
cmake --build --preset asan
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1 \
  ctest --preset asan --timeout 600 -j "$(nproc)"
