#!/bin/sh
# Runs a Windows program under wine: headless, quiet, without the Mono and Gecko installers, in
# the wine prefix given first, which the first caller makes while later ones wait. Without a
# program, only makes the prefix. The wine server and its services stay up for a minute after
# the last program ends: starting them takes seconds, a program alone a fraction of one.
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
# Detached from our output, which would otherwise stay open as long as the server runs; it says
# no when it is up already.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
[ $# -eq 0 ] || exec wine "$@"
