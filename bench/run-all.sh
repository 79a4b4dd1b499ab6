#!/bin/sh
# Runs each benchmark program given by name in the current folder.
set -e
for b in "$@"; do
    echo "== $b"
    "./$b" --benchmark_counters_tabular=true
done
