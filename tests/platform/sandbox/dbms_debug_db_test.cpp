// DBMS_DEBUG as Oracle documents it, driven from two sessions of one login
// through the client layer: the target runs a package procedure, the debug
// session attaches, stops it at the start, steps, reads and changes values,
// hits breakpoints and sees the end of the run.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ocilib/text.h"
#include "plsql_client.h"
#include "sandbox/endpoint.h"
#include "sandbox/test_access.h"

namespace {

using plsqltest::Client;
using plsqltest::LastError;

const char* const kUser = "VZ_DBMS_DEBUG";

// Line numbers are those of the package body as written here.
const char* const kUnits[] = {
    "CREATE OR REPLACE PACKAGE calc AS\n"
    "  FUNCTION twice(n NUMBER) RETURN NUMBER;\n"
    "END;",
    "CREATE OR REPLACE PACKAGE BODY calc AS\n"
    "  FUNCTION twice(n NUMBER) RETURN NUMBER IS\n"
    "    r NUMBER;\n"
    "  BEGIN\n"
    "    r := n * 2;\n"  // 5
    "    RETURN r;\n"
    "  END;\n"
    "END;",
    "CREATE OR REPLACE PACKAGE runner AS\n"
    "  PROCEDURE go(n NUMBER);\n"
    "END;",
    "CREATE OR REPLACE PACKAGE BODY runner AS\n"
    "  PROCEDURE go(n NUMBER) IS\n"
    "    v NUMBER := n;\n"
    "  BEGIN\n"
    "    v := v + 1;\n"                        // 5
    "    v := calc.twice(v);\n"                // 6
    "    v := v + 100;\n"                      // 7
    "    DBMS_OUTPUT.PUT_LINE('v=' || v);\n"   // 8
    "  END;\n"
    "END;",
};

// A session of the test's login that is not the fixture's.
struct Session {
    OCI_Connection* con = nullptr;
    explicit Session(bool fetch_output = true)
    {
        con = OCI_ConnectionCreate(ocilib::Widen(sandbox::test::ConnectString()).c_str(),
                                   ocilib::Widen(kUser).c_str(), L"pw", OCI_SESSION_DEFAULT);
        EXPECT_NE(con, nullptr) << LastError();
        if (con && fetch_output) {
            EXPECT_TRUE(OCI_ServerEnableOutput(con, 100000, 1, 4000)) << LastError();
        }
    }
    ~Session()
    {
        if (con)
            OCI_ConnectionFree(con);
    }
    std::string Run(const std::string& sql) const
    {
        OCI_Statement* st = OCI_StatementCreate(con);
        bool ok = OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str());
        std::string error = ok ? "" : LastError();
        OCI_StatementFree(st);
        return error;
    }
    // Runs a block with an integer and a string bound by name, as a client
    // binds its values.
    std::string RunBound(const std::string& sql, const wchar_t* int_name, int value, const wchar_t* text_name,
                         const std::string& text) const
    {
        OCI_Statement* st = OCI_StatementCreate(con);
        std::wstring wide = ocilib::Widen(text);
        std::vector<wchar_t> buffer(wide.begin(), wide.end());
        buffer.resize(wide.size() + 64, L'\0');
        bool ok = OCI_Prepare(st, ocilib::Widen(sql).c_str()) && (!int_name || OCI_BindInt(st, int_name, &value)) &&
                  (!text_name || OCI_BindString(st, text_name, buffer.data(), static_cast<unsigned>(buffer.size() - 1))) &&
                  OCI_Execute(st);
        std::string error = ok ? "" : LastError();
        OCI_StatementFree(st);
        return error;
    }
    std::string Output() const
    {
        std::string out;
        while (const wchar_t* line = OCI_ServerGetOutput(con))
            out += (out.empty() ? "" : "|") + ocilib::Narrow(line);
        return out;
    }
    // Runs a block that prints one line and returns that line.
    std::string Print(const std::string& block) const
    {
        Output();
        std::string error = Run(block);
        return error.empty() ? Output() : error;
    }
};

