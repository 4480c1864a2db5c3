// Everyday PL/SQL at run time over the classic DEPT/EMP tables: bulk binds
// that run a statement many times, package state, and what a caller sees of
// errors. The expected answers are those Oracle's PL/SQL language reference
// documents for these programs.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;

class PlsqlEverydayRuntime : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_DAILY_RUN");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TABLE dept (deptno NUMBER(2) PRIMARY KEY, dname VARCHAR2(14), loc VARCHAR2(13))",
                 "CREATE TABLE emp (empno NUMBER(4) PRIMARY KEY, ename VARCHAR2(10), job VARCHAR2(9), "
                 "sal NUMBER(7,2), comm NUMBER(7,2), deptno NUMBER(2) REFERENCES dept)",
                 "INSERT INTO dept VALUES (10, 'ACCOUNTING', 'NEW YORK')",
                 "INSERT INTO dept VALUES (30, 'SALES', 'CHICAGO')",
                 "INSERT INTO emp VALUES (7499, 'ALLEN', 'SALESMAN', 1600, 300, 30)",
                 "INSERT INTO emp VALUES (7521, 'WARD', 'SALESMAN', 1250, 500, 30)",
                 "INSERT INTO emp VALUES (7654, 'MARTIN', 'SALESMAN', 1250, 1400, 30)",
                 "INSERT INTO emp VALUES (7698, 'BLAKE', 'MANAGER', 2850, NULL, 30)",
                 "INSERT INTO emp VALUES (7844, 'TURNER', 'SALESMAN', 1500, 0, 30)",
                 "INSERT INTO emp VALUES (7900, 'JAMES', 'CLERK', 950, NULL, 30)",
                 "INSERT INTO emp VALUES (7839, 'KING', 'PRESIDENT', 5000, NULL, 10)",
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
plsqltest::Client* PlsqlEverydayRuntime::client_ = nullptr;

// Scripts drop what may not be there and pass by the one error that says
// so: ORA-02289 for a sequence (ORA-00942 is a table's or view's).
TEST_F(PlsqlEverydayRuntime, DroppingAMissingSequenceIsOra02289)
{
    EXPECT_EQ(client_->Run("DROP SEQUENCE no_such_seq"), "ORA-02289: sequence does not exist");
    Expect({{"BEGIN\n  EXECUTE IMMEDIATE 'DROP SEQUENCE no_such_seq';\n"
             "EXCEPTION WHEN OTHERS THEN\n  IF SQLCODE = -2289 THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END IF;\nEND;",
             "ORA-02289: sequence does not exist"},
            {"BEGIN\n  EXECUTE IMMEDIATE 'DROP TABLE no_such_table';\n"
             "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE);\nEND;",
             "-942"}});
}

// Scripts create what may be there already and pass by ORA-00955, whatever
// kind of object holds the name.
TEST_F(PlsqlEverydayRuntime, CreatingWhatExistsIsOra00955InHandlers)
{
    ASSERT_EQ(client_->Run("CREATE SEQUENCE daily_seq"), "");
    ASSERT_EQ(client_->Run("CREATE INDEX daily_emp_name ON emp (ename)"), "");
    const char* const statements[] = {
        "CREATE TABLE dept (x NUMBER)",
        "CREATE SEQUENCE daily_seq",
        "CREATE INDEX daily_emp_name ON emp (job)",
        "CREATE VIEW dept AS SELECT * FROM dual",
    };
    for (const char* statement : statements) {
        const std::string block = std::string("BEGIN\n  EXECUTE IMMEDIATE '") + statement +
                                  "';\nEXCEPTION WHEN OTHERS THEN\n  IF SQLCODE != -955 THEN RAISE; END IF;\n"
                                  "  DBMS_OUTPUT.PUT_LINE(SQLERRM);\nEND;";
        Expect({{block.c_str(), "ORA-00955: name is already used by an existing object"}});
    }
}

// A statement run once per element (FORALL, or a loop) reads the element the
// same way on every run, however many runs there are: the server plans such
// a statement anew after a few runs, which must not change its answer.
TEST_F(PlsqlEverydayRuntime, StatementsRunPerElementReadEveryElement)
{
    Expect({
        {"DECLARE TYPE ids_t IS TABLE OF emp.empno%TYPE; TYPE sals_t IS TABLE OF emp.sal%TYPE; ids ids_t; sals sals_t; "
         "BEGIN SELECT empno, sal BULK COLLECT INTO ids, sals FROM emp WHERE deptno = 30 ORDER BY empno; "
         "FORALL i IN 1 .. ids.COUNT UPDATE emp SET sal = sals(i) + 1 WHERE empno = ids(i); "
         "DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT || ' ' || SQL%BULK_ROWCOUNT(6)); "
         "FORALL i IN INDICES OF ids DELETE FROM emp WHERE empno = ids(i) AND sal > 2000; "
         "DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT); ROLLBACK; END;",
         "6 1|1"},
        // A whole record of a collection inserted per element.
        {"DECLARE TYPE emp_tab IS TABLE OF emp%ROWTYPE; recs emp_tab; n NUMBER; BEGIN "
         "SELECT * BULK COLLECT INTO recs FROM emp WHERE deptno = 30 ORDER BY empno; "
         "FOR i IN 1 .. recs.COUNT LOOP recs(i).empno := recs(i).empno + 1000; END LOOP; "
         "FORALL i IN 1 .. recs.COUNT INSERT INTO emp VALUES recs(i); DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT); "
         "SELECT COUNT(*) INTO n FROM emp WHERE empno > 8000 AND ename = recs(6).ename; "
         "DBMS_OUTPUT.PUT_LINE(n); ROLLBACK; END;",
         "6|1"},
        {"DECLARE TYPE ids_t IS TABLE OF NUMBER; ids ids_t := ids_t(7499, 7521, 7654, 7698, 7844, 7900, 1, 7839); "
         "n NUMBER := 0; BEGIN FOR i IN 1 .. ids.COUNT LOOP "
         "SELECT n + COUNT(*) INTO n FROM emp WHERE empno = ids(i); END LOOP; DBMS_OUTPUT.PUT_LINE(n); END;",
         "7"},
    });
}

