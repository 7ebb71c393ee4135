#!/usr/bin/env bash
# The repair from the build's archive, on the game-like trees of bench/hash-scan.sh (5,000
# files / 100 MB and 50,000 files / 2 GB, fixed seed) packed as zip (bsdtar) and 7z (7z), in
# one hyperfine run each:
#   - `quorrel-cli repair` of a game in which one file in ten was damaged (its first byte
#     changed, the size kept), against `bsdtar -xf ARCHIVE` of the same entries over the same
#     game (goal: at most 1.25x). Before every run of either the same files are damaged
#     again and the repair's backups removed.
#   - `quorrel-cli hash-table --build ARCHIVE` against `bsdtar -xOf ARCHIVE > /dev/null` of
#     the whole archive (goal: at most 1.25x).
# The page cache is warm. Medians and each command's ratio to its peer, and the CPU count.
#
# Usage: bench/repair.sh [build-dir] [tree-dir]
#   build-dir  default build/release (cmake --preset release && cmake --build --preset release)
#   tree-dir   where the trees and archives are made, default /tmp/quorrel-trees (shared with
#              bench/hash-scan.sh); never inside the repo. KEEP_TREES=1 keeps them.
#   TREES="small large" chooses the trees (default both); RUNS the runs (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/lib.sh
. bench/lib.sh
tree_bench_args "$@"
runs="${RUNS:-10}"
need_built "$cli" "$maker"
need_tools hyperfine bsdtar 7z python3
remove_trees() {
  rm -rf "$trees/small" "$trees/large" "$trees"/repair-*
}
use_trees remove_trees

echo "CPUs: $(nproc)"

# Damages every tenth file of the list (its first byte) in the game, and removes the
# repair's backups, so that each run starts from the same damaged game.
damage="$trees/repair-damage.py"
cat >"$damage" <<'PY'
import os, shutil, sys
game, listing = sys.argv[1], sys.argv[2]
shutil.rmtree(os.path.join(game, "backups"), ignore_errors=True)
for name in open(listing, encoding="utf-8").read().splitlines():
    path = os.path.join(game, name)
    with open(path, "r+b") as f:
        first = f.read(1)
        f.seek(0)
        f.write(bytes([(first[0] ^ 0x5A) if first else 0x5A]))
PY

medians() { # json
  python3 - "$1" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
first = results[0]["median"]
for r in results:
    print("  median %9.1f ms  %5.2fx of %s: %s" % (r["median"] * 1000, r["median"] / first,
                                                  results[0]["command"], r["command"]))
PY
}

compare() { # name files megabytes
  local name="$1" tree="$trees/$1" game="$trees/repair-game-$1" list="$trees/repair-$1.damaged"
  [ -d "$tree" ] || "$maker" "$tree" "$2" "$3"
  rm -rf "$game"
  cp -a "$tree" "$game"
  (cd "$tree" && find program -type f -size +0 | sort | awk 'NR % 10 == 0') >"$list"
  for kind in zip 7z; do
    local archive="$trees/repair-$name.$kind"
    if [ ! -f "$archive" ]; then
      if [ "$kind" = zip ]; then
        (cd "$tree" && bsdtar -a -cf "$archive" program)
      else
        (cd "$tree" && 7z a -bd -bso0 "$archive" program)
      fi
    fi
    echo
    echo "== $name as $kind: $(find "$tree/program" -type f | wc -l) files, $(du -sh "$tree" | cut -f1)," \
         "archive $(du -h "$archive" | cut -f1), $(wc -l <"$list") files damaged"
    python3 "$damage" "$game" "$list"
    "$cli" repair --game "$game" --from "$archive" 2>/dev/null | tail -n1
    hyperfine -N --warmup 2 --runs "$runs" --export-json "$trees/repair-$name-$kind.json" \
      --prepare "python3 $damage $game $list" \
      -n "bsdtar -xf (the damaged entries)" "bsdtar -xf $archive -C $game -T $list" \
      -n "quorrel-cli repair" "$cli repair --game $game --from $archive" >/dev/null
    medians "$trees/repair-$name-$kind.json"
    hyperfine -N --warmup 2 --runs "$runs" --export-json "$trees/repair-table-$name-$kind.json" \
      -n "bsdtar -xOf > /dev/null" "bsdtar -xOf $archive" \
      -n "quorrel-cli hash-table --build" "$cli hash-table --build $archive" >/dev/null
    medians "$trees/repair-table-$name-$kind.json"
  done
}

for t in ${TREES:-small large}; do
  case "$t" in
    small) compare small 5000 100 ;;
    large) compare large 50000 2048 ;;
    *) echo "unknown tree $t" >&2; exit 2 ;;
  esac
done
