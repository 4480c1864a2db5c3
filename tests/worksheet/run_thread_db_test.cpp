/*
 * Runs scripts on a worker thread against a real session and checks the events it posts, the
 * queries it hands back and what the database holds afterwards. The worker posts to an EventSink,
 * which stores the events under a lock and wakes the waiting test. In these tests status 0 marks
 * the start of a statement, 1 its success, -1 a failure and 3 the end of the script. Worker and
 * test share one connection, so a test waits for the end and joins the thread before it queries
 * the session itself.
 */
#include <gtest/gtest.h>

#include <wx/event.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/statement_event.h"
#include "worksheet/run_thread.h"

namespace {

// Collects what a worker posts, in order, as the worksheet would receive it.
class EventSink : public wxEvtHandler {
public:
    // Overriding QueueEvent stores the event right on the worker's thread, so no event loop has to
    // run. The sink takes ownership, and the cast relies on the worker posting kxStatementEvent
    // objects and no others.
    void QueueEvent(wxEvent* event) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_events.emplace_back(static_cast<kxStatementEvent*>(event));
        m_changed.notify_all();
    }

    // Waits for the status-3 event; false after the timeout.
    bool WaitFinished(std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The condition is tested before the wait as well, so an event that came earlier is not
        // missed. Only the newest event counts.
        return m_changed.wait_for(lock, timeout, [this] {
            return !m_events.empty() && m_events.back()->GetStatementStatus() == STATEMENT_FINISHED;
        });
    }
    bool WaitStarted(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, timeout, [this] { return !m_events.empty(); });
    }

    std::vector<int> Statuses()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<int> statuses;
        for (const auto& e : m_events)
            statuses.push_back(e->GetStatementStatus());
        return statuses;
    }
    // Reads without the lock, so call it once the worker has finished.
    const kxStatementEvent& At(size_t i) { return *m_events.at(i); }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<kxStatementEvent>> m_events;
};

// Adds the newline that each line of a sheet would have. firstLine is where the script starts in
// the sheet, and the lines in the events are counted from it.
RunScript Script(std::initializer_list<const char*> lines, int firstLine = 0)
{
    RunScript script;
    script.firstLine = firstLine;
    for (const char* line : lines)
        script.lines.push_back(wxString::FromUTF8(line) + "\n");
    return script;
}

class RunThreadTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The user is made anew for each test, so a test can create table t without meeting the
        // one from the test before.
        dbtest::RecreateUser("WS_RUN", "pw");
        c = dbtest::Connect("WS_RUN", "pw");
    }
    void TearDown() override
    {
        if (c)
            c->Disconnect();
    }

    // Runs the script to its end; the queries of its SELECTs are kept.
    void Run(RunScript script, const MapParameters& values = MapParameters(100),
             RunSettings settings = RunSettings())
    {
        kxThread worker(&sink, c.get(), std::move(script), values, settings);
        ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
        ASSERT_TRUE(sink.WaitFinished());
        // The sink keeps the events of earlier runs, so on a second Run the wait above may be met
        // by an old finish event. The join is what makes sure that this script is over before its
        // results are taken.
        worker.Wait();
        // The queries now belong to results, which also grows from run to run: a second Run adds
        // behind the first one's entries.
        for (kxQuery* q : worker.TakeResults())
            results.emplace_back(q);
    }

    wxString Single(const wxString& sql)
    {
        kxQuery q(c.get(), sql);
        EXPECT_FALSE(q.eof());
        return q.readValue();
    }

    std::unique_ptr<kxConnection> c;
    EventSink sink;
    std::vector<std::unique_ptr<kxQuery>> results;
};

TEST_F(RunThreadTest, AScriptRunsStatementByStatementAndKeepsTextAsTyped)
{
    Run(Script({"create table t (a number, b varchar2(20));", "insert into t values (1, 'Smith');",
                "select * from t;"}));
    // Start and end of statement k, counted from 0, stand at 2k and 2k + 1, with the closing 3
    // after them. So At(5) is the end of the SELECT.
    EXPECT_EQ(sink.Statuses(), (std::vector<int>{0, 1, 0, 1, 0, 1, 3}));
    EXPECT_TRUE(sink.At(1).GetMessage().StartsWith("[1]: Statement process in "));
    EXPECT_TRUE(sink.At(3).GetMessage().StartsWith("[2]: 1 row(s) inserted in "));
    EXPECT_TRUE(sink.At(5).GetMessage().StartsWith("[3]: Statement process in "));
    EXPECT_EQ(sink.At(2).GetCurrentLine(), 1);
    EXPECT_EQ(sink.At(5).GetSqlType(), 0);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_FALSE(results[0]->eof());
    // readValue moves on by one column with each call, and eof turns true after the last column of
    // the last row.
    EXPECT_EQ(wxString(results[0]->readValue()), "1");
    EXPECT_EQ(wxString(results[0]->readValue()), "Smith");
    EXPECT_TRUE(results[0]->eof());
}

