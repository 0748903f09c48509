#!/usr/bin/env bash
# Configures and builds the suite into build/ (programs and libraries land in build/bin).
# The libraries' and programs' sources are compiled a few to a unit
# (ZRVN_UNITY): a fresh build takes about a third less time.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZRVN_UNITY=ON >/dev/null
cmake --build build -j "$jobs"
