#!/usr/bin/env bash
# Fails when Qt-free code includes a Qt header. Qt belongs only to the widget layer (widgets/), the
# windows (ui/ and the window units U*.h, U*.cpp beside the results they show), the window tests
# and the window benchmarks; everything else is kestrum_core or builds on it alone.
set -euo pipefail
cd "$(dirname "$0")/.."
found=$(git ls-files '*.h' '*.cpp' \
    | grep -v -E '^(widgets|ui|tests/gui|bench|tools)/' \
    | grep -v -E '(^|/)U[A-Z][A-Za-z]*\.(h|cpp)$' \
    | xargs grep -nE '^\s*#\s*include\s*[<"](Q[A-Za-z]*|qt[A-Za-z]*/|ui_)' || true)
if [ -n "$found" ]; then
    echo "Qt headers in Qt-free code:"
    echo "$found"
    exit 1
fi
echo "Qt-free code: no Qt header included"
