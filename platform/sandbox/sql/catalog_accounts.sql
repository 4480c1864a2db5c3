-- Accounts as Oracle describes them: a user's tablespaces, quotas, profile
-- and lock; roles of the users' own; system privileges granted directly;
-- database links that really connect (postgres_fdw, to this server or
-- another sandbox); advanced queues as definitions. Installed after the
-- catalog files, whose user and role views it replaces.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;

CREATE EXTENSION IF NOT EXISTS postgres_fdw;
GRANT USAGE ON FOREIGN DATA WRAPPER postgres_fdw TO "SYS";
-- Tables read through a database link live here, one per user, remote
-- owner and name; the link's user mapping is the only way in.
CREATE SCHEMA IF NOT EXISTS "SYS$DBLINK" AUTHORIZATION "SYS";
GRANT USAGE ON SCHEMA "SYS$DBLINK" TO PUBLIC;
SET ROLE "SYS";

CREATE TABLE IF NOT EXISTS "SYS".sandbox_accounts (
  username name PRIMARY KEY,
  default_tablespace varchar(30) NOT NULL DEFAULT 'USERS',
  temporary_tablespace varchar(30) NOT NULL DEFAULT 'TEMP',
  profile varchar(128) NOT NULL DEFAULT 'DEFAULT',
  lock_date timestamp(0)
);
CREATE TABLE IF NOT EXISTS "SYS".sandbox_ts_quotas (
  username name NOT NULL,
  tablespace_name varchar(30) NOT NULL,
  max_bytes numeric NOT NULL,          -- -1: unlimited
  PRIMARY KEY (username, tablespace_name)
);
CREATE TABLE IF NOT EXISTS "SYS".sandbox_roles (
  role name PRIMARY KEY,
  created timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);
CREATE TABLE IF NOT EXISTS "SYS".sandbox_sys_privs (
  grantee name NOT NULL,
  privilege varchar(40) NOT NULL,
  admin_option boolean NOT NULL DEFAULT false,
  PRIMARY KEY (grantee, privilege)
);
-- Granted roles that are not among the user's default roles.
CREATE TABLE IF NOT EXISTS "SYS".sandbox_nondefault_roles (
  grantee name NOT NULL,
  granted_role name NOT NULL,
  PRIMARY KEY (grantee, granted_role)
);
CREATE TABLE IF NOT EXISTS "SYS".sandbox_queue_tables (
  owner name NOT NULL,
  queue_table name NOT NULL,
  object_type varchar(257) NOT NULL,
  sort_order varchar(22),
  multiple_consumers boolean NOT NULL DEFAULT false,
  user_comment varchar(50),
  PRIMARY KEY (owner, queue_table)
);
CREATE TABLE IF NOT EXISTS "SYS".sandbox_queues (
  owner name NOT NULL,
  name name NOT NULL,
  qid serial,
  queue_table name NOT NULL,
  queue_type varchar(20) NOT NULL DEFAULT 'NORMAL_QUEUE',
  max_retries numeric NOT NULL DEFAULT 5,
  retry_delay numeric NOT NULL DEFAULT 0,
  retention numeric NOT NULL DEFAULT 0,     -- seconds; -1 forever
  enqueue_enabled boolean NOT NULL DEFAULT false,
  dequeue_enabled boolean NOT NULL DEFAULT false,
  user_comment varchar(50),
  PRIMARY KEY (owner, name)
);
ALTER TABLE "SYS".sandbox_db_links ADD COLUMN IF NOT EXISTS link_id serial;
ALTER TABLE "SYS".sandbox_db_links ADD COLUMN IF NOT EXISTS shared boolean NOT NULL DEFAULT false;
REVOKE ALL ON "SYS".sandbox_accounts, "SYS".sandbox_ts_quotas, "SYS".sandbox_roles, "SYS".sandbox_sys_privs,
  "SYS".sandbox_nondefault_roles, "SYS".sandbox_queue_tables, "SYS".sandbox_queues FROM PUBLIC;

-- What Oracle knows of: system privileges, profiles, tablespaces.
CREATE OR REPLACE VIEW "SYS"."SYSTEM_PRIVILEGE_MAP" AS
  SELECT (-row_number() OVER (ORDER BY p))::numeric AS "PRIVILEGE", p::varchar(40) AS "NAME",
         0::numeric AS "PROPERTY"
    FROM unnest(ARRAY['ALTER ANY CLUSTER', 'ALTER ANY INDEX', 'ALTER ANY PROCEDURE', 'ALTER ANY ROLE',
         'ALTER ANY SEQUENCE', 'ALTER ANY TABLE', 'ALTER ANY TRIGGER', 'ALTER ANY TYPE', 'ALTER DATABASE',
         'ALTER PROFILE', 'ALTER SESSION', 'ALTER SYSTEM', 'ALTER TABLESPACE', 'ALTER USER', 'ANALYZE ANY',
         'AUDIT ANY', 'AUDIT SYSTEM', 'BECOME USER', 'COMMENT ANY TABLE', 'CREATE ANY CLUSTER',
         'CREATE ANY DIRECTORY', 'CREATE ANY INDEX', 'CREATE ANY LIBRARY', 'CREATE ANY MATERIALIZED VIEW',
         'CREATE ANY PROCEDURE', 'CREATE ANY SEQUENCE', 'CREATE ANY SYNONYM', 'CREATE ANY TABLE',
         'CREATE ANY TRIGGER', 'CREATE ANY TYPE', 'CREATE ANY VIEW', 'CREATE CLUSTER', 'CREATE DATABASE LINK',
         'CREATE INDEXTYPE', 'CREATE LIBRARY', 'CREATE MATERIALIZED VIEW', 'CREATE OPERATOR', 'CREATE PROCEDURE',
         'CREATE PROFILE', 'CREATE PUBLIC DATABASE LINK', 'CREATE PUBLIC SYNONYM', 'CREATE ROLE',
         'CREATE SEQUENCE', 'CREATE SESSION', 'CREATE SYNONYM', 'CREATE TABLE', 'CREATE TABLESPACE',
         'CREATE TRIGGER', 'CREATE TYPE', 'CREATE USER', 'CREATE VIEW', 'DEBUG ANY PROCEDURE',
         'DEBUG CONNECT SESSION', 'DELETE ANY TABLE', 'DROP ANY CLUSTER', 'DROP ANY DIRECTORY', 'DROP ANY INDEX',
         'DROP ANY PROCEDURE', 'DROP ANY ROLE', 'DROP ANY SEQUENCE', 'DROP ANY SYNONYM', 'DROP ANY TABLE',
         'DROP ANY TRIGGER', 'DROP ANY TYPE', 'DROP ANY VIEW', 'DROP PROFILE', 'DROP PUBLIC DATABASE LINK',
         'DROP PUBLIC SYNONYM', 'DROP TABLESPACE', 'DROP USER', 'EXECUTE ANY PROCEDURE', 'EXECUTE ANY TYPE',
         'GRANT ANY OBJECT PRIVILEGE', 'GRANT ANY PRIVILEGE', 'GRANT ANY ROLE', 'INSERT ANY TABLE',
         'LOCK ANY TABLE', 'MANAGE TABLESPACE', 'RESTRICTED SESSION', 'SELECT ANY DICTIONARY',
         'SELECT ANY SEQUENCE', 'SELECT ANY TABLE', 'UNLIMITED TABLESPACE', 'UPDATE ANY TABLE']) AS p;

