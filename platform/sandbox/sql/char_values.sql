-- CHAR and VARCHAR2 values as Oracle hands them on. A CHAR value put into
-- a VARCHAR2 (variable, column, parameter, a function's text argument)
-- keeps its trailing blanks: the server's casts from char(n) to varchar and
-- text strip them, so they become plain relabellings (the stored char(n)
-- value already holds its blanks). A value longer than VARCHAR2(n) or
-- CHAR(n) is refused also when only blanks are too many: the types' length
-- coercions become the ones of ora_translate.sql (ORA-06502 in PL/SQL,
-- ORA-12899 for a column); an explicit CAST still cuts.
SET client_min_messages = warning;
RESET ROLE;
UPDATE pg_catalog.pg_cast SET castmethod = 'b', castfunc = 0
 WHERE castsource = 'bpchar'::regtype AND casttarget IN ('text'::regtype, 'varchar'::regtype);
UPDATE pg_catalog.pg_cast SET castfunc = '"SYS".ora_varchar_fit(varchar, integer, boolean)'::regprocedure
 WHERE castsource = 'varchar'::regtype AND casttarget = 'varchar'::regtype;
UPDATE pg_catalog.pg_cast SET castfunc = '"SYS".ora_bpchar_fit(bpchar, integer, boolean)'::regprocedure
 WHERE castsource = 'bpchar'::regtype AND casttarget = 'bpchar'::regtype;