// What a package body declares of its own is seen only there: other units,
// blocks and SQL get PLS-00302 (ORA-00904 in SQL), never the member's answer.
TEST_F(PlsqlEverydayRuntime, PrivateMembersOfAPackageAreNotSeenOutsideIt)
{
    for (const char* ddl : {
             "CREATE OR REPLACE PACKAGE pay_pkg AS\n"
             "  TYPE name_list IS TABLE OF VARCHAR2(10);\n"
             "  c_bonus CONSTANT NUMBER := 100;\n"
             "  e_too_high EXCEPTION;\n"
             "  CURSOR c_dept(p NUMBER) IS SELECT ename FROM emp WHERE deptno = p ORDER BY empno;\n"
             "  FUNCTION yearly(p_empno NUMBER) RETURN NUMBER;\n"
             "  PROCEDURE greet;\n"
             "END pay_pkg;",
             "CREATE OR REPLACE PACKAGE BODY pay_pkg AS\n"
             "  g_calls NUMBER := 0;\n"
             "  FUNCTION monthly(p_empno NUMBER) RETURN NUMBER IS\n"
             "    v NUMBER;\n"
             "  BEGIN\n"
             "    SELECT sal INTO v FROM emp WHERE empno = p_empno;\n"
             "    RETURN v;\n"
             "  END;\n"
             "  PROCEDURE log_call IS BEGIN g_calls := g_calls + 1; END;\n"
             "  FUNCTION yearly(p_empno NUMBER) RETURN NUMBER IS\n"
             "  BEGIN\n"
             "    log_call;\n"
             "    RETURN 12 * pay_pkg.monthly(p_empno) + c_bonus;\n"
             "  END;\n"
             "  PROCEDURE greet IS BEGIN pay_pkg.log_call; DBMS_OUTPUT.PUT_LINE('calls ' || g_calls); END;\n"
             "END pay_pkg;",
         })
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
    // The header's members serve everyone, and the body calls its own.
    Expect({{"DECLARE l pay_pkg.name_list := pay_pkg.name_list('a'); BEGIN\n"
             "  DBMS_OUTPUT.PUT_LINE(pay_pkg.yearly(7839) || ' ' || l.COUNT);\n"
             "  pay_pkg.greet;\n"
             "  FOR r IN pay_pkg.c_dept(10) LOOP DBMS_OUTPUT.PUT_LINE(r.ename); END LOOP;\n"
             "  RAISE pay_pkg.e_too_high;\n"
             "EXCEPTION WHEN pay_pkg.e_too_high THEN DBMS_OUTPUT.PUT_LINE('too high');\nEND;",
             "60100 1|calls 2|KING|too high"}});
    EXPECT_EQ(client_->Rows("SELECT pay_pkg.yearly(empno) FROM emp WHERE deptno = 10"), "60100");
    struct Case {
        const char* sql;
        const char* error;
    };
    const Case cases[] = {
        {"DECLARE\n  n NUMBER;\nBEGIN\n  n := pay_pkg.monthly(7839);\nEND;",
         "ORA-06550: line 4, column 8:\nPLS-00302: component 'MONTHLY' must be declared\n"
         "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored"},
        {"BEGIN\n  pay_pkg.log_call;\nEND;",
         "ORA-06550: line 2, column 3:\nPLS-00302: component 'LOG_CALL' must be declared\n"
         "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored"},
        {"BEGIN\n  DBMS_OUTPUT.PUT_LINE(pay_pkg.g_calls);\nEND;",
         "ORA-06550: line 2, column 24:\nPLS-00302: component 'G_CALLS' must be declared\n"
         "ORA-06550: line 2, column 3:\nPL/SQL: Statement ignored"},
        {"DECLARE\n  n NUMBER;\nBEGIN\n  SELECT pay_pkg.monthly(empno) INTO n FROM emp WHERE empno = 7839;\nEND;",
         "ORA-06550: line 4, column 10:\nPL/SQL: ORA-00904: \"PAY_PKG\".\"MONTHLY\": invalid identifier\n"
         "ORA-06550: line 4, column 3:\nPL/SQL: SQL Statement ignored"},
        {"SELECT pay_pkg.monthly(empno) FROM emp", "ORA-00904: \"PAY_PKG\".\"MONTHLY\": invalid identifier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(client_->Run(c.sql), c.error);
    }
    EXPECT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE show_pay IS\nBEGIN\n"
                           "  DBMS_OUTPUT.PUT_LINE(pay_pkg.monthly(7839));\nEND;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT line || '/' || position || ' ' || text FROM user_errors "
                            "WHERE name = 'SHOW_PAY' ORDER BY sequence"),
              "3/3 PL/SQL: Statement ignored|3/24 PLS-00302: component 'MONTHLY' must be declared");
}

