#!/usr/bin/env bash
# Makes the packages players install, into dist/, with CPack (the package presets of
# CMakePresets.json, over the install rules of cmake/); builds what is missing first. Every
# name carries the project's version (CMakeLists.txt).
#
#   linux     quorrel_<version>_amd64.deb: the Debian package (from the ci build)
#   windows   quorrel-<version>-windows-x64.zip: one folder with quorrel.exe,
#             quorrel-cli.exe, the DLLs and Qt plugins they load, the demo game with a
#             Windows engine.exe set up with its hash table, the tool's files and
#             README.txt; quorrel-<version>-windows-x64-setup.exe: the per-user installer
#             of the same without the demo game (needs the Windows build: scripts/setup.sh
#             windows)
#
# Usage: scripts/package.sh [linux|windows]...   (default: both)
# scripts/check-packages.sh checks what this makes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
kinds=("$@")
((${#kinds[@]})) || kinds=(linux windows)

for kind in "${kinds[@]}"; do
  case "$kind" in
    linux) configure=ci; targets=(quorrel_package_files) ;;
    windows) configure=windows; targets=(quorrel_demo_engine quorrel_windows_runtime) ;;
    *) echo "usage: $0 [linux|windows]..." >&2; exit 2 ;;
  esac
  cmake --preset "$configure" >/dev/null
  cmake --build --preset "$configure" --target quorrel quorrel-cli quorrel_icons "${targets[@]}"
  cpack --preset "$kind"
done

for f in dist/*; do
  [ -f "$f" ] || continue
  echo "${f#"$root"/} ($(du -k "$f" | cut -f1) KB)"
done
