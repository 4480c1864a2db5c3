// Everyday PL/SQL of an application over a small DEPT/EMP schema, with the
// answers Oracle's PL/SQL language reference documents: which exception a
// value that does not convert or fit raises where, package counters of
// narrow types, sequences in PL/SQL expressions, procedures whose OUT
// parameter follows defaulted ones.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;

class PlsqlEveryday : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_EVERYDAY");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE dept (deptno NUMBER(2) PRIMARY KEY, dname VARCHAR2(14), loc VARCHAR2(13))",
                 "CREATE TABLE emp (empno NUMBER(4) PRIMARY KEY, ename VARCHAR2(10), job VARCHAR2(9), "
                 "hiredate DATE, sal NUMBER(7,2) CONSTRAINT emp_sal_ck CHECK (sal >= 0), comm NUMBER(7,2), deptno NUMBER(2) "
                 "CONSTRAINT emp_dept_fk REFERENCES dept)",
                 "INSERT INTO dept VALUES (10, 'ACCOUNTING', 'NEW YORK')",
                 "INSERT INTO dept VALUES (20, 'RESEARCH', 'DALLAS')",
                 "INSERT INTO emp VALUES (7369, 'SMITH', 'CLERK', DATE '1980-12-17', 800, NULL, 20)",
                 "INSERT INTO emp VALUES (7566, 'JONES', 'MANAGER', DATE '1981-04-02', 2975, NULL, 20)",
                 "INSERT INTO emp VALUES (7839, 'KING', 'PRESIDENT', DATE '1981-11-17', 5000, NULL, 10)",
                 "CREATE SEQUENCE emp_seq START WITH 8000",
                 "COMMIT",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static void Expect(const std::vector<BlockCase>& cases) { plsqltest::ExpectBlocks(*client_, cases); }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlEveryday::client_ = nullptr;

