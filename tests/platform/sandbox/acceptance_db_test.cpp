// Sessions, locks, the dictionary and row identity as the program meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "db_session.h"
#include "sandbox/test_access.h"

namespace {

using sbtest::Exec;

// Both sessions log in as the same user, so what keeps them apart is the transaction and not
// privileges. The table and its row are made before either BEGIN and are therefore already
// committed when the transactions open.
TEST(SandboxSessions, RowLocksAndUncommittedChangesStayPrivate)
{
    std::string pw = sbtest::FreshUser("VZ_LOCKS");
    sbtest::Session a("VZ_LOCKS", pw), b("VZ_LOCKS", pw);
    ASSERT_TRUE(a.ok() && b.ok());
    a.Rows("CREATE TABLE t (id NUMBER PRIMARY KEY, v VARCHAR2(10))");
    a.Rows("INSERT INTO t VALUES (1, 'old')");

    // The client opens a transaction before the first statement, as an
    // Oracle session always is in one.
    Exec(a, "BEGIN");
    Exec(b, "BEGIN");
    EXPECT_EQ(a.Rows("SELECT v FROM t WHERE id = 1 FOR UPDATE NOWAIT"), "old");
    // NOWAIT turns the wait for the first session's row lock into ORA-00054. Without it this call
    // would block for good, since the same thread has to release the lock later.
    auto locked = b.Run("SELECT v FROM t WHERE id = 1 FOR UPDATE NOWAIT");
    EXPECT_EQ(locked.error.code, 54) << locked.error.message;
    // PostgreSQL refuses further statements in a transaction that has failed, so the SELECT below
    // needs this rollback first.
    Exec(b, "ROLLBACK");

    a.Rows("UPDATE t SET v = 'new' WHERE id = 1");
    // The read neither waits for the writer nor sees its change: it returns the last committed
    // value until the COMMIT below.
    EXPECT_EQ(b.Rows("SELECT v FROM t WHERE id = 1"), "old");
    a.Rows("COMMIT");
    EXPECT_EQ(b.Rows("SELECT v FROM t WHERE id = 1"), "new");
}

// DDL does not wait for a lock another session holds: it answers at once
// with ORA-00054, as Oracle's does (DDL_LOCK_TIMEOUT 0). A session's own
// DDL, and the statements around a DDL, wait for locks as before.
TEST(SandboxSessions, DdlOnATableAnotherSessionHoldsAnswersAtOnce)
{
    std::string pw = sbtest::FreshUser("VZ_DDL_LOCKS");
    sbtest::Session a("VZ_DDL_LOCKS", pw), b("VZ_DDL_LOCKS", pw);
    ASSERT_TRUE(a.ok() && b.ok());
    a.Rows("CREATE TABLE t (id NUMBER)");
    a.Rows("INSERT INTO t VALUES (1)");
    // Serves as the parent table for the foreign key statements in the list further down.
    a.Rows("CREATE TABLE k (id NUMBER PRIMARY KEY)");
    a.Rows("CREATE INDEX t_ix ON t (id)");
    a.Rows("CREATE SEQUENCE t_seq");
    a.Rows("CREATE OR REPLACE PROCEDURE note_row IS\nBEGIN\n  NULL;\nEND;");
    a.Rows("CREATE OR REPLACE TRIGGER t_bi BEFORE INSERT ON t FOR EACH ROW\nBEGIN\n  note_row;\nEND;");
    a.Rows("CREATE OR REPLACE VIEW t_v AS SELECT id FROM t");
    // A wait would fail the statement here instead of holding up the test.
    Exec(b, "SET statement_timeout = 20000");

    // Runs one DDL on the second session and checks both the error code and the time. That session
    // has no transaction open here, so a refused statement leaves nothing to roll back before the
    // next one. The limit of 5 seconds is well under the statement timeout of 20, so a DDL that
    // waited until the timeout fails the time check as well as the code check.
    auto answers_at_once = [&b](const char* ddl, int code) {
        const auto start = std::chrono::steady_clock::now();
        sbtest::Result r = b.Run(ddl);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.error.code, code) << ddl << ": " << r.error.message;
        EXPECT_LT(took, 5.0) << ddl;
    };
    // This transaction stays open through both lists, so the uncommitted inserts hold t and k the
    // whole time. The hold on k matters for the last two refused statements: CREATE TABLE c
    // touches no existing table except the one it references.
    Exec(a, "BEGIN");
    a.Rows("INSERT INTO t VALUES (2)");
    a.Rows("INSERT INTO k VALUES (2)");
    // The list relies on each refusal being complete. If the first DROP went through, the
    // statements after it would fail for a missing table and not with code 54.
    for (const char* ddl :
         {"DROP TABLE t", "DROP TABLE t PURGE", "DROP TABLE \"VZ_DDL_LOCKS\".\"T\" CASCADE CONSTRAINT",
          "ALTER TABLE t ADD (x NUMBER)", "TRUNCATE TABLE t", "CREATE INDEX t_i ON t (id)",
          "BEGIN EXECUTE IMMEDIATE 'DROP TABLE t'; END;",
          // a trigger's DDL is DDL on its table
          "ALTER TRIGGER t_bi DISABLE", "ALTER TRIGGER t_bi ENABLE", "ALTER TRIGGER t_bi COMPILE",
          "DROP TRIGGER t_bi", "ALTER TABLE t DISABLE ALL TRIGGERS", "ALTER TABLE t ENABLE ALL TRIGGERS",
          "CREATE OR REPLACE TRIGGER t_bi BEFORE INSERT ON t FOR EACH ROW\nBEGIN\n  NULL;\nEND;",
          "BEGIN EXECUTE IMMEDIATE 'ALTER TRIGGER t_bi DISABLE'; END;",
          // and so is that of its comments, indexes, name and keys
          "COMMENT ON TABLE t IS 'rows'", "COMMENT ON COLUMN t.id IS 'key'", "ALTER INDEX t_ix REBUILD",
          "DROP INDEX t_ix", "RENAME t TO t2",
          "ALTER TABLE t RENAME COLUMN id TO id2", "ALTER TABLE t MODIFY (id NUMBER(10))",
          "ALTER TABLE t ADD CONSTRAINT t_k FOREIGN KEY (id) REFERENCES k",
          "CREATE TABLE c (id NUMBER REFERENCES k)"})
        answers_at_once(ddl, 54);
    // What changes no table the holder writes goes through at once: a
    // unit its trigger calls, a view or synonym over it.
    for (const char* ddl : {"CREATE OR REPLACE PROCEDURE note_row IS\nBEGIN\n  NULL;\nEND;",
                            "CREATE OR REPLACE VIEW t_v2 AS SELECT id FROM t", "CREATE SYNONYM t_s FOR t"})
        answers_at_once(ddl, 0);
    // A refused DDL must leave no trace: the trigger is still enabled although DISABLE was tried,
    // the table has no comment, and the index survived its DROP.
    EXPECT_EQ(b.Rows("SELECT status FROM user_triggers WHERE trigger_name = 'T_BI'"), "ENABLED");
    EXPECT_EQ(b.Rows("SELECT comments FROM user_tab_comments WHERE table_name = 'T'"), "<null>");
    EXPECT_EQ(b.Rows("SELECT COUNT(*) FROM user_indexes WHERE index_name = 'T_IX'"), "1");
    // The holder's own DDL goes through.
    a.Rows("ALTER TABLE t ADD (y NUMBER)");
    Exec(a, "COMMIT");
    // Row 1 from the setup plus row 2 from the transaction that has just committed.
    EXPECT_EQ(b.Rows("SELECT COUNT(*) FROM t"), "2");

