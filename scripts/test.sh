#!/bin/bash
# Installs what the build and the tests need, builds everything and runs the
# whole test suite (window tests under their own Xvfb server).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
cd "${VZ_BUILD_DIR:-$root/build}"
ctest -j"$(nproc)" --output-on-failure --timeout 900
