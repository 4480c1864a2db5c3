// CREATED, LAST_DDL_TIME and TIMESTAMP of the *_OBJECTS views: each object's
// own creation and the last DDL that changed it, not its schema's creation;
// for every kind, also those the server makes with more than one statement
// (external and temporary tables) or keeps no object for (synonyms of units).
#include <gtest/gtest.h>

#include "db_session.h"
#include "sandbox/test_access.h"

TEST(ConformanceObjectTimes, EachObjectShowsItsOwnCreationAndLastDdl)
{
    std::string pw = sbtest::FreshUser("VZ_CONF_OTIMES");
    sbtest::Session s("vz_conf_otimes", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    // An external table's directory (its file need not be there).
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    system.Rows("CREATE OR REPLACE DIRECTORY vz_conf_otimes_dir AS '/tmp'");
    system.Rows("GRANT READ ON DIRECTORY vz_conf_otimes_dir TO vz_conf_otimes");
    auto run = [&](const char* sql) {
        auto r = s.Run(sql);
        ASSERT_FALSE(r.error.failed()) << sql << ": " << r.error.message;
    };
    // Seconds past the user's creation, so that a schema's time shows as wrong.
    run("BEGIN DBMS_LOCK.SLEEP(2); END;");
    run("CREATE TABLE stamp (t DATE)");
    run("INSERT INTO stamp VALUES (SYSDATE)");
    for (const char* sql : {"CREATE TABLE t (a NUMBER)", "CREATE INDEX t_ix ON t (a)", "CREATE SEQUENCE t_seq",
                            "CREATE VIEW v AS SELECT a FROM t",
                            "CREATE OR REPLACE FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END;",
                            "CREATE OR REPLACE TRIGGER t_trg BEFORE INSERT ON t FOR EACH ROW BEGIN NULL; END;",
                            "CREATE TABLE ext (a NUMBER) ORGANIZATION EXTERNAL (TYPE oracle_loader DEFAULT DIRECTORY "
                            "vz_conf_otimes_dir ACCESS PARAMETERS (FIELDS TERMINATED BY ',') "
                            "LOCATION ('vz_conf_otimes_none.csv'))",
                            "CREATE GLOBAL TEMPORARY TABLE gtt (a NUMBER) ON COMMIT PRESERVE ROWS",
                            "CREATE TYPE oty AS OBJECT (a NUMBER)", "CREATE TYPE vty AS VARRAY(3) OF NUMBER",
                            "CREATE TYPE nty AS TABLE OF NUMBER",
                            "CREATE TYPE mty AS OBJECT (a NUMBER, MEMBER FUNCTION get RETURN NUMBER)",
                            "CREATE TYPE BODY mty AS MEMBER FUNCTION get RETURN NUMBER IS BEGIN RETURN a; END; END;",
                            "CREATE PACKAGE pk AS FUNCTION g RETURN NUMBER; END;",
                            "CREATE PACKAGE BODY pk AS FUNCTION g RETURN NUMBER IS BEGIN RETURN 1; END; END;",
                            "CREATE TRIGGER t_trg2 BEFORE INSERT ON t FOR EACH ROW BEGIN NULL; END;",
                            // a table's synonym is a view; a unit's is none
                            "CREATE SYNONYM t_syn FOR t", "CREATE SYNONYM f_syn FOR f",
                            // a synonym that is no view (of nothing yet; of a unit alike)
                            "CREATE SYNONYM later_syn FOR not_yet",
                            // indexes a key's constraint makes on its way
                            "CREATE TABLE k (a NUMBER, b NUMBER, c NUMBER)", "CREATE INDEX k_c ON k (c)",
                            "ALTER TABLE k ADD CONSTRAINT k_pk PRIMARY KEY (a)",
                            "ALTER TABLE k ADD CONSTRAINT k_u UNIQUE (b)",
                            "ALTER TABLE k ADD (d NUMBER CONSTRAINT k_d UNIQUE)"})
        run(sql);
    const char* made_now =
        "SELECT object_name FROM user_objects o, stamp s WHERE o.object_name <> 'STAMP' "
        "AND o.created BETWEEN s.t AND SYSDATE AND o.last_ddl_time = o.created "
        "AND o.timestamp = TO_CHAR(o.created, 'YYYY-MM-DD:HH24:MI:SS') ORDER BY 1";
    EXPECT_EQ(s.Rows(made_now), "EXT;F;F_SYN;GTT;K;K_C;K_D;K_PK;K_U;LATER_SYN;MTY;MTY;NTY;OTY;PK;PK;T;T_IX;T_SEQ;T_SYN;"
                                "T_TRG;T_TRG2;V;VTY");

    // Later DDL moves LAST_DDL_TIME and TIMESTAMP, never CREATED; an object
    // replaced (a view also with other columns, a type made anew, a synonym
    // repointed to an object of other columns or from a unit to a table) is
    // still the object made first.
    run("BEGIN DBMS_LOCK.SLEEP(1.2); END;");
    run("DELETE FROM stamp");
    run("INSERT INTO stamp VALUES (SYSDATE)");
    for (const char* sql : {"ALTER TABLE t ADD (b NUMBER)", "CREATE OR REPLACE VIEW v AS SELECT a, b FROM t",
                            "CREATE OR REPLACE FUNCTION f RETURN NUMBER IS BEGIN RETURN 2; END;",
                            "ALTER SEQUENCE t_seq INCREMENT BY 2", "ALTER TABLE ext LOCATION ('vz_conf_otimes_2.csv')",
                            "CREATE OR REPLACE SYNONYM later_syn FOR still_not_yet",
                            "CREATE OR REPLACE TYPE oty AS OBJECT (a NUMBER, b VARCHAR2(10))",
                            "CREATE OR REPLACE TYPE vty AS VARRAY(5) OF NUMBER",
                            "CREATE OR REPLACE TYPE nty AS TABLE OF VARCHAR2(10)",
                            "CREATE OR REPLACE TYPE mty AS OBJECT (a NUMBER, MEMBER FUNCTION get RETURN NUMBER)",
                            "CREATE OR REPLACE TYPE BODY mty AS MEMBER FUNCTION get RETURN NUMBER IS BEGIN RETURN a + 1; "
                            "END; END;",
                            "CREATE OR REPLACE PACKAGE pk AS FUNCTION g RETURN NUMBER; END;",
                            "CREATE OR REPLACE PACKAGE BODY pk AS FUNCTION g RETURN NUMBER IS BEGIN RETURN 2; END; END;",
                            "CREATE OR REPLACE TRIGGER t_trg2 BEFORE INSERT ON t FOR EACH ROW BEGIN NULL; END;",
                            "CREATE OR REPLACE SYNONYM t_syn FOR stamp", "CREATE OR REPLACE SYNONYM f_syn FOR stamp",
                            // the server makes the indexes of these columns anew: the same indexes to Oracle
                            "ALTER TABLE k MODIFY (a NUMBER(10), c NUMBER(10))"})
        run(sql);
    const char* changed =
        "SELECT object_name FROM user_objects o, stamp s WHERE o.object_name <> 'STAMP' "
        "AND o.created < s.t AND o.last_ddl_time BETWEEN s.t AND SYSDATE "
        "AND o.timestamp = TO_CHAR(o.last_ddl_time, 'YYYY-MM-DD:HH24:MI:SS') ORDER BY 1";
    EXPECT_EQ(s.Rows(changed), "EXT;F;F_SYN;K;LATER_SYN;MTY;MTY;NTY;OTY;PK;PK;T;T_SEQ;T_SYN;T_TRG2;V;VTY");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects o, stamp s WHERE o.object_name IN ('T_IX', 'T_TRG') "
                     "AND o.last_ddl_time < s.t"),
              "2");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects o, stamp s, user_objects k "
                     "WHERE o.object_name IN ('K_C', 'K_PK') AND k.object_name = 'K' "
                     "AND o.created >= k.created AND o.last_ddl_time < s.t"),
              "2");
    // ALL_ and DBA_ agree with USER_.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM all_objects a, user_objects u WHERE a.owner = USER "
                     "AND a.object_name = u.object_name AND a.object_type = u.object_type "
                     "AND a.created = u.created AND a.last_ddl_time = u.last_ddl_time"),
              s.Rows("SELECT COUNT(*) FROM user_objects"));

    // A table made anew under a dropped one's name is a new object.
    run("BEGIN DBMS_LOCK.SLEEP(1.2); END;");
    run("DROP TABLE t PURGE");
    run("CREATE TABLE t (a NUMBER)");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_objects o, stamp s WHERE o.object_name = 'T' "
                     "AND o.created > s.t AND o.last_ddl_time = o.created"),
              "1");
}
