#!/usr/bin/env bash
# How the scan and the audit scale with the CPUs the process may use: for each CPU set
# (taskset to 1, 2, 4 and 8 CPUs and to all of them, as far as the machine has them) one
# hyperfine run of quorrel-cli hash-table --build and quorrel-cli audit against their peers
# on the same tree: GNU cksum over a ready file list, the read floor
# (bench/hashes/read_floor.c), rhash --check of an SFV file and hashdeep -c md5 -a of a
# known-hashes file. The table, the SFV file and the known hashes are the tree's own with one
# line in a hundred given another checksum and one in a thousand dropped (as bench/audit.sh
# makes its table). Prints a table of medians and ratios. The page cache is warm.
#
# Usage: bench/cores.sh [--large] [build-dir] [tree-dir]
#   --large    also the large tree (50,000 files, 2 GB) after the small one (5,000 files)
#   build-dir  default build/release (cmake --preset release && cmake --build --preset release)
#   tree-dir   where the trees are made, default /tmp/quorrel-trees (shared with
#              bench/hash-scan.sh); never inside the repo. KEEP_TREES=1 keeps them.
#   RUNS=10 runs of each command; CPUS="1 2 4 8 all" the CPU counts to try; SYSCALLS=1 also
#   counts, in one more scan per CPU set under strace, the futex and sched_yield calls per
#   file: how often threads slept and woke, and whether any of them spun.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/lib.sh
. bench/lib.sh
large=0
if [ "${1:-}" = --large ]; then
  large=1
  shift
fi
tree_bench_args "$@"
runs="${RUNS:-10}"
floor="$build/bench/hashes/quorrel-read-floor"
need_built "$cli" "$floor" "$maker"
need_tools hyperfine taskset cksum rhash hashdeep python3
if [ "${SYSCALLS:-0}" = 1 ]; then need_tools strace; fi
remove_trees() {
  rm -rf "$trees/small" "$trees/large" "$trees"/*.list "$trees"/cores-*
}
use_trees remove_trees

# The CPUs this process may run on, in order: a CPU set of n is the first n of them.
mapfile -t allowed < <(allowed_cpus)
sets=()
for n in ${CPUS:-1 2 4 8 all}; do
  [ "$n" = all ] && n=${#allowed[@]}
  if [ "$n" -le "${#allowed[@]}" ] && [[ " ${sets[*]} " != *" $n "* ]]; then
    sets+=("$n")
  fi
done

prepare() { # name files megabytes
  local tree="$trees/$1"
  [ -d "$tree" ] || "$maker" "$tree" "$2" "$3" >/dev/null
  (cd "$tree" && find . -type f -print0) > "$trees/$1.list"
  "$cli" hash-table --game "$tree" |
    awk 'BEGIN { FS = OFS = "\t" } NR % 1000 == 0 { next } NR % 100 == 0 { $2 = "00000000" } { print }' \
      > "$trees/cores-$1.crc"
  # The peers' lists, with the same lines changed and dropped.
  (cd "$tree" && rhash --crc32 -r program) |
    awk '/^;/ { print; next } { n++ } n % 1000 == 0 { next } n % 100 == 0 { $NF = "00000000" } { print }' \
      > "$trees/cores-$1.sfv"
  (cd "$tree" && hashdeep -c md5 -l -r program) |
    awk 'BEGIN { FS = OFS = "," } /^(%|#)/ { print; next } { n++ } n % 1000 == 0 { next }
         n % 100 == 0 { $2 = "00000000000000000000000000000000" } { print }' \
      > "$trees/cores-$1.hashdeep"
}

run_set() { # name cpus
  local tree="$trees/$1" list json pin
  list=$(first_cpus "$2")
  json="$trees/cores-$1-$2.json"
  pin="taskset -c $list"
  echo "  $2 CPUs ($list), load before: $(cut -d' ' -f1-3 /proc/loadavg)"
  hyperfine -N -i --warmup 2 --runs "$runs" --export-json "$json" \
    -n scan "$pin $cli hash-table --build $tree" \
    -n audit "$pin $cli audit --quiet --game $tree --table $trees/cores-$1.crc" \
    -n cksum "$pin bash -c 'cd $tree && xargs -0 -a $trees/$1.list cksum >/dev/null'" \
    -n floor "$pin $floor $tree" \
    -n rhash "$pin bash -c 'cd $tree && rhash --check $trees/cores-$1.sfv'" \
    -n hashdeep "$pin bash -c 'cd $tree && hashdeep -c md5 -a -l -k $trees/cores-$1.hashdeep -r program'" \
    >/dev/null
  if [ "${SYSCALLS:-0}" = 1 ]; then
    local files
    files=$(tr -cd '\0' < "$trees/$1.list" | wc -c)
    $pin strace -f -c -e trace=futex,sched_yield -o "$trees/cores-strace.txt" \
      "$cli" hash-table --build "$tree" >/dev/null
    awk -v files="$files" '$NF == "futex" || $NF == "sched_yield" { n[$NF] = $4 }
      END { printf "    one scan under strace: %d futex calls (%.3f a file), %d sched_yield calls\n",
            n["futex"], n["futex"] / files, n["sched_yield"] }' "$trees/cores-strace.txt"
  fi
}

table() { # CPUS=JSON...
  python3 - "$@" <<'PY'
import json, sys
rows = []
for arg in sys.argv[1:]:
    cpus, path = arg.split("=", 1)
    results = {r["command"]: r["median"] * 1000 for r in json.load(open(path))["results"]}
    rows.append((int(cpus), results))
print(f"  {'CPUs':>4} | {'scan':>8} {'audit':>8} {'cksum':>8} {'floor':>8} {'rhash':>8} {'hashdeep':>8} | "
      f"{'scan/cksum':>10} {'scan/floor':>10} {'audit/scan':>10} {'audit/rhash':>11} {'audit/hd':>8}")
for cpus, m in rows:
    print(f"  {cpus:>4} | {m['scan']:8.1f} {m['audit']:8.1f} {m['cksum']:8.1f} {m['floor']:8.1f} "
          f"{m['rhash']:8.1f} {m['hashdeep']:8.1f} | {m['scan'] / m['cksum']:10.2f} "
          f"{m['scan'] / m['floor']:10.2f} {m['audit'] / m['scan']:10.2f} "
          f"{m['audit'] / m['rhash']:11.2f} {m['audit'] / m['hashdeep']:8.2f}")
two = [m for cpus, m in rows if cpus == 2]
if two and rows[-1][0] > 2:
    print(f"  scan with all {rows[-1][0]} CPUs / with 2: {rows[-1][1]['scan'] / two[0]['scan']:.2f}")
print("  (medians in ms; the ratios are of the medians in the same run)")
PY
}

compare() { # name files megabytes
  prepare "$@"
  local tree="$trees/$1" n
  echo
  echo "== $1: $(tr -cd '\0' < "$trees/$1.list" | wc -c) files, $(du -sh "$tree" | cut -f1), $runs runs per command"
  local done=()
  for n in "${sets[@]}"; do
    # hyperfine's warnings of the audits' exit codes (they find what was changed) left out
    run_set "$1" "$n" 2>&1 | grep -v -e 'Ignoring non-zero exit code' -e '^ *$' || true
    done+=("$n=$trees/cores-$1-$n.json")
  done
  table "${done[@]}"
  echo "  load after: $(cut -d' ' -f1-3 /proc/loadavg)"
}

compare small 5000 100
if [ "$large" = 1 ]; then
  compare large 50000 2048
fi
