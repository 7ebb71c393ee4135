#!/usr/bin/env bash
# "Generate local hashes" in the window (offscreen, real panes, the window's progress
# dialog) against quorrel-cli hash-table --game on the same tree, interleaved in one run, at
# 30,000 and 300,000 files (fixed seed). The window's figure is its own: from the action to
# the table written and the views caught up; the command line's is its whole run. Goal: the
# window's median at most 1.25 times the command line's, with the log file holding every
# protocol line (the window bench fails otherwise). The page cache is warm in every run.
#
# Usage: bench/window-scan.sh [build-dir] [tree-dir]
#   build-dir  default build/release (cmake --preset release && cmake --build --preset release)
#   tree-dir   where the trees are made, default /tmp/quorrel-trees; never inside the repo.
#              Trees that exist are reused; KEEP_TREES=1 keeps them afterwards.
#   RUNS=5 runs of each per tree; SIZES="30000 300000" the trees' file counts; CPUS=N pins
#   both to the first N processors this process may run on (taskset), as bench/cores.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/lib.sh
. bench/lib.sh
tree_bench_args "$@"
runs="${RUNS:-5}"
sizes="${SIZES:-30000 300000}"
window="$build/bench/ui/quorrel-bench-window-hashes"
need_built "$cli" "$maker" "$window"
pin=()
if [ -n "${CPUS:-}" ]; then
  need_tools taskset
  pin=(taskset -c "$(first_cpus "$CPUS")")
  echo "pinned to processors ${pin[2]}"
fi
remove_trees() { for n in $sizes; do rm -rf "$trees/window-$n"; done; }
use_trees remove_trees

for n in $sizes; do
  tree="$trees/window-$n"
  # Small script files as a game has them: about 5 KB each on average.
  [ -d "$tree" ] || "$maker" "$tree" "$n" $(( n / 200 ))
  echo "== $n files: $(find "$tree/program" -type f | wc -l) in program, $(du -sh "$tree" | cut -f1)"
  # One warm-up of each, then the runs interleaved so that both see the same machine.
  QT_QPA_PLATFORM=offscreen "${pin[@]}" "$window" "$tree" >/dev/null 2>&1
  "${pin[@]}" "$cli" hash-table --game "$tree" >/dev/null
  results=()
  for ((i = 1; i <= runs; i++)); do
    line=$(QT_QPA_PLATFORM=offscreen "${pin[@]}" "$window" "$tree" 2>/dev/null)
    win=$(awk '{print $2}' <<<"$line")
    cl=$(elapsed_ms "${pin[@]}" "$cli" hash-table --game "$tree")
    echo "  run $i: window $win ms, quorrel-cli $cl ms  ($line)"
    results+=("$win $cl")
  done
  printf '%s\n' "${results[@]}" | window_medians " (goal <= 1.25x)"
done
