// Oracle text in, the rows Oracle would give out: every case runs through
// the translator against the test instance as SCOTT.
#include <gtest/gtest.h>

#include <chrono>

#include "db_session.h"
#include "sandbox/test_access.h"

namespace {

// Sends Oracle queries, DML, DDL, PL/SQL blocks and session settings to the server and compares
// rows, headings, affected counts and errors with Oracle's. Sessions opened without arguments log
// in as SCOTT and lean on the sample EMP and DEPT rows; tests that create objects use another
// user, because one query expects SCOTT to own exactly four tables. Within a test the order of
// statements matters, since sequences, the DBMS_OUTPUT buffer and ALTER SESSION settings carry
// over from one call to the next in the same session.
struct Case {
    const char* sql;
    // Bind names are written without the colon, and the values are text even for numbers; {} when
    // the statement has no binds.
    std::map<std::string, std::string> binds;
    // The whole result as one string: columns are parted by |, rows by ; and NULL is <null>, so
    // 10|KING;20|<null> is two rows of two columns. A query giving several rows needs an ORDER BY
    // to compare reliably.
    const char* rows;
};

TEST(SandboxTranslator, QueriesGiveOracleResults)
{
    // Some results rest on rules peculiar to Oracle. An empty string is NULL, so ename = ''
    // matches no row and NVL('', 'empty') gives empty. DECODE treats two NULLs as equal, hence
    // none for a missing commission. With RR, year 95 becomes 1995 and 12 becomes 2012 while the
    // current year is in the first half of the century. ROWNUM <= 2.5 lets rows 1 and 2 through.
    // The (+) on e.job makes that test part of the join, so departments without a president stay
    // with a NULL name.
    const Case cases[] = {
        // identifiers in any case, DUAL, pseudo columns
        {"select ENAME from Emp where EMPNO = 7369", {}, "SMITH"},
        {"SELECT dummy FROM dual", {}, "X"},
        {"SELECT USER FROM dual", {}, "SCOTT"},
        {"SELECT COUNT(*) FROM dual WHERE SYSDATE > TO_DATE('2000-01-01', 'YYYY-MM-DD')", {}, "1"},
        // outer joins with (+), also with a constant condition on the optional side
        {"SELECT e.ename, d.dname FROM emp e, dept d WHERE e.deptno(+) = d.deptno AND d.deptno = 40",
         {}, "<null>|OPERATIONS"},
        {"SELECT d.deptno, e.ename FROM dept d, emp e WHERE d.deptno = e.deptno(+) AND e.job(+) = 'PRESIDENT' "
         "ORDER BY d.deptno",
         {}, "10|KING;20|<null>;30|<null>;40|<null>"},
        {"SELECT COUNT(*) FROM emp e, dept d WHERE e.deptno = d.deptno", {}, "14"},
        // NULL handling
        {"SELECT 'a' || NULL FROM dual", {}, "a"},
        {"SELECT NULL || NULL FROM dual", {}, "<null>"},
        {"SELECT ename || ' earns ' || sal FROM emp WHERE empno = 7839", {}, "KING earns 5000"},
        {"SELECT COUNT(*) FROM emp WHERE ename = ''", {}, "0"},
        {"SELECT NVL('', 'empty'), NVL(comm, 0) FROM emp WHERE empno = 7369", {}, "empty|0"},
        {"SELECT DECODE(comm, NULL, 'none', 0, 'zero', 'some') FROM emp WHERE empno IN (7369, 7844, 7499) "
         "ORDER BY empno",
         {}, "none;some;zero"},
        {"SELECT DECODE(deptno, 10, 'ACC', 20, 'RES') FROM dept WHERE deptno IN (10, 40) ORDER BY deptno",
         {}, "ACC;<null>"},
        // strings
        {"SELECT SUBSTR('hello', 2, 3), INSTR('hello', 'l'), TRIM('  x  '), UPPER('a') FROM dual", {},
         "ell|3|x|A"},
        {"SELECT SUBSTR(ename, -3) FROM emp WHERE empno = 7369", {}, "ITH"},
        {"SELECT NVL(SUBSTR('abc', 5), 'none'), NVL(TRIM('   '), 'none'), NVL(REPLACE('aa', 'a'), 'none'), "
         "REPLACE('abc', 'b', NULL) FROM dual",
         {}, "none|none|none|ac"},
        // format models
        {"SELECT TO_CHAR(hiredate, 'DD-Mon-YYYY HH24:MI:SS') FROM emp WHERE empno = 7369", {},
         "17-Dec-1980 00:00:00"},
        {"SELECT TO_CHAR(TO_DATE('01-JAN-95', 'DD-MON-RR'), 'YYYY'), TO_CHAR(TO_DATE('01-JAN-12', 'DD-MON-RR'), 'YYYY') "
         "FROM dual",
         {}, "1995|2012"},
        {"SELECT TO_CHAR(TO_DATE('15-06-1995', 'DD-MM-RRRR'), 'YYYY-MM-DD') FROM dual", {}, "1995-06-15"},
        {"SELECT TO_CHAR(TO_DATE('2020-05-06 14:30:00', 'YYYY-MM-DD HH24:MI:SS'), 'HH12:MI PM') FROM dual", {},
         "02:30 PM"},
        {"SELECT TO_NUMBER('12.5') + 1 FROM dual", {}, "13.5"},
        {"SELECT TO_CHAR(TIMESTAMP '2020-01-02 03:04:05.678', 'HH24:MI:SS.FF3') FROM dual", {}, "03:04:05.678"},
        {"SELECT TO_CHAR(DATE '2020-02-29', 'DD.MM.YYYY'), CAST('7' AS NUMBER) + 1, CAST(42 AS VARCHAR2(5)) "
         "FROM dual",
         {}, "29.02.2020|8|42"},
        {"SELECT hiredate + 1 FROM emp WHERE empno = 7369", {}, "1980-12-18 00:00:00"},
        // ROWNUM, MINUS, binds, hints
        {"SELECT COUNT(*) FROM (SELECT ename FROM emp WHERE ROWNUM <= 3)", {}, "3"},
        {"SELECT COUNT(*) FROM (SELECT ename FROM emp WHERE deptno = 30 AND ROWNUM < 3)", {}, "2"},
        {"SELECT COUNT(*) FROM emp WHERE ROWNUM <= :n", {{"n", "2.5"}}, "2"},
        {"SELECT deptno FROM dept MINUS SELECT deptno FROM emp", {}, "40"},
        {"SELECT /*+ INDEX(e) */ ename FROM emp e WHERE empno = :id AND deptno = :d",
         {{"id", "7788"}, {"d", "20"}}, "SCOTT"},
        {"SELECT COUNT(*) FROM emp WHERE sal BETWEEN 1000 AND 2000 AND deptno = 30", {}, "4"},
        // dictionary
        {"SELECT table_name FROM user_tables ORDER BY table_name", {}, "BONUS;DEPT;EMP;SALGRADE"},
        {"SELECT COUNT(*) FROM sys.all_objects WHERE owner = 'SCOTT' AND object_type = 'TABLE'", {}, "4"},
    };
    sbtest::Session s;
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    for (const auto& c : cases)
        EXPECT_EQ(s.Rows(c.sql, c.binds), c.rows) << c.sql;
}

// A column without an alias is headed by its own text in upper case with the spaces removed, so
// sal * 2 becomes SAL*2, and a table qualifier is dropped, so e.job becomes JOB.
TEST(SandboxTranslator, ResultColumnsHaveOracleHeadings)
{
    sbtest::Session s;
    auto r = s.Run("select ename, e.job, sal * 2, count(*) over () n, 'a' || null, sysdate - sysdate "
                   "FROM emp e WHERE empno = 7369");
    ASSERT_FALSE(r.error.failed()) << r.error.message;
    std::vector<std::string> want = {"ENAME", "JOB", "SAL*2", "N", "'A'||NULL", "SYSDATE-SYSDATE"};
    EXPECT_EQ(r.columns, want);
}

// Offsets count from zero in the statement as the caller wrote it, not in any translated text. In
// the first case, "SELECT * FROM " is 14 characters long, so the unknown table starts at 14; in
// the third, 46 is where ename stands in place of BY.
TEST(SandboxTranslator, ErrorsCarryOracleCodesAndOffsetsInTheCallersText)
{
    struct ErrCase {
        const char* sql;
        int code;
        int offset;  // -1: not checked
        // nullptr where the message is not compared.
        const char* text;
    } cases[] = {
        {"SELECT * FROM no_such_table", 942, 14, "ORA-00942: table or view does not exist"},
        {"SELECT nope FROM emp", 904, 7, "ORA-00904: \"NOPE\": invalid identifier"},
        {"SELECT ename FROM emp WHERE deptno = 10 ORDER ename", 933, 46, nullptr},
        {"SELECT ename, FROM emp", 936, -1, nullptr},
        {"SELEC ename FROM emp", 900, 0, "ORA-00900: invalid SQL statement"},
        {"SELECT 1/0 FROM dual", 1476, -1, "ORA-01476: divisor is equal to zero"},
        {"SELECT TO_NUMBER('x1') FROM dual", 1722, -1, nullptr},
    };
    sbtest::Session s;
    for (const auto& c : cases) {
        auto r = s.Run(c.sql);
        // For this case any failure will do; its code, offset and message are not compared.
        if (c.code == 936) {
            EXPECT_TRUE(r.error.failed()) << c.sql;
            continue;
        }
        EXPECT_EQ(r.error.code, c.code) << c.sql << " -> " << r.error.message;
        if (c.offset >= 0) {
            EXPECT_EQ(r.error.offset, c.offset) << c.sql << " -> " << r.error.message;
        }
        if (c.text) {
            EXPECT_EQ(r.error.message, c.text) << c.sql;
        }
    }
}

// Follows one table, ITEMS, through its whole life, so each step depends on the rows and columns
// the earlier ones left. Both helper tables are dropped on the way, which the empty USER_TABLES at
// the end relies on.
TEST(SandboxTranslator, DataChangesInAUserOfItsOwn)
{
    std::string pw = sbtest::FreshUser("VZ_TR_DML");
    // The login name is in lower case but reaches the user VZ_TR_DML, as the error messages below
    // show.
    sbtest::Session s("vz_tr_dml", pw);
    ASSERT_TRUE(s.ok()) << s.login_error().message;
    s.Rows("CREATE TABLE items (id NUMBER(6) PRIMARY KEY, name VARCHAR2(20) NOT NULL, price NUMBER(8,2))");
    // The first NEXTVAL gives 10 and the second 15, so the pen row has id 10 and the ink row 15.
    s.Rows("CREATE SEQUENCE items_seq START WITH 10 INCREMENT BY 5 NOCACHE NOCYCLE");
    s.Rows("CREATE TABLE checked (a NUMBER CONSTRAINT a_positive CHECK (a > 0), b VARCHAR2(5) DEFAULT 'x', "
           "c DATE DEFAULT SYSDATE, d TIMESTAMP WITH TIME ZONE DEFAULT SYSTIMESTAMP, "
           "e TIMESTAMP(3) WITH TIME ZONE DEFAULT CURRENT_TIMESTAMP(3), f DATE DEFAULT CURRENT_DATE)");
    // The condition comes back as it was typed, without added parentheses or casts.
    EXPECT_EQ(s.Rows("SELECT search_condition FROM user_constraints WHERE constraint_name = 'A_POSITIVE'"),
              "a > 0");
    // Column a has no default, so column_id > 1 skips it. The defaults must read back as the
    // Oracle expressions that were written, not as their translations.
    EXPECT_EQ(s.Rows("SELECT data_default FROM user_tab_columns WHERE table_name = 'CHECKED' AND column_id > 1 "
                     "ORDER BY column_id"),
              "'x';SYSDATE;SYSTIMESTAMP;CURRENT_TIMESTAMP(3);CURRENT_DATE");
    EXPECT_EQ(s.Run("INSERT INTO checked (a) VALUES (-1)").error.code, 2290);
    s.Rows("DROP TABLE checked");
    s.Rows("CREATE TABLE parts (id NUMBER, item NUMBER, CONSTRAINT parts_pk PRIMARY KEY (id), "
           "CONSTRAINT parts_item_fk FOREIGN KEY (item) REFERENCES items (id))");
    EXPECT_EQ(s.Rows("SELECT constraint_name || ':' || constraint_type FROM user_constraints "
                     "WHERE table_name = 'PARTS' ORDER BY constraint_name"),
              "PARTS_ITEM_FK:R;PARTS_PK:P");
    s.Rows("DROP TABLE parts");
    // The RETURNING targets are output binds and come back as a single result row in the order of
    // the INTO list: the id first, then the ROWID.
    auto ins = s.Run("INSERT INTO items (id, name, price) VALUES (items_seq.NEXTVAL, :n, :p) "
                     "RETURNING id, ROWID INTO :new_id, :rid",
                     {{"n", "pen"}, {"p", "1.50"}});
    ASSERT_FALSE(ins.error.failed()) << ins.error.message;
    ASSERT_EQ(ins.rows.size(), 1u);
    EXPECT_EQ(ins.rows[0][0], "10");
    // An extended ROWID is 18 characters when written as text.
    EXPECT_EQ(ins.rows[0][1].size(), 18u);
    // CURRVAL is defined only after NEXTVAL has been used in the same session, which the INSERT
    // above did.
    EXPECT_EQ(s.Rows("SELECT items_seq.CURRVAL FROM dual"), "10");
    s.Rows("INSERT INTO items VALUES (items_seq.NEXTVAL, 'ink', NULL)");
    // The ROWID returned by the INSERT must find the same row when it is passed back as a bind.
    EXPECT_EQ(s.Rows("SELECT name FROM items WHERE ROWID = :r", {{"r", ins.rows[0][1]}}), "pen");

    auto dup = s.Run("INSERT INTO items (id, name) VALUES (10, 'again')");
    EXPECT_EQ(dup.error.code, 1);
    // The primary key was declared without a name, so its constraint name is generated and only
    // the part up to the schema is compared.
    EXPECT_NE(dup.error.message.find("unique constraint (VZ_TR_DML."), std::string::npos) << dup.error.message;
    // The empty string counts as NULL, so it breaks the NOT NULL rule on NAME.
    auto null = s.Run("INSERT INTO items (id, name) VALUES (99, '')");
    EXPECT_EQ(null.error.code, 1400);
    EXPECT_EQ(null.error.message, "ORA-01400: cannot insert NULL into (\"VZ_TR_DML\".\"ITEMS\".\"NAME\")");

    auto upd = s.Run("UPDATE items i SET i.price = i.price * 2, name = UPPER(i.name) WHERE i.id = 10");
    EXPECT_EQ(upd.affected, 1) << upd.error.message;
    EXPECT_EQ(s.Rows("SELECT name, price FROM items WHERE id = 10"), "PEN|3.00");
    // Oracle lets DELETE leave out FROM. The UPDATE above put only row 10 in upper case, so ink
    // still matches in lower case.
    auto del = s.Run("DELETE items WHERE name = 'ink'");
    ASSERT_FALSE(del.error.failed()) << del.error.message;
    EXPECT_EQ(del.affected, 1);
    s.Rows("ALTER TABLE items ADD (note VARCHAR2(10), made DATE)");
    // A positional INSERT fills the new columns, as in Oracle.
    s.Rows("INSERT INTO items VALUES (77, 'positional', 3, 'last', DATE '2021-03-04')");
    EXPECT_EQ(s.Rows("SELECT note, TO_CHAR(made, 'YYYY-MM-DD') FROM items WHERE id = 77"), "last|2021-03-04");
    // Takes the positional row away again, so that only the pen row is left for the COUNT(*)
    // through the synonym below.
    s.Rows("DELETE items WHERE id = 77");
    // The remaining row has a NULL note, and a column holding NULLs cannot be made NOT NULL, so it
    // is filled before the MODIFY.
    s.Rows("UPDATE items SET note = 'n'");
    s.Rows("ALTER TABLE items MODIFY (note VARCHAR2(30) NOT NULL)");
    // NUMBER columns report a length of 22 and DATE 7 whatever their precision; only the VARCHAR2
    // lengths follow the declaration, with NOTE now at 30.
    EXPECT_EQ(s.Rows("SELECT column_name || ':' || data_type || ':' || data_length || ':' || nullable "
                     "FROM user_tab_columns WHERE table_name = 'ITEMS' ORDER BY column_id"),
              "ID:NUMBER:22:N;NAME:VARCHAR2:20:N;PRICE:NUMBER:22:Y;NOTE:VARCHAR2:30:N;MADE:DATE:7:Y");
    s.Rows("CREATE BITMAP INDEX items_note_ix ON items (note)");
    s.Rows("ALTER TABLE items DROP (made, price)");
    // Renames there and back, so the lookups by ITEMS that follow also prove that the second
    // RENAME worked.
    s.Rows("RENAME items TO stock");
    s.Rows("RENAME stock TO items");
    EXPECT_EQ(s.Rows("SELECT column_name FROM user_tab_columns WHERE table_name = 'ITEMS' ORDER BY column_id"),
              "ID;NAME;NOTE");
    s.Rows("CREATE SYNONYM goods FOR items");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM goods"), "1");
    EXPECT_EQ(s.Rows("SELECT table_owner || '.' || table_name FROM all_synonyms WHERE synonym_name = 'GOODS' AND owner = USER"),
              "VZ_TR_DML.ITEMS");
    s.Rows("DROP SYNONYM goods");
    s.Rows("DROP TABLE items CASCADE CONSTRAINTS PURGE");
    EXPECT_EQ(s.Rows("SELECT COUNT(*) FROM user_tables"), "0");
}

// SYSTEM creates a user, changes its password and drops it, with that user logging in between to
// test quoted names and missing privileges.
TEST(SandboxTranslator, UsersAndQuotedNamesBehaveAsInOracle)
{
    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    // Clears away a user left by an earlier run. The result is ignored, because normally there is
    // none to drop.
    system.Run("DROP USER vz_made CASCADE");
    system.Rows("CREATE USER vz_made IDENTIFIED BY secret");
    system.Rows("GRANT CONNECT, RESOURCE TO vz_made");
    system.Rows("GRANT CREATE SESSION TO vz_made");
    {
        // This session lives only inside the block, so it has ended before the user is dropped
        // below; Oracle refuses to drop a user who is connected.
        sbtest::Session made("VZ_MADE", "secret");
        ASSERT_TRUE(made.ok()) << made.login_error().message;
        made.Rows("CREATE TABLE \"Mixed\" (\"lower\" NUMBER, plain NUMBER) TABLESPACE users PCTFREE 10");
        made.Rows("INSERT INTO \"Mixed\" VALUES (1, 2)");
        EXPECT_EQ(made.Rows("SELECT \"lower\", PLAIN FROM \"Mixed\""), "1|2");
        // Unquoted names fold to upper case, so mixed looks for MIXED and does not find the table
        // "Mixed".
        EXPECT_EQ(made.Run("SELECT * FROM mixed").error.code, 942);
        EXPECT_EQ(made.Rows("SELECT table_name FROM user_tables"), "Mixed");
        // Has to run before the view is created, because USER_TAB_COLUMNS also lists the columns
        // of views and this query has no filter.
        EXPECT_EQ(made.Rows("SELECT column_name FROM user_tab_columns ORDER BY column_id"), "lower;PLAIN");
        made.Rows("CREATE OR REPLACE FORCE VIEW v AS SELECT plain FROM \"Mixed\" WITH CHECK OPTION");
        EXPECT_EQ(made.Rows("SELECT text FROM user_views WHERE view_name = 'V'"),
                  "SELECT plain FROM \"Mixed\" WITH CHECK OPTION");
        made.Rows("CREATE INDEX mixed_ix ON \"Mixed\" (plain) TABLESPACE users");
        EXPECT_EQ(made.Rows("SELECT object_type FROM user_objects ORDER BY object_name"), "INDEX;TABLE;VIEW");
        // Without a privilege on the table the answer is the same as for a table that does not
        // exist, so nothing is given away about it.
        auto denied = made.Run("SELECT * FROM scott.emp");
        EXPECT_EQ(denied.error.code, 942) << denied.error.message;
    }
    // A public synonym resolves for everyone but grants nothing by itself.
    system.Run("DROP PUBLIC SYNONYM vz_emps");
    system.Rows("CREATE PUBLIC SYNONYM vz_emps FOR scott.emp");
    // SCOTT owns the table behind the synonym, so it reads all 14 rows; VZ_MADE below gets
    // ORA-00942 through the same synonym, though it can see the synonym in ALL_SYNONYMS.
    EXPECT_EQ(sbtest::Session().Rows("SELECT COUNT(*) FROM vz_emps"), "14");
    {
        sbtest::Session made("VZ_MADE", "secret");
        EXPECT_EQ(made.Run("SELECT COUNT(*) FROM vz_emps").error.code, 942);
        EXPECT_EQ(made.Rows("SELECT owner || '.' || table_name FROM all_synonyms WHERE synonym_name = 'VZ_EMPS'"),
                  "PUBLIC.EMP");
    }
    system.Rows("DROP PUBLIC SYNONYM vz_emps");
    system.Rows("ALTER USER vz_made PASSWORD EXPIRE");
    sandbox::SessionState st;
    sandbox::OracleError err;
    // Calls Connect directly to see the login error itself: an expired password yields no
    // connection and ORA-28001, even though the password is right.
    EXPECT_EQ(sandbox::Connect(sandbox::test::ConnectString(), "vz_made", "secret", sandbox::LoginMode::Normal, st,
                               err),
              nullptr);
    EXPECT_EQ(err.code, 28001);
    // A new password set by SYSTEM also ends the expiry. In double quotes it keeps its case and
    // its space, and the login below must give it exactly so.
    system.Rows("ALTER USER vz_made IDENTIFIED BY \"New Secret\"");
    EXPECT_TRUE(sbtest::Session("VZ_MADE", "New Secret").ok());
    system.Rows("DROP USER vz_made CASCADE");
    EXPECT_EQ(system.Rows("SELECT COUNT(*) FROM all_users WHERE username = 'VZ_MADE'"), "0");
    auto again = system.Run("DROP USER vz_made");
    EXPECT_EQ(again.error.code, 1918) << again.error.message;
}

// Values assigned to binds in a block come back as one row, in the order the binds first appear.
TEST(SandboxTranslator, BlocksAssignBindsAndUseDbmsOutput)
{
    sbtest::Session s;
    // The second assignment reads the :x that the first one set: ABC joined with de has length 5.
    auto r = s.Run("BEGIN :x := UPPER('abc'); :y := LENGTH(:x || 'de'); END;");
    ASSERT_FALSE(r.error.failed()) << r.error.message;
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.Text(), "ABC|5");

