// Everyday procedures, functions and blocks over DEPT/EMP as the classic
// tutorials write them, with the answers Oracle's PL/SQL language reference
// documents: recursive functions over PLS_INTEGER, local procedures with
// OUT parameters, a defaulted parameter before an OUT one of a column's
// %TYPE, cursors called with named arguments, the interval built-ins and
// DBMS_SESSION.SLEEP.
#include <gtest/gtest.h>

#include "ocilib/text.h"
#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;

class PlsqlDailyRoutines : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_DAILY");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE dept (deptno NUMBER(2) PRIMARY KEY, dname VARCHAR2(14))",
                 "CREATE TABLE emp (empno NUMBER(4) PRIMARY KEY, ename VARCHAR2(10), sal NUMBER(7,2), "
                 "deptno NUMBER(2) REFERENCES dept)",
                 "INSERT INTO dept VALUES (10, 'ACCOUNTING')",
                 "INSERT INTO dept VALUES (30, 'SALES')",
                 "INSERT INTO emp VALUES (7499, 'ALLEN', 1600, 30)",
                 "INSERT INTO emp VALUES (7698, 'BLAKE', 2850, 30)",
                 "INSERT INTO emp VALUES (7900, 'JAMES', 950, 30)",
                 "INSERT INTO emp VALUES (7839, 'KING', 5000, 10)",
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
plsqltest::Client* PlsqlDailyRoutines::client_ = nullptr;

// A CASE expression whose arm calls a function with PLS_INTEGER arithmetic
// in its argument: the recursive textbook functions.
TEST_F(PlsqlDailyRoutines, CaseArmsCallFunctionsWithIntegerArithmetic)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION fib (n PLS_INTEGER) RETURN PLS_INTEGER IS\n"
                           "BEGIN\n"
                           "  RETURN CASE WHEN n < 2 THEN n ELSE fib(n - 1) + fib(n - 2) END;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION twice (n NUMBER) RETURN NUMBER IS BEGIN RETURN n * 2; END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION halve_down (n PLS_INTEGER) RETURN NUMBER IS\n"
                           "  v NUMBER;\n"
                           "BEGIN\n"
                           "  v := CASE WHEN n < 2 THEN n ELSE twice(n - 1) END;\n"
                           "  RETURN v;\n"
                           "END;"),
              "");
    EXPECT_EQ(plsqltest::UnitErrors(*client_, "FIB", "FUNCTION"), "");
    EXPECT_EQ(plsqltest::UnitErrors(*client_, "HALVE_DOWN", "FUNCTION"), "");
    EXPECT_EQ(client_->Rows("SELECT fib(10) || ' ' || halve_down(1) || ' ' || halve_down(6) FROM dual"), "55 1 10");
    Expect({
        {"DECLARE\n"
         "  FUNCTION fact (n PLS_INTEGER) RETURN NUMBER IS\n"
         "  BEGIN\n"
         "    RETURN CASE WHEN n <= 1 THEN 1 ELSE n * fact(n - 1) END;\n"
         "  END;\n"
         "BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(fact(10) || ' ' || fib(15));\n"
         "END;",
         "3628800 610"},
        {"DECLARE n PLS_INTEGER := 4; BEGIN DBMS_OUTPUT.PUT_LINE(NVL(CASE WHEN n > 3 THEN twice(n + 1) END, 0)); END;",
         "10"},
    });
}

// An OUT or IN OUT argument of a local procedure is a variable of any
// length of the parameter's type; an OUT parameter the procedure does not
// set comes back NULL.
TEST_F(PlsqlDailyRoutines, LocalProceduresSetSizedVariables)
{
    Expect({
        {"DECLARE\n"
         "  f VARCHAR2(20);\n"
         "  r VARCHAR2(20) := 'keep';\n"
         "  total NUMBER(10,2);\n"
         "  PROCEDURE split (p_full IN VARCHAR2, p_first OUT VARCHAR2, p_rest OUT VARCHAR2) IS\n"
         "    pos PLS_INTEGER := INSTR(p_full, ' ');\n"
         "  BEGIN\n"
         "    IF pos = 0 THEN p_first := p_full; RETURN; END IF;\n"
         "    p_first := SUBSTR(p_full, 1, pos - 1);\n"
         "    p_rest := SUBSTR(p_full, pos + 1);\n"
         "  END;\n"
         "  PROCEDURE add_to (p_acc IN OUT NUMBER, p_amt NUMBER) IS\n"
         "  BEGIN\n"
         "    p_acc := NVL(p_acc, 0) + p_amt;\n"
         "  END;\n"
         "BEGIN\n"
         "  split('John Smith', f, r);\n"
         "  DBMS_OUTPUT.PUT_LINE(f || '/' || r);\n"
         "  split('Cher', f, r);\n"
         "  DBMS_OUTPUT.PUT_LINE(f || '/' || NVL(r, '(null)'));\n"
         "  add_to(total, 5.25);\n"
         "  add_to(total, 7);\n"
         "  DBMS_OUTPUT.PUT_LINE(total);\n"
         "END;",
         "John/Smith|Cher/(null)|12.25"},
        // Too long for the variable: VALUE_ERROR when the value comes back.
        {"DECLARE\n"
         "  s VARCHAR2(3);\n"
         "  PROCEDURE fill (p OUT VARCHAR2) IS BEGIN p := 'abcdef'; END;\n"
         "BEGIN\n"
         "  fill(s);\n"
         "EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('ve ' || SQLCODE);\n"
         "END;",
         "ve -6502"},
    });
}