// In a procedural statement a value that does not convert or fit is
// VALUE_ERROR (ORA-06502, with the reason); in a SQL statement it keeps the
// SQL error, which VALUE_ERROR does not catch.
TEST_F(PlsqlEveryday, ValuesThatDoNotFitAreValueErrorsOutsideSql)
{
    Expect({
        // The usual check of an input string.
        {"DECLARE n NUMBER; BEGIN n := TO_NUMBER('12a'); EXCEPTION WHEN VALUE_ERROR THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-6502 ORA-06502: PL/SQL: numeric or value error: character to number conversion error"},
        {"DECLARE n NUMBER; BEGIN n := '1,5'; EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('ve'); END;",
         "ve"},
        {"DECLARE s VARCHAR2(3); BEGIN s := 'abcd'; EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
        {"DECLARE n NUMBER(3); BEGIN n := 999; n := n + 1; EXCEPTION WHEN VALUE_ERROR THEN "
         "DBMS_OUTPUT.PUT_LINE(n || ' ' || SQLERRM); END;",
         "999 ORA-06502: PL/SQL: numeric or value error: number precision too large"},
        {"DECLARE n NUMBER NOT NULL := 1; m NUMBER; BEGIN n := m; EXCEPTION WHEN VALUE_ERROR THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE); END;",
         "-6502"},
        {"DECLARE s VARCHAR2(10) := 'x'; BEGIN IF TO_NUMBER(s) > 0 THEN NULL; END IF; EXCEPTION WHEN INVALID_NUMBER "
         "THEN DBMS_OUTPUT.PUT_LINE('in'); WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('ve'); END;",
         "ve"},
        // Inside SQL the conversion stays ORA-01722 (INVALID_NUMBER).
        {"DECLARE n NUMBER; BEGIN SELECT TO_NUMBER('x') INTO n FROM dual; EXCEPTION WHEN VALUE_ERROR THEN "
         "DBMS_OUTPUT.PUT_LINE('ve'); WHEN INVALID_NUMBER THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-1722 ORA-01722: invalid number"},
        {"BEGIN INSERT INTO dept VALUES (100, 'X', 'Y'); EXCEPTION WHEN OTHERS THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-1438 ORA-01438: value larger than specified precision allowed for this column"},
        // Constraint errors name the constraint, and tell parent from child.
        {"BEGIN INSERT INTO emp (empno, deptno) VALUES (1, 77); EXCEPTION WHEN OTHERS THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-2291 ORA-02291: integrity constraint (VZ_PLSQL_EVERYDAY.EMP_DEPT_FK) violated - parent key not found"},
        {"BEGIN DELETE FROM dept WHERE deptno = 20; EXCEPTION WHEN OTHERS THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-2292 ORA-02292: integrity constraint (VZ_PLSQL_EVERYDAY.EMP_DEPT_FK) violated - child record found"},
        {"BEGIN INSERT INTO emp (empno) VALUES (NULL); EXCEPTION WHEN OTHERS THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-1400 ORA-01400: cannot insert NULL into (\"VZ_PLSQL_EVERYDAY\".\"EMP\".\"EMPNO\")"},
        // UPDATE to NULL is its own error, not INSERT's.
        {"BEGIN UPDATE emp SET empno = NULL WHERE empno = 7839; EXCEPTION WHEN OTHERS THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-1407 ORA-01407: cannot update (\"VZ_PLSQL_EVERYDAY\".\"EMP\".\"EMPNO\") to NULL"},
        {"DECLARE bad_sal EXCEPTION; PRAGMA EXCEPTION_INIT(bad_sal, -2290); BEGIN "
         "UPDATE emp SET sal = -1 WHERE empno = 7839; EXCEPTION WHEN bad_sal THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-2290 ORA-02290: check constraint (VZ_PLSQL_EVERYDAY.EMP_SAL_CK) violated"},
        // A string too long for its column is ORA-12899 in SQL, which
        // VALUE_ERROR does not catch. (Oracle's text goes on with the column
        // and the lengths: `"VZ_PLSQL_EVERYDAY"."DEPT"."DNAME" (actual: 17,
        // maximum: 14)`; only its start is checked here.)
        {"BEGIN INSERT INTO dept VALUES (30, 'ABCDEFGHIJKLMNOPQ', 'X'); EXCEPTION WHEN VALUE_ERROR THEN "
         "DBMS_OUTPUT.PUT_LINE('ve'); WHEN OTHERS THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SUBSTR(SQLERRM, 1, 37)); END;",
         "-12899 ORA-12899: value too large for column"},
        // SQLERRM(n) of the everyday numbers.
        {"BEGIN DBMS_OUTPUT.PUT_LINE(SQLERRM(-1403)); DBMS_OUTPUT.PUT_LINE(SQLERRM(-6502)); "
         "DBMS_OUTPUT.PUT_LINE(SQLERRM(-1438)); DBMS_OUTPUT.PUT_LINE(SQLERRM(-6531)); END;",
         "ORA-01403: no data found|ORA-06502: PL/SQL: numeric or value error|"
         "ORA-01438: value larger than specified precision allowed for this column|"
         "ORA-06531: Reference to uninitialized collection"},
    });
    // Unhandled, the error reaches the caller as Oracle's, at the user's line.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION short_code(p NUMBER) RETURN VARCHAR2 IS\n"
                           "  s VARCHAR2(2);\n"
                           "BEGIN\n"
                           "  s := TO_CHAR(p);\n"
                           "  RETURN s;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT short_code(12345) FROM dual"),
              "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\n"
              "ORA-06512: at \"VZ_PLSQL_EVERYDAY.SHORT_CODE\", line 4");
    EXPECT_EQ(client_->Run("DECLARE\n  n NUMBER;\nBEGIN\n  n := 'abc';\nEND;"),
              "ORA-06502: PL/SQL: numeric or value error: character to number conversion error\n"
              "ORA-06512: at line 4");
    EXPECT_EQ(client_->Run("DECLARE\n  n NUMBER;\nBEGIN\n  UPDATE emp SET ename = 'X', empno = NULL WHERE empno = 7839;\nEND;"),
              "ORA-01407: cannot update (\"VZ_PLSQL_EVERYDAY\".\"EMP\".\"EMPNO\") to NULL\n"
              "ORA-06512: at line 4");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// CURRVAL before the session's first NEXTVAL of the sequence is ORA-08002,
