#!/usr/bin/env bash
# Runs the window tests RUNS times in a row (default 20) while two busy processes load both cores,
# as on a shared machine: a test that assumes a window's activation or focus instead of waiting
# for it fails here. Usage: tools/stress-window-tests.sh BUILD_FOLDER [RUNS]
set -euo pipefail
build=${1:?usage: $0 BUILD_FOLDER [RUNS]}
runs=${2:-20}

busy=()
trap 'kill "${busy[@]}" 2>/dev/null || true' EXIT
for _ in 1 2; do
    yes >/dev/null &
    busy+=($!)
done

cd "$build"
for run in $(seq "$runs"); do
    echo "== window tests, run $run of $runs"
    ctest --label-regex window --output-on-failure
done