    s.Rows("BEGIN DBMS_OUTPUT.ENABLE(100000); END;");
    // Both lines stay in the session's buffer after the block ends, and the calls below take them
    // out in order. SYS.DBMS_OUTPUT is the same package as the unqualified name.
    s.Rows("BEGIN dbms_output.put_line('first'); SYS.DBMS_OUTPUT.PUT_LINE('second'); END;");
    // Status 0 means a line was fetched and 1 that none was left, in which case the line is NULL.
    EXPECT_EQ(s.Rows("BEGIN DBMS_OUTPUT.GET_LINE(:line, :status); END;"), "first|0");
    // :n goes in as the most lines wanted, here 10, and comes out as the number fetched. The first
    // line is already gone, so only second is left and :n becomes 1.
    auto lines = s.Run("BEGIN DBMS_OUTPUT.GET_LINES(:lines, :n); END;", {{"n", "10"}});
    ASSERT_FALSE(lines.error.failed()) << lines.error.message;
    EXPECT_EQ(lines.Text(), "{second}|1");
    EXPECT_EQ(s.Rows("BEGIN DBMS_OUTPUT.GET_LINE(:line, :status); END;"), "<null>|1");
    s.Rows("BEGIN DBMS_OUTPUT.DISABLE; END;");
    // While output is disabled PUT_LINE raises no error and keeps nothing, so the GET_LINE below
    // finds the buffer empty.
    s.Rows("BEGIN DBMS_OUTPUT.PUT_LINE('dropped'); END;");
    EXPECT_EQ(s.Rows("BEGIN DBMS_OUTPUT.GET_LINE(:line, :status); END;"), "<null>|1");
}