CREATE OR REPLACE VIEW "SYS"."DBA_PROFILES" AS
  SELECT p::varchar(128) AS "PROFILE", r.name::varchar(32) AS "RESOURCE_NAME", r.kind::varchar(8) AS "RESOURCE_TYPE",
         r.lim::varchar(128) AS "LIMIT", 'NO'::varchar(3) AS "COMMON"
    FROM unnest(ARRAY['DEFAULT', 'MONITORING_PROFILE']) AS p
   CROSS JOIN (VALUES ('COMPOSITE_LIMIT', 'KERNEL', 'UNLIMITED'), ('SESSIONS_PER_USER', 'KERNEL', 'UNLIMITED'),
                      ('CPU_PER_SESSION', 'KERNEL', 'UNLIMITED'), ('CONNECT_TIME', 'KERNEL', 'UNLIMITED'),
                      ('IDLE_TIME', 'KERNEL', 'UNLIMITED'), ('FAILED_LOGIN_ATTEMPTS', 'PASSWORD', '10'),
                      ('PASSWORD_LIFE_TIME', 'PASSWORD', '180'), ('PASSWORD_LOCK_TIME', 'PASSWORD', '1'),
                      ('PASSWORD_GRACE_TIME', 'PASSWORD', '7')) AS r(name, kind, lim);

CREATE OR REPLACE VIEW "SYS"."DBA_TABLESPACES" AS SELECT * FROM "SYS"."USER_TABLESPACES";

-- The account columns of DBA_USERS and its kin.
CREATE OR REPLACE VIEW "SYS"."USERS$" AS
  SELECT s.owner::varchar(128) AS "USERNAME", s.user_id::numeric AS "USER_ID",
         CASE WHEN u.expired AND a.lock_date IS NOT NULL THEN 'EXPIRED & LOCKED'
              WHEN u.expired THEN 'EXPIRED' WHEN a.lock_date IS NOT NULL THEN 'LOCKED'
              ELSE 'OPEN' END::varchar(32) AS "ACCOUNT_STATUS",
         a.lock_date::oracle.date AS "LOCK_DATE", NULL::oracle.date AS "EXPIRY_DATE",
         coalesce(a.default_tablespace, 'USERS')::varchar(30) AS "DEFAULT_TABLESPACE",
         coalesce(a.temporary_tablespace, 'TEMP')::varchar(30) AS "TEMPORARY_TABLESPACE",
         s.created::oracle.date AS "CREATED", coalesce(a.profile, 'DEFAULT')::varchar(30) AS "PROFILE",
         s.owner AS "OWNER$", true AS "VISIBLE$"
    FROM "SYS"."ORA_SCHEMAS$" s JOIN "SYS".sandbox_users u ON u.username = s.owner
    LEFT JOIN "SYS".sandbox_accounts a ON a.username = s.owner;

DROP VIEW IF EXISTS "SYS"."DBA_USERS";
CREATE VIEW "SYS"."DBA_USERS" AS
  SELECT "USERNAME", "USER_ID", NULL::varchar(4000) AS "PASSWORD", "ACCOUNT_STATUS", "LOCK_DATE", "EXPIRY_DATE",
         "DEFAULT_TABLESPACE", "TEMPORARY_TABLESPACE", "CREATED", "PROFILE",
         'DEFAULT_CONSUMER_GROUP'::varchar(30) AS "INITIAL_RSRC_CONSUMER_GROUP",
         NULL::varchar(4000) AS "EXTERNAL_NAME", 'PASSWORD'::varchar(8) AS "AUTHENTICATION_TYPE"
    FROM "SYS"."USERS$";

CREATE OR REPLACE VIEW "SYS"."DBA_TS_QUOTAS" AS
  SELECT q.tablespace_name::varchar(30) AS "TABLESPACE_NAME", q.username::varchar(128) AS "USERNAME",
         0::numeric AS "BYTES", q.max_bytes AS "MAX_BYTES", 0::numeric AS "BLOCKS",
         CASE WHEN q.max_bytes < 0 THEN -1 ELSE ceil(q.max_bytes / 8192) END::numeric AS "MAX_BLOCKS",
         'NO'::varchar(3) AS "DROPPED"
    FROM "SYS".sandbox_ts_quotas q;
CREATE OR REPLACE VIEW "SYS"."USER_TS_QUOTAS" AS
  SELECT "TABLESPACE_NAME", "BYTES", "MAX_BYTES", "BLOCKS", "MAX_BLOCKS", "DROPPED"
    FROM "SYS"."DBA_TS_QUOTAS" WHERE "USERNAME" = current_user;

CREATE OR REPLACE VIEW "SYS"."DBA_ROLES" AS
  SELECT r::varchar(128) AS "ROLE", 'NO'::varchar(8) AS "PASSWORD_REQUIRED",
         'NONE'::varchar(11) AS "AUTHENTICATION_TYPE"
    FROM unnest(ARRAY['CONNECT', 'RESOURCE', 'DBA']) AS r
  UNION ALL
  SELECT (o.role COLLATE "default")::varchar(128), 'NO'::varchar(8), 'NONE'::varchar(11) FROM "SYS".sandbox_roles o;

