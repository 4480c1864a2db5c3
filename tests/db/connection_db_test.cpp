/*
 * Runs kxConnection and kxQuery against a live sandbox server: logins and session numbers, the
 * guard that lets one statement run at a time, prepared and bound statements, output parameters
 * and password changes. The session counter is shared by the whole process, so tests read it
 * before they connect and compare relative to that value. Failures arrive as
 * kxConnection::exception, whose m_code holds the Oracle error number or the class's own code.
 * Tests that change data use an account created for them, so SCOTT's tables stay as the other
 * tests expect them.
 */
#include <gtest/gtest.h>
#include <wx/thread.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"
#include "sandbox/endpoint.h"
#include "sandbox/instance.h"

namespace {

using dbtest::Login;

// Runs first in this executable, so the session it opens is the process's
// first one; the private instance behind SANDBOX starts on this connect.
TEST(ConnectionDbTest, FirstSessionOnTheSandboxServiceName)
{
    // Before a connect the counter holds the number which the next successful session will get.
    const int next = kxConnection::SessionCounter();
    std::unique_ptr<kxConnection> session;
    try {
        // Held by pointer so that a failed login can be reported with its message while the
        // session outlives the try block.
        session.reset(new kxConnection("SANDBOX", "SCOTT", "tiger", 0, {}, 500));
    } catch (const kxConnection::exception& e) {
        FAIL() << e.utf8_str().data();
    }
    kxConnection& c = *session;
    EXPECT_EQ(c.GetDisplayName(), wxString::Format("SCOTT@SANDBOX(%d)", next));
    EXPECT_EQ(c.GetConnectId(), "SANDBOX");
    kxQuery q(&c, "select count(*) from emp");
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.readValue().toInt(), 14);
    // The session is closed before the instance it runs on is destroyed.
    c.Disconnect();
    // The run leaves no cluster behind.
    std::string why;
    EXPECT_TRUE(sandbox::DestroyPrivateInstance(sandbox::PrivateInstanceRoot(), why)) << why;
}

TEST(ConnectionDbTest, SessionsAreNumberedAndARefusedLoginUsesNoNumber)
{
    const int next = kxConnection::SessionCounter();
    try {
        kxConnection bad(Login().connect, "SCOTT", "not-the-password", 0, {}, 500);
        FAIL() << "a wrong password logged in";
    } catch (const kxConnection::exception& e) {
        // 1017 is Oracle's refusal of a user name or password. No statement was involved, so the
        // exception carries no SQL.
        EXPECT_EQ(e.m_code, 1017) << wxString(e);
        EXPECT_TRUE(e.m_sql.empty());
    }
    auto first = dbtest::ConnectScott();
    // The first good login gets the number read before the refused one, which shows that the
    // refusal used none up.
    EXPECT_EQ(first->GetDisplayName(), wxString::Format("SCOTT@%s(%d)", Login().connect, next));
    auto second = dbtest::ConnectScott();
    EXPECT_EQ(second->GetDisplayName(),
              wxString::Format("SCOTT@%s(%d)", Login().connect, next + 1));
    EXPECT_TRUE(first->IsConnected());
    EXPECT_DOUBLE_EQ(first->GetVersion(), 11.2);
    EXPECT_TRUE(first->GetVersionText().StartsWith("11.2")) << first->GetVersionText();
    EXPECT_EQ(first->GetFetchSize(), 500);
    EXPECT_FALSE(first->UseDbaViews());
    first->Disconnect();
    second->Disconnect();
}

TEST(ConnectionDbTest, DirectLoginBuildsDescriptorAndName)
{
    wxString descriptor, connectId;
    // The parts are host, port, the kind of name (SID or SERVICE_NAME) and the name itself. The
    // kind becomes the keyword inside CONNECT_DATA.
    kxConnection::BuildDirectLogin({"db.example.org", "1522", "SERVICE_NAME", "ORCL"}, descriptor, connectId);
    EXPECT_EQ(descriptor, "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=db.example.org)(PORT=1522))"
                          "(CONNECT_DATA=(SERVICE_NAME=ORCL)))");
    EXPECT_EQ(connectId, "//db.example.org:1522/ORCL");

    // The test server listens on no TCP port: a direct login to this machine
    // finds no listener and uses no session number.
    const int next = kxConnection::SessionCounter();
    try {
        kxConnection c("", "SCOTT", Login().scottPassword, 0, {"127.0.0.1", "1", "SID", "orcl"}, 40);
        FAIL() << "a direct login reached a server on port 1";
    } catch (const kxConnection::exception& e) {
        // 12541 is Oracle's "no listener", so the descriptor was well formed and the attempt got
        // as far as the network.
        EXPECT_EQ(e.m_code, 12541) << wxString(e);
    }
    EXPECT_EQ(kxConnection::SessionCounter(), next);

    // A copy is a second session with the same login and name.
    auto c = dbtest::ConnectScott();
    // The copy takes over the display name with its number, so the counter has moved by one for
    // two sessions. It does not take over the connect id.
    kxConnection copy(*c);
    EXPECT_EQ(copy.GetDisplayName(), c->GetDisplayName());
    EXPECT_TRUE(copy.GetConnectId().empty());
    EXPECT_EQ(kxConnection::SessionCounter(), next + 1);
    kxQuery q(&copy, "select 1 from dual");
    EXPECT_FALSE(q.eof());
    copy.Disconnect();
    c->Disconnect();

    // The bracket in the host would close its own entry in the descriptor and add a second host.
    // The login is refused and the counter stays where it was.
    EXPECT_THROW(kxConnection("", "SCOTT", Login().scottPassword, 0,
                              {"127.0.0.1)(HOST=elsewhere", "1521", "SID", "orcl"}, 40),
                 kxConnection::exception);
    EXPECT_EQ(kxConnection::SessionCounter(), next + 1);
}

