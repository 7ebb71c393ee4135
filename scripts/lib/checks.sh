# shellcheck shell=bash disable=SC2034 # status is read by the scripts that source this
# Sourced by the scripts that run a list of named checks (not run on its own).
#
#   check NAME TEST   evaluates the string TEST in the caller's scope and prints "ok: NAME",
#                     or "FAILED: NAME" on standard error and sets status to 1
#   status            0 until a check fails; the caller exits with it

status=0
check() {
  if eval "$2"; then
    echo "  ok: $1"
  else
    echo "  FAILED: $1" >&2
    status=1
  fi
}