class DbmsDebug : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        owner_ = new Client(kUser);
        ASSERT_TRUE(owner_->ok());
        for (const char* unit : kUnits)
            ASSERT_EQ(owner_->Run(unit), "") << unit;
    }
    static void TearDownTestSuite()
    {
        delete owner_;
        owner_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_EQ(target_.Run("ALTER SESSION SET PLSQL_DEBUG = TRUE"), "");
        id_ = target_.Print(
            "DECLARE id VARCHAR2(200); BEGIN id := SYS.DBMS_DEBUG.INITIALIZE; SYS.DBMS_DEBUG.DEBUG_ON; "
            "DBMS_OUTPUT.PUT_LINE(id); END;");
        ASSERT_FALSE(id_.empty());
        ASSERT_EQ(debug_.RunBound("DECLARE timeout BINARY_INTEGER; BEGIN SYS.DBMS_DEBUG.ATTACH_SESSION(:sess); "
                                  "timeout := SYS.DBMS_DEBUG.SET_TIMEOUT(:timeout); END;",
                                  L":timeout", 20, L":sess", id_),
                  "");
    }
    void TearDown() override
    {
        EXPECT_EQ(debug_.Run("BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;"), "");
        if (run_.valid()) {
            EXPECT_EQ(run_.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        }
    }

    // The target runs the block in a thread of its own; its output comes
    // back with the future.
    void Start(const std::string& block)
    {
        run_ = std::async(std::launch::async, [this, block] {
            std::string error = target_.Run(block);
            return error.empty() ? target_.Output() : error;
        });
    }

    // "ret reason owner.name line breakpoint" after SYNCHRONIZE or CONTINUE.
    std::string Sync()
    {
        return debug_.Print(
            "DECLARE r SYS.DBMS_DEBUG.RUNTIME_INFO; ret BINARY_INTEGER; BEGIN "
            "ret := SYS.DBMS_DEBUG.SYNCHRONIZE(r, 0); "
            "DBMS_OUTPUT.PUT_LINE(ret || ' ' || r.reason); END;");
    }
    std::string Continue(int flags)
    {
        debug_.Output();
        std::string error = debug_.RunBound(
            "DECLARE r SYS.DBMS_DEBUG.RUNTIME_INFO; ret BINARY_INTEGER; BEGIN "
            "ret := SYS.DBMS_DEBUG.CONTINUE(r, :break, 0); "
            "DBMS_OUTPUT.PUT_LINE(ret || ' ' || r.reason || ' ' || r.program.owner || '.' || r.program.name || ' ' || "
            "r.line# || ' ' || r.breakpoint); END;",
            L":break", flags, nullptr, "");
        return error.empty() ? debug_.Output() : error;
    }
    std::string Value(const std::string& name)
    {
        return debug_.Print("DECLARE v VARCHAR2(4000); ret BINARY_INTEGER; BEGIN ret := SYS.DBMS_DEBUG.GET_VALUE('" +
                            name + "', 0, v, NULL); DBMS_OUTPUT.PUT_LINE(ret || ' ' || v); END;");
    }
    // SET_BREAKPOINT on a line of a package body; the breakpoint's number.
    std::string Breakpoint(const std::string& package, int line)
    {
        return debug_.Print(
            "DECLARE p SYS.DBMS_DEBUG.PROGRAM_INFO; b BINARY_INTEGER; ret BINARY_INTEGER; BEGIN "
            "p.namespace := SYS.DBMS_DEBUG.namespace_pkg_body; p.name := '" +
            package + "'; p.owner := '" + kUser + "'; ret := SYS.DBMS_DEBUG.SET_BREAKPOINT(p, " +
            std::to_string(line) + ", b, 0, 1); DBMS_OUTPUT.PUT_LINE(ret || ' ' || b); END;");
    }

    // The server processes of the debug sessions' proxies, as a DBA sees
    // them.
    static std::set<pid_t> ProxyProcesses()
    {
        std::set<pid_t> pids;
        sandbox::SessionState state;
        sandbox::OracleError err;
        PGconn* conn = sandbox::Connect(sandbox::test::ConnectString(), "SYSTEM", sandbox::test::SystemPassword(),
                                        sandbox::LoginMode::Normal, state, err);
        EXPECT_NE(conn, nullptr) << err.message;
        if (!conn)
            return pids;
        PGresult* r = PQexec(conn, "SELECT pid FROM pg_catalog.pg_stat_activity WHERE application_name = 'vz_dbms_debug'");
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(conn);
        for (int i = 0; i < PQntuples(r); ++i)
            pids.insert(static_cast<pid_t>(std::atoi(PQgetvalue(r, i, 0))));
        PQclear(r);
        PQfinish(conn);
        return pids;
    }

    static inline Client* owner_ = nullptr;
    Session target_, debug_;
    std::string id_;
    std::future<std::string> run_;
};

