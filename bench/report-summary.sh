#!/usr/bin/env bash
# The error summary report of quorrel-cli against the shell pipeline a user would write for
# the same summary, at 10,000, 200,000 and 1,000,000 log entries, in one hyperfine run.
# Both read the log and write their result to a file.
# Usage: bench/report-summary.sh [build-dir]   (default: build/release; build it with
#        cmake --preset release && cmake --build --preset release --target quorrel-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
cli="$(pwd)/$build/src/cli/quorrel-cli"
[ -x "$cli" ] || { echo "build $cli first (cmake --preset release && cmake --build --preset release --target quorrel-cli)" >&2; exit 2; }

work=$(mktemp -d /tmp/quorrel-report.XXXXXX)
trap 'rm -rf "$work"' EXIT
sizes="10000 200000 1000000"
for n in $sizes; do
  python3 bench/report/generate_error_log.py "$work/game-$n" "$n"
  echo "$n entries: $(wc -c < "$work/game-$n/error.log") bytes of error.log"
done

hyperfine --warmup 2 --runs 10 --parameter-list n "${sizes// /,}" \
  "$cli report --game $work/game-{n} --table $work/game-{n}/hashes.crc > $work/report-{n}.txt" \
  "LC_ALL=C sh -c \"tr -d '\\r' < $work/game-{n}/error.log | paste - - | sort -f | uniq -c | sort -rn\" > $work/pipeline-{n}.txt" \
  --export-json "$work/result.json" >/dev/null

python3 - "$work/result.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
by = {}
for r in results:
    n = r["parameters"]["n"]
    kind = "cli" if " report --game " in r["command"] else "pipeline"
    by.setdefault(n, {})[kind] = r["median"]
for n in sorted(by, key=int):
    cli, pipe = by[n]["cli"], by[n]["pipeline"]
    print(f"{int(n):>9,} entries: quorrel-cli median {cli*1000:8.1f} ms, pipeline median "
          f"{pipe*1000:8.1f} ms, pipeline/cli = {pipe/cli:5.2f}x")
PY
