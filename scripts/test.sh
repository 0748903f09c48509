#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh
bash scripts/setup.sh
stage build bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
cd build
stage tests ctest --output-on-failure -j "$jobs" "$@"
