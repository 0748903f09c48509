#!/usr/bin/env bash
# Takes every FLTK header of libfltk1.3-dev (/usr/include/FL) round the whole
# trip by hand: captured into a repository, each class generated again,
# checked by g++ and captured back, twice. CTest runs the same test over a few
# of the headers; this runs the whole tree, which takes several minutes, and
# prints the figures (classes, rows changed in each round, the share of
# generated headers that g++ -fsyntax-only accepts).
#   bash scripts/fltk_roundtrip.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j3 --target capture_fltkroundtrip_test
ZRVN_FLTK_ROUNDTRIP=all build/tests/capture_fltkroundtrip_test
