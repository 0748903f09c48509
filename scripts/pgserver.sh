#!/usr/bin/env bash
# Starts or stops the PostgreSQL server of one test run: a cluster in a
# scratch folder, reached on a Unix socket in that folder (trust: the
# folder's socket only), run by a user other than root (initdb refuses
# root): the Debian `postgres` user when the script runs as root, else the
# caller. Where openssl is installed the server also takes TLS on the TCP
# socket of localhost only (127.0.0.1, the first free port from 55432),
# with a self-signed certificate made in the folder and a password
# (scram) that a libpq password file in the folder carries.
#
#   eval "$(bash scripts/pgserver.sh start DIR)"   # prints the export line
#   bash scripts/pgserver.sh stop DIR
#
# `start` prints `export ZRVN_TEST_PG='<libpq connection string>'`, which the
# repository tests read; without a server package it prints a line that
# unsets it and says why on stderr, and the server tests skip. With TLS it
# also prints ZRVN_TEST_PG_TLS (a connection string to localhost with
# sslmode=verify-full and the certificate as the root) and
# ZRVN_TEST_PG_OTHER_ROOT (a root certificate that did not sign the
# server's).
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
  as_owner "$bin/initdb" -D "$dir/data" -U zrvn --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --no-sync \
    >"$dir/initdb.log" 2>&1
  # Durability is of no use to a scratch cluster: no fsync, and many
  # connections for the tests that run side by side.
  options="-c unix_socket_directories=$dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200"
  tls=
  if command -v openssl >/dev/null 2>&1; then
    mkdir -p "$dir/tls"
    for name in server other; do
      openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost" \
        -keyout "$dir/tls/$name.key" -out "$dir/tls/$name.crt" >/dev/null 2>&1
    done
    chmod 600 "$dir/tls/"*.key
    [ "$(id -u)" = 0 ] && chown -R postgres: "$dir/tls"
    tls="-c ssl=on -c ssl_cert_file=$dir/tls/server.crt -c ssl_key_file=$dir/tls/server.key"
  fi
  # The port names the Unix socket too; with TLS it is the first one free
  # on localhost (a port taken makes the start fail, and the next is tried).
  port=5432
  started=
  if [ -n "$tls" ]; then
    for port in $(seq 55432 55531); do
      if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -o "$options $tls -c listen_addresses=127.0.0.1 -c port=$port" start >/dev/null 2>&1; then
        started=1
        break
      fi
    done
    [ -n "$started" ] || echo "pgserver: no free port on localhost for TLS; the TLS test skips" >&2
  fi
  if [ -z "$started" ]; then
    tls=
    port=5432
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o "$options -c listen_addresses= -c port=$port" \
      start >/dev/null
  fi
  echo "export ZRVN_TEST_PG='host=$dir port=$port user=zrvn dbname=postgres'"
  if [ -n "$tls" ]; then
    # The password, known to the server and to libpq's password file only.
    password=$(openssl rand -hex 16)
    "$bin/psql" -q -h "$dir" -p "$port" -U zrvn -d postgres -c "ALTER ROLE zrvn PASSWORD '$password'" >/dev/null
    (umask 077 && echo "localhost:$port:*:zrvn:$password" >"$dir/tls/pgpass")
    [ "$(id -u)" = 0 ] && chown root: "$dir/tls/pgpass" "$dir/tls/server.crt" "$dir/tls/other.crt" 2>/dev/null
    chmod 644 "$dir/tls/server.crt" "$dir/tls/other.crt"
    echo "export ZRVN_TEST_PG_TLS='host=localhost port=$port user=zrvn sslmode=verify-full sslrootcert=$dir/tls/server.crt passfile=$dir/tls/pgpass'"
    echo "export ZRVN_TEST_PG_OTHER_ROOT='$dir/tls/other.crt'"
  else
    echo "unset ZRVN_TEST_PG_TLS ZRVN_TEST_PG_OTHER_ROOT"
  fi
  ;;
stop)
  if [ -n "$bin" ] && [ -d "$dir/data" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
esac