// FORMAT_ERROR_STACK in a handler tells the error as Oracle words it, the
// same text SQLERRM gives, then a line break; a user-defined exception is
// the unhandled one there (ORA-06510) though SQLERRM says
// "User-Defined Exception".
TEST_F(PlsqlEverydayRuntime, ErrorStackOfAHandlerIsInOraclesWords)
{
    const char* stack_of = "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('[' || DBMS_UTILITY.FORMAT_ERROR_STACK || ']'); END;";
    struct Case {
        const char* body;
        const char* output;
    };
    const Case cases[] = {
        {"DECLARE x NUMBER := 0; BEGIN x := 1 / x; ", "[ORA-01476: divisor is equal to zero\n]"},
        {"DECLARE n NUMBER; BEGIN SELECT sal INTO n FROM emp WHERE empno = 1; ", "[ORA-01403: no data found\n]"},
        {"DECLARE v VARCHAR2(2); BEGIN v := 'abc'; ",
         "[ORA-06502: PL/SQL: numeric or value error: character string buffer too small\n]"},
        {"BEGIN INSERT INTO dept VALUES (10, 'X', 'Y'); ",
         "[ORA-00001: unique constraint (VZ_PLSQL_DAILY_RUN.SYS_C) violated\n]"},
        {"DECLARE e EXCEPTION; BEGIN RAISE e; ", "[ORA-06510: PL/SQL: unhandled user-defined exception\n]"},
        {"BEGIN RAISE_APPLICATION_ERROR(-20001, 'over budget'); ", "[ORA-20001: over budget\n]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(client_->Run(std::string(c.body) + stack_of), "");
        std::string out = client_->Output();
        // The server names a primary key constraint of its own.
        if (size_t at = out.find("(VZ_PLSQL_DAILY_RUN."); at != std::string::npos)
            out.replace(at + 20, out.find(')', at) - at - 20, "SYS_C");
        EXPECT_EQ(out, c.output);
    }
}

// A block whose one statement is EXECUTE IMMEDIATE fails as any block does:
// the dynamic statement's error, then the block's line that ran it.
TEST_F(PlsqlEverydayRuntime, DynamicStatementErrorsNameTheBlocksLine)
{
    EXPECT_EQ(client_->Run("BEGIN\n  EXECUTE IMMEDIATE 'SELECT * FROM no_such_table';\nEND;"),
              "ORA-00942: table or view does not exist\nORA-06512: at line 2");
    EXPECT_EQ(client_->Run("BEGIN EXECUTE IMMEDIATE 'CREATE TABLE dept (x NUMBER)'; END;"),
              "ORA-00955: name is already used by an existing object\nORA-06512: at line 1");
    EXPECT_EQ(client_->Run("BEGIN\n  EXECUTE IMMEDIATE 'CREATE TABLE scratch (x NUMBER)';\nEND;"), "");
    EXPECT_EQ(client_->Run("BEGIN EXECUTE IMMEDIATE 'DROP TABLE scratch'; END;"), "");
}

// A declaration's initial value that does not fit is VALUE_ERROR, raised
// where the block starts: the enclosing block's handler sees it, never the
// block's own.
TEST_F(PlsqlEverydayRuntime, InitialValuesThatDoNotFitAreValueErrors)
{
    Expect({
        {"BEGIN DECLARE v NUMBER(2) := 100; BEGIN NULL; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('own'); END; "
         "EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('outer ' || SQLERRM); END;",
         "outer ORA-06502: PL/SQL: numeric or value error: number precision too large"},
        {"BEGIN DECLARE s VARCHAR2(3) := 'abcd'; BEGIN NULL; END; EXCEPTION WHEN VALUE_ERROR THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
         "-6502 ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
        {"BEGIN DECLARE n NUMBER := 'abc'; BEGIN NULL; END; EXCEPTION WHEN VALUE_ERROR THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-06502: PL/SQL: numeric or value error: character to number conversion error"},
    });
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE set_grade IS\n  g NUMBER(1) := 12;\nBEGIN\n  NULL;\nEND;"), "");
    EXPECT_EQ(client_->Run("BEGIN\n  set_grade;\nEND;"),
              "ORA-06502: PL/SQL: numeric or value error: number precision too large\n"
              "ORA-06512: at \"VZ_PLSQL_DAILY_RUN.SET_GRADE\", line 2\n"
              "ORA-06512: at line 2");
}

// DBMS_OUTPUT.PUT_LINE takes text: numbers and dates are converted as
// PL/SQL converts them, a BOOLEAN is refused when the block compiles.
TEST_F(PlsqlEverydayRuntime, PutLineTakesTextAndWhatConvertsToIt)
{
    Expect({{"DECLARE d DATE := DATE '2024-02-28'; b BOOLEAN := TRUE; BEGIN DBMS_OUTPUT.PUT_LINE(1/4); "
             "DBMS_OUTPUT.PUT_LINE(d + 1); "
             "DBMS_OUTPUT.PUT_LINE(CASE WHEN b THEN 'TRUE' ELSE 'FALSE' END); DBMS_OUTPUT.PUT('a'); "
             "DBMS_OUTPUT.PUT('b'); DBMS_OUTPUT.NEW_LINE; END;",
             ".25|29-FEB-24|TRUE|ab"}});
    EXPECT_EQ(client_->Run("DECLARE\n  b BOOLEAN := TRUE;\nBEGIN\n  DBMS_OUTPUT.PUT_LINE(b);\nEND;"),
              "ORA-06550: line 4, column 3:\nPLS-00306: wrong number or types of arguments in call to 'PUT_LINE'\n"
              "ORA-06550: line 4, column 3:\nPL/SQL: Statement ignored");
}

// NO_DATA_FOUND leaving a function is an error wherever PL/SQL itself calls
// the function, also in the argument of a procedure such as PUT_LINE; only
// a SQL statement's call makes it NULL.
TEST_F(PlsqlEverydayRuntime, NoDataFoundLeavesAFunctionPlsqlCalls)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION ename_of(p NUMBER) RETURN VARCHAR2 IS\n"
                           "  v emp.ename%TYPE;\nBEGIN\n  SELECT ename INTO v FROM emp WHERE empno = p;\n  RETURN v;\nEND;"),
              "");
    EXPECT_EQ(client_->Run("BEGIN\n  DBMS_OUTPUT.PUT_LINE(ename_of(1));\nEND;"),
              "ORA-01403: no data found\nORA-06512: at \"VZ_PLSQL_DAILY_RUN.ENAME_OF\", line 4\nORA-06512: at line 2");
    Expect({{"DECLARE v VARCHAR2(10); BEGIN SELECT NVL(ename_of(1), '-') INTO v FROM dual; DBMS_OUTPUT.PUT_LINE(v); "
             "DBMS_OUTPUT.PUT_LINE(ename_of(7839)); DBMS_OUTPUT.PUT_LINE(ename_of(2)); "
             "EXCEPTION WHEN NO_DATA_FOUND THEN DBMS_OUTPUT.PUT_LINE('ndf'); END;",
             "-|KING|ndf"}});
}

