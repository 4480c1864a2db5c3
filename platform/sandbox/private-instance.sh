#!/bin/bash
# The private instance behind the net service name SANDBOX.
#   private-instance.sh ensure ROOT   create on first use, start when stopped
#   private-instance.sh stop ROOT
#   private-instance.sh destroy ROOT  stop it and delete its data
# ROOT is the program's configuration folder; ROOT/sandbox/sandbox.conf holds
# the sample accounts' initial passwords and where the socket is. The server
# listens on a Unix socket in a private 0700 folder only, never on TCP.
#
# The server runs while a program uses it, however that program ends. Every
# user holds a shared lock on ROOT/sandbox/users.lock for as long as it uses
# the instance (the kernel lets go of it when the process ends, a crash
# included). `ensure` starts a watcher beside the server (`watch`, holding
# watch.lock for its life) that waits for that lock exclusively: once no user
# holds it, and still none after a short grace that lets a program started
# again at once find the server up, it stops the server and ends. It stops
# it holding the lock, so no user starts on a server being stopped: one who
# comes then waits, finds the server down and starts it again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/sandbox-lib.sh"

cmd=${1:-}
root=${2:-}
[[ -n $cmd && -n $root ]] || sandbox_die "usage: private-instance.sh ensure|stop|destroy ROOT"
state=$root/sandbox
mkdir -p "$state"
chmod 700 "$state"
state=$(cd "$state" && pwd)
root=$(dirname "$state")
conf=$state/sandbox.conf
cluster=$(sandbox_cluster_dir "$state")
data=$cluster/data
sock=$cluster/run
port=1521
# Seconds the server stays up without users.
idle_grace=5

# start_watcher: starts the watcher unless one runs. Under .init.lock, so
# two starts do not both start one.
start_watcher() {
  exec 8>>"$state/watch.lock"
  if flock -x -n 8; then
    # Its own session, holding none of the caller's files but the lock it
    # inherits: it outlives the program that started it.
    setsid /bin/bash "$here/private-instance.sh" watch "$root" </dev/null >"$state/stop.log" 2>&1 9>&- &
  fi
  exec 8>&-
}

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
  start_watcher
  ;;
watch)
  # Only as ensure starts it: fd 8 holds watch.lock.
  [[ -e /dev/fd/8 && /dev/fd/8 -ef $state/watch.lock ]] || sandbox_die "the watcher is started by ensure"
  exec 7<>"$state/users.lock"
  cd /
  while :; do
    flock -x 7
    flock -u 7
    sleep "$idle_grace"
    flock -x -n 7 || continue
    # An instance deleted meanwhile (and perhaps made anew at the same
    # place, with a watcher of its own) is not this watcher's to stop.
    [[ -e $state/users.lock && $state/users.lock -ef /dev/fd/7 ]] || break
    # Not while a start run by hand is under way.
    exec 6>>"$state/.init.lock"
    flock 6
    echo "$(date '+%F %T') no program uses the server any more: stopping it"
    sandbox_stop "$data"
    break
  done
  # watch.lock first: a start that waits for the other two then finds no
  # watcher and starts one.
  exec 8>&- 6>&- 7>&-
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
