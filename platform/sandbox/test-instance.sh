#!/bin/bash
# Starts and removes the sandbox server that the database tests of one run
# share.
#   test-instance.sh start|stop|destroy STATE_DIR
# STATE_DIR/sandbox.conf tells the tests how to connect (see README.md).
# The server listens on a Unix socket in a private 0700 folder only, never
# on TCP. `start` reuses a cluster left by an earlier run (dropping the users
# that run made and reloading the sample schema, so each run begins alike);
# the test run ends with `destroy`, which deletes the cluster.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/sandbox-lib.sh"

cmd=${1:-}
state=${2:-}
[[ -n $cmd && -n $state ]] || sandbox_die "usage: test-instance.sh start|stop|destroy STATE_DIR"
mkdir -p "$state"
chmod 700 "$state"
state=$(cd "$state" && pwd)
conf=$state/sandbox.conf
cluster=$(sandbox_cluster_dir "$state")
data=$cluster/data
sock=$cluster/run
# The number in the socket's file name; nothing listens on a TCP port.
port=1521

case $cmd in
start)
  exec 9>"$state/.lock"
  flock 9
  sandbox_remove_orphans
  scott=$(sandbox_conf_default "$conf" scott_password tiger)
  system=$(sandbox_conf_default "$conf" system_password manager)
  # Clusters of earlier versions listened on TCP: they are made anew.
  if [[ -f $data/PG_VERSION ]] && ! grep -qx "listen_addresses = ''" "$data/postgresql.conf"; then
    sandbox_remove_cluster "$cluster" "$state"
  fi
  sandbox_server_files "$cluster"
  if [[ ! -f $data/PG_VERSION ]]; then
    rm -rf "$data"
    sandbox_init "$data" "$sock" "$port" "$state"
  fi
  # Test data is thrown away, so durability is not worth waiting for.
  sandbox_start "$data" "$sock" "$port" "-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  sandbox_conf_set "$conf" port "$port"
  sandbox_conf_set "$conf" socket "$sock"
  sandbox_conf_set "$conf" connect \
    "(DESCRIPTION=(ADDRESS=(PROTOCOL=IPC)(KEY=$sock))(CONNECT_DATA=(SERVICE_NAME=${SANDBOX_DB^^})))"
  sandbox_install "$sock" "$port" "$scott" "$system"
  sandbox_psql_with_passwords "$scott" "$system" "$sock" "$port" "$SANDBOX_DB" \
    -f "$SANDBOX_SQL_DIR/reset-tests.sql" -f "$SANDBOX_SQL_DIR/scott.sql" >/dev/null
  echo "sandbox test instance ready: $(sandbox_conf_get "$conf" connect)"
  ;;
stop)
  sandbox_stop "$data"
  echo "sandbox test instance stopped"
  ;;
destroy)
  exec 9>"$state/.lock"
  flock 9
  sandbox_remove_cluster "$cluster" "$state"
  rm -f "$conf"
  echo "sandbox test instance deleted"
  ;;
*)
  sandbox_die "unknown command $cmd"
  ;;
esac