CREATE OR REPLACE VIEW "SYS"."DBA_ROLE_PRIVS" AS
  SELECT m.rolname::varchar(128) AS "GRANTEE", r.rolname::varchar(128) AS "GRANTED_ROLE",
         CASE WHEN a.admin_option THEN 'YES' ELSE 'NO' END::varchar(3) AS "ADMIN_OPTION",
         CASE WHEN EXISTS (SELECT FROM "SYS".sandbox_nondefault_roles n
                            WHERE n.grantee = m.rolname AND n.granted_role = r.rolname)
              THEN 'NO' ELSE 'YES' END::varchar(3) AS "DEFAULT_ROLE"
    FROM pg_auth_members a JOIN pg_roles r ON r.oid = a.roleid JOIN pg_roles m ON m.oid = a.member
   WHERE (r.rolname IN ('CONNECT', 'RESOURCE', 'DBA')
          OR EXISTS (SELECT FROM "SYS".sandbox_roles o WHERE o.role = r.rolname))
     AND (m.rolname IN ('CONNECT', 'RESOURCE', 'DBA')
          OR EXISTS (SELECT FROM "SYS".sandbox_roles o WHERE o.role = m.rolname)
          OR EXISTS (SELECT FROM "SYS".sandbox_users u WHERE u.username = m.rolname));

CREATE OR REPLACE VIEW "SYS"."DBA_SYS_PRIVS" AS
  SELECT v.grantee::varchar(128) AS "GRANTEE", v.privilege::varchar(40) AS "PRIVILEGE",
         'NO'::varchar(3) AS "ADMIN_OPTION"
    FROM (VALUES ('CONNECT', 'CREATE SESSION'),
                 ('RESOURCE', 'CREATE CLUSTER'), ('RESOURCE', 'CREATE INDEXTYPE'), ('RESOURCE', 'CREATE OPERATOR'),
                 ('RESOURCE', 'CREATE PROCEDURE'), ('RESOURCE', 'CREATE SEQUENCE'), ('RESOURCE', 'CREATE TABLE'),
                 ('RESOURCE', 'CREATE TRIGGER'), ('RESOURCE', 'CREATE TYPE'),
                 ('DBA', 'CREATE USER'), ('DBA', 'ALTER USER'), ('DBA', 'DROP USER'), ('DBA', 'SELECT ANY TABLE'),
                 ('DBA', 'SELECT ANY DICTIONARY'), ('DBA', 'CREATE PUBLIC SYNONYM'), ('DBA', 'DROP PUBLIC SYNONYM'),
                 ('DBA', 'CREATE ANY DIRECTORY'), ('DBA', 'DROP ANY DIRECTORY'),
                 ('DBA', 'CREATE PUBLIC DATABASE LINK'), ('DBA', 'ALTER SYSTEM')) AS v(grantee, privilege)
  UNION ALL
  SELECT (p.grantee COLLATE "default")::varchar(128), p.privilege::varchar(40),
         CASE WHEN p.admin_option THEN 'YES' ELSE 'NO' END::varchar(3)
    FROM "SYS".sandbox_sys_privs p;
CREATE OR REPLACE VIEW "SYS"."USER_SYS_PRIVS" AS
  SELECT p."GRANTEE" AS "USERNAME", p."PRIVILEGE", p."ADMIN_OPTION"
    FROM "SYS"."DBA_SYS_PRIVS" p WHERE p."GRANTEE" = current_user;

GRANT SELECT ON "SYS"."SYSTEM_PRIVILEGE_MAP", "SYS"."USER_TS_QUOTAS", "SYS"."USER_SYS_PRIVS" TO PUBLIC;
GRANT SELECT ON "SYS"."DBA_PROFILES", "SYS"."DBA_TABLESPACES", "SYS"."DBA_USERS", "SYS"."DBA_TS_QUOTAS",
  "SYS"."DBA_ROLES", "SYS"."DBA_ROLE_PRIVS", "SYS"."DBA_SYS_PRIVS" TO "DBA";

-- CREATE / ALTER USER: the account clauses, as a JSON object the translator
-- writes: default_tablespace, temporary_tablespace, profile, lock (true /
-- false), quotas ([{"ts":..,"bytes":..}], bytes -1 unlimited), default_roles
-- ({"kind":"ALL"|"NONE"|"LIST","roles":[..]}).
CREATE OR REPLACE FUNCTION "SYS".ora_account(uname text, opts jsonb) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  q jsonb;
  ts text;
  r text;
  granted text[];
