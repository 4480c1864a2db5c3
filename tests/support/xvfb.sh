#!/bin/bash
# Starts, uses and stops the one X server that window tests share.
#   xvfb.sh start STATE | run STATE PROGRAM [ARGS...] | stop STATE
set -euo pipefail
cmd=$1 state=$2
shift 2
case $cmd in
start)
  if [[ -f $state ]]; then
    . "$state"
    kill "$XVFB_PID" 2>/dev/null || true
  fi
  fdfile=$(mktemp)
  # setsid and closed standard streams: the test runner must not wait on the server.
  setsid Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -nolisten unix-abstract \
    3>"$fdfile" </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    [[ -s $fdfile ]] && break
    sleep 0.05
  done
  num=$(tr -d '\n' <"$fdfile")
  rm -f "$fdfile"
  [[ -n $num ]] || { echo "Xvfb did not start" >&2; exit 1; }
  printf 'XVFB_PID=%s\nXVFB_DISPLAY=:%s\n' "$pid" "$num" >"$state"
  echo "Xvfb on :$num"
  ;;
run)
  . "$state"
  export DISPLAY=$XVFB_DISPLAY
  exec "$@"
  ;;
stop)
  if [[ -f $state ]]; then
    . "$state"
    kill "$XVFB_PID" 2>/dev/null || true
    rm -f "$state"
  fi
  ;;
esac
