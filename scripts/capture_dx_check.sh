#!/usr/bin/env bash
# Checks that the capture writes the same DX, byte for byte, as a reference
# saved earlier: every header of a tree is captured by capture_bench's
# measured child (parse, symbol table and DX export) and the DX compared with
# the saved one, with its counts and the messages it wrote.
#   bash scripts/capture_dx_check.sh save <folder> [tree ...]
#   bash scripts/capture_dx_check.sh compare <folder> [tree ...]
# The trees default to the FLTK headers (/usr/include/FL). Each tree's DX is
# kept in <folder> under the tree's path with its slashes made underscores;
# keep the folder outside the repository. Set ZRVN_BUILD to use another build
# folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ] || { [ "$1" != save ] && [ "$1" != compare ]; }; then
  echo "usage: $0 save|compare <folder> [tree ...]" >&2
  exit 2
fi
mode=$1
folder=$2
shift 2
trees=("$@")
[ ${#trees[@]} -eq 0 ] && trees=(/usr/include/FL)
build=${ZRVN_BUILD:-build}
cmake --build "$build" -j3 --target capture_bench >/dev/null
mkdir -p "$folder"
status=0
for tree in "${trees[@]}"; do
  name=$(echo "${tree%/}" | tr / _)
  if [ "$mode" = save ]; then
    "$build/bench/capture_bench" --capture "$folder/$name.dx" "$tree" >"$folder/$name.counts" 2>"$folder/$name.log"
    echo "saved $folder/$name.dx ($(wc -c <"$folder/$name.dx") bytes)"
    continue
  fi
  work=$(mktemp -d)
  "$build/bench/capture_bench" --capture "$work/capture.dx" "$tree" >"$work/counts" 2>"$work/log"
  if cmp -s "$folder/$name.dx" "$work/capture.dx" && cmp -s "$folder/$name.log" "$work/log" && cmp -s <(cut -d' ' -f1-4 "$folder/$name.counts") <(cut -d' ' -f1-4 "$work/counts"); then
    echo "same     $tree ($(wc -c <"$work/capture.dx") bytes of DX)"
  else
    echo "DIFFERS  $tree"
    cmp "$folder/$name.dx" "$work/capture.dx" || true
    status=1
  fi
  rm -rf "$work"
done
exit $status
