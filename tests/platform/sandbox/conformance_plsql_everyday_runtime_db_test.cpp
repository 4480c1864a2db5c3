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
        {"DECLARE TYPE ids_t IS TABLE OF NUMBER; ids ids_t := ids_t(7499, 7521, 7654, 7698, 7844, 7900, 1, 7839); "
         "n NUMBER := 0; BEGIN FOR i IN 1 .. ids.COUNT LOOP "
         "SELECT n + COUNT(*) INTO n FROM emp WHERE empno = ids(i); END LOOP; DBMS_OUTPUT.PUT_LINE(n); END;",
         "7"},
    });
}

}  // namespace
