#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the formatting, the layers
# and clang-tidy's warnings, and runs every test, also under the address, undefined-behaviour
# and (for the threaded directory walk) thread sanitizers, and the whole program built for
# Windows under Wine, whose players' zip is then made and started. Exits non-zero on any
# failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh ci

# Formatting of the project's own sources.
scripts/format.sh --check
# Includes down the layers only, no stray include path, no Qt below the form model.
scripts/check-layers.sh build/ci

QT_QPA_PLATFORM=offscreen ctest --preset ci --timeout 300 -j "$(nproc)"

# The same tests once more under the address and undefined-behaviour sanitizers.
cmake --preset asan >/dev/null
cmake --build --preset asan
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1 \
  ctest --preset asan --timeout 600 -j "$(nproc)"

# The directory walk and the scan read files on helper threads: their tests under the
# thread sanitizer.
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan --timeout 600 -j "$(nproc)"

# The parsers of what players and the game write, fuzzed for 20 seconds each from their
# seed corpora (clang, address and undefined-behaviour sanitizers).
scripts/fuzz.sh 20

# clang-tidy with the root .clang-tidy; any warning fails.
scripts/tidy.sh build/ci

# The whole program built for Windows (Qt and QScintilla for Windows are built once into a
# cache outside the checkout), its tests run under Wine; the players' zip made and its
# quorrel.exe started on the demo game under Wine on a virtual screen.
scripts/windows-test.sh
