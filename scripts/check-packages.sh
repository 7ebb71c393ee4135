#!/usr/bin/env bash
# Checks the packages scripts/package.sh made in dist/ (exits non-zero when one check fails):
#
#   linux     the .deb: lintian shows no error, its desktop entry and AppStream metadata
#             validate, it holds the programs, icons, manual pages and examples, and both
#             programs of the unpacked package print the project's version
#   windows   quorrel.exe and quorrel-cli.exe carry the version resource and the manifest,
#             quorrel.exe the icon; the installer installs silently under Wine, its
#             quorrel.exe starts, and it uninstalls silently leaving the player's files
#             (packaging/windows/check-installer.sh); the zip is started by
#             scripts/windows-smoke.sh
#
# Usage: scripts/check-packages.sh [linux|windows]...   (default: both)
# The checks are strings that check() evaluates.
# shellcheck disable=SC2016,SC2034
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(quorrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
kinds=("$@")
((${#kinds[@]})) || kinds=(linux windows)

# shellcheck source=scripts/lib/checks.sh
. scripts/lib/checks.sh

check_linux() {
  local deb="dist/quorrel_${version}_amd64.deb" tmp f
  [ -f "$deb" ] || { echo "$deb is missing: run scripts/package.sh linux" >&2; return 1; }
  echo "The Debian package $deb ($(du -k "$deb" | cut -f1) KB):"
  tmp=$(mktemp -d)
  # shellcheck disable=SC2064 # the folder is known now
  trap "rm -rf '$tmp'" RETURN
  dpkg-deb -x "$deb" "$tmp/root"
  for f in usr/bin/quorrel usr/bin/quorrel-cli \
           usr/share/applications/org.quorrel.Quorrel.desktop \
           usr/share/icons/hicolor/scalable/apps/org.quorrel.Quorrel.svg \
           usr/share/icons/hicolor/256x256/apps/org.quorrel.Quorrel.png \
           usr/share/metainfo/org.quorrel.Quorrel.metainfo.xml \
           usr/share/man/man1/quorrel.1.gz usr/share/man/man1/quorrel-cli.1.gz \
           usr/share/quorrel/quorrel.txt usr/share/quorrel/quorrel.loc \
           usr/share/bash-completion/completions/quorrel-cli \
           usr/share/doc/quorrel/copyright; do
    check "it holds /$f" '[ -f "$tmp/root/$f" ]'
  done
  check "its dependencies come from dpkg-shlibdeps" \
    'dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6"'
  check "lintian shows no error" 'lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.txt" 2>&1; ! grep -q "^E:" "$tmp/lintian.txt"'
  sed 's/^/    /' "$tmp/lintian.txt"
  check "the desktop entry validates" \
    'desktop-file-validate "$tmp/root/usr/share/applications/org.quorrel.Quorrel.desktop"'
  check "the AppStream metadata validates" \
    'appstreamcli validate --no-net "$tmp/root/usr/share/metainfo/org.quorrel.Quorrel.metainfo.xml" >/dev/null'
  check "quorrel-cli --version prints $version" \
    '[ "$("$tmp/root/usr/bin/quorrel-cli" --version)" = "quorrel-cli $version" ]'
  check "quorrel-cli's manual page names every command and option its help shows" \
    '(for c in hash-table report audit find-games repair; do
       for o in $("$tmp/root/usr/bin/quorrel-cli" "$c" --help | grep -o -- "--[a-z-]*" | sort -u); do
         zcat "$tmp/root/usr/share/man/man1/quorrel-cli.1.gz" | grep -qF -- "${o//-/\\-}" || exit 1
       done
       zcat "$tmp/root/usr/share/man/man1/quorrel-cli.1.gz" | grep -qF -- "${c//-/\\-}" || exit 1
     done)'
  check "quorrel --version prints $version without a display" \
    '[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$tmp/root/usr/bin/quorrel" --version)" = "quorrel $version" ]'
}

check_windows() {
  local bin=build/windows/bin exe setup="dist/quorrel-${version}-windows-x64-setup.exe"
  echo "The Windows programs' resources:"
  for exe in quorrel.exe quorrel-cli.exe; do
    check "$exe has version $version" \
      'wrestool -x --raw -t 16 "$bin/$exe" | strings -el -n 3 | grep -qx "$version"'
    check "$exe has the manifest (per-monitor DPI v2, long paths)" \
      'wrestool -x --raw -t 24 "$bin/$exe" | grep -q PerMonitorV2 &&
       wrestool -x --raw -t 24 "$bin/$exe" | tr -d "\n" | grep -q "longPathAware[^>]*>true"'
  done
  check "quorrel.exe has an icon of 16 to 256 pixels" \
    '[ "$(wrestool -l -t 3 "$bin/quorrel.exe" | wc -l)" -eq 5 ]'
  [ -f "$setup" ] || { echo "$setup is missing: run scripts/package.sh windows" >&2; return 1; }
  packaging/windows/check-installer.sh "$setup" build/windows/installer-check || status=1
}

for kind in "${kinds[@]}"; do
  case "$kind" in
    linux) check_linux || status=1 ;;
    windows) check_windows || status=1 ;;
    *) echo "usage: $0 [linux|windows]..." >&2; exit 2 ;;
  esac
done
exit "$status"
