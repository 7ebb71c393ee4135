#!/usr/bin/env bash
# The checksum's throughput on Linux and on Windows (under Wine), side by side: CRC-32/BZIP2
# of 256 MB in memory, and HashFile of a 256 MB file from the system's cache.
#
# Usage: bench/crc-speed.sh [linux-build] [windows-build]
#   linux-build    default build/release (cmake --preset release && cmake --build --preset release)
#   windows-build  default build/windows (scripts/windows-test.sh builds it)
set -euo pipefail
cd "$(dirname "$0")/.."
linux="${1:-build/release}/bench/hashes/quorrel-crc-throughput"
windows="${2:-build/windows}/bench/hashes/quorrel-crc-throughput.exe"
for exe in "$linux" "$windows"; do
  [ -x "$exe" ] || { echo "build $exe first" >&2; exit 2; }
done
wine=$(sed -n 's/^QUORREL_WINE:FILEPATH=//p' "$(dirname "$windows")/../../CMakeCache.txt")
export WINEPREFIX="${WINEPREFIX:-$PWD/build/windows/wine}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

declare -A speed
while read -r what gbs crc; do speed[linux-$what]=$gbs; speed[crc]=$crc; done < <("$linux" 256 9)
while read -r what gbs crc; do
  speed[windows-$what]=$gbs
  [ "$crc" = "${speed[crc]}" ] || { echo "the checksums differ: $crc, ${speed[crc]}" >&2; exit 1; }
done < <("$wine" "$windows" 256 9 | tr -d '\r')
printf '%-8s %14s %14s %8s\n' "" "Linux GB/s" "Windows GB/s" "ratio"
for what in memory file; do
  l=${speed[linux-$what]} w=${speed[windows-$what]}
  printf '%-8s %14s %14s %8s\n' "$what" "$l" "$w" "$(awk -v l="$l" -v w="$w" 'BEGIN { printf "%.2f", w / l }')"
done
