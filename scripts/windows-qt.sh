#!/usr/bin/env bash
# Builds Qt 6 (Core, Gui, Widgets) and QScintilla for 64-bit Windows with Debian's MinGW-w64
# (posix thread model) from Debian's own source packages, once, into a cache folder outside
# the repository:
#
#   ${XDG_CACHE_HOME:-~/.cache}/quorrel/qt-<version>-mingw-<key>/
#
# The key is a hash of everything the result depends on: the Qt and QScintilla source
# versions, the compiler, the toolchain and the configure options. A second run finds the
# tree and only prints its path (the last line of the output, so callers can take it with
# `tail -n1`). Nothing prebuilt is downloaded. The toolchain, the QScintilla project and the
# check program are in packaging/windows-qt/.
#
#   scripts/windows-qt.sh            build if needed, print the install tree
#   scripts/windows-qt.sh --check    also build a small Widgets program and run it under Wine
#   scripts/windows-qt.sh --print    print the install tree only if it is complete (exit 1 if not)
#
# Environment: QUORREL_JOBS (parallel jobs; by default the CPUs this process may use, bounded
# by memory: scripts/lib/jobs.sh), QUORREL_CACHE (cache folder).
set -euo pipefail

mode=build
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  --print) mode=print ;;
  *) echo "usage: $0 [--check|--print]" >&2; exit 2 ;;
esac

triple=x86_64-w64-mingw32
cache="${QUORREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorrel}"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=scripts/lib/jobs.sh
. "$here/lib/jobs.sh"
jobs="$(build_jobs)"
files="$here/../packaging/windows-qt"

log() { printf '%s\n' "$*" >&2; }
version_of() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true; }

# shellcheck source=scripts/lib/packages.sh
. "$here/lib/packages.sh"
# shellcheck source=scripts/lib/deb-src.sh
. "$here/lib/deb-src.sh"
# shellcheck source=scripts/lib/wine.sh
. "$here/lib/wine.sh"

# qt6-base-dev-tools provides the host tools (moc, rcc, uic, qmake) the cross build runs;
# they must be the same Qt version as the source, which Debian guarantees for one release.
ensure_packages dpkg-dev qt6-base-dev-tools qt6-base-dev cmake ninja-build make \
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  wine64 fonts-dejavu-core
# Where Debian keeps the CMake packages of its Qt, whose host tools the cross build runs.
host_cmake_dir="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"

# The toolchain Qt and QScintilla are built with (for $triple). Unlike the project's own
# toolchain it links the C++ runtime as DLLs: Qt's DLLs and the program must share one
# runtime, so that memory and exceptions may pass between them.
toolchain_text() { cat "$files/toolchain.cmake"; }

# The same toolchain for a project built against the Qt tree: its packages are searched
# there too (a CMAKE_FIND_ROOT_PATH on the command line would lose to the toolchain's).
consumer_toolchain_text() {
  toolchain_text
  printf 'list(APPEND CMAKE_FIND_ROOT_PATH "%s")\n' "$qt_prefix"
}

# Only what the tool and its window tests use (Test is QTest's module). tabletevent: Debian's source leaves out the tablet header the
# Windows platform plugin needs. direct2d1_1: in 6.4.2 the Direct2D plugin's link misses a
# DirectWrite font database symbol. The bundled third-party libraries are used because the
# target has no system copies of them.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir"
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_opengl=OFF
  -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_direct2d1_1=OFF
)

