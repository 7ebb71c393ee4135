#!/usr/bin/env bash
# The audit of a game's script tree against "quorrel-cli hash-table" of the same tree, on
# the two game-like trees of bench/hash-scan.sh (5,000 files / 100 MB and 50,000 files /
# 2 GB, fixed seed), in one hyperfine run each. The table is the tree's own, with one line in
# a hundred given another checksum and one in a thousand dropped, so that the audit sorts
# changed and new files as well. The page cache is warm: the cost of the audit over the
# scan (parsing and indexing the table, the lookups, sorting the result) is what shows.
# Medians of the time on the clock and mean processor time (user + system), each with its
# ratio to the table's.
#
# Usage: bench/audit.sh [build-dir] [tree-dir]
#   build-dir  default build/release (cmake --preset release && cmake --build --preset release)
#   tree-dir   where the trees are made, default /tmp/quorrel-trees (shared with
#              bench/hash-scan.sh); never inside the repo. KEEP_TREES=1 keeps them.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/lib.sh
. bench/lib.sh
tree_bench_args "$@"
runs="${RUNS:-10}"
need_built "$cli" "$maker"
need_tools hyperfine
remove_trees() { rm -rf "$trees/small" "$trees/large" "$trees"/*.crc "$trees"/audit-*.json; }
use_trees remove_trees

compare() { # name files megabytes
  local tree="$trees/$1"
  [ -d "$tree" ] || "$maker" "$tree" "$2" "$3"
  "$cli" hash-table --game "$tree" |
    awk 'BEGIN { FS = OFS = "\t" } NR % 1000 == 0 { next } NR % 100 == 0 { $2 = "00000000" } { print }' \
    > "$trees/$1.crc"
  echo
  echo "== $1: $(wc -l < "$trees/$1.crc") table lines, $(du -sh "$tree" | cut -f1)"
  "$cli" audit --quiet --game "$tree" --table "$trees/$1.crc" || true
  hyperfine -N -i --warmup 2 --runs "$runs" --export-json "$trees/audit-$1.json" \
    -n "quorrel-cli hash-table --game" "$cli hash-table --game $tree" \
    -n "quorrel-cli audit" "$cli audit --game $tree --table $trees/$1.crc" >/dev/null
  python3 - "$trees/audit-$1.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
first = results[0]["median"]
# Processor time as well: on a shared machine it varies less than the time on the clock.
cpu = lambda r: r["user"] + r["system"]
for r in results:
    print("  median %8.1f ms  %5.2fx   processor %8.1f ms  %5.2fx  %s"
          % (r["median"] * 1000, r["median"] / first, cpu(r) * 1000, cpu(r) / cpu(results[0]),
             r["command"]))
PY
}

compare small 5000 100
compare large 50000 2048
