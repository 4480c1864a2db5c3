-- The Oracle personality: roles, the SYS schema, Oracle types and helpers.
-- Run by psql as a superuser in the target database, with the variables
-- version, scott_pw and system_pw. Safe to run again on an installed server.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SELECT set_config('sandbox.system_pw', :'system_pw', false),
       set_config('sandbox.scott_pw', :'scott_pw', false);

CREATE EXTENSION IF NOT EXISTS orafce;

DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'SYS') THEN
    CREATE ROLE "SYS" SUPERUSER NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'CONNECT') THEN
    CREATE ROLE "CONNECT" NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'RESOURCE') THEN
    CREATE ROLE "RESOURCE" NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'DBA') THEN
    CREATE ROLE "DBA" NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'SYSTEM') THEN
    EXECUTE format('CREATE ROLE "SYSTEM" LOGIN PASSWORD %L IN ROLE "DBA", "CONNECT", "RESOURCE"',
                   current_setting('sandbox.system_pw'));
  END IF;
  EXECUTE format('ALTER DATABASE %I SET search_path = "$user", "PUBLIC", "SYS", oracle, pg_catalog, public',
                 current_database());
  EXECUTE format('ALTER DATABASE %I SET DateStyle = ''ISO, DMY''', current_database());
  EXECUTE format('ALTER DATABASE %I SET orafce.nls_date_format = ''DD-MON-RR''', current_database());
  -- Oracle reads an interval's leading sign for the whole value ('-1
  -- 02:00:00' is a day and two hours back) wherever a text becomes an
  -- interval: literals, columns, binds, variables. The server does so only
  -- in this style; its own takes the sign for the days alone. Every
  -- session writes and reads in it (the client's too), so a text one
  -- writes reads back the same in another.
  EXECUTE format('ALTER DATABASE %I SET IntervalStyle = sql_standard', current_database());
  -- The dictionary views' per-row sub-queries inflate their cost estimates
  -- far past jit_above_cost: compiling took longer than running them.
  EXECUTE format('ALTER DATABASE %I SET jit = off', current_database());
END $$;

CREATE SCHEMA IF NOT EXISTS "SYS" AUTHORIZATION "SYS";
CREATE SCHEMA IF NOT EXISTS "SYSTEM" AUTHORIZATION "SYSTEM";
-- Public synonyms live here; it comes right after the user's own schema.
CREATE SCHEMA IF NOT EXISTS "PUBLIC" AUTHORIZATION "SYS";
GRANT USAGE ON SCHEMA "SYS", "SYSTEM", "PUBLIC" TO PUBLIC;
REVOKE CREATE ON SCHEMA public FROM PUBLIC;

-- DBMS_LOCK.SLEEP: the server's sleep, so a cancel ends it at once.
CREATE SCHEMA IF NOT EXISTS dbms_lock AUTHORIZATION "SYS";
GRANT USAGE ON SCHEMA dbms_lock TO PUBLIC;
CREATE OR REPLACE FUNCTION dbms_lock.sleep(seconds numeric) RETURNS void
LANGUAGE sql VOLATILE AS $$ SELECT pg_catalog.pg_sleep(seconds::float8) $$;
ALTER FUNCTION dbms_lock.sleep(numeric) OWNER TO "SYS";
GRANT EXECUTE ON FUNCTION dbms_lock.sleep(numeric) TO PUBLIC;
SET ROLE "SYS";

-- Account state that PostgreSQL does not keep: expiry (a login with an
-- expired password must still prove the password before being refused).
CREATE TABLE IF NOT EXISTS "SYS".sandbox_users (
  username name PRIMARY KEY,
  user_id serial,
  expired boolean NOT NULL DEFAULT false,
  created timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);
REVOKE ALL ON "SYS".sandbox_users FROM PUBLIC;
INSERT INTO "SYS".sandbox_users (username) VALUES ('SYS'), ('SYSTEM') ON CONFLICT DO NOTHING;

-- Synonyms: a view under the synonym's name does the work, this table
-- remembers what it stands for.
CREATE TABLE IF NOT EXISTS "SYS".sandbox_synonyms (
  owner name NOT NULL,
  synonym_name name NOT NULL,
  table_owner name,
  table_name name NOT NULL,
  PRIMARY KEY (owner, synonym_name)
);
-- A synonym of a procedure, function or package is no view but routines
-- under its name (plsql_synonyms.sql); the catalog views know them by these.
ALTER TABLE "SYS".sandbox_synonyms ADD COLUMN IF NOT EXISTS routines oid[];
GRANT SELECT ON "SYS".sandbox_synonyms TO PUBLIC;

-- Types whose Oracle name PostgreSQL's own types cannot carry. DATE is
-- orafce's oracle.date (timestamp(0)); VARCHAR2(n) is varchar(n); NUMBER(p,s)
-- is numeric(p,s); CLOB is text; BLOB is bytea; TIMESTAMP(n) is timestamp(n).
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
                  WHERE n.nspname = 'SYS' AND t.typname = 'LONG') THEN
    CREATE DOMAIN "SYS"."LONG" AS text;
    CREATE DOMAIN "SYS"."RAW" AS bytea;
    CREATE DOMAIN "SYS"."LONG RAW" AS bytea;
    CREATE DOMAIN "SYS"."NCLOB" AS text;
    CREATE DOMAIN "SYS"."FLOAT" AS numeric;
  END IF;
