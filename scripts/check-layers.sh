#!/usr/bin/env bash
# Fails when a source includes a header of a layer above its own (the form's above all), when a build adds a bogus
# include path, when a library below the form model contains Qt, or when code outside the
# platform layer tests for Windows or includes the layer's private headers.
# Usage: scripts/check-layers.sh [build-dir]   (the build's checks only with a build dir)
#
# The layers, each on the ones below it:
#   platform <- util <- game, settings, hashes <- repair, report <- core <- ui <- app
# and cli, a second consumer beside core, on repair, report, hashes, game, settings, util,
# platform.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [platform]="platform"
  [util]="util platform"
  [game]="game util platform"
  [settings]="settings util platform"
  [hashes]="hashes util platform"
  [repair]="repair hashes util platform"
  [report]="report hashes util platform"
  [core]="core repair report hashes game settings util platform"
  [ui]="ui core repair report hashes game settings util platform"
  [app]="app ui core repair report hashes game settings util platform"
  [cli]="cli repair report hashes game settings util platform"
)
below_core="platform util game settings hashes repair report"

failures=0
fail() {
  echo "check-layers: $*" >&2
  failures=$((failures + 1))
}

# Every folder of src is a layer the table knows.
for folder in src/*/; do
  layer=$(basename "$folder")
  [ -n "${allowed[$layer]+x}" ] || fail "src/$layer is in no layer; add it to scripts/check-layers.sh"
done

# Includes of the project's own headers ("layer/...") point down the order only.
while IFS= read -r -d '' file; do
  layer=${file#src/}
  layer=${layer%%/*}
  while IFS=: read -r line target; do
    case " ${allowed[$layer]:-} " in
      *" $target "*) ;;
      *) fail "$file:$line includes \"$target/...\", above the $layer layer" ;;
    esac
  done < <(awk '/^[ \t]*#[ \t]*include[ \t]*"[A-Za-z_]+\// {
                  t = $0; sub(/^[^"]*"/, "", t); sub(/\/.*/, "", t); print FNR ":" t }' "$file")
done < <(git ls-files -z -- 'src/*.h' 'src/*.cpp' 'src/*.c')

# The form (core/form, TMainForm above all) sits on everything else: nothing below it
# reaches it, not the layers under core, not core's controls and services, by no spelling of
# the path ("form/TMainForm.h", "../core/form/...", a bare "TMainForm.h").
while IFS= read -r hit; do
  fail "${hit%%:*}:$(echo "$hit" | cut -d: -f2) includes the form, which sits above it"
done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*/)?(form/[^"]*|TMainForm\.h)"' -r \
  src/platform src/util src/game src/settings src/hashes src/report src/core/controls src/core/services src/cli \
  --include='*.h' --include='*.cpp' --include='*.c' || true)
# A path that climbs out of its folder ("../") hides which layer it reaches.
while IFS= read -r hit; do
  fail "${hit%%:*}:$(echo "$hit" | cut -d: -f2) includes a header by a path with \"../\"; name it from src"
done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*\.\./' -r src \
  --include='*.h' --include='*.cpp' --include='*.c' || true)

# The system is the platform layer's business: no test of it anywhere else in the sources
# (tests, which check what differs by system, may ask), and the layer's private headers stay
# inside it.
while IFS= read -r hit; do
  fail "${hit%%:*}: tests for Windows outside src/platform; ask the platform layer instead"
done < <(grep -n -E '^[[:space:]]*#[[:space:]]*(if|elif|ifdef|ifndef)\b.*\bWIN32\b|\b_WIN32\b' -r src bench \
  --include='*.h' --include='*.cpp' --include='*.c' | grep -v '^src/platform/' || true)
while IFS= read -r hit; do
  fail "${hit%%:*} includes a private header of the platform layer"
done < <(grep -n -E '#[[:space:]]*include[[:space:]]*"platform/(detail|posix|windows)/' -r src tests bench \
  --include='*.h' --include='*.cpp' --include='*.c' | grep -v '^src/platform/' || true)

# Qt only from the form model up, and never in the command line.
for layer in $below_core cli; do
  if grep -n -E '#[[:space:]]*include[[:space:]]*<Q' -r "src/$layer" >/dev/null; then
    fail "src/$layer includes a Qt header: $(grep -l -E '#[[:space:]]*include[[:space:]]*<Q' -r "src/$layer" | head -3 | tr '\n' ' ')"
  fi
done

build="${1:-}"
if [ -n "$build" ]; then
  # A build file damaged by a formatter ("${PROJECT_SOURCE_DIR} / src") adds the root and
  # a folder that does not exist to every compile command.
  python3 - "$build" <<'PY' || failures=$((failures + 1))
import json, os, shlex, sys
build = os.path.realpath(sys.argv[1])
bad = set()
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    args = entry.get("arguments") or shlex.split(entry["command"])
    for i, a in enumerate(args):
        path = None
        if a in ("-I", "-isystem") and i + 1 < len(args):
            path = args[i + 1]
        elif a.startswith("-I") and len(a) > 2:
            path = a[2:]
        if path is None:
            continue
        path = os.path.normpath(os.path.join(entry["directory"], path))
        # Folders the build generates may not be there before it has run.
        generated = os.path.commonpath([build, os.path.realpath(path)]) == build
        if path == "/" or not (generated or os.path.isdir(path)):
            bad.add(path)
for path in sorted(bad):
    print(f"check-layers: a compile command has the include path {path}", file=sys.stderr)
sys.exit(1 if bad else 0)
PY
  for layer in $below_core; do
    lib="$build/src/$layer/libquorrel_$layer.a"
    [ -f "$lib" ] || { fail "$lib is missing"; continue; }
    if nm -C "$lib" | grep -q -E '\bQ[A-Z][A-Za-z]*(::|<)|\bqt_[a-z]|\bQt[A-Z]'; then
      fail "$lib contains Qt symbols"
    fi
  done
  # The command line runs where no Qt is installed.
  cli="$build/src/cli/quorrel-cli"
  if [ ! -f "$cli" ]; then
    fail "$cli is missing"
  elif readelf -d "$cli" | grep -q 'NEEDED.*libQt'; then
    fail "$cli loads Qt: $(readelf -d "$cli" | grep -o 'libQt[^]]*' | tr '\n' ' ')"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "check-layers: $failures problem(s)" >&2
  exit 1
fi
echo "check-layers: includes follow the layers${build:+; $build has no stray include path and no Qt below the form model or in the command line}"