    // After a DDL in a transaction, DML there still waits for a row lock.
    Exec(a, "BEGIN");
    a.Rows("UPDATE t SET y = 1 WHERE id = 1");
    // The first session belongs to this thread until the join. A libpq connection must not be used
    // by two threads at once, so the main thread touches only the second session in the meantime.
    std::thread release([&a] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        Exec(a, "COMMIT");
    });
    Exec(b, "BEGIN");
    // Puts a DDL into the transaction ahead of the UPDATE, to show that answering at once applies
    // to the DDL alone and does not carry over to later statements.
    b.Rows("CREATE TABLE w (x NUMBER)");
    const auto start = std::chrono::steady_clock::now();
    sbtest::Result waited = b.Run("UPDATE t SET y = 2 WHERE id = 1");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    release.join();
    EXPECT_EQ(waited.error.code, 0) << waited.error.message;
    // The lock is released after 1.5 seconds, but the clock starts only after the thread has
    // started and CREATE TABLE has run. The lower bound of 1 second leaves room for that and still
    // rules out an UPDATE that didn't wait.
    EXPECT_GT(took, 1.0);
    Exec(b, "COMMIT");
    // The waiting UPDATE ran after the first one had committed, so its 2 replaces the 1.
    EXPECT_EQ(a.Rows("SELECT y FROM t WHERE id = 1"), "2");
}

