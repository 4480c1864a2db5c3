/*
 * Worksheet windows are driven here inside a real frame: a test opens sheets through SheetFrame,
 * puts text in the editor, sends events or calls a method, and compares the tab captions, status
 * bar and files on disk with what it expects. Modal dialogs are answered by expectation objects
 * passed to wxTEST_DIALOG, which record what the dialog showed and return the button id. What the
 * tests have in common is a temporary configuration directory. The recovery test also forks child
 * processes that die by a signal, then restores their text in the parent.
 */
#include <gtest/gtest.h>

#include <wx/checklst.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/listctrl.h>
#include <wx/testing.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "app/exit_dialog.h"
#include "app/recover_dialog.h"
#include "core/recover_file.h"
#include "editor/text_ctrl.h"
#include "sheet_frame.h"
#include "widgets/menu_tool_bar.h"

namespace {

using vz::test::ReadFile;
using vz::test::TempDir;

// Masks off the file type and keeps the permission bits, so a private file gives 0600. A file that
// cannot be examined gives -1, which matches no mode, so a missing file fails the comparison as
// well.
int ModeOf(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return -1;
    return info.st_mode & 0777;
}

// Answers the exit dialog: records its entries, unchecks those named in
// `uncheck`, then presses OK or Cancel.
class ExpectExitDialog : public wxExpectModalBase<kxExitDlg, ExpectExitDialog> {
public:
    // The array is borrowed and must outlive the dialog. Entries are appended, so a caller that
    // reuses one array has to clear it between two dialogs.
    ExpectExitDialog(wxArrayString* seen, int answer) : m_seen(seen), m_answer(answer) {}

protected:
    int OnInvoked(kxExitDlg* dialog) const override
    {
        // OnInvoked is const, so the findings leave through the pointer. The check state is added
        // to the text, which lets one comparison such as "... [x]" cover both the entry and its
        // mark.
        wxCheckListBox* list = dialog->GetList();
        for (unsigned i = 0; i < list->GetCount(); ++i)
            m_seen->Add(list->GetString(i) + (list->IsChecked(i) ? " [x]" : " [ ]"));
        return m_answer;
    }

private:
    wxArrayString* m_seen;
    int m_answer;
};

// Googletest builds a new fixture object for each test, so each one starts with its own directory.
// As a member it also outlives the SheetFrame that the test body creates on top of it.
class WorksheetTest : public testing::Test {
protected:
    TempDir config;
};

TEST_F(WorksheetTest, ANewWorksheetShowsOnlyItsEditorAndTools)
{
    wstest::SheetFrame f(config);
    kxSqlWindow* sheet = f.AddSheet();
    // Stops the test here, because the lines below dereference the pointer.
    ASSERT_NE(sheet, nullptr);
    // The number is read back from the static counter instead of being written out, so the check
    // does not depend on how many untitled sheets earlier tests opened in the same process.
    EXPECT_EQ(f.tab->GetPageText(0), wxString::Format("SQL Editor: Untitled%d.sql",
                                                       TabCtrl::UntitledCounter()));
    EXPECT_FALSE(sheet->GetInnerSplitter()->IsSplit());
    EXPECT_FALSE(sheet->GetOuterSplitter()->IsSplit());
    wxToolBar* tools = sheet->GetToolBar();
    EXPECT_FALSE(tools->GetToolEnabled(kxSqlWindow::ID_STOP));
    EXPECT_FALSE(tools->GetToolEnabled(kxSqlWindow::ID_EXPAND));
    EXPECT_TRUE(tools->GetToolEnabled(kxSqlWindow::ID_RUN));
    for (int id : {kxSqlWindow::ID_STOP_ON_ERROR, kxSqlWindow::ID_EDITABLE,
                   kxSqlWindow::ID_SCAN_DEFINES}) {
        EXPECT_FALSE(tools->GetToolState(id));
        EXPECT_TRUE(tools->GetToolShortHelp(id).EndsWith("(OFF)"));
    }
    // The toggle tools report their state in their help.
    for (int round = 0; round < 2; ++round) {
        // ToggleTool changes the button's state without sending an event, so the click is sent by
        // hand afterwards. Round 0 switches the tool on and round 1 switches it off again.
        tools->ToggleTool(kxSqlWindow::ID_EDITABLE, round == 0);
        wxCommandEvent click(wxEVT_MENU, kxSqlWindow::ID_EDITABLE);
        sheet->ProcessWindowEvent(click);
        EXPECT_EQ(sheet->IsEditable(), round == 0);
        EXPECT_EQ(tools->GetToolShortHelp(kxSqlWindow::ID_EDITABLE),
                  round == 0 ? "Editable(ON)" : "Editable(OFF)");
    }
    sheet->GetEditor()->SetText("select 1\nfrom dual");
    sheet->GetEditor()->GotoPos(sheet->GetEditor()->GetLength());
    sheet->UpdatePos();
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(0), " 2:10");
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(1), "Lines: 2");
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(4), "Modified");
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(5), "Insert");
    vz::test::SaveScreenshot(f.frame, wxString(std::getenv("VZ_BINARY_DIR")) + "/worksheet_new.png");

    // Ctrl+R in the editor asks for a run, Ctrl+Shift+R does not; the editor
    // sees both keys.
    int runs = 0;
    int editorKeys = 0;
    // This handler is bound last, so it is tried first, and it does not skip the event. The
    // command ends at the counter and does not go on to a handler bound before it.
    sheet->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++runs; }, kxSqlWindow::ID_RUN);
    sheet->GetEditor()->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& key) {
        ++editorKeys;
        // Without Skip the key would end at this counter, and the handlers bound before it would
        // not see it.
        key.Skip();
    });
    // The shifted key goes first, so the count must still be 0 after it and becomes 1 with the
    // plain key. In the other order the expected numbers would no longer fit.
    for (bool shift : {true, false}) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = 'R';
        key.SetControlDown(true);
        key.SetShiftDown(shift);
        key.SetEventObject(sheet->GetEditor());
        sheet->GetEditor()->GetEventHandler()->ProcessEvent(key);
        // Pending events are handled before the count is read, so a run request that is queued
        // rather than sent directly is counted too.
        vz::test::Pump(30);
        EXPECT_EQ(runs, shift ? 0 : 1);
    }
    EXPECT_EQ(editorKeys, 2);
}

