#!/usr/bin/env bash
# The report of a large error log whose entries are all distinct (500,000 entries, about
# 50 MB: the summary keeps every one): quorrel-cli report against the LC_ALL=C shell pipeline
# that gives the same summary, interleaved in one run, with the peak memory of each from
# /usr/bin/time -v. Goals: time at most 2 times the pipeline's, peak memory at most 4 times
# the logs' size plus the table's.
# Usage: bench/report-large.sh [build-dir]   (default: build/release; build it with
#        cmake --preset release && cmake --build --preset release --target quorrel-cli)
#   RUNS=5 runs of each; ENTRIES=500000 the log's entries, all distinct.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
runs="${RUNS:-5}"
entries="${ENTRIES:-500000}"
cli="$(pwd)/$build/src/cli/quorrel-cli"
[ -x "$cli" ] || { echo "build $cli first (cmake --preset release && cmake --build --preset release --target quorrel-cli)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed (Debian package time)" >&2; exit 2; }

work=$(mktemp -d /tmp/quorrel-report-large.XXXXXX)
trap 'rm -rf "$work"' EXIT
game="$work/game"
python3 bench/report/generate_error_log.py "$game" "$entries" "$entries"
logs=$(cat "$game/error.log" "$game/compile.log" "$game/system.log" | wc -c)
table=$(wc -c < "$game/hashes.crc")
echo "$entries distinct entries: logs $logs bytes, table $table bytes"

# Seconds and peak kilobytes of one command, from /usr/bin/time -v.
measure() { # name command...
  /usr/bin/time -v -o "$work/time.txt" "${@:2}"
  python3 - "$1" "$work/time.txt" <<'PY'
import re, sys
text = open(sys.argv[2]).read()
wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (.*)", text).group(1)
seconds = 0.0
for part in wall.split(":"):
    seconds = seconds * 60 + float(part)
rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
print(sys.argv[1], seconds, rss)
PY
}

pipeline="tr -d '\\r' < $game/error.log | paste - - | sort -f | uniq -c | sort -rn > $work/pipeline.txt"
results="$work/results.txt"
: > "$results"
for ((i = 0; i <= runs; i++)); do
  cli_line=$(measure cli sh -c "'$cli' report --game '$game' --table '$game/hashes.crc' > '$work/report.txt'")
  pipe_line=$(measure pipeline env LC_ALL=C sh -c "$pipeline")
  # Run 0 warms the page cache and is not counted.
  if [ "$i" -gt 0 ]; then
    echo "  run $i: $cli_line | $pipe_line"
    echo "$cli_line" >> "$results"
    echo "$pipe_line" >> "$results"
  fi
done
echo "report: $(wc -c < "$work/report.txt") bytes"

python3 - "$results" "$logs" "$table" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
logs, table = int(sys.argv[2]), int(sys.argv[3])
def med(kind, col):
    return statistics.median(float(r[col]) for r in rows if r[0] == kind)
cli_t, pipe_t = med("cli", 1), med("pipeline", 1)
cli_m, pipe_m = med("cli", 2), med("pipeline", 2)
limit = (4 * logs + table) / 1024
print(f"time:   quorrel-cli median {cli_t:.2f} s, pipeline median {pipe_t:.2f} s, "
      f"cli/pipeline = {cli_t / pipe_t:.2f}x (goal <= 2.00x)")
print(f"memory: quorrel-cli peak {cli_m / 1024:.0f} MB, pipeline peak {pipe_m / 1024:.0f} MB "
      f"(its largest process), limit 4 x logs + table = {limit / 1024:.0f} MB: "
      f"{'met' if cli_m <= limit else 'NOT met'}")
PY
