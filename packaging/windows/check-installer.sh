#!/usr/bin/env bash
# Usage: check-installer.sh SETUP.EXE WORK_DIR
# Installs SETUP.EXE silently (/S) under Wine in a fresh prefix in WORK_DIR, as a player
# without administrator rights would, and checks that
#   - the programs are in the user's programs folder, with a Start-menu entry and no demo
#     game,
#   - the installed quorrel.exe starts as a player starts it (Qt's Windows platform, on a
#     virtual screen): the first time, with no quorrel.ini yet, it shows its window and logs
#     that the configuration is missing into quorrel.log beside itself; once quorrel.ini
#     names a game, it logs a clean start-up with the game found,
#   - a silent uninstall removes the programs and the Start-menu entry and leaves the
#     player's files (quorrel.ini, quorrel.log, a table and a report) where they were.
# Exits non-zero when one of these fails.
# The checks are strings that check() evaluates.
# shellcheck disable=SC2016,SC2034
set -euo pipefail
setup=$(readlink -f "$1")
work=$(readlink -f "$2")
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=scripts/lib/wine.sh
. "$here/../../scripts/lib/wine.sh"
# shellcheck source=scripts/lib/checks.sh
. "$here/../../scripts/lib/checks.sh"

rm -rf "$work"
mkdir -p "$work"
wine_start_prefix "$work/wine"
unset DISPLAY WAYLAND_DISPLAY
user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)
app="$user_dir/AppData/Local/Programs/Quorrel"
menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quorrel"

echo "Silent install and uninstall of $(basename "$setup") under Wine:"
"$wine" "$setup" /S
"$wineserver" -w
check "the programs are in the user's programs folder" '[ -f "$app/quorrel.exe" ] && [ -f "$app/quorrel-cli.exe" ]'
check "the Start menu has an entry" '[ -f "$menu/Quorrel.lnk" ]'
check "the demo game is not installed" '[ ! -e "$app/demo-game" ]'

# The window program runs until it is closed: started on a virtual screen, its protocol
# watched until the run's last start-up line and its window is up, then ended. The installed
# folder has only the platform plugin players need (Qt's Windows platform, no offscreen one),
# so it runs as a player would run it.
start_installed() { # LAST_LINE: waits for it in quorrel.log, after the run's started line
  export app wine wineserver work
  last=$1 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    cd "$app"
    started() { cat quorrel.log 2>/dev/null | grep -c " Quorrel started" || true; }
    runs=$(started)
    "$wine" ./quorrel.exe -platform windows >>"$work/stdout.txt" 2>&1 &
    for _ in $(seq 1 240); do
      if [ "$(started)" -gt "$runs" ] &&
         grep -qsiF -- "$last" quorrel.log &&
         xwininfo -root -tree 2>/dev/null | grep -q "\"Quorrel\""; then
        break
      fi
      sleep 0.5
    done
    xwininfo -root -tree >"$work/windows.txt" 2>&1 || true
    "$wineserver" -k 2>/dev/null || true
  '
  wine_end
  # The run's own lines: the log keeps every run, one after the other.
  awk '/ Quorrel started/ { run = "" } { run = run $0 "\n" } END { printf "%s", run }' \
    "$app/quorrel.log" 2>/dev/null | tr -d '\r' >"$work/run.txt"
}

# The first start of a new player: no quorrel.ini yet. The tool names its files in lower case.
ini_win="c:\\users\\$(basename "$user_dir" | tr "[:upper:]" "[:lower:]")\\appdata\\local\\programs\\quorrel\\quorrel.ini"
missing=" Error: Configuration file $ini_win not found!"
start_installed "$missing"
check "the installed quorrel.exe starts and shows its window" 'grep -q "\"Quorrel" "$work/windows.txt"'
check "its first start logs the missing quorrel.ini into quorrel.log beside it" \
  'grep -q " Quorrel started$" "$work/run.txt" && grep -qixF -- "$missing" "$work/run.txt"'

# A game chosen: quorrel.ini names it (as Select Zorv directory writes it).
cp -r "$here/../../examples/demo-game" "$WINEPREFIX/drive_c/Games-Zorv"
printf '[Zorv]\r\nZorvDirectory=C:\\Games-Zorv\r\n' >"$app/quorrel.ini"
start_installed " Initialisation finished"
check "with a game configured it logs a clean start-up with the game found" \
  'grep -q " Initialisation finished$" "$work/run.txt" &&
   grep -qxF "    OK: Build settings file (BuildSettings.h) found" "$work/run.txt" &&
   ! grep -q "Error" "$work/run.txt"'

# The player's own files beside the tool.
[ -f "$app/quorrel.ini" ] || printf '[Zorv]\r\nZorvDirectory=C:\\Games\\Zorv\r\n' >"$app/quorrel.ini"
printf 'table\r\n' >"$app/quorrel.crc"
printf 'report\r\n' >"$app/report.txt"
"$wine" "$app/Uninstall.exe" /S
"$wineserver" -w
check "the uninstaller removed the programs" \
  '[ -z "$(find "$app" \( -iname "*.exe" -o -iname "*.dll" -o -name plugins \) -print -quit)" ]'
check "the uninstaller removed the Start-menu entry" '[ ! -e "$menu/Quorrel.lnk" ]'
check "the player's files stayed" \
  '[ -f "$app/quorrel.ini" ] && [ -f "$app/quorrel.log" ] && [ -f "$app/quorrel.crc" ] && [ -f "$app/report.txt" ]'
echo "  left in the programs folder: $(cd "$app" 2>/dev/null && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')"
wine_end
exit "$status"