TEST_F(WorksheetTest, SaveCloseProposesTheNameAndTakesTheFile)
{
    wstest::SheetFrame f(config);
    kxSqlWindow* sheet = f.AddSheet();
    sheet->GetEditor()->SetText("select 'Smith' from dual");
    const int untitled = TabCtrl::UntitledCounter();
    // The caption is given its modified form by hand. From "SQL Editor: Untitled4.sql*" the dialog
    // must propose just "Untitled4", without prefix, extension or star.
    f.tab->SetPageText(0, wxString::Format("SQL Editor: Untitled%d.sql*", untitled));

    class ExpectSaveAs : public wxExpectModalBase<wxFileDialog, ExpectSaveAs> {
    public:
        ExpectSaveAs(wxString* proposed, wxString path, int answer)
            : m_proposed(proposed), m_path(std::move(path)), m_answer(answer) {}

    protected:
        // The proposed name has to be read before SetPath, which replaces it with the path the
        // test wants.
        int OnInvoked(wxFileDialog* dialog) const override
        {
            *m_proposed = dialog->GetFilename();
            dialog->SetPath(m_path);
            return m_answer;
        }

    private:
        wxString* m_proposed;
        wxString m_path;
        int m_answer;
    };

    wxString proposed;
    // Starts as true so that the false checked after the cancelled dialog must come from
    // SaveClose.
    bool result = true;
    wxTEST_DIALOG(result = sheet->SaveClose(), ExpectSaveAs(&proposed, wxString(), wxID_CANCEL));
    EXPECT_FALSE(result);
    EXPECT_EQ(proposed, wxString::Format("Untitled%d", untitled));
    EXPECT_TRUE(sheet->GetEditor()->GetModify());
    EXPECT_TRUE(sheet->IsUntitled());

    // A file that cannot be written: nothing changes, false again.
    const wxString unwritable = wxString::FromUTF8(config.file("no/such/folder/a.sql"));
    // The folders in this path do not exist in the fresh directory, so the dialog is accepted and
    // the failure comes from the writing itself.
    wxTEST_DIALOG(result = sheet->SaveClose(), ExpectSaveAs(&proposed, unwritable, wxID_OK));
    EXPECT_FALSE(result);
    EXPECT_TRUE(sheet->GetEditor()->GetModify());
    EXPECT_TRUE(sheet->IsUntitled());

    const wxString path = wxString::FromUTF8(config.file("script.sql"));
    vz::test::Pump(30);
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(4), "Modified");
    wxTEST_DIALOG(result = sheet->SaveClose(), ExpectSaveAs(&proposed, path, wxID_OK));
    EXPECT_TRUE(result);
    EXPECT_FALSE(sheet->GetEditor()->GetModify());
    EXPECT_EQ(sheet->GetFileName(), path);
    EXPECT_TRUE(sheet->Exists());
    EXPECT_EQ(f.tab->GetPageText(0), "SQL Editor: script.sql");
    // The file starts with the three bytes of the UTF-8 byte order mark, followed by the text as
    // it stood in the editor.
    EXPECT_EQ(ReadFile(config.file("script.sql")), "\xEF\xBB\xBFselect 'Smith' from dual");
    vz::test::Pump(30);
    EXPECT_EQ(sheet->GetStatusBar()->GetStatusText(4), "") << "saved text is not shown as modified";
}