# Prints the DLLs that the Windows program or library $1 loads, directly or through one
# another, that are found in the folders $2...; system DLLs are in none of them.
needed_dlls() {
  local -A seen=()
  local queue=("$1") file name dir
  shift
  while ((${#queue[@]})); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while IFS= read -r name; do
      [ -z "${seen[${name,,}]:-}" ] || continue
      seen[${name,,}]=1
      for dir in "$@"; do
        if [ -f "$dir/$name" ]; then
          printf '%s\n' "$dir/$name"
          queue+=("$dir/$name")
          break
        fi
      done
    done < <($triple-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
  done
}

# The folders of the MinGW runtime DLLs (C++ library, unwinder, threads).
runtime_dirs() {
  local f
  for f in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    dirname "$(readlink -f "$($triple-g++-posix -print-file-name="$f")")"
  done | sort -u
}

# Builds a small Widgets program with a QScintilla editor against the tree, puts what it
# needs beside it (as a player's folder would have it) and runs it under Wine in a fresh
# prefix: with the offscreen platform, and with the Windows platform under Xvfb when
# xvfb-run is installed. Wine passes no QT_* variable to the program, so the platform goes
# on the command line and the result comes back as output and exit code.
self_check() {
  local dir app dll font status=0 platform
  dir=$(mktemp -d "${TMPDIR:-/tmp}/quorrel-qt-check.XXXXXX")
  # shellcheck disable=SC2064 # the folder is known now
  trap "rm -rf '$dir'" EXIT
  consumer_toolchain_text >"$dir/toolchain.cmake"
  log "Building the check program against $qt_prefix"
  { cmake -S "$files/check" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$dir/toolchain.cmake" \
      -DCMAKE_PREFIX_PATH="$qt_prefix" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" &&
    cmake --build "$dir/build"; } >"$dir/build.log" 2>&1 ||
    { tail -n 40 "$dir/build.log" >&2; return 1; }

  app="$dir/app"
  mkdir -p "$app/plugins/platforms" "$app/lib/fonts"
  cp "$dir/build/qt-check.exe" "$app/"
  cp "$qt_prefix"/plugins/platforms/{qoffscreen,qwindows}.dll "$app/plugins/platforms/"
  mapfile -t dirs < <(printf '%s\n' "$qt_prefix/bin"; runtime_dirs)
  for dll in "$app/qt-check.exe" "$app"/plugins/platforms/*.dll; do
    needed_dlls "$dll" "${dirs[@]}"
  done | sort -u | while IFS= read -r dll; do cp "$dll" "$app/"; done
  # Qt's prefix is the program's folder: plugins/ and lib/fonts/ are found beside it.
  cp "$here/../packaging/windows/qt.conf" "$app/"
  font=$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null || true)
  [ -f "$font" ] || font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  cp "$font" "$app/lib/fonts/"
  log "Beside the program: $(cd "$app" && find . -type f | sort | sed 's|^\./||' | tr '\n' ' ')"

  log "Making a Wine prefix"
  wine_start_prefix "$dir/wine"

  for platform in offscreen windows; do
    if [ "$platform" = windows ]; then
      command -v xvfb-run >/dev/null || { log "xvfb-run is missing: the Windows platform is not checked"; continue; }
      (cd "$app" && xvfb-run -a "$wine" ./qt-check.exe -platform windows) || status=1
    else
      (unset DISPLAY WAYLAND_DISPLAY; cd "$app" && "$wine" ./qt-check.exe -platform offscreen) || status=1
    fi
  done
  wine_end
  return "$status"
}

qt_version=$(version_of qt6-base-dev-tools)
compiler="$($triple-g++-posix -dumpfullversion) $(version_of g++-mingw-w64-x86-64-posix) $(version_of mingw-w64-x86-64-dev)"
qt_key_text="qt6-base $qt_version
compiler $compiler
toolchain $(toolchain_text | sha256sum | cut -d' ' -f1)
options ${qt_options[*]}"
qt_key=$(printf '%s\n' "$qt_key_text" | sha256sum | cut -c1-12)
qt_upstream=${qt_version%%+*}
qt_prefix="$cache/qt-${qt_upstream#*:}-mingw-$qt_key"

# True when the tree in $1 was completed for exactly the inputs in $2.
is_complete() { [ -f "$1/quorrel-build.txt" ] && [ "$(sed '/^$/,$d' "$1/quorrel-build.txt")" = "$2" ]; }
# Records in $1 (file $4, default quorrel-build.txt) that it was built from the inputs $2
# in $3 seconds.
mark_complete() {
  printf '%s\n\nbuilt %s in %s s\n' "$2" "$(date -u +%FT%TZ)" "$3" >"$1/${4:-quorrel-build.txt}"
}

# Fetches Debian's source package $1 at version $2 into $3 and prints the unpacked folder.
fetch_source() {
  ensure_deb_src
  mkdir -p "$3"
  (cd "$3" && apt-get source -qq --only-source "$1=$2" >"$3/fetch-$1.log" 2>&1) ||
    { cat "$3/fetch-$1.log" >&2; return 1; }
  find "$3" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -1
}

build_qt() {
  local work="$cache/work-qt-$qt_key" started src
  started=$(date +%s)
  rm -rf "$qt_prefix" "$work"
  mkdir -p "$work"
  toolchain_text >"$work/toolchain.cmake"
  log "Fetching qt6-base $qt_version"
  src=$(fetch_source qt6-base "$qt_version" "$work/src")

  log "Configuring Qt $qt_upstream for $triple (log: $work/configure.log)"
  cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    "${qt_options[@]}" >"$work/configure.log" 2>&1 ||
    { tail -n 40 "$work/configure.log" >&2; return 1; }

  log "Building Qt with $jobs jobs (log: $work/build.log; a line every 100 steps)"
  cmake --build "$work/build" -j "$jobs" 2>&1 | tee "$work/build.log" |
    awk '/^\[[0-9]+\/[0-9]+\]/ && ++n % 100 == 0 { print "  " $1; fflush() }' >&2 ||
    { grep -A20 -m3 'FAILED:' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2; return 1; }
  cmake --install "$work/build" >"$work/install.log" 2>&1 ||
    { tail -n 40 "$work/install.log" >&2; return 1; }
  mark_complete "$qt_prefix" "$qt_key_text" "$(($(date +%s) - started))"
  log "Qt built in $(($(date +%s) - started)) s"
  rm -rf "$work"
}

# QScintilla's own project is a qmake one that also wants Qt Print Support, which this Qt
# leaves out; the tool never prints. The library is built by a small CMake project over the
# file lists of that qmake project, without the printer class, with the same toolchain and
# installed into the Qt tree, where the project finds it as it finds the system's copy on
# Linux (include/Qsci, lib, bin).
qscintilla_project() { cat "$files/qscintilla/CMakeLists.txt"; }

qsci_version=$(apt-cache showsrc qscintilla2 | sed -n 's/^Version: //p' | sort -V | tail -1)
[ -n "$qsci_version" ] || { log "No source package qscintilla2 is known to apt"; exit 1; }
qsci_key_text="qscintilla2 $qsci_version
qt $qt_key
project $(qscintilla_project | sha256sum | cut -d' ' -f1)"
qsci_stamp="$qt_prefix/quorrel-qscintilla.txt"

qsci_is_complete() {
  [ -f "$qsci_stamp" ] && [ "$(sed '/^$/,$d' "$qsci_stamp")" = "$qsci_key_text" ]
}

build_qscintilla() {
  local work="$cache/work-qscintilla-$qt_key" started src f
  started=$(date +%s)
  # A QScintilla of other inputs leaves the tree first, file by file as it was installed.
  if [ -f "$qt_prefix/quorrel-qscintilla-files.txt" ]; then
    while IFS= read -r f; do rm -f "$f"; done <"$qt_prefix/quorrel-qscintilla-files.txt"
    rm -f "$qt_prefix/quorrel-qscintilla-files.txt" "$qsci_stamp"
  fi
  rm -rf "$work"
  mkdir -p "$work"
  consumer_toolchain_text >"$work/toolchain.cmake"
  log "Fetching qscintilla2 $qsci_version"
  src=$(fetch_source qscintilla2 "$qsci_version" "$work/src")
  qscintilla_project >"$src/CMakeLists.txt"
  # The sources and headers the qmake project lists (headers too, so that moc sees them);
  # the printer class is a separate, conditional entry there and stays out.
  for f in SOURCES HEADERS; do
    sed -n "/^$f = /,/^\$/p" "$src/src/qscintilla.pro" | grep -oE '[^ \\]+\.(cpp|h)' |
      sed -E 's|^\./||; s|^\.\./||; /^scintilla\//!s|^|src/|'
  done >"$src/files.txt"

  log "Building QScintilla $qsci_version for $triple (log: $work/build.log)"
  { cmake -S "$src" -B "$work/build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
      -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$qt_prefix" \
      -DQT_HOST_PATH=/usr \
      -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
      -DCMAKE_INSTALL_PREFIX="$qt_prefix" &&
    cmake --build "$work/build" -j "$jobs" &&
    cmake --install "$work/build"; } >"$work/build.log" 2>&1 ||
    { grep -A20 -m3 -E 'FAILED:|CMake Error' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2
      return 1; }
  cp "$work/build/install_manifest.txt" "$qt_prefix/quorrel-qscintilla-files.txt"
  mark_complete "$qt_prefix" "$qsci_key_text" "$(($(date +%s) - started))" quorrel-qscintilla.txt
  log "QScintilla built in $(($(date +%s) - started)) s"
  rm -rf "$work"
}

if ! is_complete "$qt_prefix" "$qt_key_text" || ! qsci_is_complete; then
  if [ "$mode" = print ]; then
    log "Qt for Windows is not built yet: run $0"
    exit 1
  fi
  is_complete "$qt_prefix" "$qt_key_text" || build_qt
  qsci_is_complete || build_qscintilla
fi

if [ "$mode" = check ]; then
  self_check || { log "The check of Qt for Windows failed"; exit 1; }
fi

printf '%s\n' "$qt_prefix"
