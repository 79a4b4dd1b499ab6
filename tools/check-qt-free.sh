#!/usr/bin/env bash
# Fails when a core folder includes a Qt header or holds a window. Qt belongs only to the report,
# the widget layer and the windows (report/, widgets/, ui/), the window tests and benchmarks and
# the tools; the core folders below are kestrum_core and the batch tool, built on no Qt at all.
set -euo pipefail
cd "$(dirname "$0")/.."
core_folders=(numeric model files drawing framefile preview elastic lateral combinations diagrams
    results cli)
existing=()
for folder in "${core_folders[@]}"; do
    [ -d "$folder" ] && existing+=("$folder")
done
found=$(git ls-files "${existing[@]/%//}" \
    | grep -E '\.(h|cpp)$' \
    | xargs grep -nE '^\s*#\s*include\s*[<"](Q[A-Za-z]*|qt[A-Za-z]*/|ui_)' || true)
windows=$(git ls-files "${existing[@]/%//}" | grep -E '(^|/)U[A-Z][A-Za-z]*\.(h|cpp|ui)$' || true)
if [ -n "$found$windows" ]; then
    echo "Qt or windows in core folders:"
    echo "$found"
    echo "$windows"
    exit 1
fi
echo "Core folders (${existing[*]}): no Qt header, no window"