TEST(SandboxTranslator, DbmsLockSleepWaitsTheGivenSeconds)
{
    sbtest::Session s;
    for (const char* sql : {"BEGIN DBMS_LOCK.SLEEP(:s); END;", "begin sys.dbms_lock.sleep(:s); end;"}) {
        auto start = std::chrono::steady_clock::now();
        auto r = s.Run(sql, {{"s", "0.3"}});
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(r.error.failed()) << sql << ": " << r.error.message;
        // Leaves a hundredth of a second of slack below the 0.3 asked for. There is no upper
        // limit, so a busy server cannot fail the test.
        EXPECT_GE(took, 0.29) << sql;
    }
}

TEST(SandboxTranslator, SessionSettingsFollowAlterSession)
{
    sbtest::Session s;
    s.Rows("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY/MM/DD'");
    EXPECT_EQ(s.Rows("SELECT TO_CHAR(hiredate) FROM emp WHERE empno = 7369"), "1980/12/17");
    // Neither conversion names a format, so the session's setting must serve both for reading the
    // text and for writing the date.
    EXPECT_EQ(s.Rows("SELECT TO_CHAR(TO_DATE('2001/02/03')) FROM dual"), "2001/02/03");
    // A block that runs one statement dynamically runs that statement.
    s.Rows("BEGIN\nEXECUTE IMMEDIATE 'ALTER SESSION SET NLS_DATE_FORMAT=''DD.MM.YYYY''';\nEND;");
    EXPECT_EQ(s.Rows("SELECT TO_CHAR(hiredate) FROM emp WHERE empno = 7369"), "17.12.1980");

    sbtest::Session system("SYSTEM", sandbox::test::SystemPassword());
    // An unqualified name is looked up in the session's own schema first, and SYSTEM has no EMP.
    // Setting CURRENT_SCHEMA changes only where such names are looked up; the right to read the
    // table is still SYSTEM's own.
    EXPECT_EQ(system.Run("SELECT COUNT(*) FROM emp").error.code, 942);
    system.Rows("ALTER SESSION SET CURRENT_SCHEMA = scott");
    EXPECT_EQ(system.Rows("SELECT COUNT(*) FROM emp"), "14");
}

}  // namespace
