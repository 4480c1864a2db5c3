#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/testing.h>

#include <chrono>
#include <functional>

#include "connection_sandbox.h"
#include "core/message_manager.h"
#include "db/query.h"
#include "editor/goto_dialog.h"
#include "editor/text_ctrl.h"
#include "sheet_frame.h"
#include "support/toolkit_log.h"
#include "worksheet/data_grid.h"
#include "worksheet/param_dialog.h"
#include "worksheet/result_tab.h"
#include "worksheet/sql_grid_panel.h"
#include "worksheet/result_preview.h"

namespace {

using vz::test::Pump;

class WorksheetRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        dbtest::RecreateUser("WS_GUI", "pw");
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::Connect("WS_GUI", "pw").release());
        sheet = frame->AddSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->GetConnection(), nullptr);
    }
    void TearDown() override
    {
        SetResultTabMaker(nullptr);
        // The frame deletes its sessions without ending them; an open
        // transaction would keep the next test from dropping the user.
        if (frame && frame->tab->GetConnection())
            frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }

    void Run(const wxString& text)
    {
        sheet->GetEditor()->SetText(text);
        sheet->Executing();
        ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet));
    }
    wxArrayString MessageLines() const
    {
        wxArrayString lines;
        for (int i = 0; i < sheet->GetMessagePane()->GetNumberOfLines(); ++i)
            if (!sheet->GetMessagePane()->GetLineText(i).empty())
                lines.Add(sheet->GetMessagePane()->GetLineText(i));
        return lines;
    }
    bool HasMarker(int line, int marker) const
    {
        return (sheet->GetEditor()->MarkerGet(line) & (1 << marker)) != 0;
    }

    vz::test::FailOnToolkitComplaints quiet;
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
    kxSqlWindow* sheet = nullptr;
};

TEST_F(WorksheetRunTest, AScriptShowsEachResultAndStoresTheTextAsTyped)
{
    Run("create table t (a number, b varchar2(20));\ninsert into t values (1, 'Smith');\n"
        "select * from t;\n");
    const wxArrayString lines = MessageLines();
    ASSERT_EQ(lines.size(), 3u) << sheet->GetMessagePane()->GetValue();
    EXPECT_TRUE(lines[0].StartsWith("[1]: Statement process in "));
    EXPECT_TRUE(lines[1].StartsWith("[2]: 1 row(s) inserted in "));
    EXPECT_TRUE(lines[2].StartsWith("[3]: Statement process in "));
    EXPECT_TRUE(HasMarker(0, TextCtrl::MARKER_SQL_ACTION));
    EXPECT_TRUE(HasMarker(1, TextCtrl::MARKER_SQL_ACTION));
    EXPECT_TRUE(HasMarker(2, TextCtrl::MARKER_SQL_SELECT));
    EXPECT_FALSE(HasMarker(2, TextCtrl::MARKER_SQL_RUN));
    EXPECT_TRUE(sheet->GetInnerSplitter()->IsSplit());
    EXPECT_TRUE(sheet->GetOuterSplitter()->IsSplit());
    ASSERT_EQ(sheet->GetResultNotebook()->GetPageCount(), 1u);
    EXPECT_EQ(sheet->GetResultNotebook()->GetPageText(0), "Result1");
    auto* preview = dynamic_cast<ResultPreview*>(sheet->GetResultNotebook()->GetPage(0));
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->GetList()->GetItemCount(), 1);
    EXPECT_EQ(preview->GetList()->GetItemText(0, 1), "Smith");
    EXPECT_TRUE(sheet->GetToolBar()->GetToolEnabled(kxSqlWindow::ID_RUN));
    EXPECT_FALSE(sheet->GetToolBar()->GetToolEnabled(kxSqlWindow::ID_STOP));
    EXPECT_TRUE(sheet->GetToolBar()->GetToolEnabled(kxSqlWindow::ID_EXPAND));
    vz::test::SaveScreenshot(frame->frame,
                             wxString(std::getenv("VZ_BINARY_DIR")) + "/worksheet_run.png");

    // The next run starts clean: an error is marked and the caret is on it.
    Run("select 1 from dual;\nselect * from no_such_table;\n");
    EXPECT_EQ(sheet->GetResultNotebook()->GetPageCount(), 1u);
    EXPECT_TRUE(HasMarker(1, TextCtrl::MARKER_SQL_ERROR));
    EXPECT_FALSE(HasMarker(0, TextCtrl::MARKER_SQL_ACTION));
    EXPECT_TRUE(sheet->GetMessagePane()->GetValue().Contains("ORA-00942"));
}