// in a PL/SQL expression as in SQL.
TEST_F(PlsqlEveryday, CurrvalBeforeNextvalIsNotYetDefined)
{
    ASSERT_EQ(client_->Run("CREATE SEQUENCE order_seq START WITH 10"), "");
    Expect({
        {"DECLARE n NUMBER; BEGIN n := order_seq.CURRVAL; EXCEPTION WHEN OTHERS THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-8002 ORA-08002: sequence ORDER_SEQ.CURRVAL is not yet defined in this session"},
        {"DECLARE n NUMBER; BEGIN SELECT order_seq.CURRVAL INTO n FROM dual; EXCEPTION WHEN OTHERS THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE); END;",
         "-8002"},
        // NEXTVAL named twice in one row gives one value; CURRVAL beside it the same.
        {"DECLARE a NUMBER; b NUMBER; c NUMBER; BEGIN a := order_seq.NEXTVAL; "
         "SELECT order_seq.NEXTVAL, order_seq.NEXTVAL, order_seq.CURRVAL INTO a, b, c FROM dual; "
         "DBMS_OUTPUT.PUT_LINE(a || ' ' || b || ' ' || c); END;",
         "11 11 11"},
    });
}

// A package's counter may be a PLS_INTEGER that its body adds to, and a
// package variable keeps its declared length as a local variable does.
TEST_F(PlsqlEveryday, PackageVariablesKeepTheirDeclaredTypes)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE emp_pkg AS\n"
                           "  g_count PLS_INTEGER := 0;\n"
                           "  g_code VARCHAR2(3) := 'AB';\n"
                           "  CURSOR c_by_dept(p_dept NUMBER) IS SELECT ename, sal FROM emp WHERE deptno = p_dept "
                           "ORDER BY empno;\n"
                           "  PROCEDURE list_dept(p_dept NUMBER);\n"
                           "  FUNCTION calls RETURN NUMBER;\n"
                           "END emp_pkg;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY emp_pkg AS\n"
                           "  g_calls NUMBER(3) := 0;\n"
                           "  PROCEDURE list_dept(p_dept NUMBER) IS\n"
                           "  BEGIN\n"
                           "    g_calls := g_calls + 1;\n"
                           "    FOR r IN c_by_dept(p_dept) LOOP\n"
                           "      g_count := g_count + 1;\n"
                           "      DBMS_OUTPUT.PUT_LINE(RPAD(r.ename, 8) || TO_CHAR(r.sal, '9,990.00'));\n"
                           "    END LOOP;\n"
                           "  END list_dept;\n"
                           "  FUNCTION calls RETURN NUMBER IS BEGIN RETURN g_calls; END;\n"
                           "BEGIN\n"
                           "  g_calls := 100;\n"
                           "END emp_pkg;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT text FROM user_errors WHERE name = 'EMP_PKG'"), "");
    Expect({
        {"BEGIN emp_pkg.list_dept(20); emp_pkg.g_count := emp_pkg.g_count + 0.6; "
         "DBMS_OUTPUT.PUT_LINE(emp_pkg.g_count || ' ' || emp_pkg.calls); END;",
         "SMITH      800.00|JONES    2,975.00|3 101"},
        {"BEGIN emp_pkg.g_code := 'ABCD'; EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE(emp_pkg.g_code); END;",
         "AB"},
    });
    EXPECT_EQ(client_->Rows("SELECT emp_pkg.calls FROM dual"), "101");
}

// sequence.NEXTVAL stands in PL/SQL expressions as in SQL: the usual
// trigger that numbers new rows.
TEST_F(PlsqlEveryday, SequencesAreReadInPlsqlExpressions)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER emp_bi BEFORE INSERT ON emp FOR EACH ROW\n"
                           "BEGIN\n"
                           "  IF :NEW.empno IS NULL THEN\n"
                           "    :NEW.empno := emp_seq.NEXTVAL;\n"
                           "  END IF;\n"
                           "  :NEW.ename := UPPER(:NEW.ename);\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_errors WHERE name = 'EMP_BI'"), "0");
    EXPECT_EQ(client_->Run("INSERT INTO emp (ename, deptno) VALUES ('adams', 20)"), "");
    Expect({{"DECLARE n NUMBER; BEGIN n := emp_seq.CURRVAL; DBMS_OUTPUT.PUT_LINE(n); "
             "n := emp_seq.NEXTVAL + 10; DBMS_OUTPUT.PUT_LINE(n); END;",
             "8000|8011"}});
    EXPECT_EQ(client_->Rows("SELECT empno || ename FROM emp WHERE deptno = 20 AND empno >= 8000"), "8000ADAMS");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
    EXPECT_EQ(client_->Run("DROP TRIGGER emp_bi"), "");
}

