-- The SCOTT sample schema, recreated from scratch (psql variable scott_pw:
-- the password a new SCOTT account gets).
SET client_min_messages = warning;
SET search_path = pg_catalog, public;
SELECT set_config('sandbox.scott_pw', :'scott_pw', false);
DO $$
BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'SCOTT') THEN
    PERFORM "SYS".create_user('SCOTT', current_setting('sandbox.scott_pw'));
    GRANT "CONNECT", "RESOURCE" TO "SCOTT";
  END IF;
END $$;
DROP SCHEMA "SCOTT" CASCADE;
CREATE SCHEMA "SCOTT" AUTHORIZATION "SCOTT";
GRANT USAGE ON SCHEMA "SCOTT" TO PUBLIC;
DELETE FROM "SYS".sandbox_synonyms WHERE owner = 'SCOTT';
SET ROLE "SCOTT";
SET search_path = "SCOTT", "SYS", oracle, pg_catalog, public;

CREATE TABLE "DEPT" (
  "DEPTNO" numeric(2) CONSTRAINT "PK_DEPT" PRIMARY KEY,
  "DNAME" varchar(14),
  "LOC" varchar(13),
  "ROWID" "SYS"."ROWID" UNIQUE
);
CREATE TABLE "EMP" (
  "EMPNO" numeric(4) CONSTRAINT "PK_EMP" PRIMARY KEY,
  "ENAME" varchar(10),
  "JOB" varchar(9),
  "MGR" numeric(4),
  "HIREDATE" oracle.date,
  "SAL" numeric(7,2),
  "COMM" numeric(7,2),
  "DEPTNO" numeric(2) CONSTRAINT "FK_DEPTNO" REFERENCES "DEPT",
  "ROWID" "SYS"."ROWID" UNIQUE
);
CREATE TABLE "BONUS" (
  "ENAME" varchar(10),
  "JOB" varchar(9),
  "SAL" numeric,
  "COMM" numeric,
  "ROWID" "SYS"."ROWID" UNIQUE
);
CREATE TABLE "SALGRADE" (
  "GRADE" numeric,
  "LOSAL" numeric,
  "HISAL" numeric,
  "ROWID" "SYS"."ROWID" UNIQUE
);

INSERT INTO "DEPT" ("DEPTNO", "DNAME", "LOC") VALUES
  (10, 'ACCOUNTING', 'NEW YORK'), (20, 'RESEARCH', 'DALLAS'),
  (30, 'SALES', 'CHICAGO'), (40, 'OPERATIONS', 'BOSTON');
INSERT INTO "EMP" ("EMPNO", "ENAME", "JOB", "MGR", "HIREDATE", "SAL", "COMM", "DEPTNO") VALUES
  (7369, 'SMITH', 'CLERK', 7902, DATE '1980-12-17', 800, NULL, 20),
  (7499, 'ALLEN', 'SALESMAN', 7698, DATE '1981-02-20', 1600, 300, 30),
  (7521, 'WARD', 'SALESMAN', 7698, DATE '1981-02-22', 1250, 500, 30),
  (7566, 'JONES', 'MANAGER', 7839, DATE '1981-04-02', 2975, NULL, 20),
  (7654, 'MARTIN', 'SALESMAN', 7698, DATE '1981-09-28', 1250, 1400, 30),
  (7698, 'BLAKE', 'MANAGER', 7839, DATE '1981-05-01', 2850, NULL, 30),
  (7782, 'CLARK', 'MANAGER', 7839, DATE '1981-06-09', 2450, NULL, 10),
  (7788, 'SCOTT', 'ANALYST', 7566, DATE '1987-04-19', 3000, NULL, 20),
  (7839, 'KING', 'PRESIDENT', NULL, DATE '1981-11-17', 5000, NULL, 10),
  (7844, 'TURNER', 'SALESMAN', 7698, DATE '1981-09-08', 1500, 0, 30),
  (7876, 'ADAMS', 'CLERK', 7788, DATE '1987-05-23', 1100, NULL, 20),
  (7900, 'JAMES', 'CLERK', 7698, DATE '1981-12-03', 950, NULL, 30),
  (7902, 'FORD', 'ANALYST', 7566, DATE '1981-12-03', 3000, NULL, 20),
  (7934, 'MILLER', 'CLERK', 7782, DATE '1982-01-23', 1300, NULL, 10);
INSERT INTO "SALGRADE" ("GRADE", "LOSAL", "HISAL") VALUES
  (1, 700, 1200), (2, 1201, 1400), (3, 1401, 2000), (4, 2001, 3000), (5, 3001, 9999);

CREATE INDEX "EMP_DEPTNO_IX" ON "EMP" ("DEPTNO");
CREATE VIEW "EMP_DEPT_V" AS
  SELECT e."EMPNO", e."ENAME", e."JOB", d."DNAME", d."LOC"
    FROM "EMP" e JOIN "DEPT" d ON d."DEPTNO" = e."DEPTNO";
CREATE SEQUENCE "EMP_SEQ" START WITH 8000 INCREMENT BY 1 NO CYCLE;
SELECT "SYS".create_synonym('SCOTT', 'EMPLOYEES', 'SCOTT', 'EMP', false);

COMMENT ON TABLE "EMP" IS 'Employees of the company';
COMMENT ON TABLE "DEPT" IS 'Departments of the company';
COMMENT ON COLUMN "EMP"."EMPNO" IS 'Employee number';
COMMENT ON COLUMN "EMP"."ENAME" IS 'Employee name';
COMMENT ON COLUMN "EMP"."SAL" IS 'Monthly salary';
COMMENT ON COLUMN "EMP"."DEPTNO" IS 'Department of the employee';
COMMENT ON COLUMN "DEPT"."DEPTNO" IS 'Department number';
COMMENT ON COLUMN "DEPT"."DNAME" IS 'Department name';
RESET ROLE;
-- The view's query as written above, which ALL_VIEWS.TEXT shows (views
-- made through the translator keep theirs by themselves).
INSERT INTO "SYS".sandbox_view_text VALUES ('"SCOTT"."EMP_DEPT_V"'::regclass,
$$SELECT e."EMPNO", e."ENAME", e."JOB", d."DNAME", d."LOC"
    FROM "EMP" e JOIN "DEPT" d ON d."DEPTNO" = e."DEPTNO"$$);
