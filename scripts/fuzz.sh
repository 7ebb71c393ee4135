#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz preset, clang) and runs each from its seed corpus in
# tests/fuzz/corpus for a while. New inputs go to a temporary folder, never into the
# repository; a crash leaves its input in build/fuzz/crashes and fails the script.
# Usage: scripts/fuzz.sh [seconds-per-harness]   (default: 20)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work=$(mktemp -d /tmp/quorrel-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
# Failing inputs of an earlier run are kept only until the next one.
rm -rf build/fuzz/crashes && mkdir -p build/fuzz/crashes
for harness in fuzz_ini fuzz_hash_table fuzz_error_summary fuzz_header_lines fuzz_archive; do
  mkdir -p "$work/$harness"
  echo "== $harness for ${seconds}s"
  TMPDIR="$work" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build/fuzz/tests/fuzz/$harness" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/crashes/$harness-" "$work/$harness" "tests/fuzz/corpus/$harness" \
    2>&1 | grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)|runtime error|deadly signal" || true
  if ls build/fuzz/crashes/"$harness"-* >/dev/null 2>&1; then
    echo "$harness found a failing input: $(ls build/fuzz/crashes/"$harness"-*)" >&2
    exit 1
  fi
done
