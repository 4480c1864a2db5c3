-- DBMS_JOB: the job queue in SYS's table, the package, DBA_/ALL_/USER_JOBS
-- and DBA_JOBS_RUNNING, and what the server's job queue worker
-- (platform/job_queue) calls to run due jobs. A job's WHAT is PL/SQL and its
-- INTERVAL an Oracle date expression; both go through the translator and run
-- as the job's owner, never as SYS.
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
RESET ROLE;
SET ROLE "SYS";

CREATE TABLE IF NOT EXISTS "SYS".sandbox_jobs (
  job int PRIMARY KEY,
  log_user text NOT NULL,
  priv_user text NOT NULL,
  schema_user text NOT NULL,
  last_date timestamp(0),
  this_date timestamp(0),
  this_pid int,
  next_date timestamp(0) NOT NULL,
  total_time numeric NOT NULL DEFAULT 0,
  broken boolean NOT NULL DEFAULT false,
  "interval" text NOT NULL DEFAULT 'null',
  failures int,
  what text NOT NULL,
  instance int NOT NULL DEFAULT 0,
  -- A user dropped and made again is another owner: the old jobs went with
  -- the old user, as DROP USER ... CASCADE takes them in Oracle.
  owner_oid oid NOT NULL
);
CREATE SEQUENCE IF NOT EXISTS "SYS".sandbox_job_seq;
REVOKE ALL ON "SYS".sandbox_jobs FROM PUBLIC;

CREATE OR REPLACE VIEW "SYS"."DBA_JOBS" AS
  SELECT j.job::numeric AS "JOB", j.log_user::varchar(30) AS "LOG_USER", j.priv_user::varchar(30) AS "PRIV_USER",
         j.schema_user::varchar(30) AS "SCHEMA_USER", j.last_date::oracle.date AS "LAST_DATE",
         to_char(j.last_date, 'HH24:MI:SS')::varchar(8) AS "LAST_SEC", j.this_date::oracle.date AS "THIS_DATE",
         to_char(j.this_date, 'HH24:MI:SS')::varchar(8) AS "THIS_SEC", j.next_date::oracle.date AS "NEXT_DATE",
         to_char(j.next_date, 'HH24:MI:SS')::varchar(8) AS "NEXT_SEC", j.total_time AS "TOTAL_TIME",
         CASE WHEN j.broken THEN 'Y' ELSE 'N' END::varchar(1) AS "BROKEN", j."interval"::varchar(200) AS "INTERVAL",
         j.failures::numeric AS "FAILURES", j.what::varchar(4000) AS "WHAT",
         'NLS_LANGUAGE=''AMERICAN'' NLS_TERRITORY=''AMERICA'''::varchar(4000) AS "NLS_ENV",
         NULL::bytea AS "MISC_ENV", j.instance::numeric AS "INSTANCE"
    FROM "SYS".sandbox_jobs j JOIN pg_roles r ON r.oid = j.owner_oid AND r.rolname = j.priv_user;
-- Oracle's ALL_JOBS shows the same jobs as USER_JOBS: those of the user.
CREATE OR REPLACE VIEW "SYS"."ALL_JOBS" AS
  SELECT * FROM "SYS"."DBA_JOBS" j WHERE j."PRIV_USER" = current_user OR j."LOG_USER" = current_user;
CREATE OR REPLACE VIEW "SYS"."USER_JOBS" AS SELECT * FROM "SYS"."ALL_JOBS";
CREATE OR REPLACE VIEW "SYS"."DBA_JOBS_RUNNING" AS
  SELECT j.this_pid::numeric AS "SID", j.job::numeric AS "JOB", j.failures::numeric AS "FAILURES",
         j.last_date::oracle.date AS "LAST_DATE", to_char(j.last_date, 'HH24:MI:SS')::varchar(8) AS "LAST_SEC",
         j.this_date::oracle.date AS "THIS_DATE", to_char(j.this_date, 'HH24:MI:SS')::varchar(8) AS "THIS_SEC",
         j.instance::numeric AS "INSTANCE"
    FROM "SYS".sandbox_jobs j JOIN pg_roles r ON r.oid = j.owner_oid AND r.rolname = j.priv_user
   WHERE j.this_date IS NOT NULL;
