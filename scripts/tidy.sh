#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy over the project's sources (headers under src/
# included); any warning fails.
# Usage: scripts/tidy.sh [build-dir]   (default: build/ci; it needs its compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/ci}"
[ -f "$build/compile_commands.json" ] || { echo "tidy: configure $build first" >&2; exit 2; }
# The project's sources that this build compiles: the other system's platform files need
# that system's headers (the Windows build compiles them with warnings as errors).
list=$(mktemp)
built=$(mktemp)
trap 'rm -f "$list" "$built"' EXIT
grep -o '"file": "[^"]*"' "$build/compile_commands.json" | sed 's/^"file": "\(.*\)"$/\1/' \
  | sort -u > "$built"
git ls-files -- 'src/*.c' 'src/*.cpp' | while IFS= read -r source; do
  if grep -qxF "$PWD/$source" "$built"; then printf '%s\0' "$source"; fi
done > "$list"
[ -s "$list" ] || { echo "tidy: $build compiles none of the sources git lists" >&2; exit 1; }
# A few files per call, one call per core; xargs fails when any call does.
if ! xargs -0 -r -n 4 -P "$(nproc)" clang-tidy -quiet -p "$build" --warnings-as-errors='*' \
    < "$list" 2> >(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2); then
  echo "tidy: clang-tidy found warnings" >&2
  exit 1
fi
echo "tidy: no warnings"
