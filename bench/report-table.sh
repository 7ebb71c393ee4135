#!/usr/bin/env bash
# The report's look-ups in the hash table: quorrel-cli report of an error log that names
# 2,000 distinct files, against a 50,000-line table and without a table, in one hyperfine
# run. The goal: with the table at most 1.5 times the time without it.
# Usage: bench/report-table.sh [build-dir]   (default: build/release; build it with
#        cmake --preset release && cmake --build --preset release --target quorrel-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
cli="$(pwd)/$build/src/cli/quorrel-cli"
[ -x "$cli" ] || { echo "build $cli first (cmake --preset release && cmake --build --preset release --target quorrel-cli)" >&2; exit 2; }

work=$(mktemp -d /tmp/quorrel-report-table.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 bench/report/generate_table_report.py "$work/game" 2000 50000
echo "2,000 error files, $(wc -l < "$work/game/hashes.crc") table lines ($(wc -c < "$work/game/hashes.crc") bytes)"

hyperfine --warmup 2 --runs 15 \
  -n "with table" "$cli report --game $work/game --table $work/game/hashes.crc > $work/with.txt" \
  -n "without table" "$cli report --game $work/game > $work/without.txt" \
  --export-json "$work/result.json" >/dev/null

python3 - "$work/result.json" <<'PY'
import json, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
with_table, without = results["with table"], results["without table"]
print(f"with table median {with_table*1000:8.1f} ms, without table median {without*1000:8.1f} ms, "
      f"with/without = {with_table/without:5.2f}x (goal <= 1.50x)")
PY
