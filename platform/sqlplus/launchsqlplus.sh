#!/bin/sh
# launchsqlplus.sh USER CONNECT [LIBRARY_FOLDER]
# Started by the program's SQL*Plus command inside a terminal: runs the
# line-mode client logged in as USER on CONNECT. The password comes in the
# environment (VZ_SQLPLUS_PASSWORD), which the client clears; it is never an
# argument, so the process list does not show it.
here=$(dirname "$0")
if [ -n "${3:-}" ] && [ -d "$3" ]; then
  LD_LIBRARY_PATH="$3${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  export LD_LIBRARY_PATH
fi
# The client sits in the program's bin folder, beside share/vantrel.
client="$here/../../bin/sqlplus"
[ -x "$client" ] || client="$here/sqlplus"
[ -x "$client" ] || client=sqlplus
if [ -n "${2:-}" ]; then
  "$client" "$1@$2"
else
  "$client" "$1"
fi
status=$?
# The terminal closes with the client: keep its last words readable.
printf '\nPress Enter to close this window.'
read -r _ || true
exit $status
