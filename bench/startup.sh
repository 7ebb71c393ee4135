#!/usr/bin/env bash
# Start-up time and peak memory with a 50,000-line hash file and a 1,000,000-line
# documentation file, against reading the same files with cat, in one hyperfine run.
# Then start-up with a 100 MB configuration file (its one key after 100 MB of other bytes):
# it must be read without harm, left as it was, and cost little more than reading it.
# Usage: bench/startup.sh [build-dir]   (default: build/release; build it with
#        cmake --preset release && cmake --build --preset release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
exe="$build/bench/startup/quorrel-startup"
[ -x "$exe" ] || { echo "build $exe first (cmake --preset release && cmake --build --preset release)" >&2; exit 2; }

work=$(mktemp -d /tmp/quorrel-startup.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/quorrel-startup"
# Fixed content: 50,000 hash lines and 1,000,000 documentation lines.
awk 'BEGIN { for (i = 0; i < 50000; i++)
  printf "program\\dir%03d\\file%05d.c\t%08x\t%d\t2004.06.15 13:45:30\r\n", i % 200, i, (i * 2654435761) % 4294967296, 822767103 + i }' \
  > "$work/quorrel-startup.crc"
awk 'BEGIN { for (i = 0; i < 1000000; i++)
  printf "Line %7d of the documentation: how to play the build, what each setting means.\r\n", i }' \
  > "$work/quorrel-startup.txt"
printf 'Redmond\r\n Redmond_town_01\r\n' > "$work/quorrel-startup.loc"
printf '[Zorv]\r\nZorvDirectory=%s\r\n' "$work/nogame" > "$work/quorrel-startup.ini"
bytes=$(cat "$work"/quorrel-startup.{crc,txt} | wc -c)
echo "hash file + documentation: $bytes bytes"

export QT_QPA_PLATFORM=offscreen
hyperfine -N --warmup 3 --runs 20 \
  -n cat "cat $work/quorrel-startup.crc $work/quorrel-startup.txt" \
  -n "start-up (window)" "$work/quorrel-startup" \
  -n "start-up (model only)" "$work/quorrel-startup --no-window" \
  --export-json "$work/result.json" >/dev/null
python3 - "$work/result.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
cat = r[0]["median"]
for x in r:
    print(f'{x["command"]:>22}: median {x["median"]*1000:8.1f} ms  ({x["median"]/cat:5.2f} x cat)')
PY
for mode in "" "--no-window"; do
  rss=$( { /usr/bin/time -f '%M' "$work/quorrel-startup" $mode >/dev/null; } 2>&1 | tail -1)
  echo "peak memory ${mode:-(window)}: ${rss} KiB = $(python3 -c "print(f'{$rss*1024/$bytes:.2f}')") x the files' size"
done

# A configuration of 100 MB: the key comes after 100 MB without a line break.
huge="$work/huge"
mkdir -p "$huge"
cp "$exe" "$huge/quorrel-startup"
{ head -c $((100 << 20)) /dev/zero | tr '\0' 'x'; printf '\r\n[Zorv]\r\nZorvDirectory=\r\n'; } \
  > "$huge/quorrel-startup.ini"
before=$(cksum < "$huge/quorrel-startup.ini")
"$huge/quorrel-startup" --no-window || { echo "start-up with a 100 MB configuration failed" >&2; exit 1; }
[ "$(cksum < "$huge/quorrel-startup.ini")" = "$before" ] || { echo "the 100 MB configuration was changed" >&2; exit 1; }
hyperfine -N --warmup 1 --runs 10 \
  -n cat "cat $huge/quorrel-startup.ini" \
  -n "start-up, 100 MB configuration (model only)" "$huge/quorrel-startup --no-window" \
  --export-json "$work/huge.json" >/dev/null
python3 - "$work/huge.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
cat = r[0]["median"]
for x in r:
    print(f'{x["command"]:>44}: median {x["median"]*1000:8.1f} ms  ({x["median"]/cat:5.2f} x cat)')
PY
rss=$( { /usr/bin/time -f '%M' "$huge/quorrel-startup" --no-window >/dev/null; } 2>&1 | tail -1)
echo "peak memory with a 100 MB configuration (model only): ${rss} KiB"
