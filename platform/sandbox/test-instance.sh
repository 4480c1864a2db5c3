#!/bin/bash
# Starts and stops the sandbox server that the database tests of one run share.
#   test-instance.sh start|stop|destroy STATE_DIR
# STATE_DIR/sandbox.conf tells the tests how to connect (see README.md).
# Starting again reuses the cluster; every start drops the users earlier runs
# left behind and reloads the sample schema, so each run begins alike.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/sandbox-lib.sh"

cmd=${1:-}
state=${2:-}
[[ -n $cmd && -n $state ]] || sandbox_die "usage: test-instance.sh start|stop STATE_DIR"
mkdir -p "$state"
state=$(cd "$state" && pwd)
conf=$state/sandbox.conf
cluster=$(sandbox_cluster_dir "$state")
data=$cluster/data
sock=$cluster/run

case $cmd in
start)
  exec 9>"$state/.lock"
  flock 9
  scott=$(sandbox_conf_default "$conf" scott_password tiger)
  system=$(sandbox_conf_default "$conf" system_password manager)
  port=$(sandbox_conf_get "$conf" port)
  if [[ ! -f $data/PG_VERSION ]]; then
    rm -rf "$data"
    port=$(sandbox_pick_port)
    sandbox_init "$data" "$sock" 127.0.0.1 "$port"
  fi
  if ! sandbox_running "$data"; then
    if [[ -z $port ]] || ! sandbox_port_free "$port"; then port=$(sandbox_pick_port); fi
    # Test data is thrown away, so durability is not worth waiting for.
    sandbox_start "$data" "$sock" "-p $port -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  fi
  sandbox_conf_set "$conf" port "$port"
  sandbox_conf_set "$conf" connect "//127.0.0.1:$port/$SANDBOX_DB"
  sandbox_conf_set "$conf" socket "$sock"
  sandbox_install "$sock" "$port" "$scott" "$system"
  sandbox_psql "$sock" "$port" "$SANDBOX_DB" -v scott_pw="$scott" -f "$SANDBOX_SQL_DIR/reset-tests.sql" \
    -f "$SANDBOX_SQL_DIR/scott.sql" >/dev/null
  echo "sandbox test instance ready: $(sandbox_conf_get "$conf" connect)"
  ;;
stop)
  [[ -d $data ]] && sandbox_stop "$data"
  echo "sandbox test instance stopped"
  ;;
destroy)
  sandbox_remove_cluster "$cluster" "$state"
  rm -f "$conf"
  echo "sandbox test instance deleted"
  ;;
*)
  sandbox_die "unknown command $cmd"
  ;;
esac
