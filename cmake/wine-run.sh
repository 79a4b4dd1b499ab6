#!/bin/sh
# Runs a Windows program under wine: headless, quiet, without the Mono and Gecko installers, in
# the wine prefix given first, which the first caller makes while later ones wait. Without a
# program, only makes the prefix.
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
[ $# -eq 0 ] || exec wine "$@"
