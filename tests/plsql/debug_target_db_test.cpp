// The target thread on a sandbox session: a session that cannot be prepared
// for debugging reports once and stays off; handed blocks run on the thread,
// whether one runs is answered at once, and a stop request ends an idle
// thread.
#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/stopwatch.h>

#include <memory>
#include <vector>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/statement_event.h"
#include "plsql/debug_statement.h"
#include "plsql/debug_target.h"

namespace {

class EventSink : public wxEvtHandler {
public:
    EventSink() { Bind(kxEVT_STATEMENT, [this](kxStatementEvent& e) { messages.push_back(e.GetMessage()); }); }
    std::vector<wxString> messages;
};

TEST(DebugTargetDbTest, RunsHandedBlocksAndAnswersAtOnce)
{
    std::unique_ptr<kxConnection> user = dbtest::ConnectScott();
    EventSink sink;
    wxString id;
    kxDebugee target(user.get(), id, &sink);
    if (!target.IsReady()) {
        // A server without DBMS_DEBUG: exactly one report, with the reason.
        sink.ProcessPendingEvents();
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_NE(sink.messages[0].Find("Initail Debug Session failed: "), wxNOT_FOUND);
    }
    ASSERT_NE(target.Session(), nullptr);
    ASSERT_EQ(target.Run(), wxTHREAD_NO_ERROR);
    EXPECT_FALSE(target.IsSQLExists());

    wxStopWatch watch;
    target.SetSQL("BEGIN DBMS_LOCK.SLEEP(0.6); END;");
    EXPECT_TRUE(target.IsSQLExists());
    EXPECT_LT(watch.Time(), 300);
    while (target.IsSQLExists() && watch.Time() < 10000)
        wxMilliSleep(20);
    EXPECT_FALSE(target.IsSQLExists());
    EXPECT_GE(watch.Time(), 500);

    // A failing block is reported, not raised.
    const size_t before = sink.messages.size();
    target.SetSQL("BEGIN RAISE_APPLICATION_ERROR(-20001, 'broken'); END;");
    watch.Start();
    while (target.IsSQLExists() && watch.Time() < 10000)
        wxMilliSleep(20);
    sink.ProcessPendingEvents();
    ASSERT_EQ(sink.messages.size(), before + 1);
    EXPECT_NE(sink.messages.back().Find("Debugee::Target session: ORA-20001"), wxNOT_FOUND);

    target.SetAbort();
    watch.Start();
    target.Delete();
    EXPECT_LT(watch.Time(), 2000);
}

}  // namespace

// A kept call runs again with each use's values, an in text longer than its
// first room included, and its outs are each run's own; a second use while
// the first holds it runs a call of its own.
TEST(DebugStatementDbTest, AKeptCallRunsAgainWithEachUsesValues)
{
    std::unique_ptr<kxConnection> user = dbtest::ConnectScott();
    DebugCalls calls(*user);
    const wxString block = "BEGIN :ret := LENGTH(:text) + :add; :echo := SUBSTR(:text, 1, 3) || :add; END;";
    struct Use {
        wxString text;
        int add;
        int ret;
        const char* echo;
    };
    const Use uses[] = {
        {"abc", 1, 4, "abc1"},
        {wxString('x', 300), 2, 302, "xxx2"},
        {"hello", -5, 0, "hel-5"},
        {"z", 0, 1, "z0"},
    };
    for (const Use& use : uses) {
        DebugStatement st(calls, block);
        st.BindText(L":text", use.text);
        st.BindInt(L":add", use.add);
        st.OutInt(L":ret");
        st.OutText(L":echo", 20);
        st.Execute();
        EXPECT_EQ(st.Int(L":ret"), use.ret) << use.add;
        EXPECT_EQ(st.Text(L":echo"), use.echo) << use.add;
    }
    DebugStatement held(calls, block);
    DebugStatement other(calls, block);
    other.BindText(L":text", "pq");
    other.BindInt(L":add", 7);
    other.OutInt(L":ret");
    other.OutText(L":echo", 20);
    other.Execute();
    EXPECT_EQ(other.Int(L":ret"), 9);
    EXPECT_EQ(other.Text(L":echo"), "pq7");
}
