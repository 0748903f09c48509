#!/usr/bin/env bash
# Generate Code over ctags' DX of the wx headers, and g++ over every header
# it wrote: how many pass -fsyntax-only, and why the others fail. A
# measurement, not a test; it prints counts.
#
#   bash bench/generated_headers.sh [build-dir]    (default build/)
#
# KEEP=1 keeps the scratch folder (the DX file, the headers, g++'s words)
# and names it.
#
# Needs the wx 3.2 headers, wx-config, Universal Ctags and the tool
# dxgenerate of the build (cmake --build build --target dxgenerate).
#
# Every class of the DX file gets its header (ctags gives each class the
# name of the header it came from, so the classes of one header share it:
# the run is told so by warning 1510, accepted as quiet mode accepts it,
# and the last class of a header holds the file). Each generated header is
# compiled twice with the wx include path:
# - alone, as it stands;
# - in context: after every public wx header (precompiled once), inside a
#   namespace of its own, so that its class is a new one beside wx's and the
#   names it uses (its bases among them) are wx's own.
# The failures in context are sorted by bench/generated_headers.py.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
wx=/usr/include/wx-3.2
jobs=${JOBS:-6}
tool="$build/bench/tools/dxgenerate"
[ -x "$tool" ] || { echo "no $tool: cmake --build $build --target dxgenerate" >&2; exit 1; }
[ -d "$wx/wx" ] || { echo "the wx 3.2 headers are not installed" >&2; exit 1; }
read -r -a wxflags <<<"$(wx-config --cxxflags)"
flags=(-std=c++17 "${wxflags[@]}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/ctags2dx.py -o "$work/wx.dx" "$wx/wx" >/dev/null
"$tool" "$work/wx.dx" "$work/gen" >"$work/run.txt"

# The context: wx.h and every public header that compiles on its own (the
# platform's own implementations come in through the public ones).
(cd "$wx" && find wx -name '*.h' -not -path '*/private/*' -not -path 'wx/generic/*' -not -path 'wx/gtk/*' \
  -not -path 'wx/unix/*' -not -name 'fmappriv.h' | sort) >"$work/public.txt"
export work
xargs -P "$jobs" -I{} sh -c 'h=$1; shift; printf "#include <%s>\n" "$h" | g++ -fsyntax-only "$@" -x c++ - \
  >/dev/null 2>&1 && echo "$h" || true' _ {} "${flags[@]}" <"$work/public.txt" | sort >"$work/usable.txt"
{
  echo '#include <wx/wx.h>'
  sed 's/.*/#include <&>/' "$work/usable.txt"
} >"$work/context.h"
g++ "${flags[@]}" -x c++-header "$work/context.h" -o "$work/context.h.gch"

mkdir -p "$work/alone" "$work/context" "$work/units"
for header in "$work"/gen/*; do
  name=$(basename "$header")
  printf '#include "context.h"\nnamespace zrvn_generated {\n#include "%s"\n}\n' "$header" >"$work/units/$name.cpp"
done
ls "$work/gen" | xargs -P "$jobs" -I{} sh -c 'h=$1; shift
  g++ -fsyntax-only "$@" -x c++ "$work/gen/$h" >"$work/alone/$h.err" 2>&1 || true
  g++ -fsyntax-only "$@" -I"$work" "$work/units/$h.cpp" >"$work/context/$h.err" 2>&1 || true' _ {} "${flags[@]}"
[ -z "${KEEP:-}" ] || { trap - EXIT; echo "kept in $work" >&2; }
python3 bench/generated_headers.py "$work/wx.dx" "$work/run.txt" "$work/alone" "$work/context" "$work/gen"
