#!/usr/bin/env bash
# Usage: check-installed.sh QUORREL.DEB
# Installs the Debian package as a new user would meet it and uses it once: unpacked with
# dpkg -x into a temporary root, quorrel started on a virtual screen (Xvfb, with openbox as
# the window manager) with an empty home, also as root, to whom every folder is writable.
# Checks that it starts, keeps its files under the home's XDG folders (~/.config/quorrel/,
# the protocol under ~/.local/state/quorrel/) with quorrel.txt and quorrel.loc copied from
# /usr/share/quorrel/, writes nothing beside its executable, and finds a game chosen with
# File > Select Zorv directory; started again, it finds that game by itself. Then the
# command line beside it uses the same files: find-games names that game first, audit
# takes the table in ~/.config/quorrel; both programs print their help without a display,
# and bash completes quorrel-cli's commands.
#
# The folder tree is driven with the keyboard (xdotool): the menu, the box that asks for
# the folder where the directory page is not shown yet (a first start shows it already),
# then the folder's name typed into the tree, whose type-ahead moves to it (the tree opens
# at the home folder, so the game's folder beside it is in view), Enter to choose it, and
# the box that says the game was found.
# The checks at the end are strings that check() evaluates, which shellcheck cannot follow.
# shellcheck disable=SC2016,SC2034
set -euo pipefail
deb=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
mkdir -p "$work/home"
# A game beside the home, under a name no other folder in view begins with.
game="$work/zorvgame"
mkdir -p "$game/program"
printf 'MZ' >"$game/engine.exe"
printf '[engine]\r\ntracefilesoff = 1\r\n' >"$game/engine.ini"
printf '#define FIRSTNAME "Jan"\r\n' >"$game/program/BuildSettings.h"
before=$(cd "$work/root" && find . -printf '%p %s %T@\n' | sort)
config="$work/home/.config/quorrel"
log="$work/home/.local/state/quorrel/quorrel.log"
export work log game

# Runs on the virtual screen. The first start is driven to the game; the second only
# started. Each step waits for what it needs and fails after 30 s.
# shellcheck disable=SC2016 # the script is for the inner shell
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -u
  openbox >/dev/null 2>&1 &
  wm=$!
  start() {
    env -i PATH=/usr/bin:/bin HOME="$work/home" DISPLAY="$DISPLAY" \
      XAUTHORITY="${XAUTHORITY:-}" QT_QPA_PLATFORM=xcb \
      "$work/root/usr/bin/quorrel" >>"$work/stdout.txt" 2>&1 &
    app=$!
  }
  waitFor() { # what, then a command that succeeds once it is there
    local what=$1
    shift
    for _ in $(seq 1 60); do
      "$@" >/dev/null 2>&1 && return 0
      sleep 0.5
    done
    echo "  timed out waiting for $what" >&2
    xwininfo -root -tree >>"$work/xdotool.txt" 2>&1
    return 1
  }
  window() { xdotool search --onlyvisible --name "^Quorrel$" 2>>"$work/xdotool.txt" | tail -1; }
  boxes() { xdotool search --onlyvisible --name "^Quorrel$" 2>>"$work/xdotool.txt" | wc -l; }
  shown() { [ -n "$(window)" ]; }
  boxShown() { [ "$(boxes)" -ge 2 ]; }
  finished() { grep -qs "Initialisation finished" "$log"; }
  # A window mapped while the window manager is still starting up is never shown.
  wmReady() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
  status=0
  waitFor "the window manager" wmReady || status=1
  start
  waitFor "the window" shown || status=1
  waitFor "the protocol" grep -qs " Quorrel started" "$log" || status=1
  # The window takes a moment after it is mapped before it takes keys.
  sleep 3
  xdotool windowactivate --sync "$(window)"
  sleep 1
  [ -n "${QUORREL_CHECK_SHOTS:-}" ] && import -window root "$QUORREL_CHECK_SHOTS/1.png"
  # File > Select Zorv directory: the first entry that can be chosen without a game.
  xdotool key --clearmodifiers alt+f
  sleep 1
  [ -n "${QUORREL_CHECK_SHOTS:-}" ] && import -window root "$QUORREL_CHECK_SHOTS/2.png"
  xdotool key Return
  sleep 2
  if boxShown; then
    xdotool key Return
    sleep 1
  fi
  xdotool type --delay 50 "$(basename "$game")"
  sleep 1
  # Moving to a folder only shows it; Enter chooses it.
  xdotool key Return
  waitFor "the box that says the game was found" boxShown || status=1
  xdotool key Return
  waitFor "the check of the game" grep -qs "Build settings file (BuildSettings.h) found" "$log" ||
    status=1
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  # The second start reads the configuration the first one wrote.
  start
  waitFor "the second start-up" finished || status=1
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  kill "$wm" 2>/dev/null
  exit "$status"
