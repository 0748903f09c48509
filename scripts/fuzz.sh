#!/usr/bin/env bash
# Builds the fuzz tree (build-fuzz/, clang with the address and undefined-
# behaviour sanitizers, with everything the targets load at run time; a
# compiler warning fails the build), replays
# each target's seed corpus once (the CTest label fuzz: a seed that breaks a
# promise, seeds that leave a point of the target's promises unreached, or a
# seed whose kept output lacks what it must make, fail the script before any
# fuzzing), then runs each libFuzzer target of
# fuzz/ for the given seconds (default 10), as many at once as there are
# cores (at most three). Targets may
# be named after the seconds to run only those. New inputs go to
# build-fuzz/corpus/<reader>, the seed corpus in the tree is only read. Each
# target's executions, coverage and peak memory are printed. A target that finds a fault leaves its
# input in build-fuzz/artifacts/ and the script fails. The mutations start
# from a fixed seed, so that a run over the same code tries the same inputs
# (CI does not fail at random); ZRVN_FUZZ_SEED names another, 0 a random one.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh
seconds=${1:-10}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 3 ] && jobs=3

mkdir -p build-fuzz
started=$SECONDS
if ! { CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZRVN_FUZZ=ON -DZRVN_WARNINGS_AS_ERRORS=ON -DZRVN_UNITY=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
  cmake --build build-fuzz -j "$jobs" --target zrvn_fuzz_targets; } >build-fuzz/build.log 2>&1; then
  tail -n 40 build-fuzz/build.log
  echo "fuzz: the fuzz tree does not build (build-fuzz/build.log)"
  stage_record "fuzz build" $((SECONDS - started))
  exit 1
fi
stage_record "fuzz build" $((SECONDS - started))

readers=("$@")
if [ ${#readers[@]} -eq 0 ]; then
  for dir in fuzz/*/; do
    reader=$(basename "$dir")
    [ -f "fuzz/$reader/${reader}_fuzz.cpp" ] && readers+=("$reader")
  done
fi

# The seed replay of the targets to run.
started=$SECONDS
pattern="^fuzz_(seeds?|output)_($(IFS='|'; echo "${readers[*]}"))(_|\$)"
if ! (cd build-fuzz && ctest -L fuzz -R "$pattern" -j "$jobs" --output-on-failure) >build-fuzz/replay.log 2>&1; then
  grep -E 'fuzz reach|fuzz:|seedoutput|broken promise|ERROR|Failed' build-fuzz/replay.log | tail -n 60
  echo "fuzz: the seed replay failed (build-fuzz/replay.log)"
  stage_record "seed replay" $((SECONDS - started))
  exit 1
fi
stage_record "seed replay" $((SECONDS - started))
echo "fuzz: $(grep -Eo '[0-9]+ tests failed out of [0-9]+' build-fuzz/replay.log | sed 's/.* out of //') seed replays passed"

mkdir -p build-fuzz/artifacts
# One target per core at a time: each still runs its full time on a core of
# its own; the reports are printed in the targets' order once all are done.
started=$SECONDS
fuzz_one() {
  local reader=$1 corpus=build-fuzz/corpus/$1
  mkdir -p "$corpus"
  local args=(-max_total_time="$seconds" -seed="${ZRVN_FUZZ_SEED:-1}" -print_final_stats=1
    -artifact_prefix="build-fuzz/artifacts/$reader-")
  [ -f "fuzz/$reader/$reader.dict" ] && args+=(-dict="fuzz/$reader/$reader.dict")
  rm -f "build-fuzz/$reader.failed"
  build-fuzz/fuzz/"${reader}"_fuzz "${args[@]}" "$corpus" "fuzz/$reader/corpus" \
    >"build-fuzz/$reader.log" 2>&1 || touch "build-fuzz/$reader.failed"
}
running=0
for reader in "${readers[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "fuzz: $reader for ${seconds}s"
  fuzz_one "$reader" &
  running=$((running + 1))
done
wait || true
failed=()
for reader in "${readers[@]}"; do
  if [ -e "build-fuzz/$reader.failed" ]; then
    failed+=("$reader")
    tail -n 40 "build-fuzz/$reader.log"
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "build-fuzz/$reader.log" | sed "s/^/fuzz: $reader /" || true
  grep -Eo '^#[0-9]+ +DONE +cov: [0-9]+ ft: [0-9]+' "build-fuzz/$reader.log" | sed "s/^/fuzz: $reader /" || true
done

stage_record fuzzing $((SECONDS - started))
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: faults found by ${failed[*]} (inputs in build-fuzz/artifacts/)"
  exit 1
fi
echo "fuzz: ${#readers[@]} targets ran ${seconds}s each, nothing found"