GRANT SELECT ON "SYS"."ALL_JOBS", "SYS"."USER_JOBS" TO PUBLIC;
GRANT SELECT ON "SYS"."DBA_JOBS", "SYS"."DBA_JOBS_RUNNING" TO "DBA";

-- The next date an interval gives, evaluated as the caller (the job's
-- owner): NULL for a job that runs once.
CREATE OR REPLACE FUNCTION "SYS".job_interval_date(expr text) RETURNS timestamp(0)
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  r timestamp(0);
BEGIN
  IF expr IS NULL OR btrim(expr) = '' OR upper(btrim(expr)) = 'NULL' THEN
    RETURN NULL;
  END IF;
  EXECUTE "SYS"."ORA$TRANSLATE"('SELECT ' || expr || ' FROM DUAL') INTO r;
  RETURN r;
END $$;

-- DBMS_JOB.RUN runs the WHAT as the queue does (job_execute_call), so that
-- it may commit.
DROP FUNCTION IF EXISTS "SYS".job_execute(text);

-- The job of the caller, or ORA-23421: users act on their own jobs only.
CREATE OR REPLACE FUNCTION "SYS".job_of_caller(p_job numeric) RETURNS "SYS".sandbox_jobs
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  j "SYS".sandbox_jobs;
BEGIN
  SELECT * INTO j FROM "SYS".sandbox_jobs
   WHERE job = p_job AND priv_user = session_user
     AND owner_oid = (SELECT r.oid FROM pg_roles r WHERE r.rolname = session_user);
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(23421, format('job number %s is not a job in the job queue', coalesce(p_job::text, '')));
  END IF;
  RETURN j;
END $$;

CREATE OR REPLACE FUNCTION "SYS".job_store(p_job numeric, p_what text, p_next timestamp, p_interval text,
                                           p_broken boolean, p_instance numeric) RETURNS int
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  n int;
BEGIN
  IF p_job IS NULL THEN
    IF p_what IS NULL THEN
      PERFORM "SYS".ora_error(23319, 'parameter value "NULL" is not appropriate');
    END IF;
    n := nextval('"SYS".sandbox_job_seq');
    INSERT INTO "SYS".sandbox_jobs (job, log_user, priv_user, schema_user, next_date, "interval", what, instance,
                                    owner_oid)
      VALUES (n, session_user, session_user, session_user, coalesce(p_next, oracle.sysdate()),
              coalesce(p_interval, 'null'), p_what, coalesce(p_instance, 0),
              (SELECT r.oid FROM pg_roles r WHERE r.rolname = session_user));
    RETURN n;
  END IF;
  PERFORM "SYS".job_of_caller(p_job);
  UPDATE "SYS".sandbox_jobs
     SET what = coalesce(p_what, what), next_date = coalesce(p_next, next_date),
         "interval" = coalesce(p_interval, "interval"), broken = coalesce(p_broken, broken),
         failures = CASE WHEN p_broken = false THEN 0 ELSE failures END, instance = coalesce(p_instance, instance)
   WHERE job = p_job;
  RETURN p_job::int;
END $$;

CREATE OR REPLACE FUNCTION "SYS".job_remove(p_job numeric) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM "SYS".job_of_caller(p_job);
  DELETE FROM "SYS".sandbox_jobs WHERE job = p_job;
END $$;

-- An interval that gives a date at all must give one in the future.
CREATE OR REPLACE FUNCTION "SYS".job_check_interval(p_interval text) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  d timestamp := "SYS".job_interval_date(p_interval);
BEGIN
  IF d IS NOT NULL AND d < oracle.sysdate() THEN
    PERFORM "SYS".ora_error(23420, 'interval must evaluate to a time in the future');
  END IF;
END $$;

