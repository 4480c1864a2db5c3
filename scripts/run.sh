#!/bin/bash
# Installs what the program needs, builds it and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
export LANG=C.UTF-8
exec "${VZ_BUILD_DIR:-$root/build}/bin/vantrel"
