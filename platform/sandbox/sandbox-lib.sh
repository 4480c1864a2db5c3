#!/bin/bash
# Shared by test-instance.sh, private-instance.sh and install-personality.sh:
# creating, starting and stopping one sandbox server and installing the
# Oracle personality into it. Source it; it defines functions only.

SANDBOX_SQL_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sql"
# The server module of the translator: wherever SANDBOX_TRANSLATE_LIB says
# (as the server sees it), else beside the scripts when the build staged or
# installed it there.
if [[ -z ${SANDBOX_TRANSLATE_LIB:-} ]]; then
  SANDBOX_TRANSLATE_LIB=$(dirname "$SANDBOX_SQL_DIR")/lib/vz_ora_translate.so
  [[ -f $SANDBOX_TRANSLATE_LIB ]] || SANDBOX_TRANSLATE_LIB=""
fi
SANDBOX_PG_BIN="${SANDBOX_PG_BIN:-/usr/lib/postgresql/15/bin}"
SANDBOX_DB=orcl
# Bumped whenever the personality or the sample schema changes, so existing
# clusters get them reinstalled on their next start.
SANDBOX_PERSONALITY_VERSION=359

# The server libraries, in the one order that lets the PL/SQL debugger and
# the compile checks share PL/pgSQL's hook.
# The job queue's background worker (DBMS_JOB) is preloaded by its path
# when the build staged it: SANDBOX_JOB_QUEUE_LIB, else lib/ beside the scripts.
if [[ -z ${SANDBOX_JOB_QUEUE_LIB:-} ]]; then
  SANDBOX_JOB_QUEUE_LIB=$(dirname "$SANDBOX_SQL_DIR")/lib/vz_job_queue.so
  [[ -f $SANDBOX_JOB_QUEUE_LIB ]] || SANDBOX_JOB_QUEUE_LIB=""
fi
sandbox_set_preload() {
  SANDBOX_PRELOAD="shared_preload_libraries = 'plugin_debugger,plpgsql,plpgsql_check,pg_stat_statements${SANDBOX_JOB_QUEUE_LIB:+,\"$SANDBOX_JOB_QUEUE_LIB\"}'"
}
sandbox_set_preload

# The personality's files (sql/<name>.sql), in the order they install.
SANDBOX_SQL_FILES=(personality catalog_objects named_object_grants partition_names partition_ddl object_times index_constraint_state partition_foreign_keys storage_objects structure functions catalog catalog_dictionary object_types type_source catalog_browser
  plsql_catalog plsql_specs object_methods object_order dbms_utility ora_translate statement_time char_values plsql_runtime plsql_value_errors plsql_language dbms_metadata catalog_accounts dbms_aqadm scott
  catalog_storage trigger_heads catalog_triggers plsql_settings external_tables catalog_mviews explain_plan sql_trace
  dba_monitors session_counters dbms_job dbms_profiler
  dbms_system raw_hex sql_plan dbms_debug probe_debuginfo
  object_unordered plsql_runs_once plsql_guards
  char_semantics plsql_collections plsql_call_errors plsql_sql_calls plsql_block_cache plsql_dates
  trigger_ordering plsql_package_state
  plsql_compile_checks dbms_sql plsql_cursor_attributes plsql_timestamp_text plsql_subtype_values
  plsql_arg_conversions plsql_dynamic_commits plsql_time_zones
  plsql_sparse_collections plsql_object_kinds plsql_compile_schema dbms_lob plsql_synonyms
  plsql_output_lines dbms_sql_tables plsql_bind_sizes plsql_definer_rights plsql_function_mutating
  trigger_after_rows trigger_moves table_triggers constraint_names check_constraints interval_text plsql_object_nulls number_results catalog_trigger_cols plsql_multisets
  plsql_foreign_triggers interval_functions dbms_session_sleep plsql_ddl_commits plsql_direct_grants session_info plsql_trigger_errors interval_digits sys_collection_types view_replace
  datetime_month_days raw_text date_differences interval_literals ctas_rowids cursor_expressions dbms_assert plsql_record_elements
  number_aggregates binary_numbers
  schema_rights any_object_rights join_views date_string_rules number_log interval_precisions)

# SANDBOX_SQL_ARGS: psql's -f options for those files.
sandbox_sql_args() {
  SANDBOX_SQL_ARGS=()
  local f
  for f in "${SANDBOX_SQL_FILES[@]}"; do SANDBOX_SQL_ARGS+=(-f "$SANDBOX_SQL_DIR/$f.sql"); done
}

