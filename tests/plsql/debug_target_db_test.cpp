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