// Oracle lets an OUT parameter follow parameters with defaults; a call
// leaves the defaulted ones out by naming the OUT one.
TEST_F(PlsqlEveryday, OutParametersMayFollowDefaultedOnes)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE raise_salary(p_empno IN emp.empno%TYPE, "
                           "p_pct IN NUMBER := 10, p_new_sal OUT NUMBER) IS\n"
                           "BEGIN\n"
                           "  UPDATE emp SET sal = sal * (1 + p_pct / 100) WHERE empno = p_empno\n"
                           "    RETURNING sal INTO p_new_sal;\n"
                           "END raise_salary;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_errors WHERE name = 'RAISE_SALARY'"), "0");
    Expect({{"DECLARE n NUMBER := 1; BEGIN raise_salary(7369, p_new_sal => n); DBMS_OUTPUT.PUT_LINE(n); "
             "raise_salary(7566, 20, n); DBMS_OUTPUT.PUT_LINE(n); "
             "n := 5; raise_salary(1, p_new_sal => n); DBMS_OUTPUT.PUT_LINE(NVL(TO_CHAR(n), 'null')); END;",
             "880|3570|null"}});
    EXPECT_EQ(client_->Rows("SELECT argument_name || ' ' || in_out || ' ' || defaulted FROM user_arguments "
                            "WHERE object_name = 'RAISE_SALARY' ORDER BY position"),
              "P_EMPNO IN N|P_PCT IN Y|P_NEW_SAL OUT N");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// An element past the end of a nested table or VARRAY is an error, read or
// assigned, never NULL or a silently longer collection.
TEST_F(PlsqlEveryday, SubscriptsOfCollectionsAreChecked)
{
    Expect({
        {"DECLARE TYPE t IS TABLE OF NUMBER; v t := t(1, 2); BEGIN DBMS_OUTPUT.PUT_LINE(v(3)); "
         "EXCEPTION WHEN SUBSCRIPT_BEYOND_COUNT THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-6533 ORA-06533: Subscript beyond count"},
        {"DECLARE TYPE t IS TABLE OF NUMBER; v t := t(); BEGIN v(1) := 5; "
         "EXCEPTION WHEN SUBSCRIPT_BEYOND_COUNT THEN DBMS_OUTPUT.PUT_LINE('beyond ' || v.COUNT); END;",
         "beyond 0"},
        {"DECLARE TYPE a IS VARRAY(3) OF VARCHAR2(5); v a := a('x', 'y'); BEGIN DBMS_OUTPUT.PUT_LINE(v(0)); "
         "EXCEPTION WHEN SUBSCRIPT_OUTSIDE_LIMIT THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-06532: Subscript outside of limit"},
        // A VARRAY knows its limit and grows no further.
        {"DECLARE TYPE a IS VARRAY(3) OF NUMBER; v a := a(1, 2); BEGIN DBMS_OUTPUT.PUT_LINE(v.LIMIT || ' ' || v.COUNT); "
         "v.EXTEND; v.EXTEND; EXCEPTION WHEN SUBSCRIPT_OUTSIDE_LIMIT THEN DBMS_OUTPUT.PUT_LINE(v.COUNT || ' ' || SQLERRM); "
         "END;",
         "3 2|3 ORA-06532: Subscript outside of limit"},
        // Within bounds nothing changes; a subscript rounds as Oracle's does.
        {"DECLARE TYPE t IS TABLE OF NUMBER; v t := t(10, 20); BEGIN v.EXTEND; v(v.LAST) := 30; v(1.6) := 25; "
         "DBMS_OUTPUT.PUT_LINE(v(1) || ' ' || v(2) || ' ' || v(3) || ' ' || v.COUNT); END;",
         "10 25 30 3"},
    });
    EXPECT_EQ(client_->Run("DECLARE\n  TYPE t IS TABLE OF NUMBER;\n  v t := t(1);\nBEGIN\n  v(2) := v(1);\nEND;"),
              "ORA-06533: Subscript beyond count\nORA-06512: at line 5");
}