sandbox_die() { echo "sandbox: $*" >&2; exit 1; }

# The account the server runs as: PostgreSQL refuses to run as root.
sandbox_server_user() {
  if [[ $(id -u) -eq 0 ]]; then echo postgres; else id -un; fi
}

sandbox_as_server() {
  if [[ $(id -u) -eq 0 ]]; then
    # From a folder the account can enter: the caller's may be closed to it.
    (cd / && runuser -u postgres -- "$@")
  else
    "$@"
  fi
}

# Where root keeps the clusters: the server account cannot reach most homes
# (/root is 0700), so they live in that account's own home.
sandbox_cluster_home() {
  echo "$(getent passwd postgres | cut -d: -f6)/vantrel-sandbox"
}

# Folder holding the cluster and the socket for a state folder: the state
# folder itself, or as root a folder under sandbox_cluster_home keyed by the
# state folder's path.
sandbox_cluster_dir() {
  local state=$1
  if [[ $(id -u) -eq 0 ]]; then
    local key
    key=$(printf '%s' "$state" | sha1sum | cut -c1-16)
    echo "$(sandbox_cluster_home)/$key"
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

# sandbox_replace_file SRC DEST: makes DEST a copy of SRC readable by all.
# A changed file is replaced whole, never rewritten in place: a running
# server keeps the module it mapped.
sandbox_replace_file() {
  local tmp
  cmp -s "$1" "$2" && return 0
  tmp=$(mktemp "$2.XXXXXX") && cp "$1" "$tmp" && chmod 644 "$tmp" && mv -f "$tmp" "$2"
}

# sandbox_server_files CLUSTER: makes the files the server itself reads (the
# personality's scripts, which psql reads as the server's account, and the
# server modules) reachable by the server's account. As root the server runs
# as postgres, which cannot enter a build or installation folder under /root:
# those files are then used from a copy in the cluster's folder, brought up
# to date on every start.
sandbox_server_files() {
  [[ $(id -u) -eq 0 ]] || return 0
  local cluster=$1 copy=$1/files f unreadable=""
  for f in "$SANDBOX_SQL_DIR/personality.sql" ${SANDBOX_TRANSLATE_LIB:+"$SANDBOX_TRANSLATE_LIB"} \
           ${SANDBOX_JOB_QUEUE_LIB:+"$SANDBOX_JOB_QUEUE_LIB"}; do
    sandbox_as_server test -r "$f" || { unreadable=$(dirname "$f"); break; }
  done
  [[ -n $unreadable ]] || return 0
  local why="the server's account postgres cannot read $unreadable, and copying the server's files to $copy failed"
  local what="make $unreadable readable by postgres, or free space in $cluster"
  mkdir -p "$copy/sql" "$copy/lib" && chmod 755 "$copy" "$copy/sql" "$copy/lib" ||
    sandbox_die "$why: $what"
  for f in "$SANDBOX_SQL_DIR"/*.sql; do
    sandbox_replace_file "$f" "$copy/sql/${f##*/}" || sandbox_die "$why: $what"
  done
  SANDBOX_SQL_DIR=$copy/sql
  if [[ -n $SANDBOX_TRANSLATE_LIB ]]; then
    sandbox_replace_file "$SANDBOX_TRANSLATE_LIB" "$copy/lib/${SANDBOX_TRANSLATE_LIB##*/}" || sandbox_die "$why: $what"
    SANDBOX_TRANSLATE_LIB=$copy/lib/${SANDBOX_TRANSLATE_LIB##*/}
  fi
  if [[ -n $SANDBOX_JOB_QUEUE_LIB ]]; then
    sandbox_replace_file "$SANDBOX_JOB_QUEUE_LIB" "$copy/lib/${SANDBOX_JOB_QUEUE_LIB##*/}" || sandbox_die "$why: $what"
    SANDBOX_JOB_QUEUE_LIB=$copy/lib/${SANDBOX_JOB_QUEUE_LIB##*/}
  fi
  sandbox_set_preload
}

# The server settings of the personality's install: its DDL waits for the
# short transactions of whatever already works in the database (the job
# queue's worker polls SYS's tables once the install has made them) instead
# of failing at once as a user's DDL does.
SANDBOX_INSTALL_OPTIONS="-c sandbox.ddl_nowait=off"

# sandbox_psql SOCKETDIR PORT DB [psql args...]: runs psql as the bootstrap
# superuser over the private socket.
sandbox_psql() {
  local sock=$1 port=$2 db=$3
  shift 3
  PGOPTIONS="-c synchronous_commit=off $SANDBOX_INSTALL_OPTIONS" sandbox_as_server "$SANDBOX_PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$sock" -p "$port" \
    -U postgres -d "$db" "$@"
}

# sandbox_psql_with_passwords SCOTT_PW SYSTEM_PW SOCKETDIR PORT DB [psql args...]:
# sandbox_psql with the psql variables scott_pw and system_pw set for the
# scripts that follow. The passwords travel in the environment: on a command
# line `ps` would show them to every local user.
sandbox_psql_with_passwords() {
  local scott=$1 system=$2
  shift 2
  SANDBOX_SCOTT_PW=$scott SANDBOX_SYSTEM_PW=$system sandbox_psql "$1" "$2" "$3" \
    -c '\getenv scott_pw SANDBOX_SCOTT_PW' -c '\getenv system_pw SANDBOX_SYSTEM_PW' "${@:4}"
}

# sandbox_init DATA SOCK PORT STATE: a new cluster for the state folder
# STATE. The server listens on the Unix socket SOCK/.s.PGSQL.PORT only.
sandbox_init() {
  local data=$1 sock=$2 port=$3 state=$4 user cluster
  user=$(sandbox_server_user)
  cluster=$(dirname "$data")
  mkdir -p "$cluster" "$sock"
  chown "$user" "$cluster" "$sock" 2>/dev/null || true
  chmod 700 "$sock"
  # Whose cluster this is, so that one whose state folder is gone can be
  # told from one in use (sandbox_remove_orphans).
  printf '%s\n' "$state" >"$cluster/state-path"
  sandbox_as_server "$SANDBOX_PG_BIN/initdb" -D "$data" -U postgres -E UTF8 --locale=C.UTF-8 \
    -A trust --no-sync --no-instructions >"$cluster/initdb.log" 2>&1 ||
    sandbox_die "initdb failed: $(tail -5 "$cluster/initdb.log")"
  # The socket folder is private to the server account (and root), so the
  # bootstrap superuser may use it without a password; every Oracle login is
  # checked by password.
  sandbox_as_server tee "$data/pg_hba.conf" >/dev/null <<EOF
local all postgres trust
local all all scram-sha-256
EOF
  sandbox_as_server tee -a "$data/postgresql.conf" >/dev/null <<EOF
# sandbox settings
listen_addresses = ''
port = $port
unix_socket_directories = '$sock'
unix_socket_permissions = 0700
max_connections = 150
# Background workers: the job queue, parallel queries, and one session per
# running autonomous transaction.
max_worker_processes = 24
shared_buffers = 32MB
lc_messages = 'C'
password_encryption = scram-sha-256
log_min_messages = warning
$SANDBOX_PRELOAD
EOF
}

# sandbox_configure DATA: brings the settings of a cluster made by an
# earlier version up to date; fails when there was nothing to change.
sandbox_configure() {
  local conf=$1/postgresql.conf
  [[ -f $conf ]] || return 1
  grep -qxF "$SANDBOX_PRELOAD" "$conf" && return 1
  # The last setting in the file wins.
  sandbox_as_server tee -a "$conf" >/dev/null <<<"$SANDBOX_PRELOAD"
}

# sandbox_answers SOCK PORT: whether a server accepts connections on the socket.
sandbox_answers() {
  "$SANDBOX_PG_BIN/pg_isready" -q -h "$1" -p "$2" -d postgres -U postgres -t 3 >/dev/null 2>&1
}

# sandbox_cluster_pids DATA: the live server processes working in the data
# folder DATA: a server and its children, or the children of a killed
# server. Neither a zombie nor a process of another program that got
# a reused process id is among them.
sandbox_cluster_pids() {
  local data=$1 exe=$SANDBOX_PG_BIN/postgres p
  # -ef compares the files the links lead to, without a process per test.
  for p in /proc/[0-9]*; do
    [[ $p/cwd -ef $data && $p/exe -ef $exe ]] && echo "${p#/proc/}"
  done
  return 0
}

# sandbox_server_pid DATA: the process id of the server running on the data
# folder, or nothing. The pid file alone proves nothing: after
# a crash it may name a process that reused the id, or one not yet reaped.
sandbox_server_pid() {
  local data=$1 pid
  pid=$(head -1 "$data/postmaster.pid" 2>/dev/null || true)
  [[ $pid =~ ^[0-9]+$ ]] || return 0
  # (grep reads to the end: one that stopped at the first match would leave
  # the list's writer failing on a closed pipe in the log.)
  if sandbox_cluster_pids "$data" | grep -x "$pid" >/dev/null; then echo "$pid"; fi
  return 0
}

# sandbox_end_leftovers DATA: waits for the server processes still working
# in the data folder to end (children of a killed server end on their own
# once they notice), and kills those left after 5 s.
sandbox_end_leftovers() {
  local data=$1 left=()
  for i in $(seq 1 100); do
    mapfile -t left < <(sandbox_cluster_pids "$data")
    ((${#left[@]})) || return 0
    ((i == 50)) && { kill -KILL "${left[@]}" 2>/dev/null || true; }
    sleep 0.1
  done
  sandbox_die "processes of an earlier server do not end: ${left[*]}"
}

# sandbox_clear_stale DATA SOCK PORT: removes what a dead server left behind
# that would keep a new one from starting: children still attached to its
# shared memory, its pid file and its socket's lock file.
sandbox_clear_stale() {
  sandbox_end_leftovers "$1"
  rm -f "$1/postmaster.pid" "$2/.s.PGSQL.$3.lock" "$2/.s.PGSQL.$3"
}

# sandbox_start DATA SOCK PORT [extra postgres options]: makes sure that a
# server answers on the socket, starting one when none does.
sandbox_start() {
  local data=$1 sock=$2 port=$3 opts=${4:-} pid="" until=$((SECONDS + 30))
  mkdir -p "$sock"
  chown "$(sandbox_server_user)" "$sock" 2>/dev/null || true
  chmod 700 "$sock"
  # Preloaded libraries change only with a restart.
  if sandbox_configure "$data"; then sandbox_stop "$data"; fi
  # A server of ours that is starting or recovering gets time to answer.
  while ((SECONDS < until)); do
    sandbox_answers "$sock" "$port" && return 0
    pid=$(sandbox_server_pid "$data")
    [[ -n $pid ]] || break
    # One left stopping (a stop that did not finish) takes no login again:
    # it is stopped for good and started anew.
    if [[ $(sandbox_server_status "$data") == stopping ]]; then
      sandbox_stop "$data"
      pid=$(sandbox_server_pid "$data")
      break
    fi
    sleep 0.1
  done
  [[ -z $pid ]] || sandbox_die "the server (process $pid) runs but does not answer on $sock"
  sandbox_clear_stale "$data" "$sock" "$port"
  sandbox_as_server "$SANDBOX_PG_BIN/pg_ctl" -D "$data" -l "$data/server.log" -w -t 30 \
    -o "$opts" start >/dev/null 2>&1 9>&- ||
    sandbox_die "the server did not start: $(tail -5 "$data/server.log" 2>/dev/null)"
  sandbox_answers "$sock" "$port" ||
    sandbox_die "the server started but does not answer on $sock: $(tail -5 "$data/server.log" 2>/dev/null)"
}

# sandbox_stop DATA: stops the server of the data folder if one runs. Its
# pid file alone is not trusted: the process it names may be another's.
# A server process that does not take the fast stop (one held where it hears
# no signal but the end, such as a debug target still waiting for its
# debugger) would keep the server stopping for ever, refusing every login:
# then the server stops at once, and what is left of it is killed.
sandbox_stop() {
  [[ -d $1 ]] || return 0
  [[ -n $(sandbox_server_pid "$1") ]] || return 0
  sandbox_as_server "$SANDBOX_PG_BIN/pg_ctl" -D "$1" -m fast -w -t 15 stop >/dev/null 2>&1 && return 0
  [[ -n $(sandbox_server_pid "$1") ]] || { sandbox_end_leftovers "$1"; return 0; }
  echo "$(date '+%F %T') the server did not stop within 15 s: stopping it at once" >&2
  sandbox_as_server "$SANDBOX_PG_BIN/pg_ctl" -D "$1" -m immediate -w -t 15 stop >/dev/null 2>&1 || true
  sandbox_end_leftovers "$1"
}

# sandbox_server_status DATA: what the running server says it is doing
# ("starting", "ready", "stopping", "standby"), from its pid file.
sandbox_server_status() {
  sed -n '8{s/ *$//;p}' "$1/postmaster.pid" 2>/dev/null || true
}

# sandbox_remove_cluster CLUSTER STATE: stops the server and deletes the
# cluster's data, and its folder when it is not the state folder itself.
sandbox_remove_cluster() {
  local cluster=$1 state=$2
  sandbox_stop "$cluster/data"
  # A server its pid file does not name must not outlive its data.
  [[ ! -d $cluster/data ]] || sandbox_end_leftovers "$cluster/data"
  rm -rf "$cluster/data" "$cluster/run" "$cluster/initdb.log" "$cluster/state-path" "$cluster/files"
  [[ $cluster == "$state" ]] || rmdir "$cluster" 2>/dev/null || true
}

# sandbox_remove_orphans: deletes the clusters of state folders that no
# longer exist (a build or configuration folder deleted while its cluster
# was kept). Only root keeps clusters outside their state folders.
sandbox_remove_orphans() {
  [[ $(id -u) -eq 0 ]] || return 0
  local c state
  for c in "$(sandbox_cluster_home)"/*/; do
    c=${c%/}
    [[ -f $c/state-path ]] || continue
    state=$(head -1 "$c/state-path")
    [[ -n $state && ! -e $state ]] || continue
    sandbox_remove_cluster "$c" "$state"
  done
  return 0
}

# sandbox_install SOCK PORT SCOTT_PW SYSTEM_PW [STAMP_FILE]: creates the
# database when missing and installs the personality and the sample schema
# when they are older than this script. The stamp file saves asking the
# server on every start.
sandbox_install() {
  local sock=$1 port=$2 scott=$3 system=$4 stamp=${5:-} have
  # The stamp names the server module too: every session loads it by its
  # path, so a module that moved must be registered anew.
  if [[ -n $stamp && -f $stamp && $(cat "$stamp") == "$SANDBOX_PERSONALITY_VERSION $SANDBOX_TRANSLATE_LIB" ]]; then
    return 0
  fi
  if ! sandbox_psql "$sock" "$port" postgres -tAc \
      "SELECT 1 FROM pg_database WHERE datname = '$SANDBOX_DB'" | grep -q 1; then
    sandbox_psql "$sock" "$port" postgres -c "CREATE DATABASE $SANDBOX_DB" >/dev/null
  fi
  # A module registered by a build that has since gone (or that the server
  # cannot read) makes every new session of the database fail to start, this
  # script's own too: let go of it from outside; the install below registers
  # the current one.
  local loaded
  loaded=$(sandbox_psql "$sock" "$port" postgres -tAc \
    "SELECT substring(c FROM '^session_preload_libraries=(.*)$')
       FROM pg_db_role_setting s JOIN pg_database d ON d.oid = s.setdatabase, unnest(s.setconfig) c
      WHERE d.datname = '$SANDBOX_DB' AND s.setrole = 0 AND c LIKE 'session_preload_libraries=%'" 2>/dev/null || true)
  loaded=${loaded//\"/}
  if [[ -n $loaded ]] && ! sandbox_as_server test -r "$loaded"; then
    sandbox_psql "$sock" "$port" postgres -c "ALTER DATABASE $SANDBOX_DB RESET session_preload_libraries" >/dev/null
  fi
  have=$(sandbox_psql "$sock" "$port" "$SANDBOX_DB" -tAc \
    "SELECT description FROM pg_description d JOIN pg_namespace n ON n.oid = d.objoid
      WHERE n.nspname = 'SYS' AND d.classoid = 'pg_namespace'::regclass" 2>/dev/null || true)
  if [[ $have != "sandbox personality $SANDBOX_PERSONALITY_VERSION" ]]; then
    sandbox_sql_args
    sandbox_psql_with_passwords "$scott" "$system" "$sock" "$port" "$SANDBOX_DB" \
      -v version="$SANDBOX_PERSONALITY_VERSION" -v translate_lib="$SANDBOX_TRANSLATE_LIB" "${SANDBOX_SQL_ARGS[@]}" \
      -c "COMMENT ON SCHEMA \"SYS\" IS 'sandbox personality $SANDBOX_PERSONALITY_VERSION'" >/dev/null ||
      sandbox_die "installing the personality failed"
  else
    # The module may have moved with the build or the installation.
    sandbox_psql "$sock" "$port" "$SANDBOX_DB" -v translate_lib="$SANDBOX_TRANSLATE_LIB" \
      -f "$SANDBOX_SQL_DIR/ora_translate.sql" -f "$SANDBOX_SQL_DIR/plsql_runs_once.sql" >/dev/null ||
      sandbox_die "installing the server-side translator failed"
  fi
  [[ -z $stamp ]] || echo "$SANDBOX_PERSONALITY_VERSION $SANDBOX_TRANSLATE_LIB" >"$stamp"
}
