#!/bin/sh
# Runs a Windows program under wine: headless, quiet, without the Mono and Gecko installers, in
# the wine prefix given first, which the first caller makes while later ones wait. Without a
# program, only makes the prefix. The wine server stays up for a minute after the last program
# ends: starting it and its services takes seconds, a program alone a fraction of one.
# Usage: wine-run.sh PREFIX [PROGRAM [ARGUMENT...]]
set -e
WINEPREFIX=$1
shift
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    flock "$WINEPREFIX.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || wineboot --init'
fi
# It says no when it is up already.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
[ $# -gt 0 ] || exit 0

# The services that wine starts along with a program inherit its output and outlive it: the
# program writes to files, passed on once it has ended, so that the caller's pipes close with it.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
wine "$@" >"$out" 2>"$err" || status=$?
cat "$out"
cat "$err" >&2
exit $status
