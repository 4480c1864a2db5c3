// Everyday programs over a small DEPT/EMP schema: packages with state,
// triggers, functions called from SQL, cursors and dynamic SQL, with the
// answers Oracle's PL/SQL language reference documents for them.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;

// One database session and one committed set of DEPT and EMP rows serve the whole suite. Expected
// sums and counts depend on exactly those rows, so a test that changes them has to end with a
// ROLLBACK before another reads them.
class PlsqlPrograms : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The user name comes back as the schema prefix in the expected ORA-06512, ORA-04091 and
        // ORA-04088 texts, so renaming it means changing those strings too.
        client_ = new plsqltest::Client("VZ_PLSQL_PROGRAMS");
        ASSERT_TRUE(client_->ok());
        // Order matters: emp references dept, so the parent table and its rows come first. The
        // closing COMMIT keeps the rows when a test rolls back. Department 20 holds SMITH at 800
        // and JONES at 2975, and their sum of 3775 underlies several answers below.
        for (const char* sql : {
                 "CREATE TABLE dept (deptno NUMBER(2) PRIMARY KEY, dname VARCHAR2(14), loc VARCHAR2(13))",
                 "CREATE TABLE emp (empno NUMBER(4) PRIMARY KEY, ename VARCHAR2(10), job VARCHAR2(9), "
                 "sal NUMBER(7,2), comm NUMBER(7,2), deptno NUMBER(2) REFERENCES dept)",
                 "INSERT INTO dept VALUES (10, 'ACCOUNTING', 'NEW YORK')",
                 "INSERT INTO dept VALUES (20, 'RESEARCH', 'DALLAS')",
                 "INSERT INTO dept VALUES (30, 'SALES', 'CHICAGO')",
                 "INSERT INTO emp VALUES (7369, 'SMITH', 'CLERK', 800, NULL, 20)",
                 "INSERT INTO emp VALUES (7499, 'ALLEN', 'SALESMAN', 1600, 300, 30)",
                 "INSERT INTO emp VALUES (7566, 'JONES', 'MANAGER', 2975, NULL, 20)",
                 "INSERT INTO emp VALUES (7839, 'KING', 'PRESIDENT', 5000, NULL, 10)",
                 "COMMIT",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        // Pairs with the new in SetUpTestSuite; the fixture holds a plain pointer, so nothing else
        // would free the client.
        delete client_;
        client_ = nullptr;
    }
    // A case pairs a block with the text it should print, its lines joined by '|'. An empty string
    // stands for a block that prints nothing.
    static void Expect(const std::vector<BlockCase>& cases) { plsqltest::ExpectBlocks(*client_, cases); }
    // Static because GoogleTest builds a new fixture object for each test, while the session has
    // to outlive them.
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlPrograms::client_ = nullptr;

// Explicit cursors with parameters, also in cursor FOR loops and over rows
// locked FOR UPDATE OF a column that WHERE CURRENT OF then changes.
TEST_F(PlsqlPrograms, CursorsWithParametersAndCurrentOf)
{
    // In the second block both salaries of department 20 rise by 1, so 3775 becomes 3777, and n
    // adds up one row per UPDATE. In the third, c%ROWCOUNT is 2 because the fetch that finds
    // nothing is not counted, while SQL%ROWCOUNT is 1, the last DELETE alone. c%ROWCOUNT has to be
    // read before CLOSE, since a closed cursor raises INVALID_CURSOR.
    Expect({
        {"DECLARE CURSOR c(p_dept NUMBER) IS SELECT ename FROM emp WHERE deptno = p_dept ORDER BY ename; BEGIN "
         "FOR r IN c(20) LOOP DBMS_OUTPUT.PUT_LINE(r.ename); END LOOP; "
         "FOR r IN c(p_dept => 10) LOOP DBMS_OUTPUT.PUT_LINE(r.ename); END LOOP; END;",
         "JONES|SMITH|KING"},
        {"DECLARE CURSOR c(p_dept NUMBER) IS SELECT empno, sal FROM emp WHERE deptno = p_dept FOR UPDATE OF sal; "
         "n NUMBER := 0; BEGIN FOR r IN c(20) LOOP UPDATE emp SET sal = r.sal + 1 WHERE CURRENT OF c; "
         "n := n + SQL%ROWCOUNT; END LOOP; DBMS_OUTPUT.PUT_LINE('updated ' || n); "
         "SELECT SUM(sal) INTO n FROM emp WHERE deptno = 20; DBMS_OUTPUT.PUT_LINE(n); ROLLBACK; END;",
         "updated 2|3777"},
        {"DECLARE CURSOR c IS SELECT empno FROM emp WHERE deptno = 20 ORDER BY empno FOR UPDATE; r c%ROWTYPE; "
         "BEGIN OPEN c; LOOP FETCH c INTO r; EXIT WHEN c%NOTFOUND; DELETE FROM emp WHERE CURRENT OF c; END LOOP; "
         "DBMS_OUTPUT.PUT_LINE(c%ROWCOUNT || ' ' || SQL%ROWCOUNT); CLOSE c; ROLLBACK; END;",
         "2 1"},
    });
}

// A dynamic PL/SQL block binds USING by position to its placeholders in the
// order they are first written, whatever the block does with them.
TEST_F(PlsqlPrograms, DynamicBlocksBindPlaceholdersInWrittenOrder)
{
    // In the first dynamic block :x is written first, so it takes the OUT variable and :y takes
    // 21, giving 42. In the second, :a is written twice but uses a single USING entry: it goes in
    // as '42', :b is 'n', and 'n42' comes back through the same bind.
    Expect({
        {"DECLARE v VARCHAR2(10); BEGIN EXECUTE IMMEDIATE 'BEGIN :x := :y * 2; END;' USING OUT v, IN 21; "
         "DBMS_OUTPUT.PUT_LINE(v); EXECUTE IMMEDIATE 'BEGIN :a := :b || :a; END;' USING IN OUT v, 'n'; "
         "DBMS_OUTPUT.PUT_LINE(v); END;",
         "42|n42"},
        {"DECLARE v NUMBER; BEGIN EXECUTE IMMEDIATE 'BEGIN SELECT sal INTO :s FROM emp WHERE empno = :e; END;' "
         "USING OUT v, 7839; DBMS_OUTPUT.PUT_LINE(v); END;",
         "5000"},
    });
}

// Collections of a column's type filled by RETURNING BULK COLLECT and
// used by FORALL; SQL%ROWCOUNT counts the rows of the whole statement.
TEST_F(PlsqlPrograms, BulkBindsOfColumnTypes)
{
    // The FORALL runs one UPDATE per collected id, and SQL%ROWCOUNT gives their total of 2 rather
    // than the last one's 1. The DELETE case adds the two salaries because RETURNING promises no
    // order. The parentheses around that sum are needed: || and + have equal precedence, so
    // without them '2 800' would be an operand of the addition.
    Expect({
        {"DECLARE TYPE t_ids IS TABLE OF emp.empno%TYPE; ids t_ids; BEGIN "
         "UPDATE emp SET sal = sal + 1 WHERE deptno = 20 RETURNING empno BULK COLLECT INTO ids; "
         "DBMS_OUTPUT.PUT_LINE(ids.COUNT || ' ' || SQL%ROWCOUNT); "
         "FORALL i IN 1 .. ids.COUNT UPDATE emp SET sal = sal - 1 WHERE empno = ids(i); "
         "DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT); ROLLBACK; END;",
         "2 2|2"},
        {"DECLARE TYPE t_names IS TABLE OF emp.ename%TYPE INDEX BY PLS_INTEGER; n t_names; BEGIN "
         "SELECT ename BULK COLLECT INTO n FROM emp WHERE deptno IN (20, 30) ORDER BY ename; "
         "DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT || ' ' || n(1) || ' ' || n(n.LAST)); END;",
         "3 ALLEN SMITH"},
        {"DECLARE TYPE t_sal IS TABLE OF emp.sal%TYPE; s t_sal; BEGIN "
         "DELETE FROM emp WHERE deptno = 20 RETURNING sal BULK COLLECT INTO s; "
         "DBMS_OUTPUT.PUT_LINE(s.COUNT || ' ' || (s(1) + s(2))); ROLLBACK; END;",
         "2 3775"},
    });
}

// A package's collection types serve the units that use the package.
TEST_F(PlsqlPrograms, PackageCollectionTypesServeOtherUnits)
{
    // The specification comes first because the body and show_ids both name its types.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE ids_pkg AS\n"
                           "  TYPE id_tab IS TABLE OF emp.empno%TYPE;\n"
                           "  TYPE amounts IS VARRAY(5) OF NUMBER;\n"
                           "  FUNCTION ids_of(p NUMBER) RETURN id_tab;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY ids_pkg AS\n"
                           "  FUNCTION ids_of(p NUMBER) RETURN id_tab IS\n"
                           "    r id_tab;\n"
                           "  BEGIN\n"
                           "    SELECT empno BULK COLLECT INTO r FROM emp WHERE deptno = p ORDER BY empno;\n"
                           "    RETURN r;\n"
                           "  END;\n"
                           "END;"),
              "");
    // Uses the package's types in two ways: id_tab holds a function's result, and amounts is also
    // called as a constructor. The two-element VARRAY makes the last line '2 2', its count and
    // then its second element.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE show_ids(p NUMBER) IS\n"
                           "  l ids_pkg.id_tab;\n"
                           "  a ids_pkg.amounts := ids_pkg.amounts(1, 2);\n"
                           "BEGIN\n"
                           "  l := ids_pkg.ids_of(p);\n"
                           "  FOR i IN 1 .. l.COUNT LOOP DBMS_OUTPUT.PUT_LINE(l(i)); END LOOP;\n"
                           "  DBMS_OUTPUT.PUT_LINE(a.COUNT || ' ' || a(2));\n"
                           "END;"),
              "");
    // In Oracle a CREATE whose unit fails to compile still succeeds and leaves its errors in
    // USER_ERRORS, so this count is what shows that the units compiled. The names are in upper
    // case because that is how the dictionary stores them.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_errors WHERE name IN ('IDS_PKG', 'SHOW_IDS')"), "0");
    Expect({{"BEGIN show_ids(20); END;", "7369|7566|2 2"}});
}

