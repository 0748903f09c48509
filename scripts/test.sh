#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh
bash scripts/setup.sh
stage build bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
# One PostgreSQL server for the whole run, for the repository on a server;
# stopped and removed however the run ends.
pgdir=$(mktemp -d /tmp/zrvn-pg.XXXXXX)
pgserver=$PWD/scripts/pgserver.sh
trap 'bash "$pgserver" stop "$pgdir"' EXIT
eval "$(bash "$pgserver" start "$pgdir")"
cd build
stage tests ctest --output-on-failure -j "$jobs" "$@"
