# shellcheck shell=bash
# Sourced by the bench scripts once they are in the repository's root (not run on its own).
#
#   tree_bench_args [BUILD_DIR] [TREE_DIR]
#                           the arguments of the benches on generated trees: sets build
#                           (default build/release), trees (default /tmp/quorrel-trees), and
#                           cli and maker, the build's command line and tree generator
#   need_built EXE...       stops (status 2) unless every EXE is built
#   need_tools TOOL...      stops (status 2) unless every TOOL is on PATH
#   use_trees FN            stops (status 2) when the folder for the trees lies inside the
#                           repository, else makes it; the function FN removes what the run
#                           made in it at the end, unless KEEP_TREES=1 keeps it
#   elapsed_ms CMD...       runs CMD, its output discarded, and prints its time on the clock
#                           in milliseconds; fails as CMD fails
#   window_medians NOTE     reads lines "WINDOW_MS CLI_MS" and prints both medians and their
#                           ratio, with NOTE (may be empty) after it
#   allowed_cpus            prints the processors this process may run on, one a line
#   first_cpus N            prints the first N of them as a taskset list ("0,1,2")

# shellcheck disable=SC2034 # set for the script that sources this
tree_bench_args() {
  build="${1:-build/release}"
  trees="${2:-/tmp/quorrel-trees}"
  cli="$build/src/cli/quorrel-cli"
  maker="$build/bench/hashes/quorrel-make-game-tree"
}

need_built() {
  local exe
  for exe in "$@"; do
    [ -x "$exe" ] || { echo "build $exe first (cmake --preset release && cmake --build --preset release)" >&2; exit 2; }
  done
}

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
  done
}

use_trees() {
  case "$(realpath -m "$trees")/" in
    "$(pwd)"/*) echo "tree-dir must lie outside the repository" >&2; exit 2 ;;
  esac
  mkdir -p "$trees"
  if [ "${KEEP_TREES:-0}" != 1 ]; then
    # shellcheck disable=SC2064 # the function's name, known now
    trap "$1" EXIT
  fi
}

elapsed_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null || return
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

window_medians() {
  python3 -c '
import statistics, sys
rows = [tuple(map(int, l.split())) for l in sys.stdin if l.strip()]
w = statistics.median(r[0] for r in rows)
c = statistics.median(r[1] for r in rows)
print(f"  median: window {w:.0f} ms, quorrel-cli {c:.0f} ms, window/cli = {w / c:.2f}x{sys.argv[1]}")
' "$1"
}

allowed_cpus() {
  python3 -c 'import os; print("\n".join(map(str, sorted(os.sched_getaffinity(0)))))'
}

first_cpus() {
  python3 -c 'import os, sys; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:int(sys.argv[1])])))' "$1"
}
