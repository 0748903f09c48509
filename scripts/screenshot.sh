#!/usr/bin/env bash
# Takes a screenshot of a program of the user interface under a virtual X
# server, for a person to look at:
#
#     bash scripts/screenshot.sh <program> <output.png> [arguments...]
#
# The program prints "ready" on its standard output once its window is
# shown and updated (build/tests/ui_demo does), and quits when its standard
# input ends; the picture is taken in between, so nothing waits on a clock.
# Needs xvfb-run and scrot (scripts/setup.sh installs them). The virtual
# screen is 1024x768 unless ZRVN_SCREEN says otherwise (e.g. 2048x1536 for a
# program run with QT_SCALE_FACTOR=2).
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 <program> <output.png> [arguments...]" >&2
  exit 2
fi
program=$(realpath "$1")
output=$(realpath -m "$2")
shift 2

xvfb-run -a -s "-screen 0 ${ZRVN_SCREEN:-1024x768}x24" bash -s "$program" "$output" "$@" <<'INNER'
set -euo pipefail
program=$1
output=$2
shift 2
export QT_QPA_PLATFORM=xcb
coproc DEMO { "$program" "$@"; }
demoOut=${DEMO[0]}
demoIn=${DEMO[1]}
if ! read -r line <&"$demoOut" || [ "$line" != "ready" ]; then
  echo "screenshot: the program did not get ready" >&2
  exit 1
fi
scrot --overwrite "$output"
exec {demoIn}>&-
wait "$DEMO_PID"
INNER
echo "screenshot: $output"
