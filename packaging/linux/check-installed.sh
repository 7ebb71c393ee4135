#!/usr/bin/env bash
# Usage: check-installed.sh QUORREL.DEB
# Installs the Debian package as a new user would meet it and starts it once: unpacked with
# dpkg -x into a temporary root, quorrel started on a virtual screen (Xvfb) with an empty
# home. Checks that it starts, writes its files under the home's XDG folders
# (~/.config/quorrel/, the protocol under ~/.local/state/quorrel/) and nothing beside its
# executable, with quorrel.txt and quorrel.loc copied from /usr/share/quorrel/.
#
# Not part of scripts/test.sh yet: an installed program keeps its files beside itself
# today, which /usr/bin does not allow; this passes once it uses the XDG folders. Finding
# a game after "Select Zorv directory" still needs a way to answer the folder dialog.
set -euo pipefail
deb=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
mkdir -p "$work/home"
# The package's data folder as the program finds it beside ../share.
bin="$work/root/usr/bin"
before=$(find "$bin" | sort)

status=0
check() {
  if eval "$2"; then echo "  ok: $1"; else echo "  FAILED: $1" >&2; status=1; fi
}
# shellcheck disable=SC2016 # the checks are strings that check() evaluates
{
  env -i PATH=/usr/bin:/bin HOME="$work/home" QT_QPA_PLATFORM=xcb \
    xvfb-run -a "$bin/quorrel" >"$work/stdout.txt" 2>&1 &
  pid=$!
  for _ in $(seq 1 60); do
    [ -f "$work/home/.local/state/quorrel/quorrel.log" ] &&
      grep -qs "Initialisation finished" "$work/home/.local/state/quorrel/quorrel.log" && break
    sleep 0.5
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "Installed package $(basename "$deb") started with an empty home:"
  check "the protocol is under ~/.local/state/quorrel" \
    'grep -qs "Initialisation finished" "$work/home/.local/state/quorrel/quorrel.log"'
  check "quorrel.txt and quorrel.loc were copied to ~/.config/quorrel" \
    '[ -f "$work/home/.config/quorrel/quorrel.txt" ] && [ -f "$work/home/.config/quorrel/quorrel.loc" ]'
  check "nothing was written beside the executable" '[ "$(find "$bin" | sort)" = "$before" ]'
}
exit "$status"