// SELECT ... INTO an element of a collection, the usual cache of rows in an
// index-by table: the element is made (or replaced) with the row's value;
// no row leaves the collection as it was.
TEST_F(PlsqlEverydayRuntime, RowsAreSelectedIntoCollectionElements)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE name_cache AS\n"
                           "  FUNCTION name_of(p_empno NUMBER) RETURN VARCHAR2;\n  FUNCTION hits RETURN NUMBER;\nEND;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY name_cache AS\n"
                           "  TYPE name_tab IS TABLE OF emp.ename%TYPE INDEX BY PLS_INTEGER;\n"
                           "  g_names name_tab;\n  g_hits NUMBER := 0;\n"
                           "  FUNCTION name_of(p_empno NUMBER) RETURN VARCHAR2 IS\n  BEGIN\n"
                           "    IF g_names.EXISTS(p_empno) THEN\n      g_hits := g_hits + 1;\n    ELSE\n"
                           "      SELECT ename INTO g_names(p_empno) FROM emp WHERE empno = p_empno;\n    END IF;\n"
                           "    RETURN g_names(p_empno);\n  END;\n"
                           "  FUNCTION hits RETURN NUMBER IS BEGIN RETURN g_hits; END;\nEND;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_errors WHERE name = 'NAME_CACHE'"), "0");
    Expect({
        {"BEGIN DBMS_OUTPUT.PUT_LINE(name_cache.name_of(7839) || name_cache.name_of(7900) || name_cache.name_of(7839) "
         "|| ' ' || name_cache.hits); END;",
         "KINGJAMESKING 1"},
        {"DECLARE TYPE sal_tab IS TABLE OF NUMBER INDEX BY VARCHAR2(10); s sal_tab; TYPE name_list IS TABLE OF "
         "VARCHAR2(14); n name_list := name_list('x', 'y'); BEGIN\n"
         "  FOR r IN (SELECT ename FROM emp WHERE deptno = 30 AND sal > 1500) LOOP\n"
         "    SELECT sal INTO s(r.ename) FROM emp WHERE ename = r.ename;\n  END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(s.COUNT || ' ' || s.FIRST || '=' || s(s.FIRST));\n"
         "  SELECT dname INTO n(2) FROM dept WHERE deptno = 30;\n"
         "  UPDATE dept SET loc = loc WHERE deptno = 10 RETURNING loc INTO n(1);\n"
         "  DBMS_OUTPUT.PUT_LINE(n(1) || ' ' || n(2) || ' ' || n.COUNT);\n"
         "  SELECT dname INTO n(2) FROM dept WHERE deptno = 99;\n"
         "EXCEPTION WHEN NO_DATA_FOUND THEN DBMS_OUTPUT.PUT_LINE('kept ' || n(2)); ROLLBACK;\nEND;",
         "2 ALLEN=1600|NEW YORK SALES 2|kept SALES"},
    });
}