// The raise-salary procedure: a defaulted parameter, then an OUT parameter
// of a column's %TYPE (and an IN one without a default after it).
TEST_F(PlsqlDailyRoutines, ParametersOfColumnTypesFollowDefaultedOnes)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE raise_salary (\n"
                           "  p_empno  IN emp.empno%TYPE,\n"
                           "  p_pct    IN NUMBER DEFAULT 10,\n"
                           "  p_newsal OUT emp.sal%TYPE)\n"
                           "IS\n"
                           "BEGIN\n"
                           "  UPDATE emp SET sal = ROUND(sal * (1 + p_pct / 100), 2) WHERE empno = p_empno\n"
                           "  RETURNING sal INTO p_newsal;\n"
                           "  IF SQL%ROWCOUNT = 0 THEN\n"
                           "    RAISE_APPLICATION_ERROR(-20001, 'Employee ' || p_empno || ' not found');\n"
                           "  END IF;\n"
                           "END raise_salary;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE show_pair (a NUMBER DEFAULT 1, b emp.ename%TYPE) IS\n"
                           "BEGIN\n"
                           "  DBMS_OUTPUT.PUT_LINE(a || ' ' || b);\n"
                           "END;"),
              "");
    EXPECT_EQ(plsqltest::UnitErrors(*client_, "RAISE_SALARY", "PROCEDURE"), "");
    EXPECT_EQ(plsqltest::UnitErrors(*client_, "SHOW_PAIR", "PROCEDURE"), "");
    Expect({
        {"DECLARE v emp.sal%TYPE; BEGIN raise_salary(7900, p_newsal => v); DBMS_OUTPUT.PUT_LINE(v); "
         "raise_salary(p_empno => 7499, p_pct => 5.5, p_newsal => v); DBMS_OUTPUT.PUT_LINE(v); ROLLBACK; END;",
         "1045|1688"},
        {"DECLARE v NUMBER; BEGIN raise_salary(1, 10, v); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-20001: Employee 1 not found"},
        {"BEGIN show_pair(b => 'KING'); show_pair(2, 'FORD'); END;", "1 KING|2 FORD"},
    });
}

// A cursor's parameters given by name: those not named take their defaults.
TEST_F(PlsqlDailyRoutines, CursorsTakeNamedArguments)
{
    Expect({
        {"DECLARE\n"
         "  CURSOR c (p_dept NUMBER, p_min NUMBER DEFAULT 0) IS\n"
         "    SELECT ename FROM emp WHERE deptno = p_dept AND sal > p_min ORDER BY sal DESC, ename;\n"
         "  v emp.ename%TYPE;\n"
         "BEGIN\n"
         "  FOR r IN c(p_dept => 30) LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(r.ename);\n"
         "  END LOOP;\n"
         "  OPEN c(p_min => 1000, p_dept => 30);\n"
         "  FETCH c INTO v;\n"
         "  DBMS_OUTPUT.PUT_LINE('top ' || v);\n"
         "  CLOSE c;\n"
         "  FOR r IN c(30, p_min => 2000) LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE('over 2000 ' || r.ename);\n"
         "  END LOOP;\n"
         "END;",
         "BLAKE|ALLEN|JAMES|top BLAKE|over 2000 BLAKE"},
    });
}

