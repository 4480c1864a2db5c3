#!/bin/bash
# Shared by test-instance.sh, private-instance.sh and install-personality.sh:
# creating, starting and stopping one sandbox server and installing the
# Oracle personality into it. Source it; it defines functions only.

SANDBOX_SQL_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sql"
SANDBOX_PG_BIN="${SANDBOX_PG_BIN:-/usr/lib/postgresql/15/bin}"
SANDBOX_DB=orcl
# Bumped whenever the personality or the sample schema changes, so existing
# clusters get them reinstalled on their next start.
SANDBOX_PERSONALITY_VERSION=22

sandbox_die() { echo "sandbox: $*" >&2; exit 1; }

# The account the server runs as: PostgreSQL refuses to run as root.
sandbox_server_user() {
  if [[ $(id -u) -eq 0 ]]; then echo postgres; else id -un; fi
}

sandbox_as_server() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# Folder holding the cluster and the socket for a state folder. As root the
# server account cannot reach most homes (/root is 0700), so the cluster lives
# in that account's own home, keyed by the state folder's path.
sandbox_cluster_dir() {
  local state=$1
  if [[ $(id -u) -eq 0 ]]; then
    local key
    key=$(printf '%s' "$state" | sha1sum | cut -c1-16)
    echo "$(getent passwd postgres | cut -d: -f6)/vantrel-sandbox/$key"
  else
    echo "$state"
  fi
}

sandbox_conf_get() {  # FILE KEY
  [[ -f $1 ]] || return 0
  sed -n "s/^$2=//p" "$1" | tail -1
}

sandbox_conf_set() {  # FILE KEY VALUE
  local f=$1 k=$2 v=$3 tmp
  [[ -f $f && $(sandbox_conf_get "$f" "$k") == "$v" ]] && return 0
  tmp=$(mktemp "$f.XXXXXX")
  { [[ -f $f ]] && grep -v "^$k=" "$f"; echo "$k=$v"; } >"$tmp" || true
  chmod 600 "$tmp"
  mv "$tmp" "$f"
}

# sandbox_conf_default FILE KEY DEFAULT: prints the key's value, storing
# DEFAULT first when the key has none.
sandbox_conf_default() {
  local v
  v=$(sandbox_conf_get "$1" "$2")
  [[ -n $v ]] || { v=$3; sandbox_conf_set "$1" "$2" "$v" || return 1; }
  echo "$v"
}

sandbox_port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

sandbox_pick_port() {
  local p
  for _ in $(seq 1 200); do
    p=$((20000 + RANDOM % 40000))
    if sandbox_port_free "$p"; then echo "$p"; return 0; fi
  done
  sandbox_die "no free TCP port found"
}

# sandbox_psql SOCKETDIR PORT DB [psql args...]: runs psql as the bootstrap
# superuser over the private socket.
sandbox_psql() {
  local sock=$1 port=$2 db=$3
  shift 3
  PGOPTIONS="-c synchronous_commit=off" sandbox_as_server "$SANDBOX_PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$sock" -p "$port" \
    -U postgres -d "$db" "$@"
}

# sandbox_init DATA SOCK LISTEN PORT: a new cluster (listen is "" for none).
sandbox_init() {
  local data=$1 sock=$2 listen=$3 port=$4 user
  user=$(sandbox_server_user)
  mkdir -p "$(dirname "$data")" "$sock"
  chown "$user" "$(dirname "$data")" "$sock" 2>/dev/null || true
  chmod 700 "$sock"
  sandbox_as_server "$SANDBOX_PG_BIN/initdb" -D "$data" -U postgres -E UTF8 --locale=C.UTF-8 \
    -A trust --no-sync --no-instructions >"$(dirname "$data")/initdb.log" 2>&1 ||
    sandbox_die "initdb failed: $(tail -5 "$(dirname "$data")/initdb.log")"
  # The socket folder is private to the server account (and root), so the
  # bootstrap superuser may use it without a password; every Oracle login is
  # checked by password.
  sandbox_as_server tee "$data/pg_hba.conf" >/dev/null <<EOF
local all postgres trust
local all all scram-sha-256
host all all 127.0.0.1/32 scram-sha-256
EOF
  sandbox_as_server tee -a "$data/postgresql.conf" >/dev/null <<EOF
# sandbox settings
listen_addresses = '$listen'
port = $port
unix_socket_directories = '$sock'
unix_socket_permissions = 0700
max_connections = 60
shared_buffers = 32MB
lc_messages = 'C'
password_encryption = scram-sha-256
log_min_messages = warning
EOF
}