BEGIN
  IF NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  IF NOT "SYS".is_oracle_user(uname) THEN
    PERFORM "SYS".ora_error(1918, format('user ''%s'' does not exist', uname));
  END IF;
  INSERT INTO "SYS".sandbox_accounts (username) VALUES (uname) ON CONFLICT DO NOTHING;
  FOREACH ts IN ARRAY ARRAY[opts->>'default_tablespace', opts->>'temporary_tablespace'] LOOP
    IF ts IS NOT NULL AND NOT EXISTS (SELECT FROM "SYS"."USER_TABLESPACES" t WHERE t."TABLESPACE_NAME" = ts) THEN
      PERFORM "SYS".ora_error(959, format('tablespace ''%s'' does not exist', ts));
    END IF;
  END LOOP;
  IF opts ? 'default_tablespace' THEN
    IF (SELECT t."CONTENTS" FROM "SYS"."USER_TABLESPACES" t
         WHERE t."TABLESPACE_NAME" = opts->>'default_tablespace') <> 'PERMANENT' THEN
      PERFORM "SYS".ora_error(12910, 'cannot specify temporary tablespace as default tablespace');
    END IF;
    UPDATE "SYS".sandbox_accounts SET default_tablespace = opts->>'default_tablespace' WHERE username = uname;
  END IF;
  IF opts ? 'temporary_tablespace' THEN
    IF (SELECT t."CONTENTS" FROM "SYS"."USER_TABLESPACES" t
         WHERE t."TABLESPACE_NAME" = opts->>'temporary_tablespace') <> 'TEMPORARY' THEN
      PERFORM "SYS".ora_error(12911, 'permanent tablespace cannot be temporary tablespace');
    END IF;
    UPDATE "SYS".sandbox_accounts SET temporary_tablespace = opts->>'temporary_tablespace' WHERE username = uname;
  END IF;
  IF opts ? 'profile' THEN
    IF NOT EXISTS (SELECT FROM "SYS"."DBA_PROFILES" p WHERE p."PROFILE" = opts->>'profile') THEN
      PERFORM "SYS".ora_error(2380, format('profile %s does not exist', opts->>'profile'));
    END IF;
    UPDATE "SYS".sandbox_accounts SET profile = opts->>'profile' WHERE username = uname;
  END IF;
  IF opts ? 'lock' THEN
    UPDATE "SYS".sandbox_accounts
       SET lock_date = CASE WHEN (opts->>'lock')::boolean THEN coalesce(lock_date, localtimestamp(0)) END
     WHERE username = uname;
  END IF;
  FOR q IN SELECT * FROM jsonb_array_elements(coalesce(opts->'quotas', '[]')) LOOP
    ts := q->>'ts';
    IF NOT EXISTS (SELECT FROM "SYS"."USER_TABLESPACES" t WHERE t."TABLESPACE_NAME" = ts) THEN
      PERFORM "SYS".ora_error(959, format('tablespace ''%s'' does not exist', ts));
    END IF;
    IF (SELECT t."CONTENTS" FROM "SYS"."USER_TABLESPACES" t WHERE t."TABLESPACE_NAME" = ts) <> 'PERMANENT' THEN
      PERFORM "SYS".ora_error(30041, 'Cannot grant quota on the tablespace');
    END IF;
    -- QUOTA 0 removes the row, as on Oracle.
    IF (q->>'bytes')::numeric = 0 THEN
      DELETE FROM "SYS".sandbox_ts_quotas WHERE username = uname AND tablespace_name = ts;
    ELSE
      INSERT INTO "SYS".sandbox_ts_quotas VALUES (uname, ts, (q->>'bytes')::numeric)
        ON CONFLICT (username, tablespace_name) DO UPDATE SET max_bytes = excluded.max_bytes;
    END IF;
  END LOOP;
  IF opts ? 'default_roles' THEN
    SELECT array_agg(p."GRANTED_ROLE"::text) INTO granted FROM "SYS"."DBA_ROLE_PRIVS" p WHERE p."GRANTEE" = uname;
    granted := coalesce(granted, '{}');
    FOR r IN SELECT jsonb_array_elements_text(coalesce(opts->'default_roles'->'roles', '[]')) LOOP
      IF NOT r = ANY (granted) THEN
        PERFORM "SYS".ora_error(1955, format('DEFAULT ROLE ''%s'' not granted to user', r));
      END IF;
    END LOOP;
    DELETE FROM "SYS".sandbox_nondefault_roles WHERE grantee = uname;
    INSERT INTO "SYS".sandbox_nondefault_roles
      SELECT uname, g FROM unnest(granted) AS g
       WHERE CASE opts->'default_roles'->>'kind'
               WHEN 'NONE' THEN true
               WHEN 'ALL' THEN g IN (SELECT jsonb_array_elements_text(opts->'default_roles'->'roles'))
               ELSE g NOT IN (SELECT jsonb_array_elements_text(opts->'default_roles'->'roles')) END;
  END IF;
END $$;

CREATE OR REPLACE FUNCTION "SYS".account_locked() RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT EXISTS (SELECT FROM "SYS".sandbox_accounts WHERE username = session_user AND lock_date IS NOT NULL)
$$;

-- CREATE ROLE / DROP ROLE: roles are server roles no one logs in with.
CREATE OR REPLACE FUNCTION "SYS".ora_create_role(rname text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = rname) THEN
    PERFORM "SYS".ora_error(1921, format('role name ''%s'' conflicts with another user or role name', rname));
  END IF;
  EXECUTE format('CREATE ROLE %I NOLOGIN', rname);
  -- The creator may grant it on, as on Oracle.
  EXECUTE format('GRANT %I TO %I WITH ADMIN OPTION', rname, session_user);
  INSERT INTO "SYS".sandbox_roles (role) VALUES (rname);