// NUMTODSINTERVAL, NUMTOYMINTERVAL, TO_DSINTERVAL and TO_YMINTERVAL, in SQL
// and in PL/SQL, shown in Oracle's text of an interval.
// judgment: a function's DAY TO SECOND result is shown with two digits of
// days and six of seconds (Oracle shows nine of each; a known difference).
TEST_F(PlsqlDailyRoutines, IntervalBuiltInsMakeIntervals)
{
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(NUMTOYMINTERVAL(14, 'month')) || ' ' || TO_CHAR(TO_YMINTERVAL('02-03')) "
                            "FROM dual"),
              "+01-02 +02-03");
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(DATE '2024-01-01' + NUMTODSINTERVAL(2.5, ' Day '), 'YYYY-MM-DD HH24:MI') "
                            "FROM dual"),
              "2024-01-03 12:00");
    EXPECT_EQ(client_->Rows("SELECT NVL(TO_CHAR(NUMTODSINTERVAL(NULL, 'DAY')), 'null') FROM dual"), "null");
    Expect({
        {"DECLARE i INTERVAL DAY TO SECOND; BEGIN i := NUMTODSINTERVAL(36, 'HOUR'); DBMS_OUTPUT.PUT_LINE(i); "
         "IF TO_DSINTERVAL('1 12:00:00') = i THEN DBMS_OUTPUT.PUT_LINE('same'); END IF; END;",
         "+01 12:00:00.000000|same"},
        {"DECLARE i INTERVAL DAY TO SECOND; BEGIN i := NUMTODSINTERVAL(1, 'WEEK'); "
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-01760: illegal argument for function"},
    });
}

// As the worksheet calls them: a package's procedure hands a REF CURSOR to an
// OUT bind, a function's result cursor goes to a bind, output is fetched.
TEST_F(PlsqlDailyRoutines, RefCursorsReachTheClientThroughBinds)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE emp_api IS\n"
                           "  PROCEDURE by_dept (p_deptno IN NUMBER, p_rc OUT SYS_REFCURSOR);\n"
                           "  FUNCTION top_paid (p_n NUMBER) RETURN SYS_REFCURSOR;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY emp_api IS\n"
                           "  PROCEDURE by_dept (p_deptno IN NUMBER, p_rc OUT SYS_REFCURSOR) IS\n"
                           "  BEGIN\n"
                           "    OPEN p_rc FOR SELECT ename, sal FROM emp WHERE deptno = p_deptno ORDER BY empno;\n"
                           "    DBMS_OUTPUT.PUT_LINE('opened for ' || p_deptno);\n"
                           "  END;\n"
                           "  FUNCTION top_paid (p_n NUMBER) RETURN SYS_REFCURSOR IS\n"
                           "    rc SYS_REFCURSOR;\n"
                           "  BEGIN\n"
                           "    OPEN rc FOR SELECT ename FROM (SELECT ename FROM emp ORDER BY sal DESC) WHERE ROWNUM <= p_n;\n"
                           "    RETURN rc;\n"
                           "  END;\n"
                           "END;"),
              "");
    struct Case {
        const wchar_t* block;
        const char* rows;
        const char* output;
    };
    const Case cases[] = {
        {L"BEGIN emp_api.by_dept(:d, :c); END;", "ALLEN 1600|BLAKE 2850|JAMES 950", "opened for 30"},
        {L"BEGIN :c := emp_api.top_paid(:d - 28); END;", "KING|BLAKE", ""},
    };
    for (const Case& c : cases) {
        client_->Output();
        OCI_Statement* st = OCI_StatementCreate(client_->con());
        OCI_Statement* cur = OCI_StatementCreate(client_->con());
        int deptno = 30;
        ASSERT_TRUE(OCI_Prepare(st, c.block));
        ASSERT_TRUE(OCI_BindInt(st, L":d", &deptno)) << plsqltest::LastError();
        ASSERT_TRUE(OCI_BindStatement(st, L":c", cur)) << plsqltest::LastError();
        ASSERT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
        OCI_Resultset* rs = OCI_GetResultset(cur);
        ASSERT_NE(rs, nullptr) << plsqltest::LastError();
        std::string rows;
        while (OCI_FetchNext(rs)) {
            rows += (rows.empty() ? "" : "|") + ocilib::Narrow(OCI_GetString(rs, 1));
            if (OCI_GetColumnCount(rs) > 1)
                rows += " " + ocilib::Narrow(OCI_GetString(rs, 2));
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(client_->Output(), c.output);
        OCI_StatementFree(cur);
        OCI_StatementFree(st);
    }
}

// DBMS_SESSION.SLEEP waits as DBMS_LOCK.SLEEP does.
TEST_F(PlsqlDailyRoutines, DbmsSessionSleeps)
{
    Expect({
        {"DECLARE t0 NUMBER := DBMS_UTILITY.GET_TIME; BEGIN DBMS_SESSION.SLEEP(0.2); "
         "DBMS_OUTPUT.PUT_LINE(CASE WHEN DBMS_UTILITY.GET_TIME - t0 >= 15 THEN 'slept' END); END;",
         "slept"},
    });
}

}  // namespace
