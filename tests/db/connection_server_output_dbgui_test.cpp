#include <gtest/gtest.h>
#include <wx/frame.h>

#include "app/db_host_install.h"
#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "db/db_host.h"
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
    frame->Destroy();
    vz::test::Pump(20);
}

}  // namespace
