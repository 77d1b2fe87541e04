#!/usr/bin/env bash
# Measures rowsmith-generate against the reference program side by side, in one run: mix A at
# 1,000,000 rows (SQL and XML) and 20,000,000 rows (SQL) to a file, peak memory at 20,000,000 rows
# to a file and to a pipe, and the start-up of --version. Prints every command it times.
# Usage: generate_targets.sh GENERATE_BINARY [RUNS]   (run by hand; needs hyperfine and g++)
set -euo pipefail
generate=$(realpath "$1")
runs=${2:-5}
perf=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../shared/perf" 2>/dev/null && pwd) ||
    perf=${ROWSMITH_PERF_DIR:?set ROWSMITH_PERF_DIR to the folder of reference.cpp and mixA.json}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

g++ -O2 -std=c++20 -o "$work/reference" "$perf/reference.cpp"
cd "$perf"

side_by_side() {
    local rows=$1 format=$2 count=$3
    hyperfine -N -w 1 -r "$count" --export-json "$work/times.json" \
        "$work/reference $rows $work/reference.out" \
        "$generate --seed 1 --format $format --rows $rows --output $work/generate.out mixA.json"
    python3 -c '
import json, sys
reference, generate = json.load(open(sys.argv[1]))["results"]
print("%s rows, %s: median %.3f s, reference %.3f s: %.2f x" % (
    sys.argv[2], sys.argv[3], generate["median"], reference["median"],
    generate["median"] / reference["median"]))' "$work/times.json" "$rows" "$format"
}

peak_mib() {
    local rss
    rss=$(/usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1)
    echo "$((rss / 1024)) MiB peak: $*"
}

side_by_side 1000000 sql "$runs"
side_by_side 1000000 xml "$runs"
side_by_side 20000000 sql 3
peak_mib "$generate" --seed 1 --rows 20000000 --output "$work/generate.out" mixA.json
peak_mib bash -c "'$generate' --seed 1 --rows 20000000 mixA.json | cat >/dev/null"
hyperfine -N -w 3 -r 20 "$generate --version"