END $$;

-- RAW(n) of the usual sizes keeps its length (other sizes read as RAW(2000)).
DO $$
DECLARE
  n int;
BEGIN
  FOREACH n IN ARRAY ARRAY[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 24, 30, 32, 40,
                           50, 64, 100, 128, 200, 255, 256, 500, 512, 1000, 1024, 2000] LOOP
    IF NOT EXISTS (SELECT FROM pg_type t JOIN pg_namespace s ON s.oid = t.typnamespace
                    WHERE s.nspname = 'SYS' AND t.typname = 'RAW(' || n || ')') THEN
      EXECUTE format('CREATE DOMAIN "SYS".%I AS bytea CHECK (octet_length(VALUE) <= %s)', 'RAW(' || n || ')', n);
    END IF;
  END LOOP;
END $$;

-- Row identity: every table the translator creates gets a last column
-- "ROWID" of this type. Unlike ctid it survives updates. The client hides
-- columns of this type unless they were asked for by name.
CREATE SEQUENCE IF NOT EXISTS "SYS".rowid_seq;
CREATE OR REPLACE FUNCTION "SYS".new_rowid() RETURNS varchar
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  n bigint := nextval('"SYS".rowid_seq') + 1099511627776;
  digits constant text := 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
  s text := '';
BEGIN
  FOR i IN 1..18 LOOP
    s := substr(digits, (n % 64)::int + 1, 1) || s;
    n := n / 64;
  END LOOP;
  RETURN s;
END $$;
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
                  WHERE n.nspname = 'SYS' AND t.typname = 'ROWID') THEN
    CREATE DOMAIN "SYS"."ROWID" AS varchar(18) DEFAULT "SYS".new_rowid();
  END IF;
  -- A value meant for another column must not pass for a row identity.
  IF NOT EXISTS (SELECT FROM pg_constraint WHERE conname = 'ROWID_FORMAT'
                  AND contypid = '"SYS"."ROWID"'::regtype) THEN
    ALTER DOMAIN "SYS"."ROWID" ADD CONSTRAINT "ROWID_FORMAT" CHECK (VALUE ~ '^[A-Za-z0-9+/]{18}$');
  END IF;
END $$;

