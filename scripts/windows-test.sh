#!/usr/bin/env bash
# Builds the layers below the form for Windows (preset "windows") and runs their test
# executables under Wine, in a fresh Wine prefix under build/windows, without a display.
# Prints each executable's pass counts; exits non-zero when a test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh windows

wine=$(sed -n 's/^QUORREL_WINE:FILEPATH=//p' build/windows/CMakeCache.txt)
if [ -z "$wine" ] || [ ! -x "$wine" ]; then
  echo "Wine was not found when the windows preset was configured" >&2
  exit 1
fi
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

# The same environment as the test preset's: no display, no Mono or Gecko installers.
export WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$WINEPREFIX"
# Made once before the tests, so that tests running side by side do not race to make it.
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

status=0
ctest --preset windows -j 2 || status=$?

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
exit "$status"
