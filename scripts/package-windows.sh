#!/usr/bin/env bash
# Makes dist/quorrel-windows-x64.zip from the Windows build (preset "windows", built by
# `scripts/setup.sh windows`): one folder that a player unpacks anywhere and starts
# quorrel.exe from, with no further install.
#
#   quorrel.exe, quorrel-cli.exe   the window and the command line
#   *.dll, plugins/, qt.conf       exactly the DLLs and plugins they load that Windows does
#                                  not have (found with objdump -p), and Qt's prefix
#   demo-game/                     the bundled demo game, with a Windows engine.exe
#   quorrel.ini, .txt, .loc, .crc  the tool's files, set up for the demo game
#   README.txt                     for players
#
# Fails when a program or plugin loads a DLL that is neither in the folder nor one of
# Windows' own (the DLLs Wine provides).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bin=build/windows/bin
name=quorrel-windows-x64
stage=build/windows/package
out="$root/dist/$name.zip"
triple=x86_64-w64-mingw32
# shellcheck source=scripts/wine.sh
. scripts/wine.sh

for f in quorrel.exe quorrel-cli.exe quorrel_demo_engine.exe qt.conf \
         plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll; do
  [ -f "$bin/$f" ] || { echo "$bin/$f is missing: build the windows preset first (scripts/setup.sh windows)" >&2; exit 1; }
done

rm -rf "$stage"
dir="$stage/$name"
mkdir -p "$dir/plugins/platforms" "$dir/plugins/styles"
cp "$bin/quorrel.exe" "$bin/quorrel-cli.exe" "$bin/qt.conf" "$dir/"
# The platform plugin that makes windows on Windows, and the native style.
cp "$bin/plugins/platforms/qwindows.dll" "$dir/plugins/platforms/"
cp "$bin/plugins/styles/qwindowsvistastyle.dll" "$dir/plugins/styles/"

# Windows' own DLLs: the names Wine provides.
wine_dirs=()
for d in /usr/lib/*/wine/x86_64-windows /usr/lib/wine/x86_64-windows; do
  [ -d "$d" ] && wine_dirs+=("$d")
done
wine_dlls=""
if ((${#wine_dirs[@]})); then
  wine_dlls=$(find "${wine_dirs[@]}" -maxdepth 1 -iname '*.dll' -printf '%f\n' |
                tr '[:upper:]' '[:lower:]' | sort -u)
fi
[ -n "$wine_dlls" ] || { echo "Wine's DLLs were not found (scripts/setup.sh windows installs Wine)" >&2; exit 1; }

# Every DLL the programs and plugins load, directly or through one another: from the build
# folder into the package, or else one of Windows' own.
declare -A seen=()
queue=("$dir/quorrel.exe" "$dir/quorrel-cli.exe" "$dir"/plugins/*/*.dll)
missing=()
while ((${#queue[@]})); do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while IFS= read -r dll; do
    key=${dll,,}
    [ -z "${seen[$key]:-}" ] || continue
    seen[$key]=1
    if [ -f "$bin/$dll" ]; then
      cp "$bin/$dll" "$dir/"
      queue+=("$dir/$dll")
    elif ! grep -qxF "$key" <<<"$wine_dlls" && [[ $key != api-ms-win-* ]]; then
      missing+=("$dll (loaded by $(basename "$file"))")
    fi
  done < <($triple-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r')
done
if ((${#missing[@]})); then
  printf 'Not in the package and not part of Windows: %s\n' "${missing[@]}" >&2
  exit 1
fi

# The demo game, whose engine.exe here is a Windows program (the repository's is a script).
cp -a examples/demo-game "$dir/demo-game"
cp "$bin/quorrel_demo_engine.exe" "$dir/demo-game/engine.exe"

# Without the symbols the DLLs and programs are a fraction of their size (libstdc++ alone
# carries 20 MB of them); the build folder keeps them for debugging.
find "$dir" \( -name '*.dll' -o -name '*.exe' \) -exec $triple-strip --strip-unneeded {} +
cp examples/quorrel.txt examples/quorrel.loc "$dir/"
# The game directory relative to the tool's folder, which is the current directory when
# the configuration is read: the package works wherever it is unpacked.
printf '[Zorv]\r\nZorvDirectory=demo-game\r\n' >"$dir/quorrel.ini"

# One time for every file, an even second (zip keeps two-second times); the build's hash
# table is made from the demo's scripts as shipped, then the "player" edits one of them so
# that the report has a changed file beside the unchanged ones, as scripts/demo.sh does.
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
stamp=$((stamp - stamp % 2))
find "$dir" -exec touch -h -d "@$stamp" {} +
wine_start_prefix "$root/build/windows/package-wine"
(cd "$dir" && "$wine" ./quorrel-cli.exe hash-table --game demo-game >quorrel.crc)
wine_end
rm -rf "$WINEPREFIX"
grep -q 'quests.c' "$dir/quorrel.crc" || { echo "The demo's hash table was not made" >&2; exit 1; }
cp "$dir/quorrel.crc" "$dir/quorrel.crc_org"
printf '// tuned by the player\r\n' >>"$dir/demo-game/program/ships/ships.c"
touch -d "@$stamp" "$dir/quorrel.crc" "$dir/quorrel.crc_org"
touch -d "@$((stamp + 60))" "$dir/demo-game/program/ships/ships.c"

sed 's/$/\r/' packaging/windows/README.txt >"$dir/README.txt"
touch -d "@$stamp" "$dir/README.txt"

mkdir -p dist
rm -f "$out"
(cd "$stage" && find "$name" -type f | LC_ALL=C sort >files.txt &&
   cmake -E tar cf "$out" --format=zip --files-from=files.txt)
echo "Made ${out#"$root"/} ($(du -k "$out" | cut -f1) KB):"
(cd "$stage" && sed "s|^$name/|  |" files.txt)