-- The package. Parameter names are those PL/SQL callers write in named
-- notation (the translator writes names in upper case).
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_JOB.SUBMIT"(INOUT "JOB" numeric, "WHAT" text,
    "NEXT_DATE" timestamp DEFAULT NULL, "INTERVAL" text DEFAULT 'null', "NO_PARSE" boolean DEFAULT false,
    "INSTANCE" numeric DEFAULT 0, "FORCE" boolean DEFAULT false)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM "SYS".job_check_interval("INTERVAL");
  "JOB" := "SYS".job_store(NULL, "WHAT", "NEXT_DATE", "INTERVAL", NULL, "INSTANCE");
END $$;

-- JOB is an OUT BINARY_INTEGER: a PLS_INTEGER or BINARY_INTEGER variable, or
-- a bind (which the client hands over as a VARCHAR2), takes the number as well.
-- The server passes no OUT argument through a conversion, so each of those
-- types has its own procedure.
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_JOB.SUBMIT"(INOUT "JOB" integer, "WHAT" text,
    "NEXT_DATE" timestamp DEFAULT NULL, "INTERVAL" text DEFAULT 'null', "NO_PARSE" boolean DEFAULT false,
    "INSTANCE" numeric DEFAULT 0, "FORCE" boolean DEFAULT false)
LANGUAGE plpgsql AS $$
DECLARE
  n numeric;
BEGIN
  CALL "SYS"."DBMS_JOB.SUBMIT"(n, "WHAT", "NEXT_DATE", "INTERVAL", "NO_PARSE", "INSTANCE", "FORCE");
  "JOB" := n;
END $$;
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_JOB.SUBMIT"(INOUT "JOB" varchar, "WHAT" text,
    "NEXT_DATE" timestamp DEFAULT NULL, "INTERVAL" text DEFAULT 'null', "NO_PARSE" boolean DEFAULT false,
    "INSTANCE" numeric DEFAULT 0, "FORCE" boolean DEFAULT false)
LANGUAGE plpgsql AS $$
DECLARE
  n numeric;
BEGIN
  CALL "SYS"."DBMS_JOB.SUBMIT"(n, "WHAT", "NEXT_DATE", "INTERVAL", "NO_PARSE", "INSTANCE", "FORCE");
  "JOB" := n;
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_JOB.ISUBMIT"("JOB" numeric, "WHAT" text, "NEXT_DATE" timestamp,
    "INTERVAL" text DEFAULT 'null', "NO_PARSE" boolean DEFAULT false)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM "SYS".job_check_interval("INTERVAL");
  PERFORM "SYS".job_isubmit("JOB", "WHAT", "NEXT_DATE", "INTERVAL");
END $$;

CREATE OR REPLACE FUNCTION "SYS".job_isubmit(p_job numeric, p_what text, p_next timestamp, p_interval text)
RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  INSERT INTO "SYS".sandbox_jobs (job, log_user, priv_user, schema_user, next_date, "interval", what, owner_oid)
    VALUES (p_job, session_user, session_user, session_user, coalesce(p_next, oracle.sysdate()),
            coalesce(p_interval, 'null'), p_what, (SELECT r.oid FROM pg_roles r WHERE r.rolname = session_user));
EXCEPTION WHEN unique_violation THEN
  PERFORM "SYS".ora_error(1, 'unique constraint (SYS.I_JOB_JOB) violated');
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_JOB.REMOVE"("JOB" numeric)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM "SYS".job_remove("JOB");
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_JOB.CHANGE"("JOB" numeric, "WHAT" text, "NEXT_DATE" timestamp,
    "INTERVAL" text, "INSTANCE" numeric DEFAULT NULL, "FORCE" boolean DEFAULT false)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM "SYS".job_of_caller("JOB");
  IF "INTERVAL" IS NOT NULL THEN
    PERFORM "SYS".job_check_interval("INTERVAL");
  END IF;
  PERFORM "SYS".job_store("JOB", "WHAT", "NEXT_DATE", "INTERVAL", NULL, "INSTANCE");
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_JOB.WHAT"("JOB" numeric, "WHAT" text)
LANGUAGE plpgsql AS $$
BEGIN
  IF "WHAT" IS NULL THEN
    PERFORM "SYS".ora_error(23319, 'parameter value "NULL" is not appropriate');
  END IF;
  PERFORM "SYS".job_store("JOB", "WHAT", NULL, NULL, NULL, NULL);
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_JOB.NEXT_DATE"("JOB" numeric, "NEXT_DATE" timestamp)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM "SYS".job_store("JOB", NULL, coalesce("NEXT_DATE", oracle.sysdate()), NULL, NULL, NULL);
END $$;