// A lock taken through a partition's or subpartition's own name holds the
// table as one taken through the table does: DDL on the table, and a new
// trigger on it, answer ORA-00054 at once instead of waiting for that
// session to end.
TEST(SandboxSessions, DdlOnATableWhosePartitionAnotherSessionHoldsAnswersAtOnce)
{
    std::string pw = sbtest::FreshUser("VZ_DDL_PART_LOCKS");
    sbtest::Session a("VZ_DDL_PART_LOCKS", pw), b("VZ_DDL_PART_LOCKS", pw);
    ASSERT_TRUE(a.ok() && b.ok());
    // Ids below 10 go to p1, where code 'A' lands in s1 and other codes in s9. All other ids go to
    // p2, whose only subpartition is s2. The row (20, 'B') inserted below is therefore in p2 and
    // s2.
    a.Rows("CREATE TABLE t (id NUMBER, code VARCHAR2(2)) PARTITION BY RANGE (id) SUBPARTITION BY LIST (code) "
           "(PARTITION p1 VALUES LESS THAN (10) (SUBPARTITION s1 VALUES ('A'), SUBPARTITION s9 VALUES (DEFAULT)), "
           "PARTITION p2 VALUES LESS THAN (MAXVALUE) (SUBPARTITION s2 VALUES (DEFAULT)))");
    a.Rows("INSERT INTO t VALUES (20, 'B')");
    a.Rows("CREATE INDEX t_code ON t (code)");
    a.Rows("CREATE TABLE h (id NUMBER)");
    // A wait would fail the statement here instead of holding up the test.
    Exec(b, "SET statement_timeout = 20000");

    // Four ways to hold the table through a partition or subpartition name, then one through the
    // table itself for comparison. The UPDATE, DELETE and SELECT name the part that holds the row
    // (20, 'B'), so they have a real row to work on.
    const char* const holds[] = {"INSERT INTO t PARTITION (p1) VALUES (1, 'A')",
                                 "UPDATE t PARTITION (p2) SET code = 'C'", "DELETE FROM t SUBPARTITION (s2)",
                                 "SELECT id FROM t PARTITION (p2) FOR UPDATE", "INSERT INTO t VALUES (2, 'A')"};
    const char* const ddls[] = {"DROP TABLE t",
                                "DROP TABLE t PURGE",
                                "DROP TABLE \"VZ_DDL_PART_LOCKS\".\"T\" CASCADE CONSTRAINT",
                                "ALTER TABLE t ADD (x NUMBER)",
                                "ALTER TABLE t RENAME TO t2",
                                "TRUNCATE TABLE t",
                                "CREATE INDEX t_i ON t (id)",
                                "DROP INDEX t_code",
                                "COMMENT ON COLUMN t.code IS 'kept'",
                                "CREATE OR REPLACE TRIGGER t_bi BEFORE INSERT ON t FOR EACH ROW\nBEGIN\n  NULL;\nEND;",
                                "BEGIN EXECUTE IMMEDIATE 'DROP TABLE t'; END;"};
    // Every hold is tried against every DDL, 5 times 11 or 55 attempts, each with its own time
    // limit.
    for (const char* hold : holds) {
        // The messages below name only the DDL; this adds the statement that held the table to any
        // failure.
        SCOPED_TRACE(hold);
        Exec(a, "BEGIN");
        a.Rows(hold);
        for (const char* ddl : ddls) {
            const auto start = std::chrono::steady_clock::now();
            sbtest::Result r = b.Run(ddl);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_EQ(r.error.code, 54) << ddl << ": " << r.error.message;
            EXPECT_LT(took, 5.0) << ddl;
        }
        // Undoes the hold so that the next one starts from the same data. Without it, the DELETE
        // would leave no row in p2 for the SELECT ... FOR UPDATE that follows.
        Exec(a, "ROLLBACK");
    }
    // One row means that the TRUNCATE and DROP attempts changed nothing and that the held inserts
    // were rolled back.
    EXPECT_EQ(b.Rows("SELECT count(*) FROM t"), "1");
    EXPECT_EQ(b.Rows("SELECT count(*) FROM user_triggers"), "0");

    // A trigger on a plain table another session writes is refused alike.
    Exec(a, "BEGIN");
    a.Rows("INSERT INTO h VALUES (1)");
    // The same rule on a table without partitions: the uncommitted insert into h is enough to
    // refuse a new trigger.
    EXPECT_EQ(b.Run("CREATE OR REPLACE TRIGGER h_bi BEFORE INSERT ON h FOR EACH ROW\nBEGIN\n  NULL;\nEND;")
                  .error.code,
              54);
    Exec(a, "COMMIT");

    // Once the holder is done, the DDL goes through.
    EXPECT_EQ(b.Run("CREATE OR REPLACE TRIGGER t_bi BEFORE INSERT ON t FOR EACH ROW\nBEGIN\n  NULL;\nEND;")
                  .error.code,
              0);
    EXPECT_EQ(b.Run("DROP TABLE t").error.code, 0);
    EXPECT_EQ(a.Rows("SELECT count(*) FROM user_tables WHERE table_name = 'T'"), "0");
}

