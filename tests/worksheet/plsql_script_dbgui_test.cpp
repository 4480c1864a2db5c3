// PL/SQL in the worksheet window: a unit created with compilation errors is
// marked on its line and said so in the messages, and what a block prints
// with DBMS_OUTPUT reaches the session's Output log once the run ends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "editor/text_ctrl.h"
#include "sheet_frame.h"

namespace {

// Runs PL/SQL in a real worksheet window and checks what the user sees: markers in the editor, the
// message pane and the session's output log. Run puts the text in the editor, executes it and
// waits for the end, after which the tests read the window's state.
class WorksheetPlsqlTest : public testing::Test {
protected:
    void SetUp() override
    {
        dbtest::RecreateUser("WS_PLSQL", "pw");
        // The connection is released to the frame, so TearDown reaches it through frame->tab and
        // must disconnect it before the frame is reset.
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect("WS_PLSQL", "pw").release());
        sheet = frame->AddSheet();
        ASSERT_NE(sheet, nullptr);
    }
    void TearDown() override
    {
        if (frame && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }

    // A failed ASSERT here leaves only this helper; the calling test goes on.
    void Run(const wxString& text)
    {
        sheet->GetEditor()->SetText(text);
        sheet->Executing();
        ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet));
    }
    bool HasMarker(int line, int marker) const
    {
        // MarkerGet gives a bit mask with one bit for each marker number; lines count from 0.
        return (sheet->GetEditor()->MarkerGet(line) & (1 << marker)) != 0;
    }

    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
    kxSqlWindow* sheet = nullptr;
};

TEST_F(WorksheetPlsqlTest, AUnitWithCompilationErrorsIsMarkedAndSaidSo)
{
    Run("create or replace procedure good is\nbegin\n  null;\nend;\n/\n"
        "create or replace procedure bad is\nbegin\n  undeclared_thing;\nend;\n/\n");
    const wxString messages = sheet->GetMessagePane()->GetValue();
    EXPECT_TRUE(HasMarker(0, TextCtrl::MARKER_SQL_ACTION));
    EXPECT_FALSE(HasMarker(0, TextCtrl::MARKER_SQL_ERROR));
    EXPECT_TRUE(HasMarker(5, TextCtrl::MARKER_SQL_ERROR));
    // One line for the good unit and two for the bad one, whose warning has its own.
    EXPECT_EQ(messages.Freq('\n'), 3u) << messages;
    EXPECT_TRUE(messages.Contains("[2]: Statement process in ")) << messages;
    EXPECT_TRUE(messages.Contains("\nWarning : ORA-24344: success with compilation error\n")) << messages;
    if (const char* shots = std::getenv("VZ_SCREENSHOT_DIR"))
        vz::test::SaveScreenshot(frame->frame, wxString(shots) + "/worksheet_compile_warning.png");
}

TEST_F(WorksheetPlsqlTest, ABlocksOutputReachesTheOutputLogAfterTheRun)
{
    kxConnection* session = sheet->GetConnection();
    // Switched on before the run, so that the block's lines are there to be fetched, and off again
    // at the end.
    session->SetServerOutput(true);
    Run("begin\n  for i in 1 .. 3 loop\n    dbms_output.put_line('line ' || i);\n  end loop;\nend;\n/\n");
    // Lets pending window events run before the log is read.
    vz::test::Pump(50);
    auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(session->GetDisplayName()));
    ASSERT_NE(log, nullptr);
    wxString all;
    for (const wxString& line : log->GetLines())
        all << line << "\n";
    EXPECT_TRUE(all.Contains("line 1\n") && all.Contains("line 2\n") && all.Contains("line 3\n")) << all;
    session->SetServerOutput(false);
}

}  // namespace
