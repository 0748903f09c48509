#!/usr/bin/env bash
# Starts or stops the PostgreSQL server of one test run: a cluster in a
# scratch folder, reached on a Unix socket in that folder only (no TCP),
# run by a user other than root (initdb refuses root): the Debian
# `postgres` user when the script runs as root, else the caller.
#
#   eval "$(bash scripts/pgserver.sh start DIR)"   # prints the export line
#   bash scripts/pgserver.sh stop DIR
#
# `start` prints `export ZRVN_TEST_PG='<libpq connection string>'`, which the
# repository tests read; without a server package it prints a line that
# unsets it and says why on stderr, and the server tests skip.
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?scratch folder}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)

as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case $cmd in
start)
  if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "pgserver: no PostgreSQL server installed; the server repository's tests skip" >&2
    echo "unset ZRVN_TEST_PG"
    exit 0
  fi
  if [ "$(id -u)" = 0 ] && ! id postgres >/dev/null 2>&1; then
    echo "pgserver: no user postgres to run the server as; the server repository's tests skip" >&2
    echo "unset ZRVN_TEST_PG"
    exit 0
  fi
  mkdir -p "$dir"
  [ "$(id -u)" = 0 ] && chown postgres: "$dir"
  # Other users reach the socket (the tests of two logins on one server).
  chmod 755 "$dir"
  as_owner "$bin/initdb" -D "$dir/data" -U zrvn --auth=trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1
  # Durability is of no use to a scratch cluster: no fsync, and many
  # connections for the tests that run side by side.
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-c listen_addresses= -c unix_socket_directories=$dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null
  echo "export ZRVN_TEST_PG='host=$dir port=5432 user=zrvn dbname=postgres'"
  ;;
stop)
  if [ -n "$bin" ] && [ -d "$dir/data" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
esac