// Creates tables and reads them back through the dictionary views in the same session, then
// follows one row by its ROWID through two updates. In the result strings | separates columns, ;
// separates rows and <null> marks a null.
TEST(SandboxDictionary, NewTableShowsAtOnceWithOracleTypesAndAStableRowid)
{
    std::string pw = sbtest::FreshUser("VZ_DICT");
    sbtest::Session s("VZ_DICT", pw);
    ASSERT_TRUE(s.ok());
    s.Rows("CREATE TABLE t (a NUMBER(10,2), b VARCHAR2(20), c DATE, d CLOB, e NUMBER, f TIMESTAMP(3))");
    s.Rows("CREATE TABLE kinds (r RAW(16), r2 RAW(7000), l LONG, b BLOB, i INTEGER, n NUMBER(5), "
           "ch CHAR(3), x BINARY_DOUBLE)");
    // Several lengths differ from the declaration: RAW(7000) is listed as 2000, LONG as 0 and BLOB
    // as 4000. INTEGER has no precision but a scale of 0, which sets it apart from a plain NUMBER,
    // where both are null.
    EXPECT_EQ(s.Rows("SELECT column_name, data_type, data_length, data_precision, data_scale "
                     "FROM user_tab_columns WHERE table_name = 'KINDS' ORDER BY column_id"),
              "R|RAW|16|<null>|<null>;R2|RAW|2000|<null>|<null>;L|LONG|0|<null>|<null>;"
              "B|BLOB|4000|<null>|<null>;I|NUMBER|22|<null>|0;N|NUMBER|22|5|0;CH|CHAR|3|<null>|<null>;"
              "X|BINARY_DOUBLE|8|<null>|<null>");
    s.Rows("DROP TABLE kinds");
    s.Rows("COMMENT ON COLUMN t.a IS 'x'");
    EXPECT_EQ(s.Rows("SELECT owner, table_name FROM all_tables WHERE table_name = 'T' AND owner = USER"), "VZ_DICT|T");
    // A NUMBER reports length 22 whatever its precision. For TIMESTAMP(3) the 3 appears twice, in
    // the type name and as the scale.
    EXPECT_EQ(s.Rows("SELECT column_name, data_type, data_length, data_precision, data_scale, nullable "
                     "FROM all_tab_columns WHERE owner = 'VZ_DICT' AND table_name = 'T' ORDER BY column_id"),
              "A|NUMBER|22|10|2|Y;B|VARCHAR2|20|<null>|<null>|Y;C|DATE|7|<null>|<null>|Y;"
              "D|CLOB|4000|<null>|<null>|Y;E|NUMBER|22|<null>|<null>|Y;F|TIMESTAMP(3)|11|<null>|3|Y");
    // Columns without a comment must still be listed, with a null, and not drop out of the view.
    EXPECT_EQ(s.Rows("SELECT column_name, comments FROM all_col_comments WHERE table_name = 'T' "
                     "AND owner = 'VZ_DICT' ORDER BY column_name"),
              "A|x;B|<null>;C|<null>;D|<null>;E|<null>;F|<null>");
    // The comment set above belongs to column a, so the table's own comment stays null.
    EXPECT_EQ(s.Rows("SELECT table_type, comments FROM user_tab_comments WHERE table_name = 'T'"),
              "TABLE|<null>");
    // The table was declared without keys or indexes, so anything the sandbox kept for row
    // identity would surface in these two counts if the views did not leave it out.
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_indexes"), "0");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_constraints"), "0");

    s.Rows("INSERT INTO t (a, b, c) VALUES (1.5, 'one', SYSDATE)");
    auto r = s.Run("SELECT ROWID, t.* FROM t");
    ASSERT_FALSE(r.error.failed()) << r.error.message;
    ASSERT_EQ(r.rows.size(), 1u);
    ASSERT_GE(r.columns.size(), 2u);
    EXPECT_EQ(r.columns[0], "ROWID");
    EXPECT_EQ(r.columns[1], "A");
    std::string rowid = r.rows[0][0];
    // Oracle's extended ROWID is 18 characters long, and client code may rely on that width.
    EXPECT_EQ(rowid.size(), 18u);

    // The value read earlier is bound as text. PostgreSQL stores an updated row as a new version
    // in a new place, so a ROWID taken from the physical position would no longer match in the
    // next two statements.
    auto upd = s.Run("UPDATE t SET b = 'changed', a = a + 1 WHERE ROWID = :r", {{"r", rowid}});
    EXPECT_EQ(upd.affected, 1);
    // 1.5 + 1 comes back as 2.50 because column a has a scale of 2.
    EXPECT_EQ(s.Rows("SELECT a, b FROM t WHERE ROWID = :r", {{"r", rowid}}), "2.50|changed");
    auto again = s.Run("UPDATE t SET b = 'twice' WHERE ROWID = :r", {{"r", rowid}});
    EXPECT_EQ(again.affected, 1);

    // The client hides the row identity that comes in through "*": it is a
    // table column of the ROWID type, unlike the one asked for by name.
    sandbox::SessionState state;
    // Goes to libpq directly, after the translation, because the check needs the table and column
    // numbers that a PGresult carries for each field.
    PGresult* res = PQexec(s.conn(), sandbox::Translate("SELECT ROWID, t.* FROM t", state).text.c_str());
    ASSERT_EQ(PQresultStatus(res), PGRES_TUPLES_OK);
    int last = PQnfields(res) - 1;
    // libpq reports table 0 for a field that is not a plain table column. That marks the ROWID
    // asked for by name, while the last field, which "*" brought in, does have a table.
    EXPECT_EQ(PQftable(res, 0), 0u);
    // The query text reads its numbers out of the result, so it must be built before the PQclear
    // below.
    std::string q = "SELECT data_type, is_rowid FROM \"SYS\".ora_column_type(" + std::to_string(PQftable(res, last)) +
                    ", " + std::to_string(PQftablecol(res, last)) + ")";
    PQclear(res);
    res = PQexec(s.conn(), q.c_str());
    ASSERT_EQ(PQresultStatus(res), PGRES_TUPLES_OK);
    EXPECT_STREQ(PQgetvalue(res, 0, 0), "ROWID");
    // PostgreSQL sends a boolean true as the letter t.
    EXPECT_STREQ(PQgetvalue(res, 0, 1), "t");
    PQclear(res);
}