CREATE OR REPLACE PROCEDURE "SYS"."DBMS_JOB.INTERVAL"("JOB" numeric, "INTERVAL" text)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM "SYS".job_of_caller("JOB");
  PERFORM "SYS".job_check_interval("INTERVAL");
  PERFORM "SYS".job_store("JOB", NULL, NULL, coalesce("INTERVAL", 'null'), NULL, NULL);
END $$;

-- A broken job does not run and shows Oracle's far next date, 1 January
-- 4000; marking it not broken runs it at NEXT_DATE (now when not given).
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_JOB.BROKEN"("JOB" numeric, "BROKEN" boolean,
    "NEXT_DATE" timestamp DEFAULT NULL)
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM "SYS".job_store("JOB", NULL,
                          CASE WHEN "BROKEN" THEN '4000-01-01'::timestamp ELSE coalesce("NEXT_DATE", oracle.sysdate()) END,
                          NULL, coalesce("BROKEN", false), NULL);
END $$;

-- Runs the job now in the caller's session, as Oracle does, even when it is
-- broken; success clears the broken flag and the failures and sets the next
-- date from the interval, and commits, as Oracle's RUN does: the job's work
-- and the caller's before it. A WHAT that commits or rolls back ends the
-- transaction as it would in the queue. Where the server cannot end the
-- caller's transaction (inside a block with handlers or a savepoint of the
-- client's) the work stays uncommitted.
CREATE OR REPLACE PROCEDURE "SYS"."DBMS_JOB.RUN"("JOB" numeric, "FORCE" boolean DEFAULT false)
LANGUAGE plpgsql AS $$
DECLARE
  j "SYS".sandbox_jobs := "SYS".job_of_caller("JOB");
  started timestamp(0) := oracle.sysdate();
  clock timestamptz := clock_timestamp();
  nxt timestamp(0) := "SYS".job_interval_date(j."interval");
BEGIN
  CALL "SYS".job_execute_call(j.what);
  PERFORM "SYS".job_ran(j.job, started, nxt, extract(epoch FROM clock_timestamp() - clock)::numeric);
  IF "SYS".plsql$may_end_transaction() THEN
    PERFORM "SYS".plsql$hold_cursors();
    COMMIT;
  END IF;
END $$;

-- Bookkeeping after a successful run: a job without an interval is done.
CREATE OR REPLACE FUNCTION "SYS".job_ran(p_job int, p_started timestamp, p_next timestamp, p_seconds numeric)
RETURNS void LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  -- The owner's DBMS_JOB.RUN, or the job queue (the server's superuser).
  IF NOT EXISTS (SELECT FROM "SYS"."DBA_JOBS" j WHERE j."JOB" = p_job AND j."PRIV_USER" = session_user)
     AND NOT (SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = session_user) THEN
    PERFORM "SYS".ora_error(23421, format('job number %s is not a job in the job queue', p_job));
  END IF;
  IF p_next IS NULL THEN
    DELETE FROM "SYS".sandbox_jobs WHERE job = p_job;
  ELSE
    UPDATE "SYS".sandbox_jobs
       SET last_date = p_started, this_date = NULL, this_pid = NULL, next_date = p_next, failures = 0,
           broken = false, total_time = total_time + round(p_seconds)
     WHERE job = p_job;
  END IF;
END $$;

REVOKE ALL ON FUNCTION "SYS".job_ran(int, timestamp, timestamp, numeric) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS".job_of_caller(numeric), "SYS".job_store(numeric, text, timestamp, text, boolean, numeric),
  "SYS".job_remove(numeric), "SYS".job_isubmit(numeric, text, timestamp, text),
  "SYS".job_ran(int, timestamp, timestamp, numeric), "SYS".job_interval_date(text),
  "SYS".job_check_interval(text) TO PUBLIC;
