#!/usr/bin/env bash
# "quorrel-cli find-games" on three made-up Linux homes, in one hyperfine run each:
#   libraries  a Steam whose libraryfolders.vdf lists 20,000 libraries below one folder of
#              3,000 others, none of them there but the last, which holds a game
#   prefix     a Wine prefix with 10,000 programs beside a Steam library with the game
#   budget     a Wine prefix with 120,000 programs: more than the search reads, so that it
#              stops early and says so
# The page cache is warm. Prints what each search found (and said, under --verbose), then
# the median time on the clock and the mean processor time (user + system).
#
# Usage: bench/find-games.sh [build-dir] [tree-dir]
#   build-dir  default build/release (cmake --preset release && cmake --build --preset release)
#   tree-dir   where the homes are made, default /tmp/quorrel-trees; never inside the repo.
#              KEEP_TREES=1 keeps them.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=bench/lib.sh
. bench/lib.sh
tree_bench_args "$@"
runs="${RUNS:-10}"
need_built "$cli"
need_tools hyperfine python3
homes="$trees/find-games"
remove_homes() { rm -rf "$homes"; }
use_trees remove_homes

game() { # folder
  mkdir -p "$1/program"
  printf 'MZ' > "$1/engine.exe"
  printf '[engine]\r\n' > "$1/engine.ini"
  printf '#define X 1\r\n' > "$1/program/BuildSettings.h"
}

make_homes() {
  [ -d "$homes" ] && return
  local steam="$homes/libraries/home/.local/share/Steam/steamapps"
  mkdir -p "$steam" "$homes/libraries/libs"
  (cd "$homes/libraries/libs" && seq -f "other%g" 1 3000 | xargs mkdir -p)
  game "$homes/libraries/libs/lib19999/steamapps/common/Zorv"
  python3 - "$steam/libraryfolders.vdf" "$homes/libraries/libs" <<'PY'
import sys
with open(sys.argv[1], "w") as vdf:
    vdf.write('"libraryfolders"\n{\n')
    for i in range(20000):
        vdf.write('\t"%d"\n\t{\n\t\t"path"\t\t"%s/lib%d"\n\t}\n' % (i, sys.argv[2], i))
    vdf.write("}\n")
PY
  local programs="$homes/prefix/home/.wine/drive_c/Program Files"
  mkdir -p "$programs"
  (cd "$programs" && seq -f "Program%g" 1 10000 | xargs mkdir -p)
  game "$homes/prefix/home/.local/share/Steam/steamapps/common/Zorv"
  programs="$homes/budget/home/.wine/drive_c/Program Files"
  mkdir -p "$programs"
  (cd "$programs" && seq -f "Program%g" 1 120000 | xargs mkdir -p)
}

make_homes
for home in libraries prefix budget; do
  echo
  echo "== $home"
  HOME="$homes/$home/home" "$cli" find-games --verbose 2>&1 | sed 's/^/  /' || true
  HOME="$homes/$home/home" hyperfine -N -i --warmup 2 --runs "$runs" \
    --export-json "$homes/$home.json" -n "find-games" "$cli find-games" >/dev/null 2>&1
  python3 - "$homes/$home.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print("  median %8.1f ms   processor %8.1f ms" % (r["median"] * 1000, (r["user"] + r["system"]) * 1000))
PY
done
