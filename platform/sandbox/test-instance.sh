#!/bin/bash
# Starts and stops the sandbox server that the database tests of one run share.
#   test-instance.sh start|stop STATE_DIR
set -euo pipefail
echo "sandbox test instance: not built yet ($1 $2)"
