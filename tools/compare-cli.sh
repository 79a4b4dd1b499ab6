#!/usr/bin/env bash
# Runs a batch tool under test and a reference one on the start-up frame and on every example in
# every format, to standard output and with -o to a file, and fails on the first byte in which
# they differ. The tool under test is a command: a runner (wine, qemu) and the program.
# Usage: compare-cli.sh REFERENCE EXAMPLES_FOLDER COMMAND...
set -euo pipefail
reference=$1
examples=$2
shift 2

# Relative names in a folder of its own, which the runners understand alike.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$examples"/*.json "$work"
cd "$work"

runs=("")
for frame in *.json; do
    for format in text csv json; do runs+=("$frame --format $format"); done
done
for run in "${runs[@]}"; do
    # shellcheck disable=SC2086 # each run is a list of arguments
    "$reference" $run -o expected >/dev/null
    # shellcheck disable=SC2086
    "$@" $run >printed
    # shellcheck disable=SC2086
    "$@" $run -o saved
    for output in printed saved; do
        cmp expected "$output" || {
            echo "kestrum-cli ${run:-without arguments}: the $output bytes differ from the reference's" >&2
            exit 1
        }
    done
    rm expected printed saved
done
echo "kestrum-cli wrote the reference's bytes in ${#runs[@]} runs"