' || echo "  (the session on the virtual screen reported a failure)" >&2

status=0
check() {
  if eval "$2"; then echo "  ok: $1"; else echo "  FAILED: $1" >&2; status=1; fi
}
{
  echo "Installed package $(basename "$deb") started with an empty home:"
  check "the protocol is under ~/.local/state/quorrel" 'grep -qs " Quorrel started" "$log"'
  check "quorrel.txt and quorrel.loc were copied to ~/.config/quorrel" \
    'cmp -s "$config/quorrel.txt" "$work/root/usr/share/quorrel/quorrel.txt" &&
     cmp -s "$config/quorrel.loc" "$work/root/usr/share/quorrel/quorrel.loc"'
  check "Select Zorv directory found the game and wrote it into ~/.config/quorrel/quorrel.ini" \
    'grep -qs "^ZorvDirectory=.*zorvgame\\\\" "$config/quorrel.ini" &&
     grep -qs "    Zorv found in .*zorvgame" "$log"'
  check "the second start found the game by itself" \
    '[ "$(grep -c "Build settings file (BuildSettings.h) found" "$log")" -ge 2 ] &&
     grep -q "^ Initialisation finished" "$log"'
  # The command line beside the installed window uses the window's files in the home.
  cli() { env -i PATH=/usr/bin:/bin HOME="$work/home" "$work/root/usr/bin/quorrel-cli" "$@"; }
  check "quorrel-cli find-games names the game of ~/.config/quorrel/quorrel.ini first, as a shell's path" \
    '[ "$(cli find-games | head -n1)" = "$game" ] && (cd "$(cli find-games | head -n1)")'
  check "quorrel-cli audit takes ~/.config/quorrel/quorrel.crc without --table" \
    'cli hash-table --game "$game" >"$config/quorrel.crc" &&
     [ "$(cli audit --game "$game")" = "1 unchanged, 0 changed, 0 new, 0 missing, 0 moved" ]'
  check "quorrel-cli --help and quorrel --help print without a display" \
    'cli --help | grep -q "^Usage: quorrel-cli" &&
     env -i PATH=/usr/bin:/bin HOME="$work/home" "$work/root/usr/bin/quorrel" --help | grep -q "^Usage: quorrel"'
  check "bash completes quorrel-cli's commands and options from /usr/share/bash-completion/completions" \
    'bash -c ". \"$work/root/usr/share/bash-completion/completions/quorrel-cli\"
       COMP_WORDS=(quorrel-cli au); COMP_CWORD=1; _quorrel_cli; [ \"\${COMPREPLY[*]}\" = audit ] &&
       COMP_WORDS=(quorrel-cli audit --q); COMP_CWORD=2; _quorrel_cli; [ \"\${COMPREPLY[*]}\" = --quiet ]"'
  check "nothing was written in the package's folders" \
    '[ "$(cd "$work/root" && find . -printf "%p %s %T@\n" | sort)" = "$before" ]'
  # ~/.dbus is the D-Bus library's own (its autolaunch of a session bus, where dbus-x11 is
  # installed), not the tool's.
  added=$(cd "$work" && find . -path ./root -prune -o -path ./home/.config -prune -o \
         -path ./home/.local -prune -o -path ./home/.dbus -prune -o -path ./zorvgame -prune -o \
         -name xdotool.txt -o -print |
         sort | tr "\n" " ")
  check "nothing but the game's and the XDG folders was added" '[ "$added" = ". ./home ./stdout.txt " ]'
  [ "$added" = ". ./home ./stdout.txt " ] || echo "    added: $added" >&2
}
if [ "$status" -ne 0 ]; then
  echo "The protocol:" >&2
  sed 's/^/    /' "$log" >&2 2>/dev/null || true
  echo "xdotool's errors and the windows at a time-out:" >&2
  sed 's/^/    /' "$work/xdotool.txt" >&2 2>/dev/null || true
  echo "The program's output:" >&2
  sed 's/^/    /' "$work/stdout.txt" >&2 2>/dev/null || true
fi
exit "$status"