TEST_F(WorksheetRunTest, ScanDefinesAsksAndBindsTheValuesAsTyped)
{
    class EnterName : public wxExpectModalBase<kxParamGet, EnterName> {
    protected:
        int OnInvoked(kxParamGet* dialog) const override
        {
            dialog->GetGrid()->SetPropertyValue("NAME", wxString("O'Brien"));
            return wxID_OK;
        }
    };
    // The program's result tab, whose grid reports its row to the worksheet.
    RegisterResultGrid();
    std::vector<kxWValue> none;
    sheet->GetConnection()->execute("create table emp (empno number, ename varchar2(10))", none);
    sheet->GetConnection()->execute("insert into emp values (7369, 'SMITH')", none);
    // A result shown before: the result tabs come back at the size they had.
    Run("select ename from emp;\n");
    sheet->GetToolBar()->ToggleTool(kxSqlWindow::ID_SCAN_DEFINES, true);
    sheet->GetEditor()->SetText("select * from emp where ename = :name");
    // As typed: the caret at the end, moved to the statement as it runs.
    sheet->GetEditor()->GotoPos(sheet->GetEditor()->GetLength());
    Pump(20);
    wxCommandEvent run(wxEVT_MENU, kxSqlWindow::ID_RUN);
    wxTEST_DIALOG(sheet->ProcessWindowEvent(run), EnterName());
    // The run ends, its result tab opens and the worksheet's status line
    // changes, all in idle time before GTK next lays the window out: so it
    // goes now and then, and the status line then painted the new tab.
    for (int i = 0; i < 400 && sheet->IsRunning(); ++i) {
        wxMilliSleep(5);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet));
    EXPECT_EQ(STCMapStore()["NAME"], "O'Brien");
    EXPECT_FALSE(sheet->GetMessagePane()->GetValue().Contains("ERROR"))
        << sheet->GetMessagePane()->GetValue();
    ASSERT_EQ(sheet->GetResultNotebook()->GetPageCount(), 1u);
    auto* tab = dynamic_cast<kxSqlGridPanel*>(sheet->GetResultNotebook()->GetPage(0));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetGrid()->GetNumberRows(), 0);
    EXPECT_EQ(tab->GetQuery()->GetSql(), "select * from emp where ename = :name");
    // The status line keeps what the result tab said over the editor's late
    // report of the caret moved at the start, until the caret moves again.
    Pump(100);
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(0).utf8_string(), "No rows returned.");
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(5).utf8_string(), "Read Only");
    sheet->GetEditor()->GotoPos(6);
    Pump(100);
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(0).utf8_string(), " 1:7");
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(5).utf8_string(), "Insert");
}

TEST_F(WorksheetRunTest, StopEndsALongCallWithinASecondAndRunWorksAgain)
{
    sheet->GetEditor()->SetText("begin dbms_lock.sleep(30); end;\n/\n");
    sheet->Executing();
    Pump(500);
    ASSERT_TRUE(sheet->IsRunning());
    EXPECT_TRUE(sheet->GetToolBar()->GetToolEnabled(kxSqlWindow::ID_STOP));
    EXPECT_FALSE(sheet->GetToolBar()->GetToolEnabled(kxSqlWindow::ID_RUN));
    const auto stop = std::chrono::steady_clock::now();
    wxCommandEvent press(wxEVT_MENU, kxSqlWindow::ID_STOP);
    sheet->ProcessWindowEvent(press);
    ASSERT_TRUE(wstest::SheetFrame::WaitRun(sheet, 5000));
    EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(1));
    EXPECT_TRUE(sheet->GetMessagePane()->GetValue().Contains("ORA-01013"))
        << sheet->GetMessagePane()->GetValue();
    EXPECT_TRUE(sheet->GetToolBar()->GetToolEnabled(kxSqlWindow::ID_RUN));

    Run("select 42 from dual;\n");
    EXPECT_EQ(sheet->GetResultNotebook()->GetPageCount(), 1u);
}

TEST_F(WorksheetRunTest, ClosingAWorksheetDuringARunStopsItsWorkerFirst)
{
    sheet->GetEditor()->SetText("begin dbms_lock.sleep(30); end;\n/\n");
    sheet->Executing();
    Pump(500);
    ASSERT_TRUE(sheet->IsRunning());
    const auto start = std::chrono::steady_clock::now();
    frame->tab->DeletePage(frame->tab->GetPageIndex(sheet));
    Pump(100);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The session is free again.
    kxQuery after(frame->tab->GetConnection(), "select 1 from dual");
    EXPECT_FALSE(after.eof());
}

}  // namespace