sandbox_running() {  # DATA
  sandbox_as_server "$SANDBOX_PG_BIN/pg_ctl" -D "$1" status >/dev/null 2>&1
}

# sandbox_start DATA SOCK [extra postgres options]
sandbox_start() {
  local data=$1 sock=$2 opts=${3:-}
  mkdir -p "$sock"
  chown "$(sandbox_server_user)" "$sock" 2>/dev/null || true
  chmod 700 "$sock"
  sandbox_running "$data" && return 0
  sandbox_as_server "$SANDBOX_PG_BIN/pg_ctl" -D "$data" -l "$data/server.log" -w -t 30 \
    -o "$opts" start >/dev/null 2>&1 9>&- ||
    sandbox_die "the server did not start: $(tail -5 "$data/server.log" 2>/dev/null)"
}

sandbox_stop() {  # DATA
  sandbox_running "$1" || return 0
  sandbox_as_server "$SANDBOX_PG_BIN/pg_ctl" -D "$1" -m fast -w -t 30 stop >/dev/null 2>&1 || true
}

# sandbox_remove_cluster CLUSTER STATE: stops the server and deletes the
# cluster's data, and its folder when it is not the state folder itself.
sandbox_remove_cluster() {
  local cluster=$1 state=$2
  [[ -d $cluster/data ]] && sandbox_stop "$cluster/data"
  rm -rf "$cluster/data" "$cluster/run" "$cluster/initdb.log"
  [[ $cluster == "$state" ]] || rmdir "$cluster" 2>/dev/null || true
}

# sandbox_install SOCK PORT SCOTT_PW SYSTEM_PW [STAMP_FILE]: creates the
# database when missing and installs the personality and the sample schema
# when they are older than this script. The stamp file saves asking the
# server on every start.
sandbox_install() {
  local sock=$1 port=$2 scott=$3 system=$4 stamp=${5:-} have
  if [[ -n $stamp && -f $stamp && $(cat "$stamp") == "$SANDBOX_PERSONALITY_VERSION" ]]; then
    return 0
  fi
  if ! sandbox_psql "$sock" "$port" postgres -tAc \
      "SELECT 1 FROM pg_database WHERE datname = '$SANDBOX_DB'" | grep -q 1; then
    sandbox_psql "$sock" "$port" postgres -c "CREATE DATABASE $SANDBOX_DB" >/dev/null
  fi
  have=$(sandbox_psql "$sock" "$port" "$SANDBOX_DB" -tAc \
    "SELECT description FROM pg_description d JOIN pg_namespace n ON n.oid = d.objoid
      WHERE n.nspname = 'SYS' AND d.classoid = 'pg_namespace'::regclass" 2>/dev/null || true)
  if [[ $have != "sandbox personality $SANDBOX_PERSONALITY_VERSION" ]]; then
    sandbox_psql "$sock" "$port" "$SANDBOX_DB" -v version="$SANDBOX_PERSONALITY_VERSION" \
      -v scott_pw="$scott" -v system_pw="$system" \
      -f "$SANDBOX_SQL_DIR/personality.sql" -f "$SANDBOX_SQL_DIR/catalog.sql" \
      -f "$SANDBOX_SQL_DIR/catalog_dictionary.sql" \
      -f "$SANDBOX_SQL_DIR/scott.sql" \
      -c "COMMENT ON SCHEMA \"SYS\" IS 'sandbox personality $SANDBOX_PERSONALITY_VERSION'" >/dev/null ||
      sandbox_die "installing the personality failed"
  fi
  [[ -z $stamp ]] || echo "$SANDBOX_PERSONALITY_VERSION" >"$stamp"
}
