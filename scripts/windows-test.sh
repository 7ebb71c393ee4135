#!/usr/bin/env bash
# Builds the whole program for Windows (workflow preset "windows", with Qt from
# scripts/windows-qt.sh) and runs every test executable under Wine, in a fresh Wine prefix
# under build/windows, without a display; the window tests draw on Qt's offscreen platform.
# Prints each executable's pass counts. Then makes the players' zip and the installer
# (scripts/package.sh), starts the zip's quorrel.exe on the demo game on a virtual screen
# (scripts/windows-smoke.sh), checks the programs' resources and installs and uninstalls the
# installer (scripts/check-packages.sh).
# Exits non-zero when a test or a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --no-build windows
# shellcheck source=scripts/lib/wine.sh
. scripts/lib/wine.sh
# shellcheck source=scripts/lib/jobs.sh
. scripts/lib/jobs.sh
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(build_jobs)}"

# The same environment as the test preset's, made once before the tests, so that tests
# running side by side do not race to make it.
wine_start_prefix "$PWD/build/windows/wine"
unset DISPLAY WAYLAND_DISPLAY

status=0
rm -f build/windows/Testing/Temporary/LastTest.log
cmake --workflow --preset windows || status=$?
[ -f build/windows/Testing/Temporary/LastTest.log ] || exit 1

# Each executable's own closing lines, from the log ctest keeps of every test's output.
awk '
  / Test: / { name = $NF; passed = 0; failed = 0; skipped = 0; ran = 0 }
  /^\[==========\] [0-9]+ tests? from .* ran\./ { ran = $2 }
  /^\[  PASSED  \] [0-9]+ test/ { passed = $4 }
  /^\[  SKIPPED \] [0-9]+ test/ { skipped = $4 }
  /^\[  FAILED  \] [0-9]+ test/ { failed = $4 }
  /^<end of output>/ {
    printf "  %-30s %4d run under Wine: %4d passed, %d failed, %d skipped\n",
      name, ran, passed, failed, skipped
    total += ran; tp += passed; tf += failed; ts += skipped
  }
  END { printf "Windows tests under Wine, all executables: %d run, %d passed, %d failed, %d skipped\n",
    total, tp, tf, ts }
' build/windows/Testing/Temporary/LastTest.log
wine_end

# The players' zip and the installer; quorrel.exe started from the zip as a player would;
# the resources and the installer checked.
scripts/package.sh windows
version=$(sed -n 's/^project(quorrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
scripts/windows-smoke.sh "dist/quorrel-$version-windows-x64.zip" || status=1
scripts/check-packages.sh windows || status=1
exit "$status"
