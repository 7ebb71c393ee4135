#!/usr/bin/env bash
# The real window under Xvfb with openbox: "Generate local hashes" chosen from the Edit menu
# with the keyboard, timed from the key press that answers Yes to the line "hash values
# generated" in the log file (written right after the table), against quorrel-cli
# hash-table --game on the same tree, interleaved. The tree is a copy-free game: the tree
# made by quorrel-make-game-tree plus the demo game's engine files.
#
# Usage: bench/window-xvfb.sh [build-dir] [tree]
#   build-dir  default build/release; tree default /tmp/quorrel-trees/window-30000 (made by
#   bench/window-scan.sh with KEEP_TREES=1). RUNS=5.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/lib.sh
. bench/lib.sh
build="$(realpath "${1:-build/release}")"
tree="$(realpath "${2:-/tmp/quorrel-trees/window-30000}")"
runs="${RUNS:-5}"
app="$build/src/app/quorrel"
cli="$build/src/cli/quorrel-cli"
need_built "$app" "$cli"
need_tools xvfb-run openbox xdotool
[ -d "$tree/program" ] || { echo "no tree at $tree" >&2; exit 2; }
# The files that make the tree a game the window accepts.
cp -n examples/demo-game/engine.exe examples/demo-game/engine.ini "$tree/" 2>/dev/null || true
[ -f "$tree/engine.ini" ] || : > "$tree/engine.ini"
cp -n examples/demo-game/program/BuildSettings.h "$tree/program/"

work=$(mktemp -d /tmp/quorrel-xvfb.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app"
cp "$app" "$work/app/quorrel"
printf '[Zorv]\r\nZorvDirectory=%s\r\n' "$(tr / '\\\\' <<<"$tree")" > "$work/app/quorrel.ini"

cat > "$work/run.sh" <<'INNER'
set -euo pipefail
app="$1"; log="$2"
openbox >/dev/null 2>&1 &
"$app" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
  xdotool search --onlyvisible --name "Quorrel" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
win=$(xdotool search --onlyvisible --name "Quorrel" | head -1)
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --clearmodifiers alt+e
sleep 0.5
xdotool key Down Return
sleep 1
start=$(date +%s%N)
xdotool key --clearmodifiers alt+y
until tail -c 300 "$log" 2>/dev/null | grep -q "hash values generated"; do
  sleep 0.02
done
end=$(date +%s%N)
echo $(( (end - start) / 1000000 ))
kill "$pid"
INNER

results=()
for ((i = 1; i <= runs; i++)); do
  rm -f "$work/app/quorrel.log" "$work/app/quorrel.crc"
  win=$(xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/run.sh" "$work/app/quorrel" "$work/app/quorrel.log")
  cl=$(elapsed_ms "$cli" hash-table --game "$tree")
  lines=$(grep -c . "$work/app/quorrel.crc" || true)
  echo "  run $i: window $win ms, quorrel-cli $cl ms (table: $lines lines)"
  results+=("$win $cl")
done
printf '%s\n' "${results[@]}" | window_medians ""