TEST_F(RunThreadTest, BindValuesTravelAsBindVariablesNeverAsText)
{
    Run(Script({"create table t (a number, b varchar2(40));"}));
    MapParameters values(100);
    values["A"] = "7";
    // Pasted into the statement, this text would close the literal and drop the table. Table t
    // still holding one row with the whole text shows that it went as a value.
    values["B"] = "O'Brien'); drop table t; --";
    values["NAME"] = "O'Brien";
    Run(Script({"insert into t values (:a, :b);", "select b from t where a = :a;",
                "select a from t where b = :name;"}),
        values);
    EXPECT_EQ(Single("select count(*) from t"), "1");
    EXPECT_EQ(Single("select b from t"), "O'Brien'); drop table t; --");
    ASSERT_EQ(results.size(), 2u) << sink.At(sink.Statuses().size() - 2).GetMessage();
    // The query keeps the statement exactly as typed.
    EXPECT_EQ(results[0]->GetSql(), "select b from t where a = :a");
    ASSERT_FALSE(results[0]->eof());
    EXPECT_EQ(wxString(results[0]->readValue()), "O'Brien'); drop table t; --");
    EXPECT_TRUE(results[1]->eof());

    // Without a value a name binds NULL.
    Run(Script({"select count(*) from t where b = :nothing;"}));
    ASSERT_EQ(results.size(), 3u);
    ASSERT_FALSE(results[2]->eof());
    EXPECT_EQ(wxString(results[2]->readValue()), "0");
}

TEST_F(RunThreadTest, AFailureIsReportedAndStopOnErrorEndsTheScript)
{
    Run(Script({"select * from no_such_table;", "create table t (a number);"}));
    EXPECT_EQ(sink.Statuses(), (std::vector<int>{0, -1, 0, 1, 3}));
    EXPECT_TRUE(sink.At(1).GetMessage().StartsWith("ERROR : ORA-00942")) << sink.At(1).GetMessage();
    EXPECT_EQ(sink.At(1).GetErrorCode(), 942);

    // A sink of its own, so the statuses start from an empty list and not behind those of the
    // first run.
    EventSink second;
    RunSettings settings;
    settings.stopOnError = true;
    kxThread worker(&second, c.get(), Script({"bad statement here;", "drop table t;"}, 4),
                    MapParameters(100), settings);
    ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(second.WaitFinished());
    worker.Wait();
    EXPECT_EQ(second.Statuses(), (std::vector<int>{0, -1, 3}));
    EXPECT_EQ(second.At(0).GetCurrentLine(), 4);
    // Table t is still there, so the DROP after the failed statement did not run.
    EXPECT_EQ(Single("select count(*) from user_tables where table_name = 'T'"), "1");
}

TEST_F(RunThreadTest, StopBreaksTheRunningCallAtOnceAndRunsNothingAfter)
{
    Run(Script({"create table t (a number);"}));
    EventSink events;
    // A PL/SQL block contains semicolons of its own, so the line with the slash is what ends it.
    kxThread worker(&events, c.get(),
                    Script({"begin dbms_lock.sleep(30); end;", "/", "insert into t values (1);"}),
                    MapParameters(100), RunSettings());
    ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(events.WaitStarted(std::chrono::seconds(10)));
    // The start event says only that the statement is about to run. The pause gives the call time
    // to reach the server, so that the stop meets it there.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto stop = std::chrono::steady_clock::now();
    worker.CancelExecute();
    ASSERT_TRUE(events.WaitFinished(std::chrono::seconds(5)));
    // The sleep would last 30 seconds, so ending within one shows that the call itself was broken
    // off.
    EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(1));
    worker.Wait();
    EXPECT_EQ(events.Statuses(), (std::vector<int>{0, -1, 3}));
    EXPECT_TRUE(events.At(1).GetMessage().Contains("ORA-01013")) << events.At(1).GetMessage();
    EXPECT_EQ(Single("select count(*) from t"), "0");
}

TEST_F(RunThreadTest, AParserErrorEndsTheScriptAtItsLine)
{
    Run(Script({"select 1 from dual;", "variable x wrongtype", "select 2 from dual;"}, 6));
    const std::vector<int> statuses = sink.Statuses();
    ASSERT_GE(statuses.size(), 3u);
    EXPECT_EQ(statuses.back(), 3);
    EXPECT_EQ(statuses[statuses.size() - 2], -1);
    const kxStatementEvent& error = sink.At(statuses.size() - 2);
    EXPECT_TRUE(error.GetMessage().StartsWith("Parser error : Line 7, ")) << error.GetMessage();
    EXPECT_EQ(error.GetCurrentLine(), 7);
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace
namespace {

// The server's text travels with a note of what the user wrote: a literal the
// user left open must not swallow the note and move the server's complaint.
TEST_F(RunThreadTest, ALiteralLeftOpenIsReportedAsSuch)
{
    Run(Script({"select 'a from dual"}));
    ASSERT_EQ(sink.Statuses(), (std::vector<int>{0, -1, 3}));
    EXPECT_EQ(sink.At(1).GetMessage(), "ERROR : ORA-01756: quoted string not properly terminated");
}

}  // namespace