// Dynamic SQL of every day: RETURNING INTO after USING, OPEN FOR a string.
TEST_F(PlsqlEveryday, DynamicSqlHandsBackReturnedValues)
{
    Expect({
        {"DECLARE v_id NUMBER; v_sal NUMBER; BEGIN EXECUTE IMMEDIATE 'UPDATE emp SET sal = sal + 1 WHERE ename = :n "
         "RETURNING empno, sal INTO :id, :s' USING 'KING' RETURNING INTO v_id, v_sal; "
         "DBMS_OUTPUT.PUT_LINE(v_id || ' ' || v_sal); ROLLBACK; END;",
         "7839 5001"},
        {"DECLARE c SYS_REFCURSOR; v emp.ename%TYPE; BEGIN OPEN c FOR 'SELECT ename FROM emp WHERE deptno = :d "
         "ORDER BY ename' USING 20; LOOP FETCH c INTO v; EXIT WHEN c%NOTFOUND; DBMS_OUTPUT.PUT_LINE(c%ROWCOUNT || v); "
         "END LOOP; CLOSE c; END;",
         "1JONES|2SMITH"},
    });
}

// Queries of every day in PL/SQL: outer joins written with (+), and pages
// of rows bounded by ROWNUM and a variable (a NULL bound passes no row).
TEST_F(PlsqlEveryday, QueriesJoinOuterAndPageByVariables)
{
    Expect({
        {"DECLARE n NUMBER; m NUMBER; BEGIN INSERT INTO dept VALUES (40, 'OPERATIONS', 'BOSTON'); "
         "SELECT COUNT(e.empno), COUNT(*) INTO n, m FROM dept d, emp e WHERE d.deptno = e.deptno(+); "
         "DBMS_OUTPUT.PUT_LINE(n || ' ' || m); FOR r IN (SELECT d.dname FROM dept d, emp e WHERE e.deptno (+) = d.deptno "
         "AND e.empno IS NULL) LOOP DBMS_OUTPUT.PUT_LINE(r.dname); END LOOP; ROLLBACK; END;",
         "3 4|OPERATIONS"},
        {"DECLARE p_page NUMBER := 2; p_size NUMBER := 2; BEGIN FOR r IN (SELECT ename FROM (SELECT a.*, ROWNUM rn "
         "FROM (SELECT ename FROM emp ORDER BY empno) a WHERE ROWNUM <= p_page * p_size) "
         "WHERE rn > (p_page - 1) * p_size) LOOP DBMS_OUTPUT.PUT_LINE(r.ename); END LOOP; END;",
         "KING"},
        {"DECLARE n NUMBER; k NUMBER := 5; c NUMBER; BEGIN SELECT COUNT(*) INTO c FROM emp WHERE ROWNUM <= n; "
         "DBMS_OUTPUT.PUT_LINE(c); SELECT COUNT(*) INTO c FROM emp WHERE ROWNUM < k / 2; DBMS_OUTPUT.PUT_LINE(c); END;",
         "0|2"},
    });
}

