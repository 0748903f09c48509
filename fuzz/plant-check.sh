#!/usr/bin/env bash
# Shows that the fuzz targets can fail: plants two faults in a scratch copy
# of the tree, builds the targets that reach them, and runs each until it
# reports its fault (five minutes at most each). For review by hand; CI does
# not run it.
#
#   keymaptable: KeyEnd reads one past the end of a line that opens '<'
#                without a closing '>' (its loop runs to the line's size).
#   barurl:      BarReadUrl copies the URL's scheme before it checks the
#                URL's length.
#
# A target that reports the fault (the address sanitizer's report of a read
# past the input) passes; one that ends its time without a report fails the
# script. The scratch copy lies in build-plant/ (ignored by git, removed at
# the end unless ZRVN_PLANT_KEEP is set) and is built like the fuzz tree of
# scripts/fuzz.sh, with ccache when it is installed.
#   bash fuzz/plant-check.sh [seconds]   (default 300)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 5 ] && jobs=5

scratch=$PWD/build-plant
rm -rf "$scratch"
mkdir -p "$scratch/tree"
[ -n "${ZRVN_PLANT_KEEP:-}" ] || trap 'rm -rf "$scratch"' EXIT
# The tree as it stands, changes not yet committed included.
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$scratch/tree"

# Replaces `old` by `new` in `file` once; fails when `old` is not there, so
# that a change of the code cannot leave a fault unplanted.
plant() {
  python3 - "$@" <<'EOF'
import sys
path, old, new = sys.argv[1:4]
text = open(path).read()
if text.count(old) != 1:
    sys.exit(f"plant-check: the place to plant is not once in {path}")
open(path, "w").write(text.replace(old, new))
EOF
}

plant "$scratch/tree/src/keymaps/keymaptable.cpp" \
  '    for (std::size_t i = 1; i < line.size(); ++i) {' \
  '    for (std::size_t i = 1; i <= line.size(); ++i) {'
plant "$scratch/tree/src/automation/ide/barurl.cpp" \
  '    if (url.compare(0, sizeof kScheme - 1, kScheme) != 0)' \
  '    char scheme[sizeof kScheme] = {};
    __builtin_memcpy(scheme, url.data(), sizeof kScheme - 1);
    if (__builtin_memcmp(scheme, kScheme, sizeof kScheme - 1) != 0 || url.size() < sizeof kScheme - 1)'

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
echo "plant-check: building keymaptable_fuzz and barurl_fuzz in $scratch/tree/build-fuzz"
if ! { CC=clang CXX=clang++ cmake -S "$scratch/tree" -B "$scratch/tree/build-fuzz" -DZRVN_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" &&
  cmake --build "$scratch/tree/build-fuzz" -j "$jobs" --target keymaptable_fuzz barurl_fuzz zrvn_fuzz_runtime; } \
  >"$scratch/build.log" 2>&1; then
  tail -n 40 "$scratch/build.log"
  echo "plant-check: the planted tree does not build"
  exit 1
fi

missed=()
for reader in keymaptable barurl; do
  log=$scratch/$reader.log
  mkdir -p "$scratch/corpus/$reader" "$scratch/artifacts"
  args=(-max_total_time="$seconds" -seed=1 -print_final_stats=1 -artifact_prefix="$scratch/artifacts/$reader-")
  [ -f "fuzz/$reader/$reader.dict" ] && args+=(-dict="fuzz/$reader/$reader.dict")
  echo "plant-check: $reader for at most ${seconds}s"
  start=$(date +%s)
  if "$scratch/tree/build-fuzz/fuzz/${reader}_fuzz" "${args[@]}" "$scratch/corpus/$reader" "fuzz/$reader/corpus" \
    >"$log" 2>&1; then
    missed+=("$reader")
    echo "plant-check: $reader ran its time without a report"
    continue
  fi
  took=$(($(date +%s) - start))
  if grep -qE 'ERROR: AddressSanitizer: (heap|stack|global)-buffer-overflow' "$log"; then
    echo "plant-check: $reader reported the planted fault after ${took}s:"
    grep -E 'ERROR: AddressSanitizer|READ of size|^ *#[0-2] ' "$log" | head -n 5 | sed 's/^/  /'
    grep -E '^#[0-9]+' "$log" | tail -n 1 | sed 's/^/  last status: /' || true
  else
    missed+=("$reader")
    echo "plant-check: $reader failed, but not with the planted fault:"
    tail -n 20 "$log"
  fi
done

if [ ${#missed[@]} -gt 0 ]; then
  echo "plant-check: the planted fault was not reported by ${missed[*]}"
  exit 1
fi
echo "plant-check: every target reported its planted fault"
