#!/bin/bash
# Configures and builds everything into build/ (quietly; the log is shown on failure).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VZ_BUILD_DIR:-$root/build}
export LANG=C.UTF-8 LC_ALL=C.UTF-8
log=$(mktemp)
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build"; } >"$log" 2>&1; then
  grep -E -B2 -A12 'error|Error|FAILED' "$log" | head -200 || tail -100 "$log"
  echo "Build failed (full log: $log)" >&2
  exit 1
fi
rm -f "$log"
echo "Built in $build"
