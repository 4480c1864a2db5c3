#!/bin/bash
# The private instance behind the net service name SANDBOX.
#   private-instance.sh ensure ROOT   create on first use, start when stopped
#   private-instance.sh stop ROOT
#   private-instance.sh destroy ROOT  stop it and delete its data
# ROOT is the program's configuration folder; ROOT/sandbox/sandbox.conf holds
# the sample accounts' initial passwords and where the socket is. The server
# listens on a Unix socket in a private 0700 folder only, never on TCP.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/sandbox-lib.sh"

cmd=${1:-}
root=${2:-}
[[ -n $cmd && -n $root ]] || sandbox_die "usage: private-instance.sh ensure|stop ROOT"
state=$root/sandbox
mkdir -p "$state"
chmod 700 "$state"
state=$(cd "$state" && pwd)
conf=$state/sandbox.conf
cluster=$(sandbox_cluster_dir "$state")
data=$cluster/data
sock=$cluster/run
port=1521

case $cmd in
ensure)
  exec 9>"$state/.init.lock"
  flock 9
  scott=$(sandbox_conf_default "$conf" scott_password tiger)
  system=$(sandbox_conf_default "$conf" system_password manager)
  sandbox_conf_set "$conf" socket "$sock"
  sandbox_conf_set "$conf" port "$port"
  sandbox_conf_set "$conf" database "$SANDBOX_DB"
  sandbox_server_files "$cluster"
  if [[ ! -f $data/PG_VERSION ]]; then
    rm -rf "$data"
    sandbox_init "$data" "$sock" "$port" "$state"
  fi
  sandbox_start "$data" "$sock" "$port"
  sandbox_install "$sock" "$port" "$scott" "$system" "$state/personality.version"
  ;;
stop)
  sandbox_stop "$data"
  ;;
destroy)
  sandbox_remove_cluster "$cluster" "$state"
  rm -rf "$state"
  ;;
*)
  sandbox_die "unknown command $cmd"
  ;;
esac
