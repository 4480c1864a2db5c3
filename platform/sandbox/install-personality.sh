#!/bin/bash
# Installs the Oracle personality and the sample schema into an existing
# PostgreSQL 15 server that has orafce available.
#   install-personality.sh [psql connection options] 
# Example: install-personality.sh -h db.example.org -p 5432 -U postgres
# The connecting role must be a superuser. The database "orcl" is created
# when missing; SCOTT_PASSWORD and SYSTEM_PASSWORD (environment) set the
# sample accounts' initial passwords (defaults tiger and manager).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/sandbox-lib.sh"
psql_cmd=(psql -X -q -v ON_ERROR_STOP=1 "$@")
if ! "${psql_cmd[@]}" -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = '$SANDBOX_DB'" | grep -q 1; then
  "${psql_cmd[@]}" -d postgres -c "CREATE DATABASE $SANDBOX_DB"
fi
# The passwords reach psql through its environment, never its command line.
SANDBOX_SCOTT_PW=${SCOTT_PASSWORD:-tiger} SANDBOX_SYSTEM_PW=${SYSTEM_PASSWORD:-manager} \
  "${psql_cmd[@]}" -d "$SANDBOX_DB" -v version="$SANDBOX_PERSONALITY_VERSION" \
  -c '\getenv scott_pw SANDBOX_SCOTT_PW' -c '\getenv system_pw SANDBOX_SYSTEM_PW' \
  -f "$SANDBOX_SQL_DIR/personality.sql" -f "$SANDBOX_SQL_DIR/structure.sql" \
  -f "$SANDBOX_SQL_DIR/functions.sql" \
  -f "$SANDBOX_SQL_DIR/catalog.sql" -f "$SANDBOX_SQL_DIR/catalog_dictionary.sql" \
  -f "$SANDBOX_SQL_DIR/object_types.sql" \
  -f "$SANDBOX_SQL_DIR/scott.sql" \
  -c "COMMENT ON SCHEMA \"SYS\" IS 'sandbox personality $SANDBOX_PERSONALITY_VERSION'" >/dev/null
echo "personality installed; connect with //HOST:PORT/$SANDBOX_DB"