GRANT EXECUTE ON PROCEDURE "SYS"."DBMS_JOB.SUBMIT"(numeric, text, timestamp, text, boolean, numeric, boolean),
  "SYS"."DBMS_JOB.SUBMIT"(integer, text, timestamp, text, boolean, numeric, boolean),
  "SYS"."DBMS_JOB.SUBMIT"(varchar, text, timestamp, text, boolean, numeric, boolean),
  "SYS"."DBMS_JOB.ISUBMIT"(numeric, text, timestamp, text, boolean), "SYS"."DBMS_JOB.REMOVE"(numeric),
  "SYS"."DBMS_JOB.CHANGE"(numeric, text, timestamp, text, numeric, boolean), "SYS"."DBMS_JOB.WHAT"(numeric, text),
  "SYS"."DBMS_JOB.NEXT_DATE"(numeric, timestamp), "SYS"."DBMS_JOB.INTERVAL"(numeric, text),
  "SYS"."DBMS_JOB.BROKEN"(numeric, boolean, timestamp), "SYS"."DBMS_JOB.RUN"(numeric, boolean) TO PUBLIC;
RESET ROLE;

-- What the job queue worker calls. It connects as the server's bootstrap
-- superuser; these functions are no one else's (no grants).
SET ROLE "SYS";

-- Due jobs, oldest first. Jobs whose owner was dropped go with the owner.
CREATE OR REPLACE FUNCTION "SYS".job_queue_due() RETURNS SETOF int
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
BEGIN
  DELETE FROM "SYS".sandbox_jobs j
   WHERE NOT EXISTS (SELECT FROM pg_roles r WHERE r.oid = j.owner_oid AND r.rolname = j.priv_user);
  -- A claim whose worker died (server restart) is released.
  UPDATE "SYS".sandbox_jobs j SET this_date = NULL, this_pid = NULL
   WHERE j.this_pid IS NOT NULL AND NOT EXISTS (SELECT FROM pg_stat_activity a WHERE a.pid = j.this_pid);
  RETURN QUERY SELECT j.job FROM "SYS".sandbox_jobs j
                WHERE NOT j.broken AND j.this_date IS NULL AND j.next_date <= oracle.sysdate()
                ORDER BY j.next_date, j.job;
END $$;

-- Marks the job as running in this process; NULL when another took it, it
-- was changed meanwhile or is no longer due.
CREATE OR REPLACE FUNCTION "SYS".job_queue_claim(p_job bigint) RETURNS int
LANGUAGE sql VOLATILE SET search_path = pg_catalog AS $$
  UPDATE "SYS".sandbox_jobs SET this_date = oracle.sysdate(), this_pid = pg_backend_pid()
   WHERE job = p_job AND NOT broken AND this_date IS NULL AND next_date <= oracle.sysdate()
  RETURNING job
$$;

-- Runs a claimed job as its owner. A failure undoes the job's work, counts
-- against the job (broken after 16 in a row, as Oracle does) and retries it
-- after 1, 2, 4 ... minutes, never later than its interval would.
-- The job queue's run of a job: a procedure the worker calls as a
-- top-level CALL, with nothing around the job's block that would keep it
-- from committing (no subtransaction, no SET clause), so a WHAT that
-- commits or rolls back ends the run's transaction as Oracle's does. The
-- owner's role and search path are the session's for the run, as a COMMIT
-- would end SET LOCAL; the worker resets them after every run and, when the
-- run failed, counts the failure (job_queue_failed).
DO $$
BEGIN
  -- Earlier a function.
  IF EXISTS (SELECT FROM pg_catalog.pg_proc WHERE oid = to_regprocedure('"SYS".job_queue_run(bigint)') AND prokind = 'f')
  THEN
    DROP FUNCTION "SYS".job_queue_run(bigint);
  END IF;
END $$;
CREATE OR REPLACE PROCEDURE "SYS".job_queue_run(p_job bigint)
LANGUAGE plpgsql AS $$
DECLARE
  j "SYS".sandbox_jobs;
  clock timestamptz := pg_catalog.clock_timestamp();
  nxt timestamp(0);
