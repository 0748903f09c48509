#!/usr/bin/env bash
# Builds the benchmarks (bench/) and runs each. The machine may be shared, so
# each prints its work beside a baseline measured in the same run, and the
# ratio is what to compare between runs. The benchmarks that compare child
# processes (capture_bench, docgen_bench) run at normal priority and measure
# each child's own processor time, the best of several rounds run in turn
# (bench/childrun.h); the others run at the lowest priority.
#   bash scripts/bench.sh [benchmark-name ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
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
  case "$name" in
  daorepo_bench | docgen_bench)
    # The repository's and the class web's benchmarks import a DX file of
    # real classes: $ZRVN_BENCH_DX, or one made here from the C++ standard
    # library's headers with Universal Ctags. The web's benchmark runs
    # Doxygen over the same headers when it is installed, and times the web
    # and the C++ generator over every class beside it.
    work=$(mktemp -d)
    dx=${ZRVN_BENCH_DX:-}
    if [ -z "$dx" ]; then
      dx=$work/headers.dx
      python3 bench/ctags2dx.py -o "$dx" /usr/include/c++/*/
    fi
    status=0
    if [ "$name" = daorepo_bench ]; then
      nice -n 19 "build/bench/$name" "$dx" "$work/export.dx" || status=$?
    else
      "build/bench/$name" "$dx" /usr/include/c++/*/ || status=$?
    fi
    rm -rf "$work"
    [ $status -eq 0 ] || exit $status
    ;;
  pgrepo_bench)
    # The repository on a server imports the wx headers (made into a DX file
    # with Universal Ctags; else the C++ standard library's), on
    # $ZRVN_BENCH_PG or on a server of its own started here.
    work=$(mktemp -d)
    headers=/usr/include/wx-3.2/wx
    [ -d "$headers" ] || headers=$(ls -d /usr/include/c++/*/ | tail -1)
    python3 bench/ctags2dx.py -o "$work/corpus.dx" "$headers"
    status=0
    if [ -z "${ZRVN_BENCH_PG:-}" ]; then
      eval "$(bash scripts/pgserver.sh start "$work/pg" | sed 's/ZRVN_TEST_PG/ZRVN_BENCH_PG/')"
    fi
    if [ -n "${ZRVN_BENCH_PG:-}" ]; then
      "build/bench/$name" "$work/corpus.dx" "$work/export.dx" || status=$?
    else
      echo "pgrepo_bench: no PostgreSQL server; skipped"
    fi
    bash scripts/pgserver.sh stop "$work/pg"
    rm -rf "$work"
    [ $status -eq 0 ] || exit $status
    ;;
  composer_bench)
    # The composer opens wxStyledTextCtrl of the wx 3.2 headers, made into a
    # DX file with Universal Ctags, beside its own class of 2,000 functions.
    work=$(mktemp -d)
    stc=$(ls /usr/include/wx-3.2/wx/stc/stc.h 2>/dev/null || true)
    status=0
    if [ -n "$stc" ]; then
      python3 bench/ctags2dx.py -o "$work/stc.dx" "$stc"
      "build/bench/$name" "$work/stc.dx" wxStyledTextCtrl || status=$?
    else
      "build/bench/$name" || status=$?
    fi
    rm -rf "$work"
    [ $status -eq 0 ] || exit $status
    ;;
  capture_bench)
    # The capture over a header tree: $ZRVN_BENCH_TREE with the dictionary
    # $ZRVN_BENCH_DICT (an INI file), else the FLTK headers.
    args=()
    [ -n "${ZRVN_BENCH_TREE:-}" ] && args+=("$ZRVN_BENCH_TREE")
    [ -n "${ZRVN_BENCH_TREE:-}" ] && [ -n "${ZRVN_BENCH_DICT:-}" ] && args+=("$ZRVN_BENCH_DICT")
    "build/bench/$name" "${args[@]}"
    ;;
  intake_bench)
    # The fleet intake analysis over a header tree: $ZRVN_BENCH_TREE, else
    # the FLTK headers.
    args=()
    [ -n "${ZRVN_BENCH_TREE:-}" ] && args+=("$ZRVN_BENCH_TREE")
    "build/bench/$name" "${args[@]}"
    ;;
  *)
    nice -n 19 "build/bench/$name"
    ;;
  esac
done