// NO_DATA_FOUND that leaves a function called from SQL makes the call
// NULL; called from a procedural statement it is the error, at its line.
TEST_F(PlsqlPrograms, NoDataFoundInAFunctionCalledFromSqlIsNull)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION dname_of(p NUMBER) RETURN VARCHAR2 IS\n"
                           "  v dept.dname%TYPE;\n"
                           "BEGIN\n"
                           "  SELECT dname INTO v FROM dept WHERE deptno = p;\n"
                           "  RETURN v;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT NVL(dname_of(99), 'none') || ' ' || dname_of(10) FROM dual"), "none ACCOUNTING");
    // The departments become 15, 25 and 35, none of which exists, so the call is NULL for all
    // three rows.
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM dept WHERE dname_of(deptno + 5) IS NULL"), "3");
    // The first block takes the NULL through static SQL, dynamic SQL and a cursor loop. The
    // queries on dual still return their row, so NVL can replace the value and no SELECT INTO
    // raises an error of its own.
    Expect({
        {"DECLARE v VARCHAR2(20); BEGIN SELECT NVL(dname_of(99), 'none') INTO v FROM dual; DBMS_OUTPUT.PUT_LINE(v); "
         "EXECUTE IMMEDIATE 'SELECT NVL(dname_of(98), ''none2'') FROM dual' INTO v; DBMS_OUTPUT.PUT_LINE(v); "
         "FOR r IN (SELECT NVL(dname_of(97), 'none3') d FROM dual) LOOP DBMS_OUTPUT.PUT_LINE(r.d); END LOOP; END;",
         "none|none2|none3"},
        {"DECLARE v VARCHAR2(20); BEGIN v := dname_of(99); DBMS_OUTPUT.PUT_LINE('no'); "
         "EXCEPTION WHEN NO_DATA_FOUND THEN DBMS_OUTPUT.PUT_LINE('ndf'); END;",
         "ndf"},
    });
    EXPECT_EQ(client_->Run("DECLARE\n  v VARCHAR2(20);\nBEGIN\n  v := dname_of(99);\nEND;"),
              "ORA-01403: no data found\nORA-06512: at \"VZ_PLSQL_PROGRAMS.DNAME_OF\", line 4\nORA-06512: at line 4");
}

