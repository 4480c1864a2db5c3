// A statement sent from a window that waits for another session's row lock:
// the window thread goes on handling events, the box with Cancel shows in
// front of the window and centred on it, and Cancel ends the wait with the
// server's error while the session's earlier work stays as it was.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

#include "db/connection.h"
#include "db/query.h"
#include "sandbox/test_access.h"
#include "support/gui_helpers.h"
#include "widgets/database_wait.h"

namespace {

std::unique_ptr<kxConnection> Connect(const char* user, const char* password)
{
    return std::make_unique<kxConnection>(wxString::FromUTF8(sandbox::test::ConnectString()),
                                          user, password, 0, std::vector<wxString>(), 500);
}

wxString One(kxConnection& session, const wxString& sql)
{
    kxQuery query(&session, sql);
    return query.eof() ? wxString("<none>") : wxString(query.readValue());
}

// Calls `tick` every 20 ms while it lives, counting the calls.
class Ticker : public wxTimer {
public:
    explicit Ticker(std::function<void()> tick) : m_tick(std::move(tick)) { Start(20); }
    void Notify() override
    {
        ++count;
        if (m_tick)
            m_tick();
    }
    int count = 0;

private:
    std::function<void()> m_tick;
};

class DatabaseWait : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(sandbox::test::ConnectString().empty()) << "no sandbox test instance";
        ASSERT_EQ(sandbox::test::RecreateUser("WAIT_T", "wait"), "");
        a = Connect("WAIT_T", "wait");
        b = Connect("WAIT_T", "wait");
        std::vector<kxWValue> none;
        a->execute("CREATE TABLE t (id NUMBER PRIMARY KEY, v VARCHAR2(10))", none);
        a->execute("INSERT INTO t VALUES (1, 'old')", none);
        a->commit();
        frame = new wxFrame(nullptr, wxID_ANY, "wait", wxPoint(100, 80), wxSize(700, 500));
        frame->Show();
        vz::test::Pump(50);
        saved = database_wait::Delay();
    }

    void TearDown() override
    {
        database_wait::SetDelay(saved);
        if (frame)
            frame->Destroy();
        vz::test::Pump(20);
        for (auto* s : {a.get(), b.get()})
            if (s)
                s->Disconnect();
    }

    std::unique_ptr<kxConnection> a, b;
    wxFrame* frame = nullptr;
    int saved = 500;
};

TEST_F(DatabaseWait, AWaitKeepsTheWindowAnsweringAndCancelEndsItLeavingTheDataAsItWas)
{
    std::vector<kxWValue> none;
    // Earlier work of the waiting session, not yet committed.
    a->execute("INSERT INTO t VALUES (2, 'mine')", none);
    // The other session holds row 1.
    b->execute("UPDATE t SET v = 'theirs' WHERE id = 1", none);

    // A button of the window: a click while the call waits is held back.
    auto* button = new wxButton(frame, wxID_ANY, "Other");
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });

    database_wait::SetDelay(500);
    wxStopWatch clock;
    long shownAt = -1;
    bool boxModal = false;
    bool frameEnabledBefore = false;
    wxRect boxRect;
    Ticker ticker([&] {
        wxWindow* box = database_wait::ShownBox();
        if (!box && shownAt < 0 && !frameEnabledBefore) {
            frameEnabledBefore = frame->IsEnabled();
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
        }
        if (!box || shownAt >= 0)
            return;
        shownAt = clock.Time();
        boxModal = static_cast<wxDialog*>(box)->IsModal();
        boxRect = box->GetScreenRect();
        // What a user's click on Cancel sends.
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(box);
        box->GetEventHandler()->AddPendingEvent(click);
    });

    int code = 0;
    wxString message;
    try {
        database_wait::Execute(frame, *a, "UPDATE t SET v = 'new' WHERE id = 1");
        ADD_FAILURE() << "the update did not wait";
    } catch (const kxConnection::exception& e) {
        code = e.GetCode();
        message = e;
    }
    const int ticks = ticker.count;
    ticker.Stop();

    EXPECT_EQ(code, 1013) << message;
    EXPECT_TRUE(message.Contains("ORA-01013")) << message;
    // The window thread handled its timer all along, and the box came after
    // the delay, centred on the frame.
    EXPECT_GE(shownAt, 450);
    EXPECT_GE(ticks, 10);
    // Before the box the window keeps its state, its input held back; the
    // box is modal, as any dialog.
    EXPECT_TRUE(frameEnabledBefore);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(boxModal);
    const wxRect frameRect = frame->GetScreenRect();
    EXPECT_NEAR(boxRect.GetX() + boxRect.GetWidth() / 2, frameRect.GetX() + frameRect.GetWidth() / 2, 4);
    EXPECT_NEAR(boxRect.GetY() + boxRect.GetHeight() / 2, frameRect.GetY() + frameRect.GetHeight() / 2, 40);
    // Afterwards: no box, the frame takes input again.
    EXPECT_EQ(database_wait::ShownBox(), nullptr);
    EXPECT_TRUE(frame->IsEnabled());

    // Only the cancelled statement was undone: the session's insert is
    // still there, row 1 is as the session last saw it, and the session
    // goes on working.
    EXPECT_EQ(One(*a, "SELECT COUNT(*) FROM t WHERE id = 2"), "1");
    EXPECT_EQ(One(*a, "SELECT v FROM t WHERE id = 1"), "old");
    b->rollback();
    a->commit();
    auto check = Connect("WAIT_T", "wait");
    EXPECT_EQ(One(*check, "SELECT v FROM t WHERE id = 1"), "old");
    EXPECT_EQ(One(*check, "SELECT COUNT(*) FROM t"), "2");
    check->Disconnect();
}

TEST_F(DatabaseWait, AQuickCallShowsNoBoxRunsOnceAndPassesItsErrorOn)
{
    database_wait::SetDelay(2000);
    bool boxSeen = false;
    Ticker ticker([&] { boxSeen = boxSeen || database_wait::ShownBox(); });

    database_wait::Execute(frame, *a, "INSERT INTO t VALUES (3, 'once')");
    EXPECT_EQ(One(*a, "SELECT COUNT(*) FROM t WHERE id = 3"), "1");

    int code = 0;
    try {
        database_wait::Run(frame, *a, [&] { kxQuery query(a.get(), "SELECT * FROM no_such_table"); });
    } catch (const kxConnection::exception& e) {
        code = e.GetCode();
    }
    EXPECT_EQ(code, 942);
    // A wait that ends on its own before the delay shows nothing.
    EXPECT_FALSE(boxSeen);
    EXPECT_EQ(database_wait::ShownBox(), nullptr);
    a->rollback();
}

}  // namespace
