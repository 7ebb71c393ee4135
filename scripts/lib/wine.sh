# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under Wine (not run on its own).
#
#   wine_start_prefix DIR   exports WINEPREFIX=DIR (made fresh) and the settings every run
#                           shares, sets $wine and $wineserver, and makes the prefix once, so
#                           that programs started side by side do not race to make it.
#   wine_end                ends every program of the prefix and its server.

wine_find() {
  # Debian's wine64 keeps its loader outside PATH.
  wine=$(command -v wine64 || command -v wine || true)
  [ -n "$wine" ] || wine=/usr/lib/wine/wine64
  [ -x "$wine" ] || { echo "Wine is not installed (scripts/setup.sh windows installs it)" >&2; return 1; }
  wineserver=$(command -v wineserver || true)
  [ -n "$wineserver" ] || wineserver="$(dirname "$(readlink -f "$wine")")/wineserver"
}

wine_start_prefix() {
  wine_find || return 1
  # No Mono or Gecko installers, no debug chatter; the prefix is made without a display.
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  (unset DISPLAY WAYLAND_DISPLAY; "$wine" wineboot --init >/dev/null 2>&1; "$wineserver" -w)
}

wine_end() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
}