// Oracle's constants.
enum { kNextLine = 32, kAnyCall = 12, kAnyReturn = 512, kAbort = 8192 };
const std::string kOwner = kUser;

TEST_F(DbmsDebug, StopsAtStartStepsIntoAnotherPackageReadsAndChangesValuesAndEnds)
{
    Start("BEGIN runner.go(1); END;");
    EXPECT_EQ(Sync(), "0 2");  // reason_interpreter_starting
    // The block's one line, then the procedure's first statement.
    EXPECT_EQ(Continue(kAnyCall), "0 9 . 1 0");
    // An anonymous block's lines come from SHOW_SOURCE.
    EXPECT_EQ(debug_.Print("DECLARE src dbms_debug.vc2_table; v VARCHAR2(90); BEGIN "
                           "SYS.dbms_debug.show_source(1, 1, src); "
                           "IF src.COUNT() > 0 THEN SELECT src(1) INTO v FROM sys.DUAL; END IF; "
                           "DBMS_OUTPUT.PUT_LINE(v); END;"),
              "BEGIN runner.go(1); END;");
    EXPECT_EQ(Continue(kAnyCall), "0 6 " + kOwner + ".RUNNER 5 0");  // reason_enter
    EXPECT_EQ(Value("n"), "0 1");
    EXPECT_EQ(Continue(kNextLine), "0 9 " + kOwner + ".RUNNER 6 0");
    EXPECT_EQ(Value("v"), "0 2");
    EXPECT_EQ(Continue(kAnyCall), "0 6 " + kOwner + ".CALC 5 0");
    // The stack: the block, RUNNER, CALC (the current frame last).
    EXPECT_EQ(debug_.Print("DECLARE s SYS.DBMS_DEBUG.BACKTRACE_TABLE; p SYS.DBMS_DEBUG.PROGRAM_INFO; BEGIN "
                           "SYS.DBMS_DEBUG.PRINT_BACKTRACE(s); "
                           "FOR i IN 1 .. s.COUNT LOOP p := s(i); "
                           "DBMS_OUTPUT.PUT_LINE(i || ' ' || p.name || ' ' || p.line# || ' ' || p.libunittype); "
                           "END LOOP; END;"),
              "1  1 0|2 RUNNER 6 11|3 CALC 5 11");
    // Other frames and unknown names are not available, never a wrong value.
    EXPECT_EQ(debug_.Print("DECLARE v VARCHAR2(100); ret BINARY_INTEGER; BEGIN "
                           "ret := SYS.DBMS_DEBUG.GET_VALUE('v', 1, v, NULL); DBMS_OUTPUT.PUT_LINE(ret); END;"),
              "17");
    EXPECT_EQ(Value("nothing_here"), "3 ");
    // Step out (emulated): back in RUNNER once the call's line is done.
    EXPECT_EQ(Continue(kAnyReturn), "0 9 " + kOwner + ".RUNNER 7 0");
    EXPECT_EQ(Value("v"), "0 4");
    EXPECT_EQ(debug_.Print("DECLARE ret BINARY_INTEGER; BEGIN ret := SYS.DBMS_DEBUG.SET_VALUE(0, 'v := 40;'); "
                           "DBMS_OUTPUT.PUT_LINE(ret); END;"),
              "0");
    // Only literals are deposited: an expression is malformed.
    EXPECT_EQ(debug_.Print("DECLARE ret BINARY_INTEGER; BEGIN ret := SYS.DBMS_DEBUG.SET_VALUE(0, 'v := v * 2;'); "
                           "DBMS_OUTPUT.PUT_LINE(ret); END;"),
              "7");
    EXPECT_EQ(Continue(0), "0 25 . 0 0");  // reason_knl_exit
    ASSERT_EQ(run_.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(run_.get(), "v=140");
}

TEST_F(DbmsDebug, DeletedBreakpointIsPassedAndTheOthersStillHit)
{
    EXPECT_EQ(Breakpoint("RUNNER", 5), "0 1");
    EXPECT_EQ(Breakpoint("RUNNER", 6), "0 2");
    EXPECT_EQ(Breakpoint("CALC", 6), "0 3");
    EXPECT_EQ(Breakpoint("RUNNER", 400), "12 ");  // error_illegal_line
    EXPECT_EQ(Breakpoint("NO_SUCH", 3), "16 ");   // error_bad_handle
    EXPECT_EQ(debug_.Print("DECLARE ret BINARY_INTEGER; BEGIN ret := SYS.DBMS_DEBUG.DELETE_BREAKPOINT(2); "
                           "DBMS_OUTPUT.PUT_LINE(ret); ret := SYS.DBMS_DEBUG.DELETE_BREAKPOINT(2); "
                           "DBMS_OUTPUT.PUT_LINE(ret); END;"),
              "0|13");  // error_no_such_breakpt the second time
    // The table keeps its indexes: 1 and 3.
    EXPECT_EQ(debug_.Print("DECLARE b SYS.DBMS_DEBUG.BREAKPOINT_TABLE; i BINARY_INTEGER; info SYS.DBMS_DEBUG.BREAKPOINT_INFO; "
                           "BEGIN SYS.DBMS_DEBUG.SHOW_BREAKPOINTS(b); i := b.FIRST; "
                           "WHILE i IS NOT NULL LOOP info := b(i); "
                           "DBMS_OUTPUT.PUT_LINE(i || ' ' || info.name || ' ' || info.line# || ' ' || info.status); "
                           "i := b.NEXT(i); END LOOP; END;"),
              "1 RUNNER 5 1|3 CALC 6 1");
    Start("BEGIN runner.go(10); END;");
    EXPECT_EQ(Sync(), "0 2");
    EXPECT_EQ(Continue(0), "0 3 " + kOwner + ".RUNNER 5 1");  // reason_breakpoint
    EXPECT_EQ(Continue(0), "0 3 " + kOwner + ".CALC 6 3");
    EXPECT_EQ(Value("r"), "0 22");
    EXPECT_EQ(Continue(0), "0 25 . 0 0");
    ASSERT_EQ(run_.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(run_.get(), "v=122");
}

// After the end of a run (reason 25) the target runs its next call and the
// debug session synchronizes again: each run under one attach stops at its
// start and at the breakpoints, also after a run that was aborted or that
// an exception ended.
TEST_F(DbmsDebug, EveryRunUnderOneAttachStopsAtItsStartAndItsBreakpoints)
{
    EXPECT_EQ(Breakpoint("RUNNER", 7), "0 1");
    EXPECT_EQ(Breakpoint("CALC", 5), "0 2");
    auto run = [this](int n, const std::string& output) {
        SCOPED_TRACE("runner.go(" + std::to_string(n) + ")");
        Start("BEGIN runner.go(" + std::to_string(n) + "); END;");
        EXPECT_EQ(Sync(), "0 2");
        EXPECT_EQ(Continue(0), "0 3 " + kOwner + ".CALC 5 2");
        EXPECT_EQ(Value("n"), "0 " + std::to_string((n + 1)));
        EXPECT_EQ(Continue(0), "0 3 " + kOwner + ".RUNNER 7 1");
        EXPECT_EQ(Continue(0), "0 25 . 0 0");
        ASSERT_EQ(run_.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        EXPECT_EQ(run_.get(), output);
    };
    run(1, "v=104");
    // A run aborted at a breakpoint ends with an error in the target.
    Start("BEGIN runner.go(3); END;");
    EXPECT_EQ(Sync(), "0 2");
    EXPECT_EQ(Continue(0), "0 3 " + kOwner + ".CALC 5 2");
    EXPECT_EQ(Continue(kAbort), "0 25 . 0 0");
    ASSERT_EQ(run_.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const std::string aborted = run_.get();
    EXPECT_EQ(aborted.rfind("ORA-", 0), 0u) << aborted;
    EXPECT_EQ(aborted.find("v="), std::string::npos) << aborted;
    run(4, "v=110");
    // A run that an exception ends.
    Start("BEGIN runner.go(5); RAISE_APPLICATION_ERROR(-20001, 'after the call'); END;");
    EXPECT_EQ(Sync(), "0 2");
    EXPECT_EQ(Continue(0), "0 3 " + kOwner + ".CALC 5 2");
    EXPECT_EQ(Continue(0), "0 3 " + kOwner + ".RUNNER 7 1");
    EXPECT_EQ(Continue(0), "0 25 . 0 0");
    ASSERT_EQ(run_.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(run_.get().rfind("ORA-20001: after the call", 0), 0u);
    EXPECT_EQ(target_.Output(), "v=112");
    run(6, "v=114");
}

TEST_F(DbmsDebug, AttachIsRefusedToAnotherLoginAndWaitsEndWithTheTimeout)
{
    std::string other = "VZ_DBMS_DEBUG_OTHER";
    ASSERT_EQ(sandbox::test::RecreateUser(other, "pw"), "");
    OCI_Connection* con = OCI_ConnectionCreate(ocilib::Widen(sandbox::test::ConnectString()).c_str(),
                                               ocilib::Widen(other).c_str(), L"pw", OCI_SESSION_DEFAULT);
    ASSERT_NE(con, nullptr) << LastError();
    OCI_Statement* st = OCI_StatementCreate(con);
    EXPECT_FALSE(OCI_ExecuteStmt(st, ocilib::Widen("BEGIN SYS.DBMS_DEBUG.ATTACH_SESSION('" + id_ + "'); END;").c_str()));
    EXPECT_NE(LastError().find("ORA-01031"), std::string::npos) << LastError();
    OCI_StatementFree(st);
    OCI_ConnectionFree(con);
    // No program runs: SYNCHRONIZE gives up after the timeout with
    // error_timeout, and the session is free again.
    ASSERT_EQ(debug_.Run("DECLARE t BINARY_INTEGER; BEGIN t := SYS.DBMS_DEBUG.SET_TIMEOUT(1); END;"), "");
    auto begun = std::chrono::steady_clock::now();
    EXPECT_EQ(Sync(), "31 17");
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(5));
    EXPECT_EQ(debug_.Print("DECLARE b BOOLEAN; BEGIN b := SYS.DBMS_DEBUG.TARGET_PROGRAM_RUNNING; "
                           "DBMS_OUTPUT.PUT_LINE(CASE WHEN b THEN 'running' ELSE 'idle' END); END;"),
              "idle");
}

TEST_F(DbmsDebug, DetachWhileStoppedLetsTheTargetRunToItsEnd)
{
    Start("BEGIN runner.go(2); END;");
    EXPECT_EQ(Sync(), "0 2");
    EXPECT_EQ(Continue(kAnyCall), "0 9 . 1 0");
    ASSERT_EQ(debug_.Run("BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;"), "");
    ASSERT_EQ(run_.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(run_.get(), "v=106");
    // Nothing of the debugger waits on: the target runs on undisturbed.
    EXPECT_EQ(target_.Run("BEGIN runner.go(3); END;"), "");
    EXPECT_EQ(target_.Output(), "v=108");
}

// A detach while the target runs (a wait for its next stop given up) never
// leaves it holding breakpoints without a debugger, where it would wait for
// one for ever: one that reaches its next stop within moments runs on from
// there without them; one that does not is cancelled.
TEST_F(DbmsDebug, DetachWhileRunningLeavesTheTargetNothingToWaitFor)
{
    struct Case {
        const char* nap;
        std::string ends;  // what the run gives back
        bool ranOn;
    } cases[] = {
        {"1.5", "v=104", true},
        {"8", "ORA-01013", false},
    };
    bool attached = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nap);
        if (!attached)
            ASSERT_EQ(debug_.RunBound("BEGIN SYS.DBMS_DEBUG.ATTACH_SESSION(:sess); END;", nullptr, 0, L":sess", id_),
                      "");
        Start(std::string("BEGIN DBMS_LOCK.SLEEP(") + c.nap + "); runner.go(1); END;");
        EXPECT_EQ(Sync(), "0 2");
        EXPECT_EQ(Breakpoint("CALC", 5), "0 1");
        ASSERT_EQ(debug_.Run("DECLARE t BINARY_INTEGER; BEGIN t := SYS.DBMS_DEBUG.SET_TIMEOUT(1); END;"), "");
        EXPECT_EQ(Continue(0), "31 17 . 0 0");
        const auto detached = std::chrono::steady_clock::now();
        ASSERT_EQ(debug_.Run("BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;"), "");
        attached = false;
        ASSERT_EQ(run_.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_LT(std::chrono::steady_clock::now() - detached, std::chrono::seconds(6));
        EXPECT_NE(run_.get().find(c.ends), std::string::npos) << c.ends;
        run_ = std::future<std::string>();
        if (c.ranOn) {
            // The breakpoint went with the debugger: a next run passes it.
            EXPECT_EQ(target_.Run("BEGIN runner.go(3); END;"), "");
            EXPECT_EQ(target_.Output(), "v=108");
        }
    }
}

// While the target runs on to its next stop, the debug session's proxy
// waits for it. Other sessions' DDL makes the server signal backends that
// lag behind its cache invalidations, and timers and configuration reloads
// signal backends too: the wait outlasts them all and still sees the
// breakpoint, then the end of the run.
TEST_F(DbmsDebug, AWaitForTheNextStopOutlastsOtherSessionsDdlAndTheServersSignals)
{
    Session ddl(false);
    // The proxies that exist without this session attached are others'.
    ASSERT_EQ(debug_.Run("BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;"), "");
    const std::set<pid_t> others = ProxyProcesses();
    ASSERT_EQ(debug_.RunBound("BEGIN SYS.DBMS_DEBUG.ATTACH_SESSION(:sess); END;", nullptr, 0, L":sess", id_), "");
    std::vector<pid_t> proxy;
    for (pid_t pid : ProxyProcesses())
        if (!others.count(pid))
            proxy.push_back(pid);
    ASSERT_EQ(proxy.size(), 1u) << "this debug session's proxy";
    EXPECT_EQ(Breakpoint("CALC", 5), "0 1");
    Start("BEGIN DBMS_LOCK.SLEEP(4); runner.go(1); END;");
    EXPECT_EQ(Sync(), "0 2");
    std::atomic<bool> waiting{true};
    auto churn = std::async(std::launch::async, [&] {
        int rounds = 0;
        for (; waiting; ++rounds) {
            EXPECT_EQ(ddl.Run("CREATE TABLE churn (n NUMBER PRIMARY KEY, s VARCHAR2(10))"), "");
            EXPECT_EQ(ddl.Run("DROP TABLE churn PURGE"), "");
        }
        return rounds;
    });
    // Signals as the server sends them: a catch-up or other notice
    // (SIGUSR1), a timer (SIGALRM), a configuration reload (SIGHUP).
    // Sending them needs the right to signal the server's processes.
    auto noise = std::async(std::launch::async, [&] {
        int sent = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int round = 0; waiting && round < 20; ++round) {
            for (int sig : {SIGUSR1, SIGALRM, SIGHUP})
                sent += kill(proxy[0], sig) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return sent;
    });
    EXPECT_EQ(Continue(0), "0 3 " + kOwner + ".CALC 5 1");
    waiting = false;
    EXPECT_GT(churn.get(), 10) << "DDL ran while the debug session waited";
    if (noise.get() == 0)
        std::printf("no right to signal the server's processes: only other sessions' DDL was checked\n");
    EXPECT_EQ(Value("n"), "0 2");
    EXPECT_EQ(Continue(0), "0 25 . 0 0");
    ASSERT_EQ(run_.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(run_.get(), "v=104");
}

// The debugger reads the target's DBMS_OUTPUT lines through EXECUTE while the
// target waits at the start of a block, a line longer than 100 characters
// whole.
TEST_F(DbmsDebug, ExecuteReadsTheTargetsOutputAtTheStartOfARun)
{
    Session quiet(false);
    ASSERT_EQ(debug_.Run("BEGIN SYS.DBMS_DEBUG.DETACH_SESSION; END;"), "");
    ASSERT_EQ(quiet.Run("ALTER SESSION SET PLSQL_DEBUG = TRUE"), "");
    ASSERT_EQ(quiet.Run("BEGIN DBMS_OUTPUT.ENABLE(100000); END;"), "");
    ASSERT_EQ(quiet.Run("BEGIN SYS.DBMS_DEBUG.DEBUG_ON; END;"), "");
    OCI_Statement* st = OCI_StatementCreate(quiet.con);
    ASSERT_TRUE(OCI_ExecuteStmt(st, L"SELECT dbms_debug.initialize FROM dual")) << LastError();
    OCI_Resultset* rs = OCI_GetResultset(st);
    ASSERT_TRUE(rs && OCI_FetchNext(rs));
    std::string id = ocilib::Narrow(OCI_GetString(rs, 1));
    OCI_StatementFree(st);
    ASSERT_EQ(debug_.RunBound("BEGIN SYS.DBMS_DEBUG.ATTACH_SESSION(:sess); END;", nullptr, 0, L":sess", id), "");
    auto run = [&](const std::string& block) {
        return std::async(std::launch::async, [&quiet, block] { return quiet.Run(block); });
    };
    auto first = run("BEGIN DBMS_OUTPUT.PUT_LINE('hello'); DBMS_OUTPUT.PUT_LINE(RPAD('x', 300, 'x')); END;");
    EXPECT_EQ(Sync(), "0 2");
    EXPECT_EQ(Continue(0), "0 25 . 0 0");
    EXPECT_EQ(first.get(), "");
    auto marker = run("BEGIN DBMS_OUTPUT.PUT_LINE('.. PL/SQL ..'); END;");
    EXPECT_EQ(Sync(), "0 2");
    const std::string poll =
        "DECLARE coll sys.dbms_debug_vc2coll; errm VARCHAR2(32767); ret INTEGER; line VARCHAR2(32767); BEGIN "
        "SYS.DBMS_DEBUG.EXECUTE('DECLARE pp SYS.dbms_debug_vc2coll := SYS.dbms_debug_vc2coll(); "
        "line VARCHAR2(32767); ret INTEGER; BEGIN SYS.DBMS_OUTPUT.GET_LINE(line,ret); pp.EXTEND(2); "
        "pp(1):=ret; pp(2):=line; :1 := pp; END;', -1, 1, coll, errm); "
        "ret := coll(coll.first); line := coll(coll.next(coll.first)); "
        "DBMS_OUTPUT.PUT_LINE(ret || ':' || LENGTH(line) || ':' || SUBSTR(line, 1, 5)); END;";
    EXPECT_EQ(debug_.Print(poll), "0:5:hello");
    EXPECT_EQ(debug_.Print(poll), "0:300:xxxxx");
    EXPECT_EQ(debug_.Print(poll), "1::");
    EXPECT_EQ(Continue(0), "0 25 . 0 0");
    EXPECT_EQ(marker.get(), "");
}

// A trigger's lines count from its block (DECLARE is line 1), as Oracle's
// do: a breakpoint at block line 5 stops there and is reported so, and a
// line past the block's end is refused.
TEST_F(DbmsDebug, TriggerBreakpointsCountFromTheTriggersBlock)
{
    ASSERT_EQ(owner_->Run("CREATE TABLE hits (v NUMBER)"), "");
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE TRIGGER hit_double\n"  // source 1
                          "BEFORE INSERT ON hits\n"                  // 2
                          "FOR EACH ROW\n"                           // 3
                          "DECLARE\n"                                // block 1
                          "  n NUMBER := 0;\n"                       // 2
                          "BEGIN\n"                                  // 3
                          "  n := :NEW.v + 1;\n"                     // 4
                          "  :NEW.v := n * 2;\n"                     // 5
                          "END;"),
              "");
    auto breakpoint = [this](int line) {
        return debug_.Print(
            "DECLARE p SYS.DBMS_DEBUG.PROGRAM_INFO; b BINARY_INTEGER; ret BINARY_INTEGER; BEGIN "
            "p.namespace := SYS.DBMS_DEBUG.namespace_trigger; p.name := 'HIT_DOUBLE'; p.owner := '" + kOwner +
            "'; ret := SYS.DBMS_DEBUG.SET_BREAKPOINT(p, " + std::to_string(line) +
            ", b, 0, 1); DBMS_OUTPUT.PUT_LINE(ret || ' ' || b); END;");
    };
    EXPECT_EQ(breakpoint(8), "12 ");  // error_illegal_line: the block has 6 lines
    EXPECT_EQ(breakpoint(5), "0 1");
    Start("BEGIN INSERT INTO hits VALUES (4); COMMIT; END;");
    EXPECT_EQ(Sync(), "0 2");
    EXPECT_EQ(Continue(0), "0 3 " + kOwner + ".HIT_DOUBLE 5 1");  // reason_breakpoint
    EXPECT_EQ(Value("n"), "0 5");
    EXPECT_EQ(Continue(0), "0 25 . 0 0");
    ASSERT_EQ(run_.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(run_.get(), "");
    EXPECT_EQ(owner_->Rows("SELECT v FROM hits"), "10");
    EXPECT_EQ(owner_->Run("DROP TABLE hits PURGE"), "");
}

}  // namespace
