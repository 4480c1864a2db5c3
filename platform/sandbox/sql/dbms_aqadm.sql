-- SYS.DBMS_AQADM beyond creating and altering (catalog_accounts.sql):
-- stopping, dropping and the queue privileges. Queues are definitions: no
-- message is kept, so these only change what the catalog shows.
SET client_min_messages = warning;
SET ROLE "SYS";
SET search_path = pg_catalog, public;

-- The parameters are named as PL/SQL callers write them (upper case).
CREATE OR REPLACE FUNCTION "SYS"."DBMS_AQADM.STOP_QUEUE"(
    "QUEUE_NAME" text, "ENQUEUE" boolean DEFAULT true, "DEQUEUE" boolean DEFAULT true,
    "WAIT" boolean DEFAULT true) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  q record := "SYS".aq_name("QUEUE_NAME");
BEGIN
  PERFORM "SYS".aq_may_act(q.own);
  UPDATE "SYS".sandbox_queues x
     SET enqueue_enabled = x.enqueue_enabled AND NOT coalesce("ENQUEUE", false),
         dequeue_enabled = x.dequeue_enabled AND NOT coalesce("DEQUEUE", false)
   WHERE x.owner = q.own AND x.name = q.nm;
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(24010, format('QUEUE %s.%s does not exist', q.own, q.nm));
  END IF;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_AQADM.DROP_QUEUE"(
    "QUEUE_NAME" text, "AUTO_COMMIT" boolean DEFAULT true) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  q record := "SYS".aq_name("QUEUE_NAME");
  x record;
BEGIN
  PERFORM "SYS".aq_may_act(q.own);
  SELECT * INTO x FROM "SYS".sandbox_queues s WHERE s.owner = q.own AND s.name = q.nm;
  IF NOT FOUND THEN
    PERFORM "SYS".ora_error(24010, format('QUEUE %s.%s does not exist', q.own, q.nm));
  END IF;
  IF x.enqueue_enabled OR x.dequeue_enabled THEN
    PERFORM "SYS".ora_error(24011, format('cannot drop QUEUE, %s.%s should be stopped first', q.own, q.nm));
  END IF;
  DELETE FROM "SYS".sandbox_queues s WHERE s.owner = q.own AND s.name = q.nm;
  DELETE FROM "SYS".sandbox_named_privs p WHERE p.kind = 'QUEUE' AND p.owner = q.own AND p.object_name = q.nm;
END $$;

-- FORCE stops and drops the table's queues; without it a queue other than
-- the table's exception queue keeps the table.
CREATE OR REPLACE FUNCTION "SYS"."DBMS_AQADM.DROP_QUEUE_TABLE"(
    "QUEUE_TABLE" text, "FORCE" boolean DEFAULT false, "AUTO_COMMIT" boolean DEFAULT true) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  t record := "SYS".aq_name("QUEUE_TABLE");
BEGIN
  PERFORM "SYS".aq_may_act(t.own);
  IF NOT EXISTS (SELECT FROM "SYS".sandbox_queue_tables x WHERE x.owner = t.own AND x.queue_table = t.nm) THEN
    PERFORM "SYS".ora_error(24002, format('QUEUE_TABLE %s.%s does not exist', t.own, t.nm));
  END IF;
  IF NOT coalesce("FORCE", false) AND EXISTS (SELECT FROM "SYS".sandbox_queues x
       WHERE x.owner = t.own AND x.queue_table = t.nm AND x.queue_type <> 'EXCEPTION_QUEUE') THEN
    PERFORM "SYS".ora_error(24012, format('cannot drop QUEUE_TABLE, some queues in %s.%s have not been dropped',
                                          t.own, t.nm));
  END IF;
  DELETE FROM "SYS".sandbox_named_privs p
   WHERE p.kind = 'QUEUE' AND p.owner = t.own
     AND p.object_name IN (SELECT x.name FROM "SYS".sandbox_queues x WHERE x.owner = t.own AND x.queue_table = t.nm);
  DELETE FROM "SYS".sandbox_queues x WHERE x.owner = t.own AND x.queue_table = t.nm;
  DELETE FROM "SYS".sandbox_queue_tables x WHERE x.owner = t.own AND x.queue_table = t.nm;
END $$;

-- ENQUEUE, DEQUEUE or ALL (both) on one queue.
CREATE OR REPLACE FUNCTION "SYS".aq_queue_privileges(p_privilege text, p_queue text, OUT own text, OUT nm text,
                                                     OUT privs text[])
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  q record := "SYS".aq_name(p_queue);
BEGIN
  own := q.own;
  nm := q.nm;
  IF NOT EXISTS (SELECT FROM "SYS".sandbox_queues x WHERE x.owner = q.own AND x.name = q.nm) THEN
    PERFORM "SYS".ora_error(24010, format('QUEUE %s.%s does not exist', q.own, q.nm));
  END IF;
  privs := CASE upper(btrim(coalesce(p_privilege, '')))
             WHEN 'ENQUEUE' THEN ARRAY['ENQUEUE'] WHEN 'DEQUEUE' THEN ARRAY['DEQUEUE']
             WHEN 'ALL' THEN ARRAY['ENQUEUE', 'DEQUEUE'] END;
  IF privs IS NULL THEN
    PERFORM "SYS".ora_error(990, 'missing or invalid privilege');
  END IF;
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_AQADM.GRANT_QUEUE_PRIVILEGE"(
    "PRIVILEGE" text, "QUEUE_NAME" text, "GRANTEE" text, "GRANT_OPTION" boolean DEFAULT false) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  q record := "SYS".aq_queue_privileges("PRIVILEGE", "QUEUE_NAME");
BEGIN
  PERFORM "SYS".named_object_grant(true, 'QUEUE', q.own, q.nm, q.privs, ARRAY[upper(btrim("GRANTEE"))],
                                   coalesce("GRANT_OPTION", false));
END $$;

CREATE OR REPLACE FUNCTION "SYS"."DBMS_AQADM.REVOKE_QUEUE_PRIVILEGE"(
    "PRIVILEGE" text, "QUEUE_NAME" text, "GRANTEE" text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  q record := "SYS".aq_queue_privileges("PRIVILEGE", "QUEUE_NAME");
BEGIN
  PERFORM "SYS".named_object_grant(false, 'QUEUE', q.own, q.nm, q.privs, ARRAY[upper(btrim("GRANTEE"))], false,
                                   upper(btrim("PRIVILEGE")) = 'ALL');
END $$;

REVOKE ALL ON FUNCTION "SYS".aq_queue_privileges(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION "SYS"."DBMS_AQADM.STOP_QUEUE"(text, boolean, boolean, boolean),
  "SYS"."DBMS_AQADM.DROP_QUEUE"(text, boolean), "SYS"."DBMS_AQADM.DROP_QUEUE_TABLE"(text, boolean, boolean),
  "SYS"."DBMS_AQADM.GRANT_QUEUE_PRIVILEGE"(text, text, text, boolean),
  "SYS"."DBMS_AQADM.REVOKE_QUEUE_PRIVILEGE"(text, text, text) TO PUBLIC;

RESET ROLE;