// Runs the program's own query texts as SCOTT, line breaks and mixed case included, and compares
// the rows with what the sample schema should give. Cases that expect nothing matter as much: EMP
// is a table, so asking for it as a VIEW has to come back empty.
TEST(SandboxDictionary, FixedCatalogQueriesOfTheProgram)
{
    struct Case {
        // An expected text of "*" stands for exactly one row of whatever value, used for object
        // ids. An empty text stands for no rows.
        const char* sql;
        std::map<std::string, std::string> binds;
        const char* rows;
        bool any_order = false; // the program's query has no ORDER BY
    } cases[] = {
        {"SELECT OBJECT_ID FROM all_objects\nWHERE owner = :own AND object_name = :nae\nAND object_type = :type",
         {{"own", "SCOTT"}, {"nae", "EMP"}, {"type", "TABLE"}}, "*"},
        {"SELECT OBJECT_ID FROM all_objects\nWHERE owner = :own AND object_name = :nae\nAND object_type = :type",
         {{"own", "SCOTT"}, {"nae", "EMP"}, {"type", "VIEW"}}, ""},
        {"SELECT 'X' FROM SYS.ALL_USERS WHERE USERNAME = :F1", {{"F1", "SCOTT"}}, "X"},
        {"SELECT 'X' FROM SYS.ALL_USERS WHERE USERNAME = :F1", {{"F1", "EMP"}}, ""},
        {"SELECT object_type FROM SYS.ALL_OBJECTS WHERE owner = :F1 AND OBJECT_NAME = :name",
         {{"F1", "SCOTT"}, {"name", "EMP"}}, "TABLE"},
        {"SELECT object_type FROM SYS.ALL_OBJECTS WHERE owner = :F1 AND OBJECT_NAME = :name",
         {{"F1", "SCOTT"}, {"name", "EMPLOYEES"}}, "SYNONYM"},
        {"SELECT object_type FROM SYS.ALL_OBJECTS WHERE owner = :F1 AND OBJECT_NAME = :name",
         {{"F1", "PUBLIC"}, {"name", "EMP"}}, ""},
        {"select object_type from sys.all_objects\nwhere owner = :own AND object_name = :name",
         {{"own", "SCOTT"}, {"name", "EMP_DEPT_V"}}, "VIEW"},
        {"select table_owner,table_name from all_synonyms where OWNER = :F1 AND SYNONYM_NAME = :F2",
         {{"F1", "SCOTT"}, {"F2", "EMPLOYEES"}}, "SCOTT|EMP"},
        {"SELECT COLUMN_NAME FROM SYS.ALL_TAB_COLUMNS WHERE OWNER = :F1 AND TABLE_NAME = :F2 order by COLUMN_NAME",
         {{"F1", "SCOTT"}, {"F2", "DEPT"}}, "DEPTNO;DNAME;LOC"},
        // SCOTT has no types: what it may use are SYS's public ones.
        // judgment: Oracle lists many more SYS types here; the sandbox has these four.
        {"select NVL(t.owner,'DEFAULT'), t.type_name from SYS.all_types t where t.typecode IN "
         "('OBJECT','COLLECTION') AND t.INCOMPLETE ='NO'",
         {}, "SYS|ODCIDATELIST;SYS|ODCINUMBERLIST;SYS|ODCIRAWLIST;SYS|ODCIVARCHAR2LIST", true},
    };
    // Without arguments the session logs in as SCOTT, which the cases count on for what they can
    // see.
    sbtest::Session scott;
    for (const auto& c : cases) {
        auto r = scott.Run(c.sql, c.binds);
        ASSERT_FALSE(r.error.failed()) << c.sql << " -> " << r.error.message;
        if (std::string(c.rows) == "*") {
            EXPECT_EQ(r.rows.size(), 1u) << c.sql;
        } else if (c.any_order) {
            // Sorts a copy, so the comparison does not depend on the order in which the server
            // returned the rows.
            auto sorted = r;
            std::sort(sorted.rows.begin(), sorted.rows.end());
            EXPECT_EQ(sorted.Text(), c.rows) << c.sql;
        } else {
            EXPECT_EQ(r.Text(), c.rows) << c.sql;
        }
    }
    // The DBA views: a probe that SCOTT fails and SYSTEM passes.
    auto probe = scott.Run("SELECT 'x' from dba_source where 1=2");
    // ORA-00942 says that the table or view does not exist. Because 1=2 never matches, the probe
    // tests access alone: SYSTEM gets an empty result where SCOTT gets the error.
    EXPECT_EQ(probe.error.code, 942) << probe.error.message;
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    EXPECT_EQ(system.Rows("SELECT 'x' from dba_source where 1=2"), "");
    // The object id itself is not fixed here, so the check asks only that some row came back.
    EXPECT_EQ(system.Rows("SELECT OBJECT_ID FROM dba_objects\nWHERE owner = :own AND object_name = :nae\n"
                          "AND object_type = :type",
                          {{"own", "SCOTT"}, {"nae", "DEPT"}, {"type", "TABLE"}})
                  .empty(),
              false);
}

