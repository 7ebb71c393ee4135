#!/usr/bin/env bash
# Unpacks the Windows package (default dist/quorrel-<version>-windows-x64.zip) into a fresh folder,
# starts its quorrel.exe under Wine in a fresh prefix on a virtual screen (Xvfb) with Qt's
# Windows platform, as a player would start it, and checks that
#   - the protocol file got the start-up block with the demo game found,
#   - a top-level window titled "Quorrel" is on the screen, and
#   - a screenshot of the screen shows it drawn (build/windows/smoke/screen.png).
# Exits non-zero when one of these fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
version=$(sed -n 's/^project(quorrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=$(readlink -f "${1:-dist/quorrel-$version-windows-x64.zip}")
work="$root/build/windows/smoke"
# shellcheck source=scripts/lib/wine.sh
. scripts/lib/wine.sh

[ -f "$zip" ] || { echo "$zip is missing: run scripts/package.sh windows first" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
app=$(find "$work/unpacked" -mindepth 2 -maxdepth 2 -name quorrel.exe -printf '%h\n' | head -1)
[ -n "$app" ] || { echo "No quorrel.exe in $zip" >&2; exit 1; }

wine_start_prefix "$work/wine"
export app wine wineserver work
# Runs on the virtual screen: starts the tool, waits for its start-up block and its window,
# takes the screenshot and ends the tool.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  cd "$app"
  "$wine" ./quorrel.exe -platform windows >"$work/stdout.txt" 2>&1 &
  shown=""
  for _ in $(seq 1 240); do
    if grep -qs "Initialisation finished" quorrel.log &&
       xwininfo -root -tree 2>/dev/null | grep -q "\"Quorrel\""; then
      shown=yes
      break
    fi
    sleep 0.5
  done
  # The first paint follows the window by a moment.
  sleep 2
  xwininfo -root -tree >"$work/windows.txt" 2>&1 || true
  import -window root "$work/screen.png" || true
  "$wineserver" -k 2>/dev/null || true
  [ -n "$shown" ]
' || { echo "quorrel.exe did not show its window with the start-up block within 120 s" >&2
       cat "$work/stdout.txt" >&2 || true; cat "$app/quorrel.log" >&2 || true; exit 1; }
wine_end

status=0
check() {
  if grep -qF -- "$2" "$3"; then
    echo "  ok: $1"
  else
    echo "  FAILED: $1 (\"$2\" not in ${3#"$root"/})" >&2
    status=1
  fi
}
echo "Smoke run of quorrel.exe from ${zip#"$root"/} under Wine on Xvfb:"
check "the start-up block reached the protocol file" " Initialisation finished" "$app/quorrel.log"
check "the demo game was found" "    OK: Build settings file (BuildSettings.h) found" "$app/quorrel.log"
check "the window is on the screen" '"Quorrel' "$work/windows.txt"
# A drawn window has far more than the one colour of the empty screen.
colours=$(identify -format '%k' "$work/screen.png" 2>/dev/null || echo 0)
if [ "$colours" -gt 16 ]; then
  echo "  ok: the screenshot shows the window drawn ($colours colours, ${work#"$root"/}/screen.png)"
else
  echo "  FAILED: the screenshot shows no window ($colours colours)" >&2
  status=1
fi
exit "$status"