// A package's record variable keeps its fields across calls: its body and
// other blocks read and set them one by one or whole.
TEST_F(PlsqlEverydayRuntime, PackageRecordsKeepTheirFields)
{
    for (const char* ddl : {
             "CREATE OR REPLACE PACKAGE last_hire AS\n"
             "  TYPE hire_rec IS RECORD (empno NUMBER(4), ename VARCHAR2(10));\n"
             "  g_last hire_rec;\n"
             "  PROCEDURE note(p_empno NUMBER);\n"
             "  PROCEDURE show;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE BODY last_hire AS\n"
             "  TYPE count_rec IS RECORD (calls NUMBER := 0);\n"
             "  g_stats count_rec;\n"
             "  PROCEDURE note(p_empno NUMBER) IS\n  BEGIN\n"
             "    g_last.empno := p_empno;\n"
             "    SELECT ename INTO last_hire.g_last.ename FROM emp WHERE empno = p_empno;\n"
             "    g_stats.calls := g_stats.calls + 1;\n"
             "  END;\n"
             "  PROCEDURE show IS\n  BEGIN\n"
             "    DBMS_OUTPUT.PUT_LINE(g_last.empno || ' ' || last_hire.g_last.ename || ' ' || g_stats.calls);\n"
             "  END;\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_errors WHERE name = 'LAST_HIRE'"), "0");
    // A row of a table kept whole, in the header or the body.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE emp_state AS\n  g_emp emp%ROWTYPE;\n"
                           "  PROCEDURE load(p_empno NUMBER);\n  FUNCTION dname RETURN VARCHAR2;\nEND;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY emp_state AS\n  g_dept dept%ROWTYPE;\n"
                           "  PROCEDURE load(p_empno NUMBER) IS\n  BEGIN\n"
                           "    SELECT * INTO g_emp FROM emp WHERE empno = p_empno;\n"
                           "    SELECT * INTO g_dept FROM dept WHERE deptno = g_emp.deptno;\n  END;\n"
                           "  FUNCTION dname RETURN VARCHAR2 IS BEGIN RETURN g_dept.dname; END;\nEND;"),
              "");
    Expect({{"BEGIN emp_state.load(7839); emp_state.g_emp.sal := emp_state.g_emp.sal + 1; "
             "DBMS_OUTPUT.PUT_LINE(emp_state.g_emp.ename || ' ' || emp_state.g_emp.sal || ' ' || emp_state.dname); END;",
             "KING 5001 ACCOUNTING"}});
    // A subtype the header declares serves other units too.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE pay_types AS\n  SUBTYPE money IS NUMBER(9,2);\n"
                           "  SUBTYPE code IS VARCHAR2(3);\nEND;"),
              "");
    Expect({{"DECLARE m pay_types.money := 12.345; c pay_types.code; BEGIN DBMS_OUTPUT.PUT_LINE(m); c := 'ABCD'; "
             "EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('too long'); END;",
             "12.35|too long"}});
    Expect({
        {"BEGIN last_hire.note(7839); last_hire.note(7900); last_hire.show; END;", "7900 JAMES 2"},
        {"DECLARE r last_hire.hire_rec; BEGIN DBMS_OUTPUT.PUT_LINE(last_hire.g_last.ename); "
         "last_hire.g_last.ename := 'SMITH'; last_hire.show; r := last_hire.g_last; r.empno := 1; "
         "last_hire.g_last := r; last_hire.show; last_hire.g_last.ename := 'LONGER THAN TEN'; "
         "EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE(last_hire.g_last.ename); END;",
         "JAMES|7900 SMITH 2|1 SMITH 2|SMITH"},
    });
}

