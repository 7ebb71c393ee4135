#!/usr/bin/env bash
# The hash scan against GNU cksum over the same files and the read floor, on two game-like
# trees (5,000 files / 100 MB and 50,000 files / 2 GB, fixed seed), in one hyperfine run
# each; then "Generate local hashes" through the form against the command line on the
# small tree. The page cache is warm in every run: the scan's own cost is measured.
#
# Usage: bench/hash-scan.sh [build-dir] [tree-dir]
#   build-dir  default build/release (cmake --preset release && cmake --build --preset release)
#   tree-dir   where the trees are made, default /tmp/quorrel-trees; never inside the repo.
#              Trees that exist are reused; KEEP_TREES=1 keeps them afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/lib.sh
. bench/lib.sh
tree_bench_args "$@"
runs="${RUNS:-10}"
floor="$build/bench/hashes/quorrel-read-floor"
form="$build/bench/hashes/quorrel-bench-form-hashes"
need_built "$cli" "$floor" "$maker" "$form"
need_tools hyperfine
remove_trees() { rm -rf "$trees/small" "$trees/large" "$trees"/*.list "$trees"/*.json; }
use_trees remove_trees

make_tree() { # name files megabytes
  if [ ! -d "$trees/$1" ]; then
    "$maker" "$trees/$1" "$2" "$3"
  fi
  # cksum gets its file list ready made: its run is the checksums alone.
  (cd "$trees/$1" && find . -type f -print0) > "$trees/$1.list"
}

# Medians from hyperfine's JSON, and each command's median over the first one's.
medians() { # json
  python3 - "$1" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
first = results[0]["median"]
for r in results:
    print("  median %8.1f ms  %5.2fx of %s: %s" % (r["median"] * 1000, r["median"] / first,
                                                 results[0]["command"], r["command"]))
PY
}

compare() { # name
  local tree="$trees/$1"
  echo
  echo "== $1: $(tr -cd '\0' < "$tree.list" | wc -c) files, $(du -sh "$tree" | cut -f1)"
  hyperfine -N --warmup 2 --runs "$runs" --export-json "$trees/$1.json" \
    -n "quorrel-cli hash-table --build" "$cli hash-table --build $tree" \
    -n "cksum" "bash -c 'cd $tree && xargs -0 -a $tree.list cksum >/dev/null'" \
    -n "read floor" "$floor $tree"
  medians "$trees/$1.json"
}

make_tree small 5000 100
make_tree large 50000 2048
compare small
compare large

echo
echo "== Generate local hashes through the form (protocol pane, hash pane, log file) vs the command line"
hyperfine -N --warmup 2 --runs "$runs" --export-json "$trees/form.json" \
  -n "quorrel-cli hash-table --game" "$cli hash-table --game $trees/small" \
  -n "form: Generate local hashes" "$form $trees/small"
medians "$trees/form.json"
