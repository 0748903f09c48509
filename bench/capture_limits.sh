#!/usr/bin/env bash
# What the capture reads of today's libraries. The capture reads the C++ of
# before 2011: a file's capture ends at its first syntax error, which in
# these trees is mostly a construct of the C++ of 2011 and later. For each
# header tree, with its capture dictionary of bench/data/, the headers (the
# files ending in .h, .H, .hh, .hpp or .hxx; Qt's forwarding headers without
# an extension hold an include alone and are left out) are captured once
# (capture_bench --capture-list, with a capture log); the script prints the
# headers read whole and their share, and tallies the constructs that the
# log names where the other files stopped ("Construct not read by the
# capture: ..."), with the files that stopped at something else.
#   bash bench/capture_limits.sh        (after the benchmarks are built)
set -euo pipefail
cd "$(dirname "$0")/.."
bench=build/bench/capture_bench
[ -x "$bench" ] || cmake --build build --target capture_bench >/dev/null
qt=$(ls -d /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets 2>/dev/null | head -n 1 || true)
trees=("wx /usr/include/wx-3.2/wx bench/data/wx.ini" "FOX-1.6 /usr/include/fox-1.6 bench/data/fox.ini"
  "FLTK-1.3 /usr/include/FL bench/data/fltk.ini")
[ -n "$qt" ] && trees+=("Qt6-widgets $qt bench/data/qt6widgets.ini" "Qt6-widgets,no-dictionary $qt -")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tree in "${trees[@]}"; do
  read -r name folder dictionary <<<"$tree"
  if [ ! -d "$folder" ]; then
    echo "$name: $folder is not installed; skipped"
    continue
  fi
  find "$folder" -type f \( -name '*.h' -o -name '*.H' -o -name '*.hh' -o -name '*.hpp' -o -name '*.hxx' \) |
    sort >"$work/$name.list"
  ZRVN_BENCH_LOG="$work/$name.log" "$bench" --capture-list - "$work/$name.list" "$dictionary" "$work/$name.whole" \
    >/dev/null
  total=$(wc -l <"$work/$name.list")
  whole=$(wc -l <"$work/$name.whole")
  # The construct named in each file's section of the log (the first, where
  # the file stopped).
  awk '/^File: /{file=$2; next} /Construct not read by the capture: / && !(file in seen) {
      seen[file]=1; sub(/.*Construct not read by the capture: /, ""); print }' "$work/$name.log" >"$work/$name.named"
  named=$(wc -l <"$work/$name.named")
  awk -v n="$name" -v w="$whole" -v t="$total" 'BEGIN { printf "%-26s %4d of %4d headers read whole (%.1f%%)\n", n, w, t, t ? 100 * w / t : 0 }'
  sort "$work/$name.named" | uniq -c | sort -rn | awk '{ n=$1; $1=""; printf "    %4d stopped at%s\n", n, $0 }'
  echo "    $((total - whole - named)) stopped at something else (a macro the dictionary lacks, C++ the grammar has not)"
done
