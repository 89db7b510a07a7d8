#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments are passed on to ashgrove.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target ashgrove
exec build/default/ashgrove play "$@"