TEST_F(WorksheetTest, ClosingTheWindowListsEveryModifiedWorksheetAndACancelKeepsItOpen)
{
    wstest::SheetFrame f(config);
    kxSqlWindow* first = f.AddSheet();
    kxSqlWindow* second = f.AddSheet();
    f.AddSheet();  // unmodified: not listed
    first->GetEditor()->SetText("select 1 from dual");
    second->GetEditor()->SetText("select 2 from dual");

    // Cancel in the dialog: the window stays, nothing is written.
    wxArrayString seen;
    // Starts as true, so the false below must come from Close, which returns false when the window
    // refuses to close.
    bool closed = true;
    wxTEST_DIALOG(closed = f.frame->Close(), ExpectExitDialog(&seen, wxID_CANCEL));
    EXPECT_FALSE(closed);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], f.tab->GetPageText(0) + " [x]");
    EXPECT_EQ(seen[1], f.tab->GetPageText(1) + " [x]");

    // OK, then the first Save As is cancelled: still open, its page selected,
    // both texts kept, no layout written.
    seen.clear();
    // The third page, which is unmodified, is selected first. Finding page 0 selected afterwards
    // then proves that the close moved to the sheet whose Save As was cancelled.
    f.tab->SetSelection(2);
    // The expectations are used up in order: the exit dialog, then a single Save As. A second Save
    // As for the other sheet would meet no expectation and fail, so the cancel has to end the
    // whole close.
    wxTEST_DIALOG(closed = f.frame->Close(), ExpectExitDialog(&seen, wxID_OK),
                  wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL).Describe("save as"));
    EXPECT_FALSE(closed);
    EXPECT_FALSE(f.frame->IsBeingDeleted());
    EXPECT_EQ(f.tab->GetSelection(), 0);
    EXPECT_EQ(first->GetEditor()->GetText(), "select 1 from dual");
    EXPECT_EQ(second->GetEditor()->GetText(), "select 2 from dual");
    // A new wxFileConfig reads what is on disk now, not values that the frame may still hold in
    // memory.
    wxFileConfig settings(wxEmptyString, wxEmptyString,
                          wxString::FromUTF8(config.file("vantreldev.ini")));
    EXPECT_FALSE(settings.HasEntry("/General/AuiLayout"));
}

TEST_F(WorksheetTest, ClosingAPageAsksAndCancelKeepsIt)
{
    wstest::SheetFrame f(config);
    kxSqlWindow* sheet = f.AddSheet();
    sheet->GetEditor()->SetText("select 1 from dual");
    // The answer to "had changed" decides whether the page may close.
    for (const auto& [answer, allowed] : {std::pair{wxID_CANCEL, false}, {wxID_NO, true}}) {
        // The event is sent by hand and only its verdict is read. The notebook itself is not
        // closing the page, so the same sheet can be asked twice, first with Cancel and then with
        // No.
        wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, f.tab->GetId());
        close.SetEventObject(f.tab);
        close.SetSelection(0);
        wxTEST_DIALOG(f.tab->GetEventHandler()->ProcessEvent(close),
                      wxExpectModal<wxMessageDialog>(answer).Describe("had changed"));
        EXPECT_EQ(close.IsAllowed(), allowed) << answer;
    }
}

