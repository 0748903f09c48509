#!/usr/bin/env bash
# Builds the benchmarks (bench/) and runs each to the end. The machine may be
# shared, so each prints its work beside a baseline or anchor measured in
# the same run, both sides' processor time, wall time, memory and output
# counts, and the ratio is what to compare between runs. The benchmarks that
# compare child processes (capture_bench, intake_bench, docgen_bench) run at
# normal priority and measure each child's own processor time, the best of
# several rounds run in turn (bench/childrun.h); the others run at the
# lowest priority.
#
# The real header trees (installed by scripts/setup.sh): FLTK 1.3, wx 3.2,
# FOX 1.6 and the C++ standard library, each read with its capture
# dictionary of bench/data/. The DX files of wx and of the standard library
# are made twice, by the suite's own capture and by Universal Ctags
# (bench/ctags2dx.py); the class web's and the generator's benchmark runs
# over both.
#   bash scripts/bench.sh [benchmark-name ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j3 --target benchmarks
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for program in build/bench/*; do
    [ -f "$program" ] && [ -x "$program" ] && [ "$(basename "$program")" != childrun_launch ] && names+=("$(basename "$program")")
  done
fi

stdcxx=$(ls -d /usr/include/c++/*/ | sort -V | tail -n 1)
stdcxx=${stdcxx%/}
# Each tree with its dictionary.
trees=("/usr/include/FL bench/data/fltk.ini" "/usr/include/wx-3.2/wx bench/data/wx.ini"
  "/usr/include/fox-1.6 bench/data/fox.ini" "$stdcxx bench/data/stdcxx.ini")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The DX files of the real classes, made once: the suite's capture of a tree
# (capture_bench's measured child) and ctags' of the same tree.
dx_of() { # <name> <tree> <dictionary>: the capture's DX file of the tree
  [ -f "$work/$1.dx" ] || build/bench/capture_bench --capture "$work/$1.dx" "$2" "$3" >/dev/null 2>"$work/$1.log"
  echo "$work/$1.dx"
}
ctags_dx_of() { # <name> <tree>: ctags' DX file of the tree
  [ -f "$work/$1-ctags.dx" ] || python3 bench/ctags2dx.py -o "$work/$1-ctags.dx" "$2" >&2
  echo "$work/$1-ctags.dx"
}

for name in "${names[@]}"; do
  echo "== $name"
  case "$name" in
  capture_bench | intake_bench)
    # Every tree, each with its dictionary; a tree is compared only when
    # the capture reads at least 95% of its files whole.
    for tree in "${trees[@]}"; do
      read -r folder dictionary <<<"$tree"
      echo "-- $folder"
      "build/bench/$name" "$folder" "$dictionary"
    done
    ;;
  docgen_bench)
    # The web and the generator over wx and over the standard library, each
    # from the capture's DX and from ctags', beside two Doxygens over the
    # same headers (preprocessing off: the same classes; and on).
    echo "-- wx"
    "build/bench/$name" "$(dx_of wx /usr/include/wx-3.2/wx bench/data/wx.ini)" "$(ctags_dx_of wx /usr/include/wx-3.2/wx)" \
      -- /usr/include/wx-3.2/wx
    echo "-- $stdcxx"
    "build/bench/$name" "$(dx_of stdcxx "$stdcxx" bench/data/stdcxx.ini)" "$(ctags_dx_of stdcxx "$stdcxx")" -- "$stdcxx"
    ;;
  daorepo_bench)
    # The repository's import and export of the wx classes the capture
    # stored, beside raw SQLite with the same tables and indexes.
    nice -n 19 "build/bench/$name" "$(dx_of wx /usr/include/wx-3.2/wx bench/data/wx.ini)" "$work/export.dx"
    ;;
  foundry_bench)
    # Synthetic classes and the wx classes, each at 1, 2 and 4 times.
    nice -n 19 "build/bench/$name" 1700 "$(dx_of wx /usr/include/wx-3.2/wx bench/data/wx.ini)"
    ;;
  foundryimport_bench)
    # The foundry's import of ctags' DX file of the wx headers.
    nice -n 19 "build/bench/$name" "$(ctags_dx_of wx /usr/include/wx-3.2/wx)"
    ;;
  pgrepo_bench)
    # The repository on a server imports the wx headers (made into a DX file
    # with Universal Ctags; else the C++ standard library's), on
    # $ZRVN_BENCH_PG or on a server of its own started here. The server's
    # folder is one of its own: the server runs as another user, who cannot
    # enter the run's scratch folder.
    corpus=$(mktemp -d)
    headers=/usr/include/wx-3.2/wx
    [ -d "$headers" ] || headers=$(ls -d /usr/include/c++/*/ | tail -1)
    python3 bench/ctags2dx.py -o "$corpus/corpus.dx" "$headers"
    status=0
    pgdir=
    if [ -z "${ZRVN_BENCH_PG:-}" ]; then
      pgdir=$(mktemp -d /tmp/zrvn-pg.XXXXXX)
      eval "$(bash scripts/pgserver.sh start "$pgdir" | sed 's/ZRVN_TEST_PG/ZRVN_BENCH_PG/')"
    fi
    if [ -n "${ZRVN_BENCH_PG:-}" ]; then
      "build/bench/$name" "$corpus/corpus.dx" "$corpus/export.dx" || status=$?
    else
      echo "pgrepo_bench: no PostgreSQL server; skipped"
    fi
    if [ -n "$pgdir" ]; then
      bash scripts/pgserver.sh stop "$pgdir"
      unset ZRVN_BENCH_PG
    fi
    rm -rf "$corpus"
    [ $status -eq 0 ] || exit $status
    ;;
  composer_bench)
    # The composer over the largest class of wx, wxStyledTextCtrl, beside
    # its own class of 2,000 functions. The capture does not read that class
    # (its base list holds an "#if"), so ctags' DX of its header is taken.
    nice -n 19 "build/bench/$name" "$(ctags_dx_of stc /usr/include/wx-3.2/wx/stc/stc.h)" wxStyledTextCtrl
    ;;
  *)
    nice -n 19 "build/bench/$name"
    ;;
  esac
done