// Reads the views that describe the session, the instance and the sample schema. The expected
// values are exact, so a change to the sample tables, their indexes, constraints or the sequence
// has to be made here too.
TEST(SandboxDictionary, SessionAndInstanceViews)
{
    sbtest::Session scott;
    EXPECT_EQ(scott.Rows("SELECT global_name FROM global_name"), "ORCL");
    EXPECT_EQ(scott.Rows("SELECT role FROM session_roles ORDER BY role"), "CONNECT;RESOURCE");
    EXPECT_EQ(scott.Rows("SELECT COUNT(*) FROM user_tablespaces"), "5");
    EXPECT_EQ(scott.Rows("SELECT username FROM user_users"), "SCOTT");
    // "Oracle Database" is exactly 15 characters, so the comparison stops before any version text.
    EXPECT_EQ(scott.Rows("SELECT SUBSTR(banner, 1, 15) FROM v$version WHERE ROWNUM = 1"), "Oracle Database");
    // R marks a foreign key and P a primary key. The list is complete, so any further constraint
    // shown for EMP would fail the test.
    EXPECT_EQ(scott.Rows("SELECT constraint_name || ' ' || constraint_type FROM user_constraints "
                         "WHERE table_name = 'EMP' ORDER BY 1"),
              "FK_DEPTNO R;PK_EMP P");
    EXPECT_EQ(scott.Rows("SELECT column_name FROM user_cons_columns WHERE constraint_name = 'FK_DEPTNO'"), "DEPTNO");
    EXPECT_EQ(scott.Rows("SELECT index_name || ' ' || uniqueness FROM user_indexes WHERE table_name = 'EMP' "
                         "ORDER BY 1"),
              "EMP_DEPTNO_IX NONUNIQUE;PK_EMP UNIQUE");
    EXPECT_EQ(scott.Rows("SELECT last_number FROM user_sequences WHERE sequence_name = 'EMP_SEQ'"), "8000");
    EXPECT_EQ(scott.Rows("SELECT comments FROM user_tab_comments WHERE table_name = 'EMP'"),
              "Employees of the company");
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    // The SCOTT session above is still open, so the count is at least one. It isn't compared with
    // 1 because other SCOTT sessions may exist at the same time.
    EXPECT_NE(system.Rows("SELECT COUNT(*) FROM v$session WHERE username = 'SCOTT'"), "0");
    // The session monitor finds its own session this way.
    EXPECT_EQ(system.Rows("select COUNT(*) from v$session where audsid=SYS_CONTEXT('USERENV','SESSIONID')"), "1");
    // Pins these columns to their positions in V$SESSION, so a column inserted ahead of them
    // breaks the test.
    EXPECT_EQ(system.Rows("SELECT column_name FROM all_tab_columns WHERE table_name = 'V$SESSION' "
                          "AND column_id IN (24, 25, 28, 29) ORDER BY column_id"),
              "SQL_ID;SQL_CHILD_NUMBER;PREV_SQL_ID;PREV_CHILD_NUMBER");
}

