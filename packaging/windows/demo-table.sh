#!/usr/bin/env bash
# Usage: demo-table.sh FOLDER WINEPREFIX
# Sets up the staged players' folder FOLDER (with quorrel-cli.exe and demo-game/) for the
# demo game, as CPack packs it into the zip (cmake/CPackPreBuild.cmake runs this): the
# build's hash table quorrel.crc and its reference copy quorrel.crc_org, made by the
# folder's own quorrel-cli.exe under Wine (in a fresh prefix WINEPREFIX) from the demo's
# scripts as shipped; then the "player" edits one of them, so that the report has a changed
# file beside the unchanged ones, as scripts/demo.sh does.
#
# Every file gets one time, an even second (zip keeps two-second times): the last commit's.
set -euo pipefail
dir=$1
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=scripts/lib/wine.sh
. "$here/../../scripts/lib/wine.sh"

stamp=$(git -C "$here" log -1 --format=%ct 2>/dev/null || date +%s)
stamp=$((stamp - stamp % 2))
find "$dir" -exec touch -h -d "@$stamp" {} +
wine_start_prefix "$2"
(cd "$dir" && "$wine" ./quorrel-cli.exe hash-table --game demo-game >quorrel.crc)
wine_end
rm -rf "$WINEPREFIX"
grep -q 'quests.c' "$dir/quorrel.crc" || { echo "The demo's hash table was not made" >&2; exit 1; }
cp "$dir/quorrel.crc" "$dir/quorrel.crc_org"
printf '// tuned by the player\r\n' >>"$dir/demo-game/program/ships/ships.c"
touch -d "@$stamp" "$dir/quorrel.crc" "$dir/quorrel.crc_org"
touch -d "@$((stamp + 60))" "$dir/demo-game/program/ships/ships.c"
