#!/usr/bin/env bash
# Builds the tool and starts it on a copy of the bundled demo game directory.
# The copy lives under build/demo, so the repository's example stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the two programs, not the tests: the window is up in the least time.
scripts/setup.sh dev demo

app_dir="build/dev/src/app"
demo="$PWD/build/demo"
if [ ! -d "$demo/game" ]; then
  mkdir -p "$demo"
  cp -a examples/demo-game "$demo/game"
fi
cp examples/quorrel.txt "$app_dir/quorrel.txt"
[ -f "$app_dir/quorrel.loc" ] || cp examples/quorrel.loc "$app_dir/quorrel.loc"
if [ ! -f "$app_dir/quorrel.ini" ]; then
  # Paths in the tool's own form, with backslashes, as on every platform.
  printf '[Main]\r\nLogFile=%s\r\n[Zorv]\r\nZorvDirectory=%s\r\n' \
    "${demo//\//\\}\\quorrel.log" "${demo//\//\\}\\game" > "$app_dir/quorrel.ini"
fi
# The build's hash table: the demo's scripts as shipped. Then the "player" edits one of
# them, so that the report has a changed file to show beside the unchanged ones.
if [ ! -f "$app_dir/quorrel.crc" ]; then
  if build/dev/src/cli/quorrel-cli hash-table --game "$demo/game" > "$app_dir/quorrel.crc"; then
    cp "$app_dir/quorrel.crc" "$app_dir/quorrel.crc_org"
    printf '// tuned by the player\r\n' >> "$demo/game/program/ships/ships.c"
    touch -d "@$(( $(date +%s) + 60 ))" "$demo/game/program/ships/ships.c"
  else
    rm -f "$app_dir/quorrel.crc"
  fi
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$app_dir/quorrel" "$@"
fi
echo "No display found: starting Quorrel on a virtual screen (xvfb-run); close it with Ctrl+C."
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$app_dir/quorrel" "$@"
