#!/bin/bash
# Installs the Oracle personality and the sample schema into an existing
# PostgreSQL 15 server that has orafce available.
#   install-personality.sh [psql connection options] 
# Example: install-personality.sh -h db.example.org -p 5432 -U postgres
# The connecting role must be a superuser. The database "orcl" is created
# when missing; SCOTT_PASSWORD and SYSTEM_PASSWORD (environment) set the
# sample accounts' initial passwords (defaults tiger and manager).
# SANDBOX_TRANSLATE_LIB names the translator's server module as that server
# sees it (default: lib/ beside these scripts); the server needs the
# packages postgresql-15-plpgsql-check and postgresql-15-pldebugger, and
# shared_preload_libraries as sandbox-lib.sh sets it (SANDBOX_PRELOAD).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/sandbox-lib.sh"
psql_cmd=(psql -X -q -v ON_ERROR_STOP=1 "$@")
export PGOPTIONS="${PGOPTIONS:+$PGOPTIONS }$SANDBOX_INSTALL_OPTIONS"
if ! "${psql_cmd[@]}" -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = '$SANDBOX_DB'" | grep -q 1; then
  "${psql_cmd[@]}" -d postgres -c "CREATE DATABASE $SANDBOX_DB"
fi
# The passwords reach psql through its environment, never its command line.
sandbox_sql_args
SANDBOX_SCOTT_PW=${SCOTT_PASSWORD:-tiger} SANDBOX_SYSTEM_PW=${SYSTEM_PASSWORD:-manager} \
  "${psql_cmd[@]}" -d "$SANDBOX_DB" -v version="$SANDBOX_PERSONALITY_VERSION" \
  -v translate_lib="$SANDBOX_TRANSLATE_LIB" \
  -c '\getenv scott_pw SANDBOX_SCOTT_PW' -c '\getenv system_pw SANDBOX_SYSTEM_PW' "${SANDBOX_SQL_ARGS[@]}" \
  -c "COMMENT ON SCHEMA \"SYS\" IS 'sandbox personality $SANDBOX_PERSONALITY_VERSION'" >/dev/null
echo "personality installed; connect with //HOST:PORT/$SANDBOX_DB"
