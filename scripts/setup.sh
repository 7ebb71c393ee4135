#!/usr/bin/env bash
# Installs what building and testing need (Debian 12, as root), then configures and builds.
# Usage: scripts/setup.sh [--no-build] [configure-preset [build-preset]]
#        (default: dev; the build preset defaults to the configure preset)
#        ("windows" first builds the libraries of the Windows cross build, see
#        scripts/windows-deps.sh, and Qt with QScintilla for Windows once into a cache
#        outside the repository, see scripts/windows-qt.sh)
#        (--no-build: only the installs, for the workflow presets that configure and build)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/packages.sh
. scripts/lib/packages.sh
build=yes
if [ "${1:-}" = --no-build ]; then
  build=""
  shift
fi
preset="${1:-dev}"
build_preset="${2:-$preset}"

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libqscintilla2-qt6-dev
          libisal-dev libarchive-dev libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy hyperfine
          python3 xvfb xauth imagemagick time clang libclang-rt-14-dev
          # The icons are drawn from one SVG; the Debian package is made (dpkg-shlibdeps)
          # and checked, and once unpacked its program is driven on a virtual screen.
          librsvg2-bin dpkg-dev lintian desktop-file-utils appstream openbox xdotool x11-utils
          # The window's translations (lrelease) and Qt's own German texts.
          qt6-l10n-tools qt6-translations-l10n
          # The command line's parser and its JSON output, header-only (for Windows too).
          libcli11-dev nlohmann-json3-dev
          # The repair's tests and benchmark pack their archives with these.
          libarchive-tools p7zip-full
          # The clipboard of a virtual screen, read when the window's copies are tried.
          xclip)
if [ "$preset" = windows ]; then
  # The x86-64 compilers of Debian's mingw-w64 with the posix thread model (std::thread,
  # std::mutex); wine64 runs the tests without a display; nasm assembles ISA-L; dpkg-dev
  # unpacks Debian source packages; googletest is the source the Windows tests link; the
  # host's Qt tools (moc, rcc, uic) serve the Qt built for Windows; the window tests draw
  # text with a DejaVu font; xwininfo finds the window of the smoke run.
  packages+=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix wine64 nasm dpkg-dev xz-utils
             googletest make qt6-base-dev-tools fonts-dejavu-core x11-utils
             # The .ico, its check in the programs, and the installer.
             icoutils nsis)
fi
ensure_packages "${packages[@]}"

# The Windows cross build has its own toolchain and libraries.
if [ "$preset" = windows ]; then
  scripts/windows-deps.sh
  # The preset finds the cached Qt through this link.
  qt=$(scripts/windows-qt.sh | tail -n1)
  ln -sfn "$qt" build/windows-qt
fi

[ -n "$build" ] || exit 0
cmake --preset "$preset" >/dev/null
cmake --build --preset "$build_preset"
