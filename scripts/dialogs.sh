#!/usr/bin/env bash
# Writes a picture of every dialog of the user-interface library, offscreen,
# for a person to look at: one PNG per dialog template, a property sheet and
# the Auxiliary File Generator's wizard.
#
#     bash scripts/dialogs.sh [build folder] [output folder]
#
# The build folder defaults to build, the output folder to <build>/dialogs.
# Needs a build of the target ui_dialogs.
set -euo pipefail

build=${1:-build}
output=${2:-$build/dialogs}
program=$build/tests/ui_dialogs
if [ ! -x "$program" ]; then
  echo "dialogs: $program is missing; build the target ui_dialogs first" >&2
  exit 1
fi
QT_QPA_PLATFORM=offscreen "$program" "$output"
echo "dialogs: $output"
