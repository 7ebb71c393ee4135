# shellcheck shell=bash
# Sourced by the scripts that build from Debian's source packages (not run on its own).
#
#   ensure_deb_src   adds the source entries of the configured Debian archives when apt has
#                    none, so that `apt-get source` finds the packages; needs root or sudo.

has_deb_src() {
  grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/
}

ensure_deb_src() {
  has_deb_src && return 0
  local sudo="" f lines
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Adding the source entries of the configured Debian archives" >&2
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f" |
      $sudo tee "/etc/apt/sources.list.d/$(basename "$f" .sources)-src.sources" >/dev/null
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    lines=$(sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f")
    [ -n "$lines" ] || continue
    echo "$lines" | $sudo tee "/etc/apt/sources.list.d/$(basename "$f" .list)-src.list" >/dev/null
  done
  $sudo apt-get update -qq
}
