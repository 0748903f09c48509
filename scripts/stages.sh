# Sourced by the run's scripts: each stage of a run adds its name and its
# seconds to the file that ZRVN_STAGE_LOG names (nothing when unset), so that
# .ci/run can show at its end where the time went.

# stage_record NAME SECONDS
stage_record() {
  [ -n "${ZRVN_STAGE_LOG:-}" ] && printf '%s\t%s\n' "$1" "$2" >>"$ZRVN_STAGE_LOG"
  return 0
}

# stage NAME COMMAND...: runs the command and records how long it took,
# whether or not it succeeded; returns the command's status.
stage() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  stage_record "$name" $((SECONDS - start))
  return $status
}

# stage_report: the stages recorded so far, one line each, and their sum.
stage_report() {
  [ -n "${ZRVN_STAGE_LOG:-}" ] && [ -s "$ZRVN_STAGE_LOG" ] || return 0
  awk -F '\t' '{ printf "stage: %-14s %4d:%02d\n", $1, $2 / 60, $2 % 60; total += $2 }
    END { printf "stage: %-14s %4d:%02d\n", "total", total / 60, total % 60 }' "$ZRVN_STAGE_LOG"
}
