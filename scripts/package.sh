#!/usr/bin/env bash
# Makes the packages players install, into dist/, with CPack (the package presets of
# CMakePresets.json); builds what is missing first.
#
#   windows   quorrel-windows-x64.zip: one folder with quorrel.exe, quorrel-cli.exe, the
#             DLLs and Qt plugins they load, the demo game with a Windows engine.exe set up
#             with its hash table, the tool's files and README.txt (needs the Windows build:
#             scripts/setup.sh windows)
#
# Usage: scripts/package.sh [windows]   (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
kinds=("$@")
((${#kinds[@]})) || kinds=(windows)

for kind in "${kinds[@]}"; do
  case "$kind" in
    windows) ;;
    *) echo "usage: $0 [windows]" >&2; exit 2 ;;
  esac
  cmake --preset "$kind" >/dev/null
  cmake --build --preset "$kind"
  cpack --preset "$kind"
done

mkdir -p dist
for f in dist/*.zip; do
  [ -f "$f" ] || continue
  echo "${f#"$root"/} ($(du -k "$f" | cut -f1) KB):"
  cmake -E tar tf "$f" | grep -v '/$' | LC_ALL=C sort | sed 's|^[^/]*/|  |'
done
