#!/usr/bin/env bash
# Builds the benchmarks (bench/) and runs each at the lowest priority: the
# machine is shared, so each prints its work beside a baseline measured in
# the same run, and the ratio is what to compare between runs.
#   bash scripts/bench.sh [benchmark-name ...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j3 --target benchmarks
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for program in build/bench/*; do
    [ -x "$program" ] && names+=("$(basename "$program")")
  done
fi
for name in "${names[@]}"; do
  echo "== $name"
  nice -n 19 "build/bench/$name"
done
