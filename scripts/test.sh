#!/usr/bin/env bash
# Sets up, builds and runs every test: the default build, then the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
jobs=$(nproc)
for preset in default asan; do
    echo "== ${preset} build"
    cmake --preset "$preset" -DASHGROVE_WERROR=ON >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== ${preset} tests"
    ctest --preset "$preset" -j "$jobs"
done