// An exception a package header declares and ties to a number is that
// number's error: a handler naming it takes it however it was raised.
TEST_F(PlsqlEverydayRuntime, PackageExceptionsWithNumbersAreCaughtByName)
{
    for (const char* ddl : {
             "CREATE OR REPLACE PACKAGE account AS\n"
             "  insufficient_funds EXCEPTION;\n"
             "  PRAGMA EXCEPTION_INIT(insufficient_funds, -20100);\n"
             "  PROCEDURE withdraw(p_amount NUMBER, p_how NUMBER);\n"
             "END;",
             "CREATE OR REPLACE PACKAGE BODY account AS\n"
             "  PROCEDURE withdraw(p_amount NUMBER, p_how NUMBER) IS\n  BEGIN\n"
             "    IF p_how = 1 THEN RAISE insufficient_funds; END IF;\n"
             "    RAISE_APPLICATION_ERROR(-20100, 'only ' || p_amount);\n"
             "  END;\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
    Expect({{"BEGIN FOR i IN 1 .. 2 LOOP BEGIN account.withdraw(50, i); EXCEPTION WHEN account.insufficient_funds "
             "THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END; END LOOP; "
             "RAISE account.insufficient_funds; EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); END;",
             "-20100 ORA-20100: |-20100 ORA-20100: only 50|-20100"}});
}

// EXECUTE IMMEDIATE ... BULK COLLECT INTO fills the collections with every
// row of the dynamic query, as the static form does.
TEST_F(PlsqlEverydayRuntime, DynamicQueriesBulkCollectEveryRow)
{
    Expect({{"DECLARE TYPE emp_tab IS TABLE OF emp%ROWTYPE; emps emp_tab; TYPE id_tab IS TABLE OF NUMBER INDEX BY "
             "PLS_INTEGER; ids id_tab; TYPE name_tab IS TABLE OF VARCHAR2(10); names name_tab; BEGIN\n"
             "  EXECUTE IMMEDIATE 'SELECT * FROM emp WHERE deptno = :1 ORDER BY empno' BULK COLLECT INTO emps USING 30;\n"
             "  DBMS_OUTPUT.PUT_LINE(emps.COUNT || ' ' || emps(1).ename || ' ' || SQL%ROWCOUNT);\n"
             "  EXECUTE IMMEDIATE 'SELECT empno, ename FROM emp WHERE sal > 2000 ORDER BY empno' "
             "BULK COLLECT INTO ids, names;\n"
             "  DBMS_OUTPUT.PUT_LINE(ids.COUNT || ' ' || ids(ids.LAST) || ' ' || names(1));\n"
             "  EXECUTE IMMEDIATE 'SELECT ename FROM emp WHERE 1 = 0' BULK COLLECT INTO names;\n"
             "  DBMS_OUTPUT.PUT_LINE(names.COUNT);\nEND;",
             "6 ALLEN 6|2 7839 BLAKE|0"}});
}

// An exception declared in an inner block hides the outer one of the same
// name and is another exception: the outer handler for that name does not
// take it, OTHERS does.
TEST_F(PlsqlEverydayRuntime, InnerExceptionsHideOuterOnes)
{
    Expect({
        {"DECLARE e EXCEPTION; BEGIN DECLARE e EXCEPTION; BEGIN RAISE e; END; "
         "EXCEPTION WHEN e THEN DBMS_OUTPUT.PUT_LINE('outer e'); WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE('others ' || SQLCODE); END;",
         "others 1"},
        {"DECLARE e EXCEPTION; PROCEDURE p IS BEGIN RAISE e; END; BEGIN DECLARE e EXCEPTION; BEGIN p; "
         "EXCEPTION WHEN e THEN DBMS_OUTPUT.PUT_LINE('inner e'); END; EXCEPTION WHEN e THEN DBMS_OUTPUT.PUT_LINE('outer e'); END;",
         "outer e"},
        {"DECLARE e EXCEPTION; BEGIN DECLARE e EXCEPTION; BEGIN RAISE e; EXCEPTION WHEN e THEN "
         "DBMS_OUTPUT.PUT_LINE('own e'); END; END;",
         "own e"},
    });
}

// A cursor variable handed to a unit keeps its attributes there: a
// procedure opens one for its caller, another reads it to the end.
TEST_F(PlsqlEverydayRuntime, CursorVariableParametersHaveAttributes)
{
    for (const char* ddl : {
             "CREATE OR REPLACE PROCEDURE open_dept(p_dept IN NUMBER, p_rc OUT SYS_REFCURSOR) IS\nBEGIN\n"
             "  OPEN p_rc FOR SELECT ename FROM emp WHERE deptno = p_dept ORDER BY empno;\nEND;",
             "CREATE OR REPLACE PROCEDURE print_rest(p_rc IN SYS_REFCURSOR) IS\n  v emp.ename%TYPE;\nBEGIN\n"
             "  IF NOT p_rc%ISOPEN THEN\n    DBMS_OUTPUT.PUT_LINE('closed');\n    RETURN;\n  END IF;\n"
             "  LOOP\n    FETCH p_rc INTO v;\n    EXIT WHEN p_rc%NOTFOUND;\n    DBMS_OUTPUT.PUT_LINE(v);\n  END LOOP;\n"
             "  DBMS_OUTPUT.PUT_LINE(p_rc%ROWCOUNT || ' here');\n  CLOSE p_rc;\nEND;",
         })
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_errors WHERE name IN ('OPEN_DEPT', 'PRINT_REST')"), "0");
    // Oracle's %ROWCOUNT counts the cursor's rows wherever they were
    // fetched; here it counts the rows the unit fetched, so the cases read
    // cursors the caller has not fetched from.
    Expect({{"DECLARE rc SYS_REFCURSOR; BEGIN print_rest(rc); open_dept(10, rc); print_rest(rc); END;",
             "closed|KING|1 here"}});
}

// COMMIT and ROLLBACK are SQL statements: SQL%ROWCOUNT is 0 after them,
// not the count of the DML before.
TEST_F(PlsqlEverydayRuntime, CommitAndRollbackLeaveNoRowCount)
{
    Expect({{"BEGIN UPDATE emp SET sal = sal WHERE deptno = 30; DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT); COMMIT; "
             "DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT); DELETE FROM emp WHERE job = 'CLERK'; "
             "DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT); ROLLBACK; DBMS_OUTPUT.PUT_LINE(SQL%ROWCOUNT); END;",
             "6|0|1|0"}});
}

// Built-ins that take a VARCHAR2 take a NUMBER or a DATE too, converted
// implicitly as TO_CHAR writes it (dates in the session's NLS_DATE_FORMAT,
// DD-MON-RR by default).
TEST_F(PlsqlEverydayRuntime, TextBuiltinsConvertNumbersAndDates)
{
    Expect({
        {"DECLARE n NUMBER := 42.5; BEGIN RAISE_APPLICATION_ERROR(-20001, n); "
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-20001: 42.5"},
        {"DECLARE d DATE := DATE '2024-01-05'; BEGIN RAISE_APPLICATION_ERROR(-20002, d); "
         "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-20002: 05-JAN-24"},
        {"DECLARE n NUMBER := 42.5; d DATE := DATE '2024-01-05'; BEGIN "
         "DBMS_OUTPUT.PUT_LINE(UPPER(d) || ' ' || LOWER(d) || ' ' || INITCAP(d) || ' ' || UPPER(n)); "
         "DBMS_OUTPUT.PUT_LINE(INSTR(n, '5', 2) || ' ' || INSTR(1212, '2', 1, 2) || ' ' || LENGTH(n) || ' ' || "
         "SUBSTR(n, 1, 2) || ' ' || LPAD(n, 7, '0')); "
         "DBMS_OUTPUT.PUT(n); DBMS_OUTPUT.PUT(d); DBMS_OUTPUT.NEW_LINE; END;",
         "05-JAN-24 05-jan-24 05-Jan-24 42.5|4 4 4 42 00042.5|42.505-JAN-24"},
    });
    EXPECT_EQ(client_->Rows("SELECT UPPER(sal) || '/' || INSTR(sal, '0', 1, 2) FROM emp WHERE empno = 7839"), "5000/3");
}

// SQL has no BOOLEAN (before 23c): a function returning one serves PL/SQL
// only. SQL that calls it is refused: where a condition stands, by the
// parser (ORA-00920); elsewhere by the call's compile (PLS-382).
TEST_F(PlsqlEverydayRuntime, BooleanFunctionsAreNotForSql)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION is_rich(p NUMBER) RETURN BOOLEAN IS\nBEGIN\n"
                           "  RETURN p > 2000;\nEND;"),
              "");
    struct Case {
        const char* sql;
        const char* error;
    };
    const Case cases[] = {
        {"SELECT is_rich(sal) FROM emp",
         "ORA-06552: PL/SQL: Statement ignored\nORA-06553: PLS-382: expression is of wrong type"},
        {"SELECT ename FROM emp WHERE is_rich(sal)", "ORA-00920: invalid relational operator"},
        {"SELECT CASE WHEN is_rich(sal) THEN 'y' END FROM emp", "ORA-00920: invalid relational operator"},
        {"UPDATE emp SET comm = 0 WHERE deptno = 10 AND NOT is_rich(sal)", "ORA-00920: invalid relational operator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(client_->Run(c.sql), c.error);
    }
    Expect({{"BEGIN IF is_rich(5000) AND NOT is_rich(1) THEN DBMS_OUTPUT.PUT_LINE('rich'); END IF; END;", "rich"},
            {"BEGIN DBMS_OUTPUT.PUT_LINE(CASE WHEN is_rich(5000) THEN 'rich' END); END;", "rich"}});
}

// DBMS_OUTPUT read back from PL/SQL: GET_LINE gives a line and status 0,
// then status 1; GET_LINES fills a CHARARR from 1 and says how many it
// read. Lines not read are dropped by the next PUT_LINE. PUT_LINE(NULL)
// writes an empty line.
TEST_F(PlsqlEverydayRuntime, OutputLinesReadBackInPlsql)
{
    Expect({
        {"BEGIN DBMS_OUTPUT.PUT_LINE(1); DBMS_OUTPUT.PUT_LINE(NULL); DBMS_OUTPUT.PUT('a'); DBMS_OUTPUT.PUT(NULL); "
         "DBMS_OUTPUT.PUT('b'); DBMS_OUTPUT.NEW_LINE; DBMS_OUTPUT.PUT_LINE(2); END;",
         "1||ab|2"},
        {"DECLARE l1 VARCHAR2(100); l2 VARCHAR2(100); l3 VARCHAR2(100); s1 INTEGER; s2 INTEGER; s3 INTEGER; BEGIN "
         "DBMS_OUTPUT.PUT_LINE('first'); DBMS_OUTPUT.PUT_LINE('second'); DBMS_OUTPUT.GET_LINE(l1, s1); "
         "DBMS_OUTPUT.GET_LINE(l2, s2); DBMS_OUTPUT.GET_LINE(l3, s3); "
         "DBMS_OUTPUT.PUT_LINE(l1 || ' ' || s1 || ' ' || l2 || ' ' || s2 || ' ' || s3); END;",
         "first 0 second 0 1"},
        {"DECLARE ls DBMS_OUTPUT.CHARARR; n INTEGER := 2; BEGIN "
         "DBMS_OUTPUT.PUT_LINE('a'); DBMS_OUTPUT.PUT_LINE('b'); DBMS_OUTPUT.PUT_LINE('c'); "
         "DBMS_OUTPUT.GET_LINES(ls, n); DBMS_OUTPUT.PUT_LINE(n || ' ' || ls(1) || ' ' || ls(2) || ' ' || ls.COUNT); "
         "n := 10; DBMS_OUTPUT.GET_LINES(numlines => n, lines => ls); DBMS_OUTPUT.PUT_LINE(n || ' ' || ls(1)); END;",
         "1 2 a b 2"},
    });
}

// A line of DBMS_OUTPUT holds at most 32767 bytes, however PUT built it:
// ORU-10028, raised as ORA-20000.
TEST_F(PlsqlEverydayRuntime, OutputLinesHaveALengthLimit)
{
    std::string err = client_->Run("DECLARE v VARCHAR2(32767) := RPAD('x', 20000, 'x'); BEGIN DBMS_OUTPUT.PUT(v); "
                                   "DBMS_OUTPUT.PUT(v); DBMS_OUTPUT.NEW_LINE; END;");
    EXPECT_EQ(err.substr(0, err.find('\n')), "ORA-20000: ORU-10028: line length overflow, limit of 32767 bytes per line");
    ASSERT_EQ(client_->Run("BEGIN DBMS_OUTPUT.NEW_LINE; END;"), "");
    client_->Output();
    // Exactly the limit is a line (read back in PL/SQL: this client reads
    // lines of at most 4000 bytes).
    Expect({{"DECLARE v VARCHAR2(32767) := RPAD('x', 32766, 'x'); l VARCHAR2(32767); s INTEGER; BEGIN "
             "DBMS_OUTPUT.PUT(v); DBMS_OUTPUT.PUT_LINE('y'); DBMS_OUTPUT.GET_LINE(l, s); "
             "DBMS_OUTPUT.PUT_LINE(LENGTH(l) || ' ' || SUBSTR(l, -2) || ' ' || s); END;",
             "32767 xy 0"}});
}

// DBMS_SQL's and DBMS_OUTPUT's index-by tables serve as a program's own
// variables' types; rows land in elements and fields of collections of
// records; a collection's constructor takes a single string as its element.
TEST_F(PlsqlEverydayRuntime, BuiltInTablesElementTargetsAndConstructors)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE name_list AS VARRAY(6) OF VARCHAR2(10)"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE name_table AS TABLE OF VARCHAR2(10)"), "");
    Expect({
        {"DECLARE\n  n DBMS_SQL.NUMBER_TABLE;\n  s DBMS_SQL.VARCHAR2_TABLE;\n  d DBMS_SQL.DATE_TABLE;\n"
         "  lines DBMS_OUTPUT.CHARARR;\n  i PLS_INTEGER;\nBEGIN\n"
         "  n(10) := 1.5; n(-2) := 7; s(3) := 'x'; d(1) := DATE '2020-01-02'; lines(1) := 'line';\n"
         "  i := n.FIRST;\n  WHILE i IS NOT NULL LOOP DBMS_OUTPUT.PUT_LINE(i || '=' || n(i)); i := n.NEXT(i); END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(s(3) || ' ' || TO_CHAR(d(1), 'YYYY-MM-DD') || ' ' || lines(1) || ' ' || n.COUNT);\n"
         "END;",
         "-2=7|10=1.5|x 2020-01-02 line 2"},
        {"DECLARE\n  TYPE emp_rec IS RECORD (ename emp.ename%TYPE, sal emp.sal%TYPE);\n"
         "  TYPE emp_tab IS TABLE OF emp_rec INDEX BY PLS_INTEGER;\n  v emp_tab;\n"
         "  CURSOR c IS SELECT ename, sal FROM emp WHERE empno = 7839;\nBEGIN\n"
         "  SELECT ename INTO v(1).ename FROM emp WHERE empno = 7499;\n"
         "  SELECT sal INTO v(1).sal FROM emp WHERE empno = 7521;\n"
         "  OPEN c;\n  FETCH c INTO v(2);\n  CLOSE c;\n"
         "  DBMS_OUTPUT.PUT_LINE(v(1).ename || ' ' || v(1).sal || ' ' || v(2).ename || ' ' || v(2).sal || ' ' || v.COUNT);\n"
         "END;",
         "ALLEN 1250 KING 5000 2"},
        {"DECLARE\n  TYPE num_tab IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n  v num_tab;\n"
         "  CURSOR c IS SELECT sal FROM emp WHERE empno = 7900;\nBEGIN\n"
         "  OPEN c;\n  FETCH c INTO v(5);\n  CLOSE c;\n  DBMS_OUTPUT.PUT_LINE(v(5));\nEND;",
         "950"},
        {"DECLARE\n  a name_list := name_list('a');\n  t name_table;\nBEGIN\n  t := name_table('b');\n"
         "  DBMS_OUTPUT.PUT_LINE(a(1) || a.COUNT || t(1) || t.COUNT);\nEND;",
         "a1b1"},
    });
}

}  // namespace
