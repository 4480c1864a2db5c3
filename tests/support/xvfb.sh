#!/bin/bash
# Runs a window-test program against an X server of its own, so that tests
# running side by side never share focus or screen pixels.
#   xvfb.sh run PROGRAM [ARGS...]
set -uo pipefail
[[ ${1:-} == run ]] || { echo "usage: xvfb.sh run PROGRAM [ARGS...]" >&2; exit 2; }
shift
fdfile=$(mktemp)
# -displayfd makes the server pick a free display number itself (no races
# between servers started at the same moment); closed standard streams keep
# the test runner from waiting on it.
setsid Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -nolisten unix-abstract \
  3>"$fdfile" </dev/null >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -f "$fdfile"' EXIT
for _ in $(seq 200); do
  [[ -s $fdfile ]] && break
  sleep 0.05
done
num=$(tr -d '\n' <"$fdfile")
[[ -n $num ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$num
"$@"