TEST_F(WorksheetTest, RecoveryEntriesAreAppendedAndPrivate)
{
    wstest::SheetFrame f(config);
    kxSqlWindow* sheet = f.AddSheet();
    sheet->SaveRecover();  // unmodified: nothing
    EXPECT_EQ(recovery::RecoverCount(wxString::FromUTF8(config.path())), 0);

    sheet->GetEditor()->SetText("create user u identified by secret;");
    f.tab->SetPageText(0, "SQL Editor: Untitled3.sql*");
    sheet->SaveRecover();
    // The second save of the same sheet must add an entry with its own file, ~rc2.tmp, and leave
    // ~rc1.tmp in place.
    sheet->SaveRecover();
    const auto entries = recovery::ReadEntries(wxString::FromUTF8(config.path()));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].originaName, "Untitled3");
    EXPECT_EQ(entries[0].type, "SQL");
    EXPECT_EQ(entries[1].backupFilename, wxString::FromUTF8(config.file("~rc2.tmp")));
    // The literal is split because "c" is a hexadecimal digit: written in one piece, the last
    // escape would swallow it and no longer mean the byte BF.
    EXPECT_EQ(ReadFile(config.file("~rc1.tmp")), "\xEF\xBB\xBF" "create user u identified by secret;");
    // The saved text can contain passwords, as this one does, so the index and both text files
    // must be readable by their owner alone.
    for (const char* name : {"recover.ini", "~rc1.tmp", "~rc2.tmp"})
        EXPECT_EQ(ModeOf(config.file(name)), 0600) << name;
}

// A process killed by a signal while a worksheet holds unsaved text leaves
// that text recoverable, and the next login offers it back.
TEST_F(WorksheetTest, AFatalSignalLeavesTheTextRecoverableAndTheNextLoginOffersIt)
{
    wstest::SheetFrame f(config);
    kxSqlWindow* sheet = f.AddSheet();
    sheet->GetEditor()->SetText("insert into t values (1, 'Smith');");
    const wxString caption = f.tab->GetPageText(0);
    // Runs in the parent before the forks, so each child inherits the prepared state and has
    // nothing left to do but install the handlers and raise the signal.
    recovery::RenderSnapshot(wxString::FromUTF8(config.path()));

    // Both children start from the same parent state. The count is still 1 after the second, so
    // its entry replaces the first one instead of being added to it.
    for (int signal : {SIGSEGV, SIGTERM}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Installed in the child only, so the signal handling of the test process stays as it
            // was.
            recovery::InstallSignalHandlers();
            raise(signal);
            // Reached only if the signal did not end the process. _exit leaves without running the
            // parent's cleanup in the copy, and WIFSIGNALED below then reports the failure.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The handlers must save the text and still let the process die by the original signal, so
        // that its parent sees the true cause.
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(ModeOf(config.file("recover.ini")), 0600);
        EXPECT_EQ(ModeOf(config.file("~rc1.tmp")), 0600);
        EXPECT_EQ(ReadFile(config.file("~rc1.tmp")),
                  "\xEF\xBB\xBF" "insert into t values (1, 'Smith');");
        ASSERT_EQ(recovery::RecoverCount(wxString::FromUTF8(config.path())), 1);
    }

    class AcceptAll : public wxExpectModalBase<kxRecover, AcceptAll> {
    protected:
        int OnInvoked(kxRecover* dialog) const override
        {
            EXPECT_EQ(dialog->GetList()->GetItemCount(), 1);
            EXPECT_EQ(dialog->GetList()->GetItemText(0, 3), "SQL");
            // Every column side by side, the long backup path whole.
            int columns = 0;
            for (int col = 0; col < dialog->GetList()->GetColumnCount(); ++col)
                columns += dialog->GetList()->GetColumnWidth(col);
            EXPECT_LE(columns, dialog->GetList()->GetClientSize().GetWidth());
            return wxID_OK;
        }
    };
    // The old page count is also the index of the page that recovery adds at the end.
    const size_t before = f.tab->GetPageCount();
    wxTEST_DIALOG(f.frame->RecoverAuto(), AcceptAll());
    ASSERT_EQ(f.tab->GetPageCount(), before + 1);
    auto* recovered = dynamic_cast<kxSqlWindow*>(f.tab->GetPage(before));
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(recovered->GetEditor()->GetText(), "insert into t values (1, 'Smith');");
    EXPECT_TRUE(recovered->GetEditor()->GetModify());
    EXPECT_TRUE(recovered->IsUntitled());
    // BeforeLast drops the extension and whatever follows it. A sheet captioned "SQL Editor:
    // Untitled4.sql" comes back as "SQL Editor: Untitled4(Recover)".
    EXPECT_EQ(f.tab->GetPageText(before),
              "SQL Editor: " + CaptionFileName(caption).BeforeLast('.') + "(Recover)");
    // Once the text is back in a sheet, the index and the text file must be gone, or the next
    // login would offer the same entry again.
    EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(config.file("recover.ini"))));
    EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(config.file("~rc1.tmp"))));
}

}  // namespace