// A statement that runs until it is cancelled.
const char* const kEndless =
    "select count(*) from emp a, emp b, emp c, emp d, emp e, emp f, emp g, emp h";

// A worker thread keeps the session busy with an endless statement while the main thread checks
// that each other use is turned away at once, then cancels the worker and checks that the session
// can be used again.
TEST(ConnectionDbTest, BusySessionRefusesAtOnceAndCancelEndsTheWorker)
{
    auto c = dbtest::ConnectScott();
    // Atomic because the worker sets these while the main thread reads them.
    std::atomic<bool> done{false};
    std::atomic<bool> started{false};
    std::atomic<int> workerCode{0};
    std::thread worker([&] {
        started = true;
        try {
            // The constructor runs the statement, so the worker stays inside it until the cancel
            // makes it throw.
            kxQuery q(c.get(), kEndless);
        } catch (const kxConnection::exception& e) {
            workerCode = e.m_code;
        }
        done = true;
    });
    // However the test ends, the worker is stopped and joined.
    struct Stopper {
        kxConnection& c;
        std::thread& t;
        // Destroying a thread that is still joinable terminates the program, and a failed ASSERT
        // returns early. The cancel must come before the join, which would otherwise wait for the
        // endless statement. As the stopper is declared after the worker, it is destroyed first.
        ~Stopper()
        {
            if (t.joinable()) {
                c.cancelAll();
                t.join();
            }
        }
    } stopper{*c, worker};

    // Give the worker time to take the guard and reach the server.
    while (!started)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The flag is set just before the query is built, so it does not prove that the statement is
    // running yet; the pause covers the rest.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_FALSE(done) << "the long statement ended by itself, code " << workerCode;

    const auto start = std::chrono::steady_clock::now();
    try {
        kxQuery q(c.get(), "select 1 from dual");
        ADD_FAILURE() << "a query ran on a busy session";
    } catch (const kxConnection::exception& e) {
        EXPECT_EQ(wxString(e), "Task is running. Please Wait");
        // The code -999 is the class's own and not an Oracle number, so callers can tell a busy
        // session from a server error.
        EXPECT_EQ(e.m_code, -999);
        EXPECT_EQ(e.m_position, 1);
        EXPECT_EQ(e.m_sql, "select 1 from dual");
    }
    EXPECT_TRUE(c->IsConnected());
    // Both must throw: a silent return would let the caller believe that its transaction had been
    // ended.
    for (auto op : {&kxConnection::commit, &kxConnection::rollback}) {
        try {
            (c.get()->*op)();
            ADD_FAILURE() << "commit or rollback passed silently on a busy session";
        } catch (const kxConnection::exception& e) {
            EXPECT_EQ(e.m_code, -999);
        }
    }
    EXPECT_THROW(c->parse("select 1 from dual"), kxConnection::exception);
    EXPECT_THROW(c->executeStmt(), kxConnection::exception);
    std::vector<kxWValue> none;
    EXPECT_THROW(c->execute("select 1 from dual", none), kxConnection::exception);
    // Unlike the calls above, this one does not throw when the session is busy.
    c->SetServerOutput(true);  // returns at once, changing nothing
    EXPECT_FALSE(c->GetServerOutput());
    // The time limit shows that the refusals did not queue behind the worker, and the next check
    // that the session was busy throughout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(done);

    c->cancelAll();
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // 1013 is Oracle's code for a cancelled operation. It is read after the join, when the worker
    // has surely stored it.
    EXPECT_EQ(workerCode, 1013);

    // The guard was released on the worker's way out.
    kxQuery q(c.get(), "select 1 from dual");
    EXPECT_FALSE(q.eof());
    c->commit();
    c->Disconnect();
}