// A row trigger may not read or change its own table while an UPDATE or
// DELETE of it runs (ORA-04091, which a handler may take); a single-row
// INSERT lets it, and so does an autonomous trigger.
TEST_F(PlsqlPrograms, RowTriggersSeeTheirTableMutating)
{
    ASSERT_EQ(client_->Run("CREATE TABLE items (id NUMBER PRIMARY KEY, qty NUMBER)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO items VALUES (1, 10)"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER items_count AFTER INSERT OR UPDATE OR DELETE ON items "
                           "FOR EACH ROW\n"
                           "DECLARE\n"
                           "  n NUMBER;\n"
                           "BEGIN\n"
                           "  SELECT COUNT(*) INTO n FROM items;\n"
                           "  DBMS_OUTPUT.PUT_LINE('count ' || n);\n"
                           "END;"),
              "");
    // Reads and drops any pending output, so that the next check compares the trigger's own line
    // only.
    client_->Output();
    // The AFTER trigger already counts the new row: item 1 and item 2 make 2.
    EXPECT_EQ(client_->Run("INSERT INTO items VALUES (2, 20)"), "");
    EXPECT_EQ(client_->Output(), "count 2");
    EXPECT_EQ(client_->Run("UPDATE items SET qty = qty + 1 WHERE id = 1"),
              "ORA-04091: table VZ_PLSQL_PROGRAMS.ITEMS is mutating, trigger/function may not see it\n"
              "ORA-06512: at \"VZ_PLSQL_PROGRAMS.ITEMS_COUNT\", line 4\n"
              "ORA-04088: error during execution of trigger 'VZ_PLSQL_PROGRAMS.ITEMS_COUNT'");
    // The failed trigger undoes the whole UPDATE, so the quantity is still 10 and not 11.
    EXPECT_EQ(client_->Rows("SELECT qty FROM items WHERE id = 1"), "10");
    // The handler takes ORA-04091 inside the trigger, so the DELETE itself succeeds and item 2 is
    // gone. Being DDL, this CREATE also commits the earlier INSERT.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER items_count AFTER DELETE ON items FOR EACH ROW\n"
                           "BEGIN\n"
                           "  UPDATE items SET qty = 0;\n"
                           "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE);\n"
                           "END;"),
              "");
    client_->Output();
    EXPECT_EQ(client_->Run("DELETE FROM items WHERE id = 2"), "");
    EXPECT_EQ(client_->Output(), "-4091");
    // An autonomous transaction sees committed data only. This CREATE commits the DELETE before
    // it, which is why the trigger counts 1; with the DELETE still pending it would count 2.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER items_count AFTER UPDATE ON items FOR EACH ROW\n"
                           "DECLARE\n"
                           "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
                           "  n NUMBER;\n"
                           "BEGIN\n"
                           "  SELECT COUNT(*) INTO n FROM items;\n"
                           "  DBMS_OUTPUT.PUT_LINE('autonomous ' || n);\n"
                           "END;"),
              "");
    // One row is left to update, so the row trigger fires once and prints one line.
    EXPECT_EQ(client_->Run("UPDATE items SET qty = 5"), "");
    EXPECT_EQ(client_->Output(), "autonomous 1");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Run("DROP TABLE items"), "");
}