BEGIN
  SELECT * INTO j FROM "SYS".sandbox_jobs WHERE job = p_job AND this_pid = pg_catalog.pg_backend_pid();
  IF NOT FOUND THEN
    RETURN;
  END IF;
  PERFORM pg_catalog.set_config('role', j.priv_user, false);
  PERFORM pg_catalog.set_config('search_path', pg_catalog.format('%I, "PUBLIC", "SYS", oracle, pg_catalog, public',
                                                                 j.schema_user), false);
  -- Committed, they stay when the job's own ROLLBACK ends its transaction.
  COMMIT;
  nxt := "SYS".job_interval_date(j."interval");
  CALL "SYS".job_execute_call(j.what);
  PERFORM pg_catalog.set_config('role', 'none', false);
  PERFORM pg_catalog.set_config('search_path', 'pg_catalog', false);
  PERFORM "SYS".job_ran(j.job, j.this_date, nxt,
                        extract(epoch FROM pg_catalog.clock_timestamp() - clock)::numeric);
END $$;

-- A job's WHAT, run so that it may commit where its caller may.
CREATE OR REPLACE PROCEDURE "SYS".job_execute_call(what text)
LANGUAGE plpgsql AS $$
DECLARE
  stmt text;
  vals text[];
BEGIN
  FOREACH stmt IN ARRAY "SYS"."ORA$TRANSLATE_SCRIPT"('BEGIN' || chr(10) || what || chr(10) || 'END;') LOOP
    CALL "SYS".plsql$call(stmt, vals, NULL);
  END LOOP;
END $$;

CREATE OR REPLACE FUNCTION "SYS".job_queue_failed(p_job bigint) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog AS $$
DECLARE
  j "SYS".sandbox_jobs;
  retry timestamp(0);
  nxt timestamp(0);
BEGIN
  SELECT * INTO j FROM "SYS".sandbox_jobs WHERE job = p_job;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  retry := oracle.sysdate() + make_interval(mins => power(2, least(coalesce(j.failures, 0), 12))::int);
  BEGIN
    EXECUTE format('SET LOCAL ROLE %I', j.priv_user);
    nxt := "SYS".job_interval_date(j."interval");
    RESET ROLE;
  EXCEPTION WHEN OTHERS THEN
    nxt := NULL;
  END;
  UPDATE "SYS".sandbox_jobs
     SET this_date = NULL, this_pid = NULL, failures = coalesce(failures, 0) + 1,
         broken = coalesce(failures, 0) + 1 >= 16,
         next_date = CASE WHEN coalesce(failures, 0) + 1 >= 16 THEN '4000-01-01'::timestamp
                          ELSE least(retry, coalesce(nxt, retry)) END
   WHERE job = p_job;
END $$;

REVOKE ALL ON FUNCTION "SYS".job_queue_due(), "SYS".job_queue_claim(bigint), "SYS".job_queue_failed(bigint)
  FROM PUBLIC;
REVOKE ALL ON PROCEDURE "SYS".job_queue_run(bigint) FROM PUBLIC;
GRANT EXECUTE ON PROCEDURE "SYS".job_execute_call(text) TO PUBLIC;
RESET ROLE;

-- SYS.DIUTIL: PL/SQL's BOOLEAN to and from numbers, as callers binding
-- flags through integers use it.
SET ROLE "SYS";
CREATE OR REPLACE FUNCTION "SYS"."DIUTIL.INT_TO_BOOL"(flag numeric) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN flag IS NULL THEN NULL ELSE flag <> 0 END $$;
CREATE OR REPLACE FUNCTION "SYS"."DIUTIL.BOOL_TO_INT"(b boolean) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN b THEN 1 WHEN NOT b THEN 0 END $$;
GRANT EXECUTE ON FUNCTION "SYS"."DIUTIL.INT_TO_BOOL"(numeric), "SYS"."DIUTIL.BOOL_TO_INT"(boolean) TO PUBLIC;
RESET ROLE;
