/*
 * Checks a client session from login to close against a live sandbox database: describing columns,
 * fetching, login failures, per-thread errors, breaking a running call and reading server output.
 * Each test opens its own connections and closes them at its end. A failed library call leaves its
 * error with the calling thread, so the tests read that error on the thread that made the call.
 * Two of the tests start threads on one connection and use atomics to put the steps of those
 * threads in order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cwchar>
#include <thread>
#include <vector>

#include "ocilib/text.h"
#include "platform/ocilib/db_fixture.h"
#include "sandbox/test_access.h"

using namespace vz::test;

namespace {

struct ColumnInfo {
    const wchar_t* name;
    unsigned type;
    const wchar_t* sql_type;
    int precision;
    int scale;
};

// The ASSERT leaves this helper, not the calling test, so a missing column is reported and the
// test goes on with its next check.
void ExpectColumn(OCI_Column* col, const ColumnInfo& want)
{
    ASSERT_NE(col, nullptr);
    EXPECT_STREQ(OCI_ColumnGetName(col), want.name);
    EXPECT_EQ(OCI_ColumnGetType(col), want.type) << ocilib::Narrow(want.name);
    EXPECT_STREQ(OCI_ColumnGetSQLType(col), want.sql_type);
    EXPECT_EQ(OCI_ColumnGetPrecision(col), want.precision) << ocilib::Narrow(want.name);
    EXPECT_EQ(OCI_ColumnGetScale(col), want.scale) << ocilib::Narrow(want.name);
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

TEST(Session, DescribesAndReadsEmp)
{
    OCI_Connection* con = LoginScott();
    ASSERT_NE(con, nullptr);
    EXPECT_EQ(OCI_GetServerMajorVersion(con), 11u);
    EXPECT_EQ(OCI_GetServerMinorVersion(con), 2u);
    EXPECT_NE(std::wcsstr(OCI_GetVersionServer(con), L"11.2"), nullptr);

    OCI_Statement* st = OCI_StatementCreate(con);
    // With 14 rows and a fetch size of 5 the rows come as 5, 5 and 4, so the loop below crosses
    // batch borders.
    OCI_SetFetchSize(st, 5);
    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT EMPNO, ENAME, HIREDATE, SAL, COMM FROM EMP ORDER BY EMPNO"))
        << LastError();
    EXPECT_EQ(OCI_GetStatementType(st), OCI_CST_SELECT);
    OCI_Resultset* rs = OCI_GetResultset(st);
    ASSERT_NE(rs, nullptr);
    ASSERT_EQ(OCI_GetColumnCount(rs), 5u);
    ExpectColumn(OCI_GetColumn(rs, 1), {L"EMPNO", OCI_CDT_NUMERIC, L"NUMBER", 4, 0});
    ExpectColumn(OCI_GetColumn(rs, 2), {L"ENAME", OCI_CDT_TEXT, L"VARCHAR2", 0, 0});
    EXPECT_EQ(OCI_ColumnGetSize(OCI_GetColumn(rs, 2)), 10u);
    ExpectColumn(OCI_GetColumn(rs, 3), {L"HIREDATE", OCI_CDT_DATETIME, L"DATE", 0, 0});
    ExpectColumn(OCI_GetColumn(rs, 4), {L"SAL", OCI_CDT_NUMERIC, L"NUMBER", 7, 2});

    ASSERT_TRUE(OCI_FetchNext(rs));
    EXPECT_EQ(OCI_GetInt(rs, 1), 7369);
    EXPECT_STREQ(OCI_GetString(rs, 2), L"SMITH");
    int y, m, d, h, mi, s;
    ASSERT_TRUE(OCI_DateGetDateTime(OCI_GetDate(rs, 3), &y, &m, &d, &h, &mi, &s));
    // Packs the date into one number so that a single comparison covers it: 1980 * 10000 + 12 *
    // 100 + 17 = 19801217.
    EXPECT_EQ(y * 10000 + m * 100 + d, 19801217);
    EXPECT_DOUBLE_EQ(OCI_GetDouble(rs, 4), 800.0);
    EXPECT_TRUE(OCI_IsNull(rs, 5));
    // A NULL column yields a null pointer rather than an empty string, so callers must test it
    // before use.
    EXPECT_EQ(OCI_GetString(rs, 5), nullptr);
    // Starts at 1 because the row of SMITH has already been fetched above.
    unsigned rows = 1;
    while (OCI_FetchNext(rs))
        ++rows;
    // The end of the rows is no error.
    EXPECT_EQ(OCI_GetLastError(), nullptr) << LastError();
    EXPECT_EQ(rows, 14u);
    EXPECT_EQ(OCI_GetRowCount(rs), 14u);

    // An expression: unconstrained NUMBER, scale -127 as Oracle reports it.
    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT AVG(SAL) FROM EMP")) << LastError();
    rs = OCI_GetResultset(st);
    ExpectColumn(OCI_GetColumn(rs, 1), {L"AVG(SAL)", OCI_CDT_NUMERIC, L"NUMBER", 0, -127});

    // SELECT * shows the table's own columns only; so does the table's description.
    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT * FROM EMP")) << LastError();
    EXPECT_EQ(OCI_GetColumnCount(OCI_GetResultset(st)), 8u);
    // The name is given in lower case and with its schema, yet must resolve to the table stored as
    // EMP.
    OCI_TypeInfo* emp = OCI_TypeInfoGet(con, L"scott.emp", OCI_TIF_TABLE);
    ASSERT_NE(emp, nullptr) << LastError();
    EXPECT_STREQ(OCI_TypeInfoGetName(emp), L"EMP");
    ASSERT_EQ(OCI_TypeInfoGetColumnCount(emp), 8u);
    ExpectColumn(OCI_TypeInfoGetColumn(emp, 6), {L"SAL", OCI_CDT_NUMERIC, L"NUMBER", 7, 2});
    // An unknown object gives a null description and ORA-04043, which is how a caller tells it
    // from a table.
    EXPECT_EQ(OCI_TypeInfoGet(con, L"NO_SUCH_TABLE", OCI_TIF_TABLE), nullptr);
    EXPECT_EQ(LastCode(), 4043);
    OCI_ConnectionFree(con);
}

TEST(Session, LoginErrorsAndExpiredPassword)
{
    // The first connection here is made without a login helper, so the library has to be
    // initialised by hand beforehand.
    OCI_Initialize(nullptr, L"", OCI_ENV_THREADED | OCI_ENV_CONTEXT);
    EXPECT_EQ(OCI_ConnectionCreate(SandboxConnect().c_str(), L"SCOTT", L"wrong", OCI_SESSION_DEFAULT), nullptr);
    EXPECT_EQ(LastCode(), 1017) << LastError();
    // A refused login has an error but no statement to go with it, so code that reports errors
    // must expect null here.
    EXPECT_EQ(OCI_ErrorGetStatement(OCI_GetLastError()), nullptr);

    // The helper answers with an empty text on success; anything else is shown by the failed
    // comparison.
    ASSERT_EQ(sandbox::test::RecreateUser("VZ_OCI_EXPIRED", "first"), "");
    OCI_Connection* sys = LoginSystem();
    ASSERT_NE(sys, nullptr);
    ASSERT_TRUE(Exec(sys, L"ALTER USER VZ_OCI_EXPIRED PASSWORD EXPIRE"));
    OCI_ConnectionFree(sys);

    EXPECT_EQ(OCI_ConnectionCreate(SandboxConnect().c_str(), L"VZ_OCI_EXPIRED", L"first", OCI_SESSION_DEFAULT),
              nullptr);
    EXPECT_EQ(LastCode(), 28001) << LastError();
    // Takes the old password instead of a connection, since an expired account cannot open one:
    // the login just above ended in ORA-28001.
    ASSERT_TRUE(OCI_SetUserPassword(SandboxConnect().c_str(), L"VZ_OCI_EXPIRED", L"first", L"second"))
        << LastError();
    OCI_Connection* con =
        OCI_ConnectionCreate(SandboxConnect().c_str(), L"VZ_OCI_EXPIRED", L"second", OCI_SESSION_DEFAULT);
    ASSERT_NE(con, nullptr) << LastError();
    EXPECT_TRUE(OCI_IsConnected(con));
    OCI_ConnectionFree(con);
}

TEST(Session, ErrorsCarryStatementAndStayWithTheirThread)
{
    OCI_Connection* con = LoginScott();
    ASSERT_NE(con, nullptr);
    const wchar_t* bad_table = L"SELECT ENAME FROM NO_SUCH_TABLE";
    const wchar_t* bad_column = L"SELECT ENAME, NO_SUCH_COLUMN FROM EMP";

    std::atomic<int> failed{0};
    // Runs in both threads on the one shared connection. The checks up to the counter are EXPECTs,
    // which do not return, so each thread reaches the increment; an early return before it would
    // leave the other thread spinning for ever.
    auto run = [&](const wchar_t* sql, int code, unsigned pos) {
        OCI_Statement* st = OCI_StatementCreate(con);
        EXPECT_FALSE(OCI_ExecuteStmt(st, sql));
        // Both threads fail before either looks at its error.
        ++failed;
        while (failed.load() < 2)
            std::this_thread::yield();
        OCI_StatementFree(st);  // the error keeps its own record of the statement
        OCI_Error* err = OCI_GetLastError();
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(OCI_ErrorGetOCICode(err), code);
        wchar_t prefix[16];
        // Pads the code to five digits, so 942 gives "ORA-00942: "; rfind with start 0 then finds
        // the prefix at the very beginning or not at all.
        std::swprintf(prefix, 16, L"ORA-%05d: ", code);
        EXPECT_EQ(std::wstring(OCI_ErrorGetString(err)).rfind(prefix, 0), 0u) << LastError();
        OCI_Statement* at = OCI_ErrorGetStatement(err);
        ASSERT_NE(at, nullptr);
        EXPECT_STREQ(OCI_GetSql(at), sql);
        EXPECT_EQ(OCI_GetSqlErrorPos(at), pos);
    };
    // Positions count from 0: "SELECT ENAME FROM " is 18 characters long, so the unknown table
    // starts at 18, and "SELECT ENAME, " is 14 long, so the unknown column starts at 14.
    std::thread a(run, bad_table, 942, 18u);
    std::thread b(run, bad_column, 904, 14u);
    a.join();
    b.join();
    // The session is fine after both.
    EXPECT_EQ(Scalar(con, L"SELECT COUNT(*) FROM EMP"), L"14");
    OCI_ConnectionFree(con);
}

TEST(Session, BreakEndsTheRunningCallAndKeepsTheSession)
{
    OCI_Connection* con = LoginScott();
    ASSERT_NE(con, nullptr);
    // The session under test is busy while its call runs, so a second one has to watch its status.
    OCI_Connection* watcher = LoginSystem();
    ASSERT_NE(watcher, nullptr);
    const std::wstring sid = Scalar(con, L"SELECT SYS_CONTEXT('USERENV', 'SESSIONID') FROM DUAL");
    ASSERT_FALSE(sid.empty());
    const std::wstring status = L"SELECT STATUS FROM V$SESSION WHERE AUDSID = " + sid;
    EXPECT_EQ(Scalar(watcher, status), L"INACTIVE");

    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    std::atomic<double> took{0};
    std::atomic<double> ran{0};
    // A plain int is enough: the worker writes it before it ends, and it is read after the join.
    int code = 0;
    std::atomic<std::chrono::steady_clock::time_point> broke{std::chrono::steady_clock::now()};
    std::thread worker([&] {
        OCI_Statement* st = OCI_StatementCreate(con);
        // Far longer than ten seconds unless broken; sleeping keeps the machine idle.
        OCI_Prepare(st, L"BEGIN DBMS_LOCK.SLEEP(30); END;");
        auto start = std::chrono::steady_clock::now();
        started = true;
        EXPECT_FALSE(OCI_Execute(st));
        ran = Seconds(start);
        took = Seconds(broke.load());
        // Must be read in the worker, because the error belongs to the thread whose call failed.
        code = LastCode();
        done = true;
        OCI_StatementFree(st);
    });
    while (!started)
        std::this_thread::yield();
    // Break only once the server runs the call, however late a loaded machine
    // gets the worker going.
    bool active = false;
    // Waits about ten seconds at most, 200 turns of 50 ms, and stops early if the call has already
    // ended.
    for (int k = 0; k < 200 && !active && !done; ++k) {
        active = Scalar(watcher, status) == L"ACTIVE";
        if (!active)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(active);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Stored before the break is sent, so the worker measures from this moment. The repeats below
    // leave it unchanged, and a late success therefore counts in full.
    broke = std::chrono::steady_clock::now();
    EXPECT_TRUE(OCI_Break(con));
    // Should the break still have come too early, repeat it until the call has ended.
    for (int k = 0; k < 50 && !done; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done)
            OCI_Break(con);
    }
    worker.join();
    EXPECT_EQ(code, 1013);
    // The block sleeps for 30 seconds, so a run below 20 shows that the break ended it and not the
    // sleep itself.
    EXPECT_LT(ran.load(), 20.0);
    // Typically well under half a second; the bound leaves room for a loaded machine.
    EXPECT_LT(took.load(), 1.5);
    EXPECT_EQ(Scalar(con, L"SELECT COUNT(*) FROM EMP"), L"14");
    EXPECT_EQ(Scalar(watcher, status), L"INACTIVE");
    OCI_ConnectionFree(watcher);
    OCI_ConnectionFree(con);
}

TEST(Session, ServerOutputLineByLine)
{
    OCI_Connection* con = LoginScott();
    ASSERT_NE(con, nullptr);
    ASSERT_TRUE(OCI_ServerEnableOutput(con, 1000000, 10, 255)) << LastError();
    ASSERT_TRUE(Exec(con, L"BEGIN\n  DBMS_OUTPUT.PUT_LINE('first line');\n  DBMS_OUTPUT.PUT_LINE('second');\nEND;"));
    const wchar_t* line = OCI_ServerGetOutput(con);
    ASSERT_NE(line, nullptr) << LastError();
    EXPECT_STREQ(line, L"first line");
    line = OCI_ServerGetOutput(con);
    ASSERT_NE(line, nullptr) << LastError();
    EXPECT_STREQ(line, L"second");
    // Null after the last line means that the output is used up, and the next check confirms that
    // it is not a failure.
    EXPECT_EQ(OCI_ServerGetOutput(con), nullptr);
    EXPECT_EQ(OCI_GetLastError(), nullptr) << LastError();
    EXPECT_TRUE(OCI_ServerDisableOutput(con));
    OCI_ConnectionFree(con);
}
