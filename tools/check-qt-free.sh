#!/usr/bin/env bash
# Fails when a file of kestrum_core, the Qt-free layers, includes a Qt header. The window units
# (U*.h, U*.cpp) that live beside their results are the only Qt code allowed in those folders.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(model files results preview diagrams cli)
found=$(git ls-files "${folders[@]/%//*.h}" "${folders[@]/%//*.cpp}" \
    | grep -v '/U[A-Z][A-Za-z]*\.\(h\|cpp\)$' \
    | xargs grep -nE '^\s*#\s*include\s*[<"](Q[A-Za-z]*|qt[A-Za-z]*/|ui_)' || true)
if [ -n "$found" ]; then
    echo "Qt headers in Qt-free code:"
    echo "$found"
    exit 1
fi
echo "Qt-free folders: no Qt header included"
