/*
 * Checks in a real GUI setting that DBMS_OUTPUT lines printed in a session end up in the log that
 * the message manager keeps for it. The tests swap the global msgManager for one on a temporary
 * frame, install the program's database host, run a PL/SQL block, poll, and pump events before
 * reading the log. Afterwards the old manager goes back and the host is cleared.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "app/db_host_install.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "db/db_host.h"
#include "db/query.h"
#include "support/gui_helpers.h"

namespace {

TEST(ConnectionServerOutputDbGuiTest, PolledLinesReachTheSessionsLog)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "output");
    MessageManager* saved = msgManager;
    msgManager = new MessageManager(frame);
    // The data layer reaches the Output pane through the program's host.
    InstallDbHost();

    auto c = dbtest::ConnectScott();
    c->SetServerOutput(true);
    EXPECT_TRUE(c->GetServerOutput());
    std::vector<kxWValue> none;
    c->execute("begin dbms_output.put_line('first line'); dbms_output.put_line('second'); end;",
               none);
    c->PollServerOutput();
    vz::test::Pump(20);

    // The log is looked up by the connection's display name; the cast gives null both for a
    // missing log and for one of another type.
    auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(c->GetDisplayName()));
    ASSERT_NE(log, nullptr);
    const wxArrayString lines = log->GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].Contains("first line")) << lines[0];
    EXPECT_TRUE(lines[1].Contains("second")) << lines[1];

    c->SetServerOutput(false);
    EXPECT_FALSE(c->GetServerOutput());
    c->Disconnect();
    msgManager = saved;
    SetDbHost(nullptr);
    // Destroy() on a top-level window defers the deletion to the event loop, hence the last Pump.
    frame->Destroy();
    vz::test::Pump(20);
}

// A session killed by a DBA and reconnected still collects what
// DBMS_OUTPUT prints while its flag (shown by the tool bar) says ON.
TEST(ConnectionServerOutputDbGuiTest, AReconnectedSessionKeepsCollectingOutput)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "output");
    MessageManager* saved = msgManager;
    msgManager = new MessageManager(frame);
    InstallDbHost();

    auto c = dbtest::ConnectScott();
    c->SetServerOutput(true);
    auto dba = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
    wxString sid, serial;
    {
        kxQuery own(c.get(), "select sys_context('USERENV', 'SID') from dual");
        sid = wxString(own.readValue());
    }
    {
        // Oracle reuses SIDs, so KILL SESSION wants the serial number too: SID 42 with serial 7
        // becomes '42,7'.
        kxQuery row(dba.get(), "select serial# from v$session where sid = " + sid);
        ASSERT_FALSE(row.eof());
        serial = wxString(row.readValue());
    }
    std::vector<kxWValue> none;
    dba->execute("ALTER SYSTEM KILL SESSION '" + sid + "," + serial + "' IMMEDIATE", none);
    EXPECT_THROW(c->execute("begin null; end;", none), kxConnection::exception);

    c->Reconnect();
    EXPECT_TRUE(c->GetServerOutput());
    // Server output is not switched on again here. DBMS_OUTPUT's buffer belongs to the server
    // session, and the new session starts without one, so this line arrives only if Reconnect()
    // carried the setting over.
    c->execute("begin dbms_output.put_line('after the reconnect'); end;", none);
    c->PollServerOutput();
    vz::test::Pump(20);
    auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(c->GetDisplayName()));
    ASSERT_NE(log, nullptr);
    const wxArrayString lines = log->GetLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.Last().Contains("after the reconnect")) << lines.Last();

    c->Disconnect();
    dba->Disconnect();
    msgManager = saved;
    SetDbHost(nullptr);
    frame->Destroy();
    vz::test::Pump(20);
}

}  // namespace