END $$;
CREATE OR REPLACE FUNCTION "SYS".ora_drop_role(rname text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  IF NOT EXISTS (SELECT FROM "SYS".sandbox_roles WHERE role = rname) THEN
    PERFORM "SYS".ora_error(1919, format('role ''%s'' does not exist', rname));
  END IF;
  EXECUTE format('DROP OWNED BY %I', rname);
  EXECUTE format('DROP ROLE %I', rname);
  DELETE FROM "SYS".sandbox_roles WHERE role = rname;
  DELETE FROM "SYS".sandbox_sys_privs WHERE grantee = rname;
  DELETE FROM "SYS".sandbox_nondefault_roles WHERE granted_role = rname;
END $$;

-- GRANT / REVOKE of system privileges and roles (no ON clause). Each item
-- is a role or a privilege of SYSTEM_PRIVILEGE_MAP; grantees are users,
-- roles or PUBLIC.
CREATE OR REPLACE FUNCTION "SYS".ora_grant_system(items text[], grantees text[], admin boolean,
                                                 is_grant boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  item text;
  g text;
  is_role boolean;
BEGIN
  FOREACH g IN ARRAY grantees LOOP
    IF g <> 'PUBLIC' AND NOT EXISTS (SELECT FROM "SYS"."DBA_ROLES" r WHERE r."ROLE" = g)
       AND NOT "SYS".is_oracle_user(g) AND g NOT IN ('SYS', 'SYSTEM') THEN
      PERFORM "SYS".ora_error(1917, format('user or role ''%s'' does not exist', g));
    END IF;
  END LOOP;
  FOREACH item IN ARRAY items LOOP
    is_role := EXISTS (SELECT FROM "SYS"."DBA_ROLES" r WHERE r."ROLE" = item);
    IF NOT is_role AND NOT EXISTS (SELECT FROM "SYS"."SYSTEM_PRIVILEGE_MAP" m WHERE m."NAME" = item) THEN
      IF position(' ' IN item) > 0 THEN
        PERFORM "SYS".ora_error(990, 'missing or invalid privilege');
      END IF;
      PERFORM "SYS".ora_error(1919, format('role ''%s'' does not exist', item));
    END IF;
    IF is_role THEN
      IF NOT "SYS".is_dba() AND NOT EXISTS (
          SELECT FROM pg_auth_members a JOIN pg_roles r ON r.oid = a.roleid JOIN pg_roles m ON m.oid = a.member
           WHERE r.rolname = item AND m.rolname = session_user AND a.admin_option) THEN
        PERFORM "SYS".ora_error(1932, format('ADMIN option not granted for role ''%s''', item));
      END IF;
      FOREACH g IN ARRAY grantees LOOP
        IF g = item THEN
          PERFORM "SYS".ora_error(1934, 'circular role grant detected');
        END IF;
        IF is_grant THEN
          EXECUTE format('GRANT %I TO %s%s', item, CASE WHEN g = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(g) END,
                         CASE WHEN admin THEN ' WITH ADMIN OPTION' ELSE '' END);
        ELSE
          IF NOT EXISTS (SELECT FROM "SYS"."DBA_ROLE_PRIVS" p WHERE p."GRANTEE" = g AND p."GRANTED_ROLE" = item) THEN
            PERFORM "SYS".ora_error(1951, format('ROLE ''%s'' not granted to ''%s''', item, g));
          END IF;
          EXECUTE format('REVOKE %I FROM %s', item, CASE WHEN g = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(g) END);
          DELETE FROM "SYS".sandbox_nondefault_roles WHERE grantee = g AND granted_role = item;
        END IF;
      END LOOP;
    ELSE
      IF NOT "SYS".is_dba() AND NOT EXISTS (
          SELECT FROM "SYS".sandbox_sys_privs p
           WHERE p.grantee = session_user AND p.privilege = item AND p.admin_option) THEN
        PERFORM "SYS".ora_error(1031, 'insufficient privileges');
      END IF;
      FOREACH g IN ARRAY grantees LOOP
        IF is_grant THEN
          INSERT INTO "SYS".sandbox_sys_privs VALUES (g, item, admin)
            ON CONFLICT (grantee, privilege) DO UPDATE SET admin_option = sandbox_sys_privs.admin_option OR admin;
        ELSE
          DELETE FROM "SYS".sandbox_sys_privs WHERE grantee = g AND privilege = item;
          IF NOT FOUND THEN
            PERFORM "SYS".ora_error(1952, 'system privileges not granted to ''' || g || '''');
          END IF;
        END IF;
      END LOOP;
    END IF;
  END LOOP;
END $$;

-- A user's account rows go with the user.
CREATE OR REPLACE FUNCTION "SYS".forget_account(uname text) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog AS $$
  DELETE FROM "SYS".sandbox_accounts WHERE username = uname;
  DELETE FROM "SYS".sandbox_ts_quotas WHERE username = uname;
  DELETE FROM "SYS".sandbox_sys_privs WHERE grantee = uname;
  DELETE FROM "SYS".sandbox_nondefault_roles WHERE grantee = uname;
  DELETE FROM "SYS".sandbox_queues WHERE owner = uname;
  DELETE FROM "SYS".sandbox_queue_tables WHERE owner = uname;
  DELETE FROM "SYS".sandbox_named_privs WHERE kind = 'QUEUE' AND owner = uname;
$$;

REVOKE ALL ON FUNCTION "SYS".ora_account(text, jsonb), "SYS".ora_create_role(text), "SYS".ora_drop_role(text),
  "SYS".forget_account(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".ora_account(text, jsonb), "SYS".ora_create_role(text), "SYS".ora_drop_role(text)
  TO "DBA";

-- Database links that connect. The connect string names the server:
-- (PROTOCOL=IPC)(KEY=dir), (HOST=h)(PORT=p) or //host[:port]/service; an
-- empty one is this database.
CREATE OR REPLACE FUNCTION "SYS".db_link_target(host text, OUT h text, OUT p text, OUT db text)
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  m text[];
BEGIN
  h := current_setting('unix_socket_directories');
  p := current_setting('port');
  db := current_database();
  IF coalesce(host, '') = '' THEN
    RETURN;
  END IF;
  IF host ~ '^//' THEN
    m := regexp_match(host, '^//([^:/]+)(?::([0-9]+))?(?:/(.*))?$');
    IF m IS NULL THEN
      PERFORM "SYS".ora_error(12154, 'TNS:could not resolve the connect identifier specified');
    END IF;
    h := m[1];
    p := coalesce(m[2], '1521');
    db := lower(coalesce(m[3], db));
    RETURN;
  END IF;
  IF host !~* '\(DESCRIPTION' THEN
    -- A net service name: this database's own name (or SANDBOX) is this
    -- database; any other is looked up when the link is used, and fails then.
    IF lower(host) NOT IN (lower(current_database()), 'sandbox') THEN
      h := host;
    END IF;
    RETURN;
  END IF;
  h := coalesce((regexp_match(host, '\(\s*KEY\s*=\s*([^)]*?)\s*\)', 'i'))[1],
                (regexp_match(host, '\(\s*HOST\s*=\s*([^)]*?)\s*\)', 'i'))[1], h);
  p := coalesce((regexp_match(host, '\(\s*PORT\s*=\s*([0-9]+)\s*\)', 'i'))[1], '1521');
  db := lower(coalesce((regexp_match(host, '\(\s*(?:SERVICE_NAME|SID)\s*=\s*([^)]*?)\s*\)', 'i'))[1], db));
END $$;

-- CREATE [SHARED] [PUBLIC] DATABASE LINK with a password: the definition, a
-- foreign server and the mapping every user of the link connects with.
CREATE OR REPLACE FUNCTION "SYS".create_db_link(pub boolean, link text, username text, host text, pw text,
                                               is_shared boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog SET log_min_error_statement = panic AS $$
DECLARE
  id int;
  t record;
BEGIN
  PERFORM "SYS".create_db_link(pub, link, username, host);
  UPDATE "SYS".sandbox_db_links l SET shared = is_shared
   WHERE l.owner = CASE WHEN pub THEN 'PUBLIC' ELSE session_user END AND l.db_link = link
  RETURNING l.link_id INTO id;
  t := "SYS".db_link_target(host);
  EXECUTE format('CREATE SERVER %I FOREIGN DATA WRAPPER postgres_fdw OPTIONS (host %L, port %L, dbname %L)',
                 'sys$link' || id, t.h, t.p, t.db);
  IF coalesce(username, '') <> '' THEN
    EXECUTE format('CREATE USER MAPPING FOR PUBLIC SERVER %I OPTIONS (user %L, password %L)',
                   'sys$link' || id, username, coalesce(pw, ''));
  END IF;
END $$;

CREATE OR REPLACE FUNCTION "SYS".drop_db_link_server() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog SET client_min_messages = warning AS $$
BEGIN
  EXECUTE format('DROP SERVER IF EXISTS %I CASCADE', 'sys$link' || old.link_id);
  RETURN old;
END $$;
DROP TRIGGER IF EXISTS sandbox_db_link_server ON "SYS".sandbox_db_links;
CREATE TRIGGER sandbox_db_link_server AFTER DELETE ON "SYS".sandbox_db_links
  FOR EACH ROW EXECUTE FUNCTION "SYS".drop_db_link_server();

-- [owner.]name@link in a statement: the remote table as a foreign table,
-- imported on first use. `tab` is the local name the translator chose.
CREATE OR REPLACE FUNCTION "SYS".db_link_import(tab text, link text, remote_owner text, remote_name text)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog SET client_min_messages = warning AS $$
DECLARE
  l record;
  tmp text := 'SYS$DBLINK$' || pg_backend_pid();
  got text;
  why text;
BEGIN
  SELECT * INTO l FROM "SYS".sandbox_db_links d
   WHERE d.owner IN (session_user, 'PUBLIC') AND (d.db_link = link OR d.db_link LIKE link || '.%')
   ORDER BY d.owner = 'PUBLIC', length(d.db_link) LIMIT 1;
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(2019, 'connection description for remote database not found');
  END IF;
  IF coalesce(l.username, '') = '' THEN
    -- CONNECT TO CURRENT_USER would need the caller's password.
    PERFORM "SYS".ora_error(1017, 'invalid username/password; logon denied');
  END IF;
  PERFORM pg_advisory_xact_lock(hashtext('SYS$DBLINK'));
  IF to_regclass(format('"SYS$DBLINK".%I', tab)) IS NOT NULL THEN
    RETURN;
  END IF;
  EXECUTE format('DROP SCHEMA IF EXISTS %I CASCADE', tmp);
  EXECUTE format('CREATE SCHEMA %I', tmp);
  BEGIN
    EXECUTE format('IMPORT FOREIGN SCHEMA %I LIMIT TO (%I) FROM SERVER %I INTO %I',
                   coalesce(remote_owner, l.username), remote_name, 'sys$link' || l.link_id, tmp);
  EXCEPTION WHEN sqlclient_unable_to_establish_sqlconnection OR invalid_password
                  OR invalid_authorization_specification THEN
    GET STACKED DIAGNOSTICS why = PG_EXCEPTION_DETAIL;
    IF SQLERRM || ' ' || coalesce(why, '') ~* 'password|authentication|role .* does not exist' THEN
      PERFORM "SYS".ora_error(1017, 'invalid username/password; logon denied');
    END IF;
    PERFORM "SYS".ora_error(12154, 'TNS:could not resolve the connect identifier specified');
  END;
  SELECT c.relname INTO got FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = tmp;
  IF got IS NULL THEN
    EXECUTE format('DROP SCHEMA %I', tmp);
    PERFORM "SYS".ora_error(942, 'table or view does not exist');
  END IF;
  EXECUTE format('ALTER FOREIGN TABLE %I.%I RENAME TO %I', tmp, got, tab);
  EXECUTE format('ALTER FOREIGN TABLE %I.%I SET SCHEMA "SYS$DBLINK"', tmp, tab);
  EXECUTE format('DROP SCHEMA %I', tmp);
  EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON "SYS$DBLINK".%I TO %I', tab, session_user);
END $$;
GRANT EXECUTE ON FUNCTION "SYS".db_link_import(text, text, text, text) TO PUBLIC;

-- CREATE [PUBLIC] SYNONYM s FOR [o.]t@link: a view over the remote table,
-- read with the link's credentials; only the synonym's owner (everyone for
-- a public one) may use it.
ALTER TABLE "SYS".sandbox_synonyms ADD COLUMN IF NOT EXISTS db_link varchar(128);
CREATE OR REPLACE VIEW "SYS"."SYNONYMS$" AS
  SELECT y.owner::varchar(128) AS "OWNER", y.synonym_name::varchar(128) AS "SYNONYM_NAME",
         y.table_owner::varchar(128) AS "TABLE_OWNER", y.table_name::varchar(128) AS "TABLE_NAME",
         y.db_link::varchar(128) AS "DB_LINK", y.owner::text AS "OWNER$", true AS "VISIBLE$"
    FROM "SYS".sandbox_synonyms y;

CREATE OR REPLACE FUNCTION "SYS".create_remote_synonym(syn_owner text, syn text, tab_owner text, tab text,
                                                      link text, replace boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog SET client_min_messages = warning AS $$
DECLARE
  o text := coalesce(syn_owner, session_user);
  tmp text;
BEGIN
  IF o <> session_user AND NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
  tmp := 'SYN:' || o || '.' || syn;
  IF octet_length(tmp) > 63 THEN
    PERFORM "SYS".ora_error(972, 'identifier is too long');
  END IF;
  IF NOT replace AND EXISTS (SELECT FROM "SYS".sandbox_synonyms y WHERE y.owner = o AND y.synonym_name = syn) THEN
    PERFORM "SYS".ora_error(955, 'name is already used by an existing object');
  END IF;
  EXECUTE format('DROP FOREIGN TABLE IF EXISTS "SYS$DBLINK".%I', tmp);
  PERFORM "SYS".db_link_import(tmp, link, tab_owner, tab);
  EXECUTE format('CREATE %s VIEW %I.%I AS SELECT * FROM "SYS$DBLINK".%I',
                 CASE WHEN replace THEN 'OR REPLACE' ELSE '' END, o, syn, tmp);
  IF o = 'PUBLIC' THEN
    EXECUTE format('GRANT SELECT ON %I.%I TO PUBLIC', o, syn);
  ELSE
    -- The owner's view, which the owner may drop again.
    EXECUTE format('GRANT SELECT ON "SYS$DBLINK".%I TO %I', tmp, o);
    EXECUTE format('ALTER VIEW %I.%I OWNER TO %I', o, syn, o);
  END IF;
  INSERT INTO "SYS".sandbox_synonyms (owner, synonym_name, table_owner, table_name, db_link)
    VALUES (o, syn, coalesce(tab_owner, (SELECT l.username FROM "SYS".sandbox_db_links l
                                          WHERE l.owner IN (session_user, 'PUBLIC') AND l.db_link = link LIMIT 1)),
            tab, link)
    ON CONFLICT (owner, synonym_name) DO UPDATE
      SET table_owner = excluded.table_owner, table_name = excluded.table_name, db_link = excluded.db_link;
END $$;

-- SYS.DBMS_AQADM: queue tables and queues as definitions.
CREATE OR REPLACE VIEW "SYS"."QUEUES$" AS
  SELECT (q.owner COLLATE "default")::varchar(128) AS "OWNER", (q.name COLLATE "default")::varchar(128) AS "NAME",
         (q.queue_table COLLATE "default")::varchar(128) AS "QUEUE_TABLE",
         q.qid::numeric AS "QID", q.queue_type::varchar(20) AS "QUEUE_TYPE", q.max_retries AS "MAX_RETRIES",
         q.retry_delay AS "RETRY_DELAY",
         CASE WHEN q.enqueue_enabled THEN '  YES  ' ELSE '  NO  ' END::varchar(7) AS "ENQUEUE_ENABLED",
         CASE WHEN q.dequeue_enabled THEN '  YES  ' ELSE '  NO  ' END::varchar(7) AS "DEQUEUE_ENABLED",
         CASE WHEN q.retention < 0 THEN 'FOREVER' ELSE q.retention::text END::varchar(40) AS "RETENTION",
         q.user_comment::varchar(50) AS "USER_COMMENT", NULL::varchar(256) AS "NETWORK_NAME",
         (q.owner COLLATE "default")::text AS "OWNER$",
         -- the owner's, a DBA's, and those the user may enqueue to or dequeue from
         q.owner = current_user OR "SYS".is_dba() OR "SYS".named_privilege_held('QUEUE', q.owner, q.name)
           AS "VISIBLE$"
    FROM "SYS".sandbox_queues q;
DROP VIEW IF EXISTS "SYS"."DBA_QUEUE_TABLES" CASCADE;
CREATE VIEW "SYS"."DBA_QUEUE_TABLES" AS
  SELECT t.owner::varchar(128) AS "OWNER", t.queue_table::varchar(128) AS "QUEUE_TABLE",
         CASE WHEN t.object_type = 'RAW' THEN 'RAW' ELSE 'OBJECT' END::varchar(7) AS "TYPE",
         t.object_type::varchar(257) AS "OBJECT_TYPE",
         coalesce(t.sort_order, 'ENQUEUE_TIME')::varchar(22) AS "SORT_ORDER",
         CASE WHEN t.multiple_consumers THEN 'MULTIPLE' ELSE 'SINGLE' END::varchar(8) AS "RECIPIENTS",
         'NONE'::varchar(5) AS "MESSAGE_GROUPING", '10.0.0'::varchar(9) AS "COMPATIBLE",
         0::numeric AS "PRIMARY_INSTANCE", 0::numeric AS "SECONDARY_INSTANCE", 1::numeric AS "OWNER_INSTANCE",
         t.user_comment::varchar(50) AS "USER_COMMENT", 'NO'::varchar(3) AS "SECURE"
    FROM "SYS".sandbox_queue_tables t;
CREATE VIEW "SYS"."ALL_QUEUE_TABLES" AS
  SELECT * FROM "SYS"."DBA_QUEUE_TABLES" t WHERE t."OWNER" = current_user OR "SYS".is_dba();
CREATE VIEW "SYS"."USER_QUEUE_TABLES" AS
  SELECT "QUEUE_TABLE", "TYPE", "OBJECT_TYPE", "SORT_ORDER", "RECIPIENTS", "MESSAGE_GROUPING", "COMPATIBLE",
         "PRIMARY_INSTANCE", "SECONDARY_INSTANCE", "OWNER_INSTANCE", "USER_COMMENT", "SECURE"
    FROM "SYS"."DBA_QUEUE_TABLES" t WHERE t."OWNER" = current_user;
GRANT SELECT ON "SYS"."ALL_QUEUE_TABLES", "SYS"."USER_QUEUE_TABLES" TO PUBLIC;
GRANT SELECT ON "SYS"."DBA_QUEUE_TABLES" TO "DBA";

-- owner.name or name (the caller's) as the package takes them.
CREATE OR REPLACE FUNCTION "SYS".aq_name(qualified text, OUT own text, OUT nm text)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  parts text[] := string_to_array(upper(btrim(qualified)), '.');
BEGIN
  IF coalesce(btrim(qualified), '') = '' OR array_length(parts, 1) > 2 THEN
    PERFORM "SYS".ora_error(24010, format('QUEUE %s does not exist', coalesce(qualified, '')));
  END IF;
  IF array_length(parts, 1) = 2 THEN
    own := parts[1];
    nm := parts[2];
  ELSE
    own := session_user;
    nm := parts[1];
  END IF;
END $$;

CREATE OR REPLACE FUNCTION "SYS".aq_may_act(own text) RETURNS void
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF own <> session_user AND NOT "SYS".is_dba() THEN
    PERFORM "SYS".ora_error(1031, 'insufficient privileges');
  END IF;
END $$;

-- The parameters are named as PL/SQL callers write them: upper case, but
-- "comment", which the translator keeps as a keyword.
DROP FUNCTION IF EXISTS "SYS"."DBMS_AQADM.CREATE_QUEUE_TABLE"(text, text, text, text, boolean, numeric, text,
  boolean, numeric, numeric, text), "SYS"."DBMS_AQADM.CREATE_QUEUE"(text, text, numeric, numeric, numeric,
  numeric, boolean, text, boolean), "SYS"."DBMS_AQADM.ALTER_QUEUE"(text, numeric, numeric, numeric, boolean,
  text), "SYS"."DBMS_AQADM.START_QUEUE"(text, boolean, boolean);
CREATE OR REPLACE FUNCTION "SYS"."DBMS_AQADM.CREATE_QUEUE_TABLE"(
    "QUEUE_TABLE" text, "QUEUE_PAYLOAD_TYPE" text, "STORAGE_CLAUSE" text DEFAULT NULL, "SORT_LIST" text DEFAULT NULL,
    "MULTIPLE_CONSUMERS" boolean DEFAULT false, "MESSAGE_GROUPING" numeric DEFAULT 0, "comment" text DEFAULT NULL,
    "AUTO_COMMIT" boolean DEFAULT true, "PRIMARY_INSTANCE" numeric DEFAULT 0, "SECONDARY_INSTANCE" numeric DEFAULT 0,
    "COMPATIBLE" text DEFAULT NULL) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  n record := "SYS".aq_name("QUEUE_TABLE");
BEGIN
  PERFORM "SYS".aq_may_act(n.own);
  IF EXISTS (SELECT FROM "SYS".sandbox_queue_tables t WHERE t.owner = n.own AND t.queue_table = n.nm) THEN
    PERFORM "SYS".ora_error(24001, format('cannot create QUEUE_TABLE, %s.%s already exists', n.own, n.nm));
  END IF;
  INSERT INTO "SYS".sandbox_queue_tables
    VALUES (n.own, n.nm, upper("QUEUE_PAYLOAD_TYPE"), upper("SORT_LIST"), coalesce("MULTIPLE_CONSUMERS", false), "comment");
  -- Every queue table has its exception queue.
  INSERT INTO "SYS".sandbox_queues (owner, name, queue_table, queue_type, max_retries, retry_delay, retention,
                                    user_comment)
    VALUES (n.own, 'AQ$_' || n.nm || '_E', n.nm, 'EXCEPTION_QUEUE', 0, 0, 0, 'exception queue');
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_AQADM.CREATE_QUEUE"(
    "QUEUE_NAME" text, "QUEUE_TABLE" text, "QUEUE_TYPE" numeric DEFAULT 0, "MAX_RETRIES" numeric DEFAULT NULL,
    "RETRY_DELAY" numeric DEFAULT 0, "RETENTION_TIME" numeric DEFAULT 0, "DEPENDENCY_TRACKING" boolean DEFAULT false,
    "comment" text DEFAULT NULL, "AUTO_COMMIT" boolean DEFAULT true) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  q record := "SYS".aq_name("QUEUE_NAME");
  t record := "SYS".aq_name("QUEUE_TABLE");
BEGIN
  PERFORM "SYS".aq_may_act(q.own);
  IF NOT EXISTS (SELECT FROM "SYS".sandbox_queue_tables x WHERE x.owner = t.own AND x.queue_table = t.nm) THEN
    PERFORM "SYS".ora_error(24002, format('QUEUE_TABLE %s.%s does not exist', t.own, t.nm));
  END IF;
  IF EXISTS (SELECT FROM "SYS".sandbox_queues x WHERE x.owner = q.own AND x.name = q.nm) THEN
    PERFORM "SYS".ora_error(24006, format('cannot create QUEUE, %s.%s already exists', q.own, q.nm));
  END IF;
  IF coalesce("MAX_RETRIES", 0) < 0 OR coalesce("RETRY_DELAY", 0) < 0 OR coalesce("RETENTION_TIME", 0) < -1 THEN
    PERFORM "SYS".ora_error(24015, 'invalid value for a queue parameter');
  END IF;
  INSERT INTO "SYS".sandbox_queues (owner, name, queue_table, queue_type, max_retries, retry_delay, retention,
                                    user_comment)
    VALUES (q.own, q.nm, t.nm, CASE WHEN "QUEUE_TYPE" = 1 THEN 'EXCEPTION_QUEUE' ELSE 'NORMAL_QUEUE' END,
            coalesce("MAX_RETRIES", 5), coalesce("RETRY_DELAY", 0), coalesce("RETENTION_TIME", 0), "comment");
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_AQADM.ALTER_QUEUE"(
    "QUEUE_NAME" text, "MAX_RETRIES" numeric DEFAULT NULL, "RETRY_DELAY" numeric DEFAULT NULL,
    "RETENTION_TIME" numeric DEFAULT NULL, "AUTO_COMMIT" boolean DEFAULT true, "comment" text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  q record := "SYS".aq_name("QUEUE_NAME");
BEGIN
  PERFORM "SYS".aq_may_act(q.own);
  IF coalesce("MAX_RETRIES", 0) < 0 OR coalesce("RETRY_DELAY", 0) < 0 OR coalesce("RETENTION_TIME", 0) < -1 THEN
    PERFORM "SYS".ora_error(24015, 'invalid value for a queue parameter');
  END IF;
  UPDATE "SYS".sandbox_queues x
     SET max_retries = coalesce("MAX_RETRIES", x.max_retries),
         retry_delay = coalesce("RETRY_DELAY", x.retry_delay),
         retention = coalesce("RETENTION_TIME", x.retention),
         user_comment = coalesce("comment", x.user_comment)
   WHERE x.owner = q.own AND x.name = q.nm;
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(24010, format('QUEUE %s.%s does not exist', q.own, q.nm));
  END IF;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_AQADM.START_QUEUE"(
    "QUEUE_NAME" text, "ENQUEUE" boolean DEFAULT true, "DEQUEUE" boolean DEFAULT true) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  q record := "SYS".aq_name("QUEUE_NAME");
BEGIN
  PERFORM "SYS".aq_may_act(q.own);
  UPDATE "SYS".sandbox_queues x
     SET enqueue_enabled = x.enqueue_enabled OR coalesce("ENQUEUE", false),
         dequeue_enabled = x.dequeue_enabled OR coalesce("DEQUEUE", false)
   WHERE x.owner = q.own AND x.name = q.nm;
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(24010, format('QUEUE %s.%s does not exist', q.own, q.nm));
  END IF;
END $$;
GRANT EXECUTE ON FUNCTION "SYS"."DBMS_AQADM.CREATE_QUEUE_TABLE"(text, text, text, text, boolean, numeric, text,
  boolean, numeric, numeric, text), "SYS"."DBMS_AQADM.CREATE_QUEUE"(text, text, numeric, numeric, numeric,
  numeric, boolean, text, boolean), "SYS"."DBMS_AQADM.ALTER_QUEUE"(text, numeric, numeric, numeric, boolean,
  text), "SYS"."DBMS_AQADM.START_QUEUE"(text, boolean, boolean) TO PUBLIC;

-- A user's account rows go with the user.
CREATE OR REPLACE FUNCTION "SYS".forget_account_rows() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM "SYS".forget_account(old.username);
  RETURN old;
END $$;
DROP TRIGGER IF EXISTS sandbox_forget_account ON "SYS".sandbox_users;
CREATE TRIGGER sandbox_forget_account AFTER DELETE ON "SYS".sandbox_users
  FOR EACH ROW EXECUTE FUNCTION "SYS".forget_account_rows();

RESET ROLE;