// A function that changes data may be called from PL/SQL and from DML, not
// from a query (ORA-14551).
TEST_F(PlsqlPrograms, FunctionsThatChangeDataAreNotForQueries)
{
    ASSERT_EQ(client_->Run("CREATE TABLE calls_log (msg VARCHAR2(100))"), "");
    // Returns the number of log rows including the one just inserted, so the results below show
    // which earlier calls left a row behind.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION log_call(p VARCHAR2) RETURN NUMBER IS\n"
                           "  n NUMBER;\n"
                           "BEGIN\n"
                           "  INSERT INTO calls_log VALUES (p);\n"
                           "  SELECT COUNT(*) INTO n FROM calls_log;\n"
                           "  RETURN n;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT log_call('q') FROM dual"),
              "ORA-14551: cannot perform a DML operation inside a query\n"
              "ORA-06512: at \"VZ_PLSQL_PROGRAMS.LOG_CALL\", line 4");
    // The calls with 'a' and 'b' come from procedural statements and add rows 1 and 2. SELECT INTO
    // is still a query, so the call with 'c' is refused and logs nothing.
    Expect({
        {"DECLARE n NUMBER; BEGIN n := log_call('a'); DBMS_OUTPUT.PUT_LINE(n); "
         "IF log_call('b') = 2 THEN DBMS_OUTPUT.PUT_LINE('two'); END IF; END;",
         "1|two"},
        {"DECLARE n NUMBER; BEGIN SELECT log_call('c') INTO n FROM dual; "
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;",
         "-14551"},
    });
    EXPECT_EQ(client_->Run("BEGIN FOR r IN (SELECT log_call('d') n FROM dual) LOOP NULL; END LOOP; END;"),
              "ORA-14551: cannot perform a DML operation inside a query\n"
              "ORA-06512: at \"VZ_PLSQL_PROGRAMS.LOG_CALL\", line 4\nORA-06512: at line 1");
    // An INSERT with VALUES is DML, so the function may write. Only 'a' and 'b' were logged
    // before, which makes 'e' the third row and the stored salary 3.
    EXPECT_EQ(client_->Run("INSERT INTO emp (empno, ename, sal) VALUES (9000, 'X', log_call('e'))"), "");
    EXPECT_EQ(client_->Rows("SELECT sal FROM emp WHERE empno = 9000"), "3");
    // Removes employee 9000 as well as the log rows, so other tests find EMP as it was set up.
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// Package state lasts the session; a serially reusable package's lasts one
// call of the client's.
TEST_F(PlsqlPrograms, SeriallyReusablePackagesStartAfreshEachCall)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE sr_pkg AS\n"
                           "  PRAGMA SERIALLY_REUSABLE;\n"
                           "  n NUMBER := 0;\n"
                           "  m NUMBER;\n"
                           "  PROCEDURE bump;\n"
                           "END;"),
              "");
    // The variable calls is private to the body and starts at 10, so it shows whether body state
    // is reset along with the specification's. The NVL is needed because m has no initial value
    // and NULL plus 5 would stay NULL.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY sr_pkg AS\n"
                           "  PRAGMA SERIALLY_REUSABLE;\n"
                           "  calls NUMBER := 10;\n"
                           "  PROCEDURE bump IS\n"
                           "  BEGIN\n"
                           "    n := n + 1; m := NVL(m, 0) + 5; calls := calls + 1;\n"
                           "    DBMS_OUTPUT.PUT_LINE(n || ' ' || m || ' ' || calls);\n"
                           "  END;\n"
                           "END;"),
              "");
    // The order of the cases matters. Two bumps in one block share state, so the second prints 2
    // 10 12; the next block starts again at 1 5 11. The 7 assigned in the third case is lost by
    // the fourth, which prints the initial 0.
    Expect({
        {"BEGIN sr_pkg.bump; sr_pkg.bump; END;", "1 5 11|2 10 12"},
        {"BEGIN sr_pkg.bump; END;", "1 5 11"},
        {"BEGIN sr_pkg.n := 7; END;", ""},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(sr_pkg.n); END;", "0"},
    });
}

}  // namespace
