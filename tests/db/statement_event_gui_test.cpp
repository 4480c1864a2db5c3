/*
 * Checks how events travel between threads and windows. A worker posts statement events to a
 * frame, whose event table hands them to a handler on the main thread once the event loop runs.
 * The second test sends a key event to a nested control and expects it at the panel registered
 * with CEventPropagator.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <atomic>
#include <thread>

#include "db/statement_event.h"
#include "support/gui_helpers.h"

namespace {

class StatusWindow : public wxFrame {
public:
    StatusWindow() : wxFrame(nullptr, wxID_ANY, "status") {}

    // Keeps a copy, because the event object is gone once it has been dispatched.
    void OnStatement(kxStatementEvent& e)
    {
        onMainThread = wxIsMainThread();
        received.push_back(e);
    }

    bool onMainThread = false;
    std::vector<kxStatementEvent> received;

    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(StatusWindow, wxFrame)
    EVT_KX_STATEMENT(StatusWindow::OnStatement)
wxEND_EVENT_TABLE()

TEST(StatementEventGuiTest, AnEventPostedByAWorkerReachesTheWindowWithAllFields)
{
    // Created with new, since a top-level window is released through Destroy().
    StatusWindow* w = new StatusWindow;
    std::thread worker([w] {
        kxStatementEvent e(kxEVT_STATEMENT, 4242);
        e.SetStatementStatus(0).SetCurrentLine(3);
        w->GetEventHandler()->AddPendingEvent(e);
        // The poster reuses its event: the window must get the copies.
        e.SetStatementStatus(-1).SetCurrentLine(10).SetErrorOffset(13).SetErrorPos(5)
            .SetErrorCode(942).SetSqlType(0);
        // The error line is relative to the current line: 1 on top of 10 is read back as 11.
        e.SetErrorLine(1);
        e.SetMessage("ERROR : ORA-00942: table or view does not exist");
        e.SetDbAlias("SCOTT@SANDBOX(1)");
        w->GetEventHandler()->AddPendingEvent(e);
    });
    worker.join();
    // After the join both events are queued, but they are delivered only while the loop is pumped.
    // The limit of 40 rounds keeps a lost event from hanging the test.
    for (int i = 0; i < 40 && w->received.size() < 2; ++i)
        vz::test::Pump(25);

    ASSERT_EQ(w->received.size(), 2u);
    EXPECT_TRUE(w->onMainThread);
    const kxStatementEvent& started = w->received[0];
    EXPECT_EQ(started.GetStatementStatus(), 0);
    EXPECT_EQ(started.GetCurrentLine(), 3);
    EXPECT_EQ(started.GetId(), 4242);
    const kxStatementEvent& failed = w->received[1];
    EXPECT_EQ(failed.GetStatementStatus(), -1);
    EXPECT_EQ(failed.GetCurrentLine(), 10);
    EXPECT_EQ(failed.GetErrorOffset(), 13);
    EXPECT_EQ(failed.GetErrorLine(), 11);
    EXPECT_EQ(failed.GetErrorPos(), 5);
    EXPECT_EQ(failed.GetErrorCode(), 942);
    EXPECT_EQ(failed.GetSqlType(), 0);
    EXPECT_EQ(failed.GetMessage(), "ERROR : ORA-00942: table or view does not exist");
    EXPECT_EQ(failed.GetDbAlias(), "SCOTT@SANDBOX(1)");
    w->Destroy();
    // Destroy() only schedules the deletion of a frame, and pumping lets it happen before the next
    // test.
    vz::test::Pump(20);
}

// Key events do not climb to parent windows by themselves, so the panel, two levels above the text
// control, sees this one only through the registration.
TEST(StatementEventGuiTest, KeysInNestedControlsReachTheRegisteredPanel)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "keys");
    wxPanel* panel = new wxPanel(frame);
    wxPanel* inner = new wxPanel(panel);
    wxTextCtrl* text = new wxTextCtrl(inner, wxID_ANY);
    int panelKeys = 0;
    panel->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent&) { ++panelKeys; });
    CEventPropagator::registerFor(panel);
    // A null window must be tolerated.
    CEventPropagator::registerFor(nullptr);

    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'R';
    key.SetControlDown(true);
    key.SetEventObject(text);
    text->GetEventHandler()->ProcessEvent(key);
    // Exactly one: passing through the inner panel must not deliver the key twice.
    EXPECT_EQ(panelKeys, 1);
    frame->Destroy();
    vz::test::Pump(20);
}

}  // namespace