// CLOBs of every day: read with DBMS_LOB, built in a temporary LOB and
// stored; EMPTY_CLOB() is a LOB of no characters, not NULL.
TEST_F(PlsqlEveryday, ClobsAreReadAndBuiltWithDbmsLob)
{
    ASSERT_EQ(client_->Run("CREATE TABLE doc (id NUMBER PRIMARY KEY, body CLOB)"), "");
    Expect({
        {"DECLARE c CLOB := 'Hello'; BEGIN c := c || ' world'; DBMS_OUTPUT.PUT_LINE(DBMS_LOB.GETLENGTH(c) || ' ' || "
         "DBMS_LOB.SUBSTR(c, 5, 7) || ' ' || DBMS_LOB.INSTR(c, 'o', 1, 2) || ' ' || DBMS_LOB.INSTR(c, 'z') || ' ' || "
         "NVL(DBMS_LOB.SUBSTR(c, 0, 1), 'null')); END;",
         "11 world 8 0 null"},
        {"DECLARE c CLOB; BEGIN DBMS_LOB.CREATETEMPORARY(c, TRUE, DBMS_LOB.SESSION); "
         "FOR r IN (SELECT ename FROM emp ORDER BY empno) LOOP DBMS_LOB.WRITEAPPEND(c, LENGTH(r.ename) + 1, r.ename || ','); "
         "END LOOP; DBMS_LOB.TRIM(c, DBMS_LOB.GETLENGTH(c) - 1); DBMS_LOB.APPEND(c, TO_CLOB('.')); "
         "INSERT INTO doc VALUES (1, c); INSERT INTO doc VALUES (2, EMPTY_CLOB()); DBMS_LOB.FREETEMPORARY(c); "
         "SELECT body INTO c FROM doc WHERE id = 1; DBMS_OUTPUT.PUT_LINE(c || ' ' || DBMS_LOB.COMPARE(c, 'SMITH', 5) || ' ' || "
         "CASE WHEN DBMS_LOB.COMPARE(c, 'SMITH', 6) <> 0 THEN 'differ' END); "
         "SELECT body INTO c FROM doc WHERE id = 2; "
         "DBMS_OUTPUT.PUT_LINE(DBMS_LOB.GETLENGTH(c) || CASE WHEN c IS NULL THEN ' null' ELSE ' empty' END); END;",
         "SMITH,JONES,KING. 0 differ|0 empty"},
        // An uninitialised LOB has no locator to write to.
        {"DECLARE c CLOB; BEGIN DBMS_LOB.WRITEAPPEND(c, 1, 'x'); EXCEPTION WHEN VALUE_ERROR THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-06502: PL/SQL: numeric or value error: invalid LOB locator specified: ORA-22275"},
    });
    EXPECT_EQ(client_->Rows("SELECT id || ':' || DBMS_LOB.GETLENGTH(body) FROM doc ORDER BY id"), "1:17|2:0");
    // A LOB selected from a locked row is the row's: writing through it
    // changes the row; one not locked is Oracle's ORA-22920.
    EXPECT_EQ(client_->Run("DECLARE\n  c CLOB;\nBEGIN\n  SELECT body INTO c FROM doc WHERE id = 1 FOR UPDATE;\n"
                           "  DBMS_LOB.WRITEAPPEND(c, 1, '!');\nEND;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT body FROM doc WHERE id = 1"), "SMITH,JONES,KING.!");
    EXPECT_EQ(client_->Run("DECLARE\n  c CLOB;\nBEGIN\n  SELECT body INTO c FROM doc WHERE id = 1;\n"
                           "  DBMS_LOB.WRITEAPPEND(c, 1, '!');\nEND;"),
              "ORA-22920: row containing the LOB value is not locked\nORA-06512: at line 5");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// Declarations of every day: records whose fields take a column's type and
// a default, cursors whose parameters have defaults.
TEST_F(PlsqlEveryday, RecordsAndCursorsTakeTypesAndDefaults)
{
    Expect({
        {"DECLARE TYPE emp_rec IS RECORD (id emp.empno%TYPE, name emp.ename%TYPE := 'none', pay NUMBER(8,2) := 0); "
         "r emp_rec; BEGIN DBMS_OUTPUT.PUT_LINE(NVL(TO_CHAR(r.id), '-') || ' ' || r.name || ' ' || r.pay); "
         "SELECT empno, ename, sal INTO r FROM emp WHERE empno = 7839; "
         "DBMS_OUTPUT.PUT_LINE(r.id || ' ' || r.name || ' ' || r.pay); END;",
         "- none 0|7839 KING 5000"},
        // A %ROWTYPE record inserted whole gets a row identity of its own.
        {"DECLARE r emp%ROWTYPE; BEGIN SELECT * INTO r FROM emp WHERE empno = 7839; r.empno := 9001; "
         "r.ename := 'CLONE'; INSERT INTO emp VALUES r; DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT); "
         "SELECT * INTO r FROM emp WHERE empno = 9001; DBMS_OUTPUT.PUT_LINE(r.ename || ' ' || r.sal); ROLLBACK; END;",
         "1|CLONE 5000"},
        {"DECLARE CURSOR c(p_dept NUMBER, p_min NUMBER DEFAULT 1000) IS SELECT ename FROM emp "
         "WHERE deptno = p_dept AND sal > p_min ORDER BY sal DESC; v emp.ename%TYPE; BEGIN\n"
         "  OPEN c(20); FETCH c INTO v; DBMS_OUTPUT.PUT_LINE(v || ' ' || c%ROWCOUNT); CLOSE c;\n"
         "  FOR r IN c(20, 500) LOOP DBMS_OUTPUT.PUT_LINE(r.ename); END LOOP;\n"
         "  FOR r IN c(10) LOOP DBMS_OUTPUT.PUT_LINE(r.ename); END LOOP;\nEND;",
         "JONES 1|JONES|SMITH|KING"},
    });
}

}  // namespace