-- Oracle's ||: NULL is an empty string, and an empty result is NULL.
-- CHAR(n) values keep their blanks: the server's text conversion of bpchar
-- drops them, its output function (which concat uses) does not.
CREATE OR REPLACE FUNCTION "SYS".ora_concat(text, text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(concat($1, $2), '') $$;
CREATE OR REPLACE FUNCTION "SYS".ora_concat(anynonarray, text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT nullif(concat($1, $2), '') $$;
CREATE OR REPLACE FUNCTION "SYS".ora_concat(text, anynonarray) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT nullif(concat($1, $2), '') $$;
CREATE OR REPLACE FUNCTION "SYS".ora_concat(numeric, numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(concat($1, $2), '') $$;
CREATE OR REPLACE FUNCTION "SYS".ora_concat(bpchar, text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(concat($1, $2), '') $$;
CREATE OR REPLACE FUNCTION "SYS".ora_concat(text, bpchar) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(concat($1, $2), '') $$;
CREATE OR REPLACE FUNCTION "SYS".ora_concat(bpchar, bpchar) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(concat($1, $2), '') $$;
DO $$
DECLARE
  pair text[];
BEGIN
  FOREACH pair SLICE 1 IN ARRAY ARRAY[['text', 'text'], ['anynonarray', 'text'], ['text', 'anynonarray'],
                                      ['numeric', 'numeric'], ['bpchar', 'text'], ['text', 'bpchar'],
                                      ['bpchar', 'bpchar']] LOOP
    IF NOT EXISTS (SELECT FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace
                    WHERE n.nspname = 'SYS' AND o.oprname = '||'
                      AND o.oprleft = pair[1]::regtype AND o.oprright = pair[2]::regtype) THEN
      EXECUTE format('CREATE OPERATOR "SYS".|| (leftarg = %s, rightarg = %s, function = "SYS".ora_concat)',
                     pair[1], pair[2]);
    END IF;
  END LOOP;
END $$;

-- Oracle format models on top of PostgreSQL's: RR and RRRR take a two-digit
-- year into the century Oracle would choose, FF is the fraction.
CREATE OR REPLACE FUNCTION "SYS".pg_format(fmt text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT regexp_replace(regexp_replace(regexp_replace(regexp_replace(fmt,
           'RRRR', 'YYYY', 'gi'), 'RR', 'YYYY', 'gi'), 'FF([1-6])', 'FF\1', 'gi'),
           'FF(?![1-9])', 'US', 'gi')
$$;
CREATE OR REPLACE FUNCTION "SYS".to_date(str text, fmt text) RETURNS oracle.date
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
  t timestamp;
  y int;
  cur int := extract(year FROM localtimestamp)::int;
BEGIN
  IF str IS NULL OR str = '' THEN RETURN NULL; END IF;
  fmt := coalesce(fmt, current_setting('orafce.nls_date_format'));
  -- Oracle's rules first where the string's fields are not the model's one
  -- for one (the server's reader would take '05-MAY' under DD-MON-RR, and
  -- miss punctuation the string leaves out) or FX asks for exact matching;
  -- a string the reader refuses is walked there too, for Oracle's error.
  IF fmt ~* 'FX' OR coalesce(array_length(regexp_split_to_array(btrim(str), '[^A-Za-z0-9]+'), 1), 0) <>
                    coalesce(array_length(regexp_split_to_array(btrim(upper(fmt)), '[^A-Z0-9]+'), 1), 0) THEN
    str := "SYS".ora_date_string(str, fmt);
  END IF;
  BEGIN
    t := to_timestamp(str, "SYS".pg_format(fmt));
  EXCEPTION WHEN invalid_datetime_format OR datetime_field_overflow THEN
    PERFORM "SYS".ora_date_string(str, fmt);
    -- Oracle reads a month name where the model has MM (its string-to-date
    -- rules let MON and MONTH stand in for MM).
    IF fmt ~* 'MM' AND fmt !~* 'MON' AND str ~* '[A-Z]{3}' THEN
      BEGIN
        fmt := regexp_replace(fmt, 'MM', CASE WHEN str ~* '[A-Z]{4}' THEN 'MONTH' ELSE 'MON' END, 'i');
        t := to_timestamp(str, "SYS".pg_format(fmt));
      EXCEPTION WHEN invalid_datetime_format OR datetime_field_overflow THEN
        t := NULL;
      END;
    END IF;
    IF t IS NULL THEN
      -- Oracle names the field at fault (this always raises).
      PERFORM "SYS".ora_date_check(str, fmt, true);
    END IF;
  END;
  PERFORM "SYS".ora_date_check(str, fmt, false);
  y := extract(year FROM t)::int;
  -- The server reads year 00 as 1 BC; RR makes a century of it.
  IF y = -1 AND fmt ~* 'RR' THEN
    y := 0;
  END IF;
  IF y < 100 AND fmt ~* 'RR' THEN
    IF cur % 100 < 50 THEN
      y := CASE WHEN y < 50 THEN cur / 100 * 100 + y ELSE cur / 100 * 100 - 100 + y END;
    ELSE
      y := CASE WHEN y < 50 THEN cur / 100 * 100 + 100 + y ELSE cur / 100 * 100 + y END;
    END IF;
    t := make_timestamp(y, extract(month FROM t)::int, extract(day FROM t)::int,
                        extract(hour FROM t)::int, extract(minute FROM t)::int,
                        extract(second FROM t));
  ELSIF y < 100 AND fmt ~* 'YYYY' AND fmt !~* 'YYYY.*YYYY' THEN
    NULL;
  END IF;
  RETURN date_trunc('second', t);
END $$;
CREATE OR REPLACE FUNCTION "SYS".to_date(str text) RETURNS oracle.date
LANGUAGE sql STABLE AS $$ SELECT "SYS".to_date(str, current_setting('orafce.nls_date_format')) $$;
CREATE OR REPLACE FUNCTION "SYS".to_timestamp(str text, fmt text) RETURNS timestamp
LANGUAGE sql STABLE AS $$ SELECT pg_catalog.to_timestamp(str, "SYS".pg_format(fmt))::timestamp $$;
CREATE OR REPLACE FUNCTION "SYS".to_char(s text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT s $$;

-- DECODE compares with NULL matching NULL.
CREATE OR REPLACE FUNCTION "SYS".decode_eq(anyelement, anyelement) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT $1 IS NOT DISTINCT FROM $2 $$;

-- Users. Each Oracle user is a login role owning the schema of its name.
CREATE OR REPLACE FUNCTION "SYS".is_dba() RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT pg_has_role(session_user, 'DBA', 'MEMBER')
      OR (SELECT rolsuper FROM pg_roles WHERE rolname = session_user)
$$;

-- The accounts the user functions may act on: Oracle users that can log
-- in. Server roles (the bootstrap superuser, CONNECT, DBA ...) are not users.
CREATE OR REPLACE FUNCTION "SYS".is_oracle_user(uname text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT EXISTS (SELECT FROM "SYS".sandbox_users u JOIN pg_roles r ON r.rolname = u.username
                  WHERE u.username = uname AND r.rolcanlogin AND NOT r.rolsuper)
$$;

CREATE OR REPLACE FUNCTION "SYS".create_user(uname text, pw text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT "SYS".is_dba() THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = uname) THEN
    RAISE EXCEPTION 'ORA-01920: user name ''%'' conflicts with another user or role name', uname
      USING ERRCODE = '42710';
  END IF;
  EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', uname, pw);
  EXECUTE format('CREATE SCHEMA %I AUTHORIZATION %I', uname, uname);
  EXECUTE format('GRANT USAGE ON SCHEMA %I TO PUBLIC', uname);
  INSERT INTO "SYS".sandbox_users (username) VALUES (uname)
    ON CONFLICT (username) DO UPDATE SET expired = false, created = localtimestamp(0);
END $$;

CREATE OR REPLACE FUNCTION "SYS".drop_user(uname text, cascade_objects boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT "SYS".is_dba() THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  IF NOT "SYS".is_oracle_user(uname) OR uname IN ('SYS', 'SYSTEM') THEN
    RAISE EXCEPTION 'ORA-01918: user ''%'' does not exist', uname USING ERRCODE = '42704';
  END IF;
  IF NOT cascade_objects AND EXISTS (
      SELECT FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = uname) THEN
    RAISE EXCEPTION 'ORA-01922: CASCADE must be specified to drop ''%''', uname USING ERRCODE = '2BP01';
  END IF;
  EXECUTE format('DROP SCHEMA IF EXISTS %I CASCADE', uname);
  EXECUTE format('DROP OWNED BY %I CASCADE', uname);
  EXECUTE format('DROP ROLE %I', uname);
  DELETE FROM "SYS".sandbox_users WHERE username = uname;
  DELETE FROM "SYS".sandbox_synonyms WHERE owner = uname;
END $$;

-- The password functions do not log the statement that called them when they
-- fail: it holds passwords in the clear.
CREATE OR REPLACE FUNCTION "SYS".set_password(uname text, pw text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog SET log_min_error_statement = panic AS $$
BEGIN
  IF uname <> session_user AND NOT "SYS".is_dba() THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  IF NOT "SYS".is_oracle_user(uname) THEN
    RAISE EXCEPTION 'ORA-01918: user ''%'' does not exist', uname USING ERRCODE = '42704';
  END IF;
  IF coalesce(pw, '') = '' THEN
    RAISE EXCEPTION 'ORA-00988: missing or invalid password(s)' USING ERRCODE = '28P01';
  END IF;
  EXECUTE format('ALTER ROLE %I PASSWORD %L', uname, pw);
  UPDATE "SYS".sandbox_users SET expired = false WHERE username = uname;
END $$;

-- HMAC-SHA-256 key pad: the key made 64 bytes long, each byte xor `pad`.
CREATE OR REPLACE FUNCTION "SYS".hmac_pad(k bytea, pad int) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
DECLARE
  out bytea;
BEGIN
  IF length(k) > 64 THEN
    k := sha256(k);
  END IF;
  out := k || decode(repeat('00', 64 - length(k)), 'hex');
  FOR i IN 0..63 LOOP
    out := set_byte(out, i, get_byte(out, i) # pad);
  END LOOP;
  RETURN out;
END $$;

-- Whether `pw` (bytes) is the password of a SCRAM-SHA-256 verifier as the
-- server stores it: SCRAM-SHA-256$iterations:salt$StoredKey:ServerKey.
CREATE OR REPLACE FUNCTION "SYS".scram_matches(pw bytea, verifier text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
DECLARE
  parts text[] := regexp_match(verifier, '^SCRAM-SHA-256\$([0-9]+):([^$]+)\$([^:]+):(.+)$');
  ikey bytea := "SYS".hmac_pad(pw, 54);
  okey bytea := "SYS".hmac_pad(pw, 92);
  u bytea;
  acc bit(256);
  salted bytea := '\x'::bytea;
BEGIN
  IF parts IS NULL THEN
    RETURN false;
  END IF;
  -- SaltedPassword = PBKDF2-HMAC-SHA-256(password, salt, iterations); the
  -- HMAC key is the password in every round, so its pads are made once.
  u := sha256(okey || sha256(ikey || decode(parts[2], 'base64') || '\x00000001'::bytea));
  acc := ('x' || encode(u, 'hex'))::bit(256);
  FOR i IN 2..parts[1]::int LOOP
    u := sha256(okey || sha256(ikey || u));
    acc := acc # ('x' || encode(u, 'hex'))::bit(256);
  END LOOP;
  FOR i IN 0..31 LOOP
    salted := salted || set_byte('\x00'::bytea, 0, substring(acc FROM i * 8 + 1 FOR 8)::int);
  END LOOP;
  -- StoredKey = SHA-256(HMAC(SaltedPassword, "Client Key"))
  RETURN sha256(sha256("SYS".hmac_pad(salted, 92) ||
                       sha256("SYS".hmac_pad(salted, 54) || convert_to('Client Key', 'UTF8'))))
         = decode(parts[3], 'base64');
END $$;

-- Whether `pw` is the current password of login role `uname`. The client
-- prepares a non-ASCII password (SASLprep) before hashing it, or sends it
-- unchanged when that fails; both forms are tried.
CREATE OR REPLACE FUNCTION "SYS".password_matches(uname text, pw text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  verifier text;
  prepared text := pw;
BEGIN
  SELECT rolpassword INTO verifier FROM pg_authid WHERE rolname = uname AND rolcanlogin;
  IF verifier IS NULL OR coalesce(pw, '') = '' THEN
    RETURN false;
  END IF;
  IF verifier LIKE 'md5%' THEN
    RETURN verifier = 'md5' || md5(pw || uname);
  END IF;
  IF pw ~ '[^\x01-\x7f]' THEN
    BEGIN
      prepared := normalize(regexp_replace(regexp_replace(pw,
          '[\u00ad\u034f\u1806\u180b-\u180d\u200b-\u200d\u2060\ufe00-\ufe0f\ufeff]', '', 'g'),
          '[\u00a0\u1680\u2000-\u200a\u202f\u205f\u3000]', ' ', 'g'), NFKC);
    EXCEPTION WHEN OTHERS THEN
      prepared := pw;
    END;
  END IF;
  RETURN "SYS".scram_matches(convert_to(prepared, 'UTF8'), verifier)
      OR (prepared <> pw AND "SYS".scram_matches(convert_to(pw, 'UTF8'), verifier));
END $$;

-- ALTER USER ... IDENTIFIED BY ... REPLACE old: the old password must be right,
-- whoever asks.
CREATE OR REPLACE FUNCTION "SYS".change_password(uname text, pw text, old_pw text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog SET log_min_error_statement = panic AS $$
BEGIN
  IF uname <> session_user AND NOT "SYS".is_dba() THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  IF NOT "SYS".is_oracle_user(uname) THEN
    RAISE EXCEPTION 'ORA-01918: user ''%'' does not exist', uname USING ERRCODE = '42704';
  END IF;
  IF NOT "SYS".password_matches(uname, old_pw) THEN
    RAISE EXCEPTION 'ORA-28008: invalid old password' USING ERRCODE = '28P01';
  END IF;
  PERFORM "SYS".set_password(uname, pw);
END $$;

CREATE OR REPLACE FUNCTION "SYS".expire_password(uname text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT "SYS".is_dba() THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  IF NOT "SYS".is_oracle_user(uname) THEN
    RAISE EXCEPTION 'ORA-01918: user ''%'' does not exist', uname USING ERRCODE = '42704';
  END IF;
  UPDATE "SYS".sandbox_users SET expired = true WHERE username = uname;
END $$;

CREATE OR REPLACE FUNCTION "SYS".account_expired() RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT coalesce((SELECT expired FROM "SYS".sandbox_users WHERE username = session_user), false)
$$;

REVOKE ALL ON FUNCTION "SYS".create_user(text, text), "SYS".drop_user(text, boolean),
  "SYS".expire_password(text), "SYS".password_matches(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".create_user(text, text), "SYS".drop_user(text, boolean),
  "SYS".expire_password(text) TO "DBA";

-- Synonyms as views, remembered for ALL_SYNONYMS.
CREATE OR REPLACE FUNCTION "SYS".synonym_view(o text, syn text, towner text, tab text,
                                              replace boolean) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  ddl text;
BEGIN
  -- A synonym for a procedure, function or package (or for nothing yet)
  -- is no view: routines under its name hand calls on.
  IF to_regclass(format('%I.%I', towner, tab)) IS NULL THEN
    PERFORM "SYS".plsql$unit_synonym(o, syn, towner, tab, replace);
    RETURN;
  END IF;
  -- The view checks the caller's rights on the target, as a synonym does.
  ddl := format('CREATE %s VIEW %I.%I WITH (security_invoker = true) AS SELECT * FROM %I.%I',
                CASE WHEN replace THEN 'OR REPLACE' ELSE '' END, o, syn, towner, tab);
  IF replace THEN
    -- Repointed to an object of other columns, the view is made anew
    -- (view_replace.sql); the synonym keeps its creation time either way,
    -- also when it stood for a unit until now (object_times.sql).
    PERFORM "SYS".ora_view_make_way(ddl);
    IF to_regclass(format('%I.%I', o, syn)) IS NULL THEN
      PERFORM set_config('sandbox.replaced_view_created',
                         coalesce((SELECT y.created::text FROM "SYS".sandbox_synonyms y
                                    WHERE y.owner = o AND y.synonym_name = syn), ''), true);
    END IF;
  END IF;
  EXECUTE ddl;
  EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %I.%I TO PUBLIC', o, syn);
  INSERT INTO "SYS".sandbox_synonyms VALUES (o, syn, towner, tab)
    ON CONFLICT (owner, synonym_name) DO UPDATE SET table_owner = excluded.table_owner,
                                                    table_name = excluded.table_name;
END $$;
CREATE OR REPLACE FUNCTION "SYS".create_synonym(syn_owner text, syn text, tab_owner text, tab text,
                                                replace boolean) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  o text := coalesce(syn_owner, current_schema());
  towner text := coalesce(tab_owner, current_schema());
BEGIN
  IF o = 'PUBLIC' THEN
    PERFORM "SYS".create_public_synonym(syn, towner, tab, replace);
  ELSE
    PERFORM "SYS".synonym_view(o, syn, towner, tab, replace);
  END IF;
END $$;
GRANT INSERT, UPDATE, DELETE ON "SYS".sandbox_synonyms TO PUBLIC;

RESET ROLE;

SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".drop_synonym(syn_owner text, syn text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  o text := coalesce(syn_owner, current_schema());
BEGIN
  IF NOT EXISTS (SELECT FROM "SYS".sandbox_synonyms WHERE owner = o AND synonym_name = syn) THEN
    RAISE EXCEPTION 'ORA-01434: private synonym to be dropped does not exist' USING ERRCODE = '42704';
  END IF;
  IF o = 'PUBLIC' THEN
    PERFORM "SYS".drop_public_synonym(syn);
  ELSE
    PERFORM "SYS".drop_synonym_view(o, syn);
  END IF;
END $$;
CREATE OR REPLACE FUNCTION "SYS".drop_synonym_view(o text, syn text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF to_regclass(format('%I.%I', o, syn)) IS NULL THEN
    PERFORM "SYS".plsql$unit_synonym_drop(o, syn);
    RETURN;
  END IF;
  EXECUTE format('DROP VIEW %I.%I', o, syn);
  DELETE FROM "SYS".sandbox_synonyms WHERE owner = o AND synonym_name = syn;
END $$;
RESET ROLE;

-- Oracle has no empty string: functions that would return one return NULL.
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".substr(str text, start numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(oracle.substr(str, start::int), '') $$;
CREATE OR REPLACE FUNCTION "SYS".substr(str text, start numeric, len numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN len < 1 THEN NULL ELSE nullif(oracle.substr(str, start::int, len::int), '') END
$$;
CREATE OR REPLACE FUNCTION "SYS".replace(str text, old text, new text DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN old IS NULL THEN str ELSE nullif(pg_catalog.replace(str, old, coalesce(new, '')), '') END
$$;
-- REGEXP_REPLACE: a NULL (or empty) replacement removes what matches, and
-- the replacement may be left out. The integer form has the signatures of
-- the library's, which it hides; the numeric one takes NUMBER positions.
CREATE OR REPLACE FUNCTION "SYS".regexp_replace(src text, pat text, rep text DEFAULT NULL, pos integer DEFAULT 1,
                                                occ integer DEFAULT 0, flags text DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(oracle.regexp_replace(src, pat, coalesce(rep, ''), pos, occ, flags), '') $$;
CREATE OR REPLACE FUNCTION "SYS".regexp_replace(src text, pat text, rep text, pos numeric,
                                                occ numeric DEFAULT 0, flags text DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT nullif(oracle.regexp_replace(src, pat, coalesce(rep, ''), trunc(pos)::int, trunc(occ)::int, flags), '')
$$;
CREATE OR REPLACE FUNCTION "SYS".ltrim(str text, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.ltrim(str, chars), '') $$;
CREATE OR REPLACE FUNCTION "SYS".rtrim(str text, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.rtrim(str, chars), '') $$;
CREATE OR REPLACE FUNCTION "SYS".btrim(str text, chars text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.btrim(str, chars), '') $$;
RESET ROLE;

-- The text a view was created from, as the caller wrote it: the translator
-- appends it (hex) in a comment, this trigger keeps it for ALL_VIEWS.
CREATE TABLE IF NOT EXISTS "SYS".sandbox_view_text (
  view_oid oid PRIMARY KEY,
  text text NOT NULL
);
GRANT SELECT ON "SYS".sandbox_view_text TO PUBLIC;
-- A view's WITH READ ONLY ('O') or WITH CHECK OPTION ('V') and the name of
-- that constraint (null: generated), which the server does not keep.
CREATE TABLE IF NOT EXISTS "SYS".sandbox_view_restriction (
  view_oid oid PRIMARY KEY,
  kind char(1) NOT NULL CHECK (kind IN ('O', 'V')),
  constraint_name text
);
GRANT SELECT ON "SYS".sandbox_view_restriction TO PUBLIC;
CREATE OR REPLACE FUNCTION "SYS".read_only_view_dml() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'ORA-42399: cannot perform a DML operation on a read-only view' USING ERRCODE = 'P0001';
END $$;
GRANT EXECUTE ON FUNCTION "SYS".read_only_view_dml() TO PUBLIC;
CREATE OR REPLACE FUNCTION "SYS".remember_view_text() RETURNS event_trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  r record;
  hex text := substring(current_query() FROM '/\*sandbox-view:([0-9a-f]*)\*/');
  restrict text[] := regexp_match(current_query(), '/\*sandbox-view-restrict:([OV]):([0-9a-f]*)\*/');
  ev text;
BEGIN
  FOR r IN SELECT objid FROM pg_event_trigger_ddl_commands() WHERE object_type = 'view' LOOP
    -- CREATE OR REPLACE without the clause lifts it.
    DELETE FROM "SYS".sandbox_view_restriction WHERE view_oid = r.objid;
    IF restrict IS NOT NULL THEN
      INSERT INTO "SYS".sandbox_view_restriction
        VALUES (r.objid, restrict[1], nullif(convert_from(decode(restrict[2], 'hex'), 'UTF8'), ''));
    END IF;
    -- The server would write through a simple view: a read-only one turns
    -- every change into Oracle's error instead.
    FOREACH ev IN ARRAY ARRAY['INSERT', 'UPDATE', 'DELETE'] LOOP
      IF restrict[1] = 'O' THEN
        EXECUTE format('CREATE OR REPLACE RULE %I AS ON %s TO %s DO INSTEAD SELECT "SYS".read_only_view_dml()',
                       'SYS$READ_ONLY_' || ev, ev, r.objid::regclass);
      ELSIF EXISTS (SELECT FROM pg_rewrite w WHERE w.ev_class = r.objid AND w.rulename = 'SYS$READ_ONLY_' || ev) THEN
        EXECUTE format('DROP RULE %I ON %s', 'SYS$READ_ONLY_' || ev, r.objid::regclass);
      END IF;
    END LOOP;
    IF hex IS NOT NULL THEN
      INSERT INTO "SYS".sandbox_view_text VALUES (r.objid, convert_from(decode(hex, 'hex'), 'UTF8'))
        ON CONFLICT (view_oid) DO UPDATE SET text = excluded.text;
    END IF;
  END LOOP;
END $$;
DROP EVENT TRIGGER IF EXISTS sandbox_view_text;
CREATE EVENT TRIGGER sandbox_view_text ON ddl_command_end WHEN TAG IN ('CREATE VIEW')
  EXECUTE FUNCTION "SYS".remember_view_text();

-- Rights. SYSTEM is a DBA, not a server superuser. The DBA role reads every
-- schema, ends other sessions and hands on the Oracle roles; creating,
-- changing and dropping users goes through the SECURITY DEFINER functions
-- above. They belong to SYS, a role that no login can use or become. No
-- account gets the server's roles for files and programs.
ALTER ROLE "SYS" NOLOGIN;
ALTER ROLE "SYSTEM" NOSUPERUSER NOCREATEROLE NOCREATEDB NOREPLICATION NOBYPASSRLS;
GRANT "CONNECT", "RESOURCE", "DBA" TO "SYSTEM" WITH ADMIN OPTION;
GRANT pg_read_all_data, pg_signal_backend TO "DBA";

-- Public synonyms: only SYS creates objects in the schema "PUBLIC", which
-- every search path lists before pg_catalog; a DBA has them made here.
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS".create_public_synonym(syn text, tab_owner text, tab text,
                                                       replace boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT "SYS".is_dba() THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  PERFORM "SYS".synonym_view('PUBLIC', syn, tab_owner, tab, replace);
END $$;
CREATE OR REPLACE FUNCTION "SYS".drop_public_synonym(syn text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF NOT "SYS".is_dba() THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  PERFORM "SYS".drop_synonym_view('PUBLIC', syn);
END $$;
RESET ROLE;
