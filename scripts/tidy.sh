#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy over the project's sources (headers under src/
# included); any warning fails.
# Usage: scripts/tidy.sh [build-dir]   (default: build/ci; it needs its compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/ci}"
[ -f "$build/compile_commands.json" ] || { echo "tidy: configure $build first" >&2; exit 2; }
run-clang-tidy -quiet -p "$build" -j "$(nproc)" -warnings-as-errors='*' "$PWD/src/.*\.(c|cpp)$"