// Two ways for a statement to end from outside, on the same connection: first a cancel, which
// leaves it usable, then the end of its server process, which does not.
TEST(SandboxSessions, CancelAndLostConnectionGiveOracleErrors)
{
    sbtest::Session s;
    // PQsendQuery returns without waiting for the result, which leaves this thread free to cancel
    // while the server sleeps.
    ASSERT_TRUE(PQsendQuery(s.conn(), "SELECT pg_sleep(20)"));
    // Gives the server time to start the statement. A cancel that arrives before it is running has
    // no effect, and the query would then sleep its full 20 seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    PGcancel* cancel = PQgetCancel(s.conn());
    char buf[256];
    // Success here means only that the request was sent; whether it worked shows in the result
    // fetched below, mapped to ORA-01013.
    ASSERT_TRUE(PQcancel(cancel, buf, sizeof buf)) << buf;
    PQfreeCancel(cancel);
    PGresult* r = PQgetResult(s.conn());
    EXPECT_EQ(sandbox::MapResultError(r, nullptr).code, 1013);
    PQclear(r);
    // libpq takes no new command until PQgetResult has returned null, so the remaining results are
    // fetched and released first.
    while ((r = PQgetResult(s.conn())))
        PQclear(r);

    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    // Taken while the connection is still alive, to tell the other session which server process to
    // end.
    std::string pid = std::to_string(PQbackendPID(s.conn()));
    system.Rows("SELECT COUNT(*) FROM v$session WHERE sid = " + pid);
    // Has to come from a second session, since the point is that the first one loses its server
    // without having asked for it.
    PGresult* k = PQexec(system.conn(), ("SELECT pg_terminate_backend(" + pid + ")").c_str());
    PQclear(k);
    // The client learns of the loss only when it next uses the connection, so this statement is
    // the one that reports ORA-03113.
    auto lost = s.Run("SELECT 1 FROM dual");
    EXPECT_EQ(lost.error.code, 3113) << lost.error.message;
}

}  // namespace