namespace {

bool Within(wxWindow* window, wxWindow* outer)
{
    for (wxWindow* w = window; w; w = w->GetParent())
        if (w == outer)
            return true;
    return false;
}

// Each command gives the keyboard to what it opens or acts on, and a message
// takes it from nowhere.
TEST_F(WorksheetRunTest, EachCommandGivesTheKeyboardToWhatItOpensOrActsOn)
{
    RegisterResultGrid();
    Run("create table kb (n number primary key, s varchar2(10));\n"
        "insert into kb values (1, 'a');\ncommit;\n");
    kxSqlWindow* other = frame->AddSheet();
    ASSERT_NE(other, nullptr);
    TextCtrl* editor = sheet->GetEditor();
    auto result = [&] {
        return dynamic_cast<kxSqlGridPanel*>(sheet->GetResultNotebook()->GetPage(0));
    };
    auto show = [&](kxSqlWindow* page) {
        frame->tab->SetSelection(frame->tab->GetPageIndex(page));
        Pump(50);
    };
    auto clickRowLabel = [&](int row) {
        vzgrid::wxGrid* grid = result()->GetGrid();
        wxWindow* labels = grid->GetGridRowLabelWindow();
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.m_x = 5;
        press.m_y = grid->GetRowTop(row) + 2;
        press.SetEventObject(labels);
        labels->HandleWindowEvent(press);
        wxMouseEvent release(wxEVT_LEFT_UP);
        release.m_x = press.m_x;
        release.m_y = press.m_y;
        release.SetEventObject(labels);
        labels->HandleWindowEvent(release);
    };
    auto f5 = [&] {
        wxWindow* focused = wxWindow::FindFocus();
        ASSERT_NE(focused, nullptr);
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_F5;
        key.SetEventObject(focused);
        key.ResumePropagation(wxEVENT_PROPAGATE_MAX);
        focused->HandleWindowEvent(key);
    };
    auto gridHasIt = [&] {
        return result() && result()->GetGrid() && Within(wxWindow::FindFocus(), result()->GetGrid());
    };
    auto editorHasIt = [&] { return wxWindow::FindFocus() == editor; };

    const struct {
        const char* command;
        std::function<void()> act;
        std::function<bool()> keyboardWhereItBelongs;
    } cases[] = {
        {"the first failing statement of a session, the Output pane hidden",
         [&] {
             // The Output list once had the keyboard; GTK remembers it.
             if (MessageLog* general = msgManager->FindLog(GeneralLogName()))
                 general->SetFocus();
             Pump(20);
             frame->frame->ShowOutputWindow(false);
             editor->SetFocus();
             Pump(20);
             Run("select * from no_such_table;\n");
         },
         editorHasIt},
        {"Insert Row after a tab switch",
         [&] {
             sheet->SetEditable(true);
             Run("select * from kb;\n");
             show(other);
             show(sheet);
             editor->SetFocus();
             Pump(20);
             wxCommandEvent insert(wxEVT_TOOL, kxSqlGridPanel::ID_INSERT);
             result()->GetEventHandler()->ProcessEvent(insert);
             Pump(20);
         },
         gridHasIt},
        {"a click on a row number after F5",
         [&] {
             result()->UndoEdit();
             result()->GetGrid()->SetFocus();
             Pump(20);
             f5();
             Pump(100);
             editor->SetFocus();
             Pump(20);
             clickRowLabel(0);
             Pump(20);
         },
         gridHasIt},
        {"F5 after that click",
         [&] {
             // The new grid may take the old one's address.
             result()->GetGrid()->SetName("before F5");
             f5();
             Pump(100);
             EXPECT_NE(result()->GetGrid()->GetName(), wxString("before F5")) << "the query did not run again";
         },
         gridHasIt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        c.act();
        EXPECT_TRUE(c.keyboardWhereItBelongs())
            << "the keyboard is in " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName()
                                                                : L"nothing");
    }

    // Go to Line with letters in its field: Escape and the close box cancel.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        GoToDialog dialog(editor, editor);
        dialog.Show();
        dialog.GetLineField()->SetValue("ab");
        dialog.GetLineField()->SetFocus();
        Pump(20);
        if (escape) {
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = WXK_ESCAPE;
            key.SetEventObject(dialog.GetLineField());
            key.ResumePropagation(wxEVENT_PROPAGATE_MAX);
            dialog.GetLineField()->HandleWindowEvent(key);
        } else {
            dialog.Close();
        }
        Pump(20);
        EXPECT_FALSE(dialog.IsShown());
    }
}

}  // namespace
