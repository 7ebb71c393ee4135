#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the formatting, the layers
# and clang-tidy's warnings, and runs every test, also under the address, undefined-behaviour
# and (for the threaded directory walk) thread sanitizers, and the whole program built for
# Windows under Wine, whose players' zip is then made and started. Exits non-zero on any
# failure. Each build is a workflow preset of CMakePresets.json (configure, build, test).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --no-build ci
# The test presets leave the number of parallel tests to this.
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
# Each step prints how long it took, so that a CI log shows where the time goes.
started=$SECONDS
step() {
  local begin=$SECONDS
  "$@"
  echo "== $((SECONDS - begin)) s (total $((SECONDS - started)) s): $*"
}

# Formatting of the project's own sources.
step scripts/format.sh --check

step cmake --workflow --preset ci
# Includes down the layers only, no stray include path, no Qt below the form model and in
# the command line.
step scripts/check-layers.sh build/ci

# The Debian package, made from that build and checked (lintian, desktop entry, AppStream
# metadata, contents, --version).
step scripts/package.sh linux
step scripts/check-packages.sh linux
# That package unpacked into a fresh root and used as a new user would, with an empty home
# on a virtual screen: its files land in the home's XDG folders, nothing beside the
# program, and a game chosen with "Select Zorv directory" is found.
version=$(sed -n 's/^project(quorrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
step packaging/linux/check-installed.sh "dist/quorrel_${version}_amd64.deb"

# The same tests once more under the address and undefined-behaviour sanitizers.
step cmake --workflow --preset asan

# The directory walk and the scan read files on helper threads: their tests under the
# thread sanitizer.
step cmake --workflow --preset tsan

# The parsers of what players and the game write, fuzzed for 20 seconds each from their
# seed corpora (clang, address and undefined-behaviour sanitizers).
step scripts/fuzz.sh 20

# clang-tidy with the root .clang-tidy; any warning fails.
step scripts/tidy.sh build/ci

# The whole program built for Windows (Qt and QScintilla for Windows are built once into a
# cache outside the checkout), its tests run under Wine; the players' zip and the installer
# made, the zip's quorrel.exe started on the demo game under Wine on a virtual screen, the
# programs' resources checked and the installer installed and uninstalled under Wine.
step scripts/windows-test.sh
