# shellcheck shell=bash
# The number of parallel build jobs this machine carries: the CPUs this process may run on
# (its affinity, which `taskset` and cgroups narrow), bounded by memory at about 1.5 GB a
# job, which is what the heaviest units of Qt need with MinGW's optimiser. QUORREL_JOBS,
# when set, wins.
build_jobs() {
  if [ -n "${QUORREL_JOBS:-}" ]; then
    printf '%s\n' "$QUORREL_JOBS"
    return
  fi
  local cpus mem_kb by_memory
  cpus=$(nproc)
  mem_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
  by_memory=$(( ${mem_kb:-3000000} / 1500000 ))
  [ "$by_memory" -ge 1 ] || by_memory=1
  [ "$cpus" -le "$by_memory" ] || cpus=$by_memory
  printf '%s\n' "$cpus"
}
