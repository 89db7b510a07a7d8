#!/usr/bin/env bash
# Sets up and builds the release build (link-time and profile-guided optimisation), then runs
# the benchmarks. The profile step trains on bot runs of other seeds than the benchmarks play,
# on both stores. PGO=0 skips it. Arguments name the benchmark programs to run (bot_bench,
# floor_bench, ...); without any, all of them run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/release
profiles="$PWD/$build/pgo"
jobs=$(nproc)

if [[ "${PGO:-1}" != 0 ]]; then
    echo "== training build" >&2
    rm -rf "$profiles"
    cmake --preset release -DASHGROVE_PGO=generate -DASHGROVE_PGO_DIR="$profiles" >/dev/null
    cmake --build --preset release -j "$jobs" --target ashgrove
    train_data=$(mktemp -d)
    trap 'rm -rf "$train_data"' EXIT
    "$build/ashgrove" bot --seed 1000 --runs 300 --json >/dev/null
    "$build/ashgrove" bot --seed 2000 --runs 20 --data-dir "$train_data" --json >/dev/null
    cmake --preset release -DASHGROVE_PGO=use -DASHGROVE_PGO_DIR="$profiles" >/dev/null
else
    cmake --preset release -DASHGROVE_PGO= >/dev/null
fi
echo "== release build" >&2
cmake --build --preset release -j "$jobs"
if [[ $# -eq 0 ]]; then
    set -- $(cd "$build/bench" && ls bench_* | sed 's/^bench_//')
fi
for name in "$@"; do
    "$build/bench/bench_$name"
done