TEST(ConnectionDbTest, ExecuteParseAndDirectBinds)
{
    dbtest::RecreateUser("VZ_DATA_EXEC", "pw");
    auto c = dbtest::Connect("VZ_DATA_EXEC", "pw");
    std::vector<kxWValue> none;
    // Windows line ends, inside a statement or after it, must not make it fail.
    c->execute("create table conn_exec_t (id number(4),\r\n name varchar2(20))", none);
    c->execute("insert into conn_exec_t values (1, 'one')\r\n", none);
    c->parse("insert into conn_exec_t values (:id, :name)");
    // The binds refer to these variables, so both have to stay alive until executeStmt has run.
    int id = 2;
    wchar_t name[] = L"two";
    ASSERT_TRUE(OCI_BindInt(c->GetStatement(), L":id", &id));
    ASSERT_TRUE(OCI_BindString(c->GetStatement(), L":name", name, 0));
    c->executeStmt();
    c->commit();
    {
        kxQuery q(c.get(), "select count(*) from conn_exec_t");
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.readValue().toInt(), 2);
    }

    // Each thread prepares on its own statement: another thread's parse does
    // not replace this thread's prepared call.
    c->parse("insert into conn_exec_t values (3, 'three')");
    // The join makes sure the other parse has happened before the execute. Were the statement
    // shared, the delete would run and leave 0 rows instead of 3.
    std::thread other([&] { c->parse("delete from conn_exec_t"); });
    other.join();
    c->executeStmt();
    {
        kxQuery q(c.get(), "select count(*) from conn_exec_t");
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.readValue().toInt(), 3);
    }

    try {
        c->execute("select * from no_such_table_here", none);
        FAIL();
    } catch (const kxConnection::exception& e) {
        EXPECT_EQ(e.m_code, 942);
        EXPECT_EQ(e.m_sql, "select * from no_such_table_here");
        // The position counts from 0: "select * from " is 14 characters long, so the table name
        // begins at 14.
        EXPECT_EQ(e.m_position, 14);
    }
    c->execute("drop table conn_exec_t", none);
    c->Disconnect();
}

TEST(ConnectionDbTest, OutParametersOfABlock)
{
    auto c = dbtest::ConnectScott();
    // Each placeholder is "o_" followed by the entry's name in the list below.
    c->parse("begin :o_N := 3000000000; :o_D := 2.5; :o_S := 'hello'; :o_T := sysdate; "
             ":o_B := 7; :o_W := 98765432109876543210.123456; end;");
    // The type decides which member of value is filled: text for 0 and 1, date for 5, i for 15.
    // The IN entry has no placeholder in the block and its value stays 0.
    std::vector<t_ListOut> outs(7);
    outs[0].name = "N"; outs[0].mode = "OUT"; outs[0].type = 1; outs[0].scale = 0;
    outs[1].name = "D"; outs[1].mode = "IN/OUT"; outs[1].type = 1; outs[1].scale = 2;
    outs[2].name = "S"; outs[2].mode = "OUT"; outs[2].type = 0; outs[2].size = 0;
    outs[3].name = "T"; outs[3].mode = "OUT"; outs[3].type = 5;
    outs[4].name = "IGNORED"; outs[4].mode = "IN"; outs[4].type = 1;
    outs[5].name = "B"; outs[5].mode = "OUT"; outs[5].type = 15;
    outs[6].name = "W"; outs[6].mode = "OUT"; outs[6].type = 1; outs[6].scale = 0;
    c->execute(outs);
    // A NUMBER comes back as its decimal text whatever its declared scale,
    // beyond an int and beyond the digits of a double too.
    ASSERT_NE(outs[0].value.text, nullptr);
    EXPECT_STREQ(outs[0].value.text, L"3000000000");
    ASSERT_NE(outs[1].value.text, nullptr);
    EXPECT_STREQ(outs[1].value.text, L"2.5");
    ASSERT_NE(outs[6].value.text, nullptr);
    EXPECT_STREQ(outs[6].value.text, L"98765432109876543210.123456");
    ASSERT_NE(outs[2].value.text, nullptr);
    EXPECT_STREQ(outs[2].value.text, L"hello");
    ASSERT_NE(outs[3].value.date, nullptr);
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    EXPECT_TRUE(OCI_DateGetDateTime(outs[3].value.date, &y, &m, &d, &h, &mi, &s));
    EXPECT_GE(y, 2020);
    EXPECT_EQ(outs[4].value.i, 0);
    EXPECT_EQ(outs[5].value.i, 7);
    // The texts and the date now belong to the caller: texts are released with delete[], the date
    // through OCILIB.
    for (int i : {0, 1, 2, 6})
        delete[] outs[i].value.text;
    OCI_DateFree(outs[3].value.date);
    c->Disconnect();
}

TEST(ConnectionDbTest, ChangePasswordChecksTheOldOneAndKeepsTheNew)
{
    const wxString user = "VZ_DATA_PWCHG";
    dbtest::RecreateUser(user, "first1");
    kxConnection c(Login().connect, user, "first1", 0, {}, 500);

    // A double quote in the new password is refused, and the old one stays in force, as the next
    // change still starts from it.
    EXPECT_THROW(c.ChangePassword("first1", "has\"quote"), kxConnection::exception);
    c.ChangePassword("first1", "second2");
    // The stored password has to follow the change, because Reconnect and the copy log in with it.
    EXPECT_EQ(c.m_password, "second2");

    // Reconnect and a copy log in with the new password.
    c.Reconnect();
    kxConnection copy(c);
    kxQuery q(&copy, "select user from dual");
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(wxString(q.readValue()), user);
    copy.Disconnect();
    c.Disconnect();
    EXPECT_THROW(kxConnection(Login().connect, user, "first1", 0, {}, 500),
                 kxConnection::exception);
}

}  // namespace
