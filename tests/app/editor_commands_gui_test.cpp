#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/prntbase.h>
#include <wx/sizer.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "app/default_texts.h"
#include "app/main_frame.h"
#include "app/tab_ctrl.h"
#include "core/command_table.h"
#include "core/message_manager.h"
#include "core/options.h"
#include "core/panel_base.h"
#include "core/recent_files.h"
#include "core/sql_sheet.h"
#include "diff/compare_widget.h"
#include "editor/goto_dialog.h"
#include "editor/text_ctrl.h"
#include "objects/difference_dialog.h"
#include "objects/object_panel.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"
#include "support/toolkit_log.h"

namespace {

// A tool tab with an editor, as the frame's commands find it.
class EditorPage : public kxPanelBase {
public:
    EditorPage(wxWindow* parent, mainFrame* frame)
        : kxPanelBase(parent, -1, COMMOM::kxObjectInfo())
    {
        m_editor = new TextCtrl(this, frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_editor, 1, wxEXPAND);
        SetSizer(sizer);
    }
    TextCtrl* GetEditor() override { return m_editor; }
    void init() override {}

private:
    TextCtrl* m_editor;
};

// A worksheet as the frame's file commands and unsaved-work checks see it:
// its text unsaved while the editor holds changes.
class SheetPage : public EditorPage, public SqlSheet {
public:
    using EditorPage::EditorPage;
    bool AskSave() override { return true; }
    bool SaveClose() override { return true; }
    bool Save() override { return false; }
    void SaveRecover() override {}
    bool Exists() override { return !m_file.empty(); }
    wxString GetFileName() const override { return m_file; }
    void SetSavedFile(const wxString& path) override { m_file = path; }
    TextCtrl* GetSheetEditor() override { return GetEditor(); }
    void Print(bool) override {}
    void Executing() override {}
    void SetEditable(bool) override {}
    void StopRun() override {}
    void UpdatePos() override {}
    void SetRecoverFilter(std::function<wxString(const wxString&)>) override {}

private:
    wxString m_file;
};

// An object editor page with a text page, as the view and trigger editors have.
class ObjectEditorPage : public kxObjectPanel {
public:
    ObjectEditorPage(wxWindow* parent, mainFrame* frame)
        : kxObjectPanel(parent, -1, COMMOM::kxObjectInfo(), "panel")
    {
        m_text = new TextCtrl(this, frame);
        GetSizer()->Add(m_text, 1, wxEXPAND);
    }
    TextCtrl* GetEditor() override { return m_text; }

private:
    TextCtrl* m_text;
};

// Answers a file dialog with a path and notes what it was opened with.
class ExpectFile : public wxExpectModalBase<wxFileDialog, ExpectFile> {
public:
    ExpectFile(const wxString& path, wxString* seen, int answer = wxID_OK)
        : m_path(path), m_seen(seen), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        *m_seen = dialog->GetMessage() + "|" + dialog->GetDirectory() + "|" +
                  dialog->GetFilename();
        dialog->SetPath(m_path);
        // The chooser finishes what the path set off while it lives, as it
        // does while a user looks at it: never shown, it would leave that
        // work to run on its destroyed views. A folder that does not exist
        // is what no user can choose: the chooser would go elsewhere.
        if (wxFileName(m_path).DirExists())
            vz::test::Pump(100);
        return m_answer;
    }

private:
    wxString m_path;
    wxString* m_seen;
    int m_answer;
};

class EditorCommandsTest : public testing::Test {
protected:
    // The editor commands must leave the toolkit quiet.
    std::optional<vz::test::FailOnToolkitComplaints> failOnComplaints{std::in_place};

    void SetUp() override
    {
        Options::Initialize();
        vz::test::WriteFile(dir.file("Prefs.cfg"), default_texts::kPrefsCfg);
        vz::test::WriteFile(dir.file("Style.cfg"), default_texts::kStyleCfg);
        vz::test::WriteFile(dir.file("SQL.cfg"), default_texts::kSqlHighlighterCfg);
        ASSERT_TRUE(Options::LoadOptions(dir.file("Prefs.cfg")));
        ASSERT_TRUE(Options::LoadOptions(dir.file("Style.cfg")));
        ASSERT_TRUE(Options::LoadOptions(dir.file("SQL.cfg")));
        Options::AddOption("ConfigPath", wxString::FromUTF8(dir.path()));
        Options::AddOption("File.Prefs", wxString::FromUTF8(dir.file("Prefs")));
        Options::AddOption("Prefs.WorkingDirectory", wxString::FromUTF8(dir.path()));
        const char* binary = std::getenv("VZ_BINARY_DIR");
        ASSERT_NE(binary, nullptr);
        Options::AddOption("BinPath", wxString(binary) + "/share/vantrel");

        frame = new mainFrame(nullptr, wxID_ANY, "Editor commands", wxDefaultPosition,
                              wxSize(900, 600), wxDEFAULT_FRAME_STYLE);
        // Start-up asks for a login; no session is needed here.
        frame->Bind(wxEVT_MENU, [](wxCommandEvent&) {}, ID_NEW_SESSION);
        frame->Show();
        vz::test::Pump(50);
    }
    void TearDown() override
    {
        frame->Destroy();
        vz::test::Pump(10);
    }

    // A session notebook with one editor page, captioned as a worksheet
    // (and taken for one with `sheet`).
    TextCtrl* AddEditorPage(bool sheet = false)
    {
        wxAuiNotebook* sessions = frame->GetMainNotebook();
        tabs = new TabCtrl(nullptr, sessions, ID_SESSION_NOTEBOOK,
                           frame->GetSessionNotebookStyle());
        sessions->AddPage(tabs, "SCOTT@ORCL(1)", true);
        tabs->AddNewEditor(sheet ? new SheetPage(tabs, frame) : new EditorPage(tabs, frame));
        tabs->SetPageText(0, "SQL Editor: Untitled1.sql");
        TextCtrl* editor = frame->currentEditor();
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    bool Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        return frame->ProcessWindowEvent(event);
    }

    wxString GeneralLog() const
    {
        auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(GeneralLogName()));
        return log ? wxJoin(log->GetLines(), '\n') : wxString();
    }

    vz::test::TempDir dir;
    mainFrame* frame = nullptr;
    TabCtrl* tabs = nullptr;
};

TEST_F(EditorCommandsTest, SaveAsAdoptsTheNewPathOnlyAfterTheFileIsWritten)
{
    TextCtrl* editor = AddEditorPage(true);
    editor->SetText("select 1 from dual;\n");
    const wxString start = wxString::FromUTF8(dir.path());
    wxString seen;

    // Cancelled: nothing changes.
    wxTEST_DIALOG(Command(ID_SAVE_AS), ExpectFile(dir.file("x.sql"), &seen, wxID_CANCEL));
    EXPECT_EQ(seen, "Save File As|" + start + "|Untitled1.sql");
    EXPECT_FALSE(wxFileExists(dir.file("x.sql")));

    // A folder that does not exist: the write fails, is reported, and the page
    // keeps its name, its modified text and the old start folder.
    const wxString bad = dir.file("missing") + "/bad.sql";
    {
        wxLogNull quiet;
        // A chooser handed a folder no user could pick leaves work behind
        // for its views after it is gone.
        failOnComplaints.reset();
        wxTEST_DIALOG(Command(ID_SAVE_AS), ExpectFile(bad, &seen));
        vz::test::Pump(100);
        failOnComplaints.emplace();
    }
    EXPECT_FALSE(wxFileExists(bad));
    // Its old name, still marked as modified.
    EXPECT_EQ(tabs->GetPageText(0), "SQL Editor: Untitled1.sql*");
    EXPECT_TRUE(editor->GetModify());
    EXPECT_FALSE(editor->GetLastSaveError().empty());
    EXPECT_NE(GeneralLog().Find("Could not save \"" + bad + "\""), wxNOT_FOUND) << GeneralLog();
    EXPECT_EQ(frame->GetFileHistory()->GetCount(), 0u);
    EXPECT_EQ(Options::GetOption("Prefs.WorkingDirectory"), start);

    // Into another folder: the page takes the file's name, the file goes on
    // top of the recent files and its folder becomes the start folder, also
    // in the preferences file read at the next start.
    ASSERT_TRUE(wxFileName::Mkdir(dir.file("sub")));
    const wxString good = dir.file("sub") + "/report.sql";
    wxTEST_DIALOG(Command(ID_SAVE_AS), ExpectFile(good, &seen));
    EXPECT_TRUE(wxFileExists(good));
    EXPECT_EQ(tabs->GetPageText(0), "SQL Editor: report.sql");
    EXPECT_FALSE(editor->GetModify());
    ASSERT_EQ(frame->GetFileHistory()->GetCount(), 1u);
    EXPECT_EQ(frame->GetFileHistory()->GetHistoryFile(0), good);
    EXPECT_EQ(Options::GetOption("Prefs.WorkingDirectory"), dir.file("sub"));
    Options::Initialize();
    ASSERT_TRUE(Options::LoadOptions(dir.file("Prefs.cfg")));
    EXPECT_EQ(Options::GetOption("Prefs.WorkingDirectory"), dir.file("sub"));
}

TEST_F(EditorCommandsTest, FindAndReplaceDialogsDriveTheCurrentEditor)
{
    TextCtrl* editor = AddEditorPage();
    editor->SetText("alpha beta Alpha alphabet beta");
    editor->GotoPos(7);  // inside "beta"

    // Find starts with the word at the caret; a second Find or a Replace
    // while it is open does nothing.
    Command(ID_FIND);
    wxFindReplaceDialog* dialog = frame->GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Find Text");
    EXPECT_EQ(frame->GetFindData().GetFindString(), "beta");
    Command(ID_FIND);
    Command(ID_REPLACE);
    EXPECT_EQ(frame->GetFindDialog(), dialog);

    struct Case {
        wxEventType type;
        const char* find;
        int flags;
        int selStart, selEnd;
    } cases[] = {
        {wxEVT_FIND, "alpha", wxFR_DOWN, 11, 16},                      // from the caret on
        {wxEVT_FIND_NEXT, "alpha", wxFR_DOWN | wxFR_MATCHCASE, 17, 22},
        {wxEVT_FIND_NEXT, "alpha", wxFR_DOWN | wxFR_WHOLEWORD, 17, 22},  // no wrap: stays
        {wxEVT_FIND_NEXT, "alpha", 0, 11, 16},                          // up flag: backward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        wxFindDialogEvent event(c.type, dialog->GetId());
        event.SetEventObject(dialog);
        event.SetFindString(c.find);
        event.SetFlags(c.flags);
        editor->GetEventHandler()->ProcessEvent(event);  // climbs to the frame
        EXPECT_EQ(editor->GetSelectionStart(), c.selStart);
        EXPECT_EQ(editor->GetSelectionEnd(), c.selEnd);
    }
    // Find Next repeats the last search forward, Find Previous backward.
    Command(ID_FIND_NEXT);
    EXPECT_EQ(editor->GetSelectionStart(), 17);
    Command(ID_FIND_PREVIOUS);
    EXPECT_EQ(editor->GetSelectionStart(), 11);

    // Closing forgets the dialog; Replace then opens the replace dialog with
    // the selection as its find text.
    wxFindDialogEvent close(wxEVT_FIND_CLOSE, dialog->GetId());
    close.SetEventObject(dialog);
    editor->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(frame->GetFindDialog(), nullptr);
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_FIND));
    vz::test::Pump(10);

    editor->SetSelection(6, 10);
    Command(ID_REPLACE);
    dialog = frame->GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Replace Text");
    EXPECT_EQ(frame->GetReplaceData().GetFindString(), "beta");

    wxFindDialogEvent replace(wxEVT_FIND_REPLACE, dialog->GetId());
    replace.SetEventObject(dialog);
    replace.SetFindString("beta");
    replace.SetReplaceString("B");
    replace.SetFlags(wxFR_DOWN);
    editor->GetEventHandler()->ProcessEvent(replace);
    EXPECT_EQ(editor->GetText(), "alpha B Alpha alphabet beta");

    wxFindDialogEvent all(wxEVT_FIND_REPLACE_ALL, dialog->GetId());
    all.SetEventObject(dialog);
    all.SetFindString("alpha");
    all.SetReplaceString("x");
    all.SetFlags(wxFR_DOWN | wxFR_WHOLEWORD | wxFR_MATCHCASE);
    editor->SetSelection(0, 0);
    editor->GetEventHandler()->ProcessEvent(all);
    EXPECT_EQ(editor->GetText(), "x B Alpha alphabet beta");
    editor->Undo();
    EXPECT_EQ(editor->GetText(), "alpha B Alpha alphabet beta");
}

TEST_F(EditorCommandsTest, EditGoToAndBookmarkCommandsActOnTheCurrentEditor)
{
    TextCtrl* editor = AddEditorPage();
    editor->SetText("one\ntwo\nthree\nfour\n");
    editor->GotoPos(0);

    class ExpectGoTo : public wxExpectModalBase<GoToDialog, ExpectGoTo> {
    protected:
        int OnInvoked(GoToDialog* dialog) const override
        {
            dialog->GetLineField()->ChangeValue("3");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            dialog->OnOk(ok);
            return wxID_OK;
        }
    };
    wxTEST_DIALOG(Command(ID_GOTO), ExpectGoTo());
    EXPECT_EQ(editor->GetCurrentLine(), 2);

    const int bookmark = 1 << TextCtrl::MARKER_BOOKMARK;
    Command(ID_TOGGLE_BOOKMARK);
    EXPECT_TRUE(editor->MarkerGet(2) & bookmark);
    editor->GotoLine(0);
    Command(ID_NEXT_BOOKMARK);
    EXPECT_EQ(editor->GetCurrentLine(), 2);
    Command(ID_TOGGLE_BOOKMARK);
    EXPECT_FALSE(editor->MarkerGet(2) & bookmark);
    Command(ID_TOGGLE_BOOKMARK);
    Command(ID_CLEAR_BOOKMARKS);
    EXPECT_FALSE(editor->MarkerGet(2) & bookmark);

    editor->SetSelection(0, 3);
    Command(ID_UPPER);
    EXPECT_EQ(editor->GetLine(0), "ONE\n");
    Command(ID_COMMENT);
    EXPECT_EQ(editor->GetLine(0), "/*ONE*/\n");
    Command(ID_UNDO);
    EXPECT_EQ(editor->GetLine(0), "ONE\n");
    Command(ID_SELECT_ALL);
    EXPECT_EQ(editor->GetSelectedText(), editor->GetText());
}

TEST_F(EditorCommandsTest, EditCommandsReachAnObjectEditorsText)
{
    AddEditorPage();
    auto* page = new ObjectEditorPage(tabs, frame);
    tabs->AddObjectPage(page, COMMOM::kxObjectInfo());
    vz::test::Pump(20);
    ASSERT_EQ(frame->currentEditor(), page->GetEditor());
    page->GetEditor()->SetText("select 1 from dual");
    page->GetEditor()->SelectAll();
    EXPECT_TRUE(Command(ID_UPPER));
    EXPECT_EQ(page->GetEditor()->GetText(), "SELECT 1 FROM DUAL");
}

TEST_F(EditorCommandsTest, EveryCommandIsHarmlessWithoutAnEditor)
{
    const int ids[] = {ID_NEW_SQL, ID_OPEN_SQL, ID_SAVE, ID_SAVE_AS, ID_PRINT,
                       ID_PRINT_PREVIEW, ID_PRINT_SETUP, ID_UNDO, ID_REDO, ID_CUT, ID_COPY,
                       ID_PASTE, ID_SELECT_ALL, ID_COMMENT, ID_UNCOMMENT, ID_UPPER, ID_LOWER,
                       ID_FIND, ID_REPLACE, ID_FIND_NEXT, ID_FIND_PREVIOUS, ID_GOTO,
                       ID_TOGGLE_BOOKMARK, ID_NEXT_BOOKMARK, ID_PREVIOUS_BOOKMARK,
                       ID_CLEAR_BOOKMARKS, ID_CODE_SEARCH, ID_FIND_OBJECTS, ID_FIND_RECYCLE,
                       ID_FORMAT_CODE, ID_FORMAT_CODE_OPTS};
    // Without a session notebook, and then with one whose page has no editor:
    // no dialog opens (the test hook fails on an unexpected one) and nothing
    // crashes.
    for (int round = 0; round < 2; ++round) {
        for (int id : ids) {
            SCOPED_TRACE(id);
            // Open's target is the notebook: with one, it asks for a file.
            if (id == ID_OPEN_SQL && round == 1) {
                wxString seen;
                wxTEST_DIALOG(EXPECT_TRUE(Command(id)),
                              ExpectFile(dir.file("a.sql"), &seen, wxID_CANCEL));
                EXPECT_TRUE(seen.StartsWith("Open File(s)|")) << seen;
                continue;
            }
            EXPECT_TRUE(Command(id));
            EXPECT_EQ(frame->GetFindDialog(), nullptr);
        }
        wxAuiNotebook* sessions = frame->GetMainNotebook();
        tabs = new TabCtrl(nullptr, sessions, ID_SESSION_NOTEBOOK,
                           frame->GetSessionNotebookStyle());
        sessions->AddPage(tabs, "SCOTT@ORCL(1)", true);
        tabs->AddPage(new wxPanel(tabs), "Describe", true);
        ASSERT_EQ(frame->currentEditor(), nullptr);
    }
    EXPECT_TRUE(frame->IsShown());
}

}  // namespace

namespace {

// Answers View Difference: compares two script files, as OK does, and
// closes; the viewer stays open.
class CompareScripts : public wxExpectModalBase<kxDifferenceDlg, CompareScripts> {
public:
    CompareScripts(const wxString& left, const wxString& right, wxWindow** viewer)
        : m_left(left), m_right(right), m_viewer(viewer)
    {
    }

protected:
    int OnInvoked(kxDifferenceDlg* dialog) const override
    {
        for (kxDifferenceDlg::Side* side : {&dialog->Selected(), &dialog->Against()}) {
            side->scriptRadio->SetValue(true);
            side->scriptText->SetValue(side == &dialog->Selected() ? m_left : m_right);
        }
        EXPECT_TRUE(dialog->Comparison());
        *m_viewer = dialog->GetLastViewer();
        return wxID_CANCEL;
    }

private:
    wxString m_left, m_right;
    wxWindow** m_viewer;
};

// The window the keyboard goes to, for the program and for the toolkit: the
// program may name a window that the toolkit does not send the keys to.
bool HasKeyboard(wxWindow* window)
{
    if (!window || wxWindow::FindFocus() != window)
        return false;
    GtkWidget* widget = window->m_wxwindow ? window->m_wxwindow : window->m_widget;
    return widget && gtk_widget_is_focus(widget);
}

}  // namespace

// Each command gives the keyboard to what it opens, at once: a worksheet
// opened from a file, the print preview of the editor's text (the
// worksheet's Print Preview without a result), and the compare viewer of
// View Difference.
TEST_F(EditorCommandsTest, EachCommandGivesTheKeyboardToWhatItOpens)
{
    TextCtrl* editor = AddEditorPage(true);
    wxString text;
    for (int i = 1; i <= 120; ++i)
        text += wxString::Format("select %d from dual;\n", i);
    editor->SetText(text);
    const wxString left = wxString::FromUTF8(dir.file("left.sql"));
    const wxString right = wxString::FromUTF8(dir.file("right.sql"));
    vz::test::WriteFile(dir.file("left.sql"), "select 1 from dual;\nselect 2 from dual;\n");
    vz::test::WriteFile(dir.file("right.sql"), "select 1 from dual;\nselect 3 from dual;\n");
    TabCtrl::SetWorksheetMaker([this](kxSessionNotebook* notebook, const wxString& file, bool) -> wxWindow* {
        auto* page = new SheetPage(notebook, frame);
        page->GetEditor()->LoadFile(file, false);
        return page;
    });
    std::vector<wxWindowRef> opened;

    const struct {
        const char* command;
        std::function<wxWindow*()> open;
    } rows[] = {
        {"File > Open SQL File",
         [&]() -> wxWindow* {
             wxString seen;
             wxTEST_DIALOG(Command(ID_OPEN_SQL), ExpectFile(left, &seen));
             return frame->currentEditor();
         }},
        {"File > Print Preview of the text",
         [&]() -> wxWindow* {
             editor->ShowPrintPreviewDialog();
             vz::test::Pump(100);
             for (wxWindow* w : wxTopLevelWindows)
                 if (auto* preview = dynamic_cast<wxPreviewFrame*>(w)) {
                     opened.emplace_back(preview);
                     return preview->GetControlBar()->GetPrintPreview()->GetCanvas();
                 }
             return nullptr;
         }},
        {"Tool > View Difference",
         [&]() -> wxWindow* {
             wxWindow* viewer = nullptr;
             wxTEST_DIALOG(Command(ID_DIFFERENCE), CompareScripts(left, right, &viewer));
             auto* compare = dynamic_cast<CompareWidget*>(viewer);
             if (!compare)
                 return nullptr;
             opened.emplace_back(compare);
             return compare->GetLeftPane();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        editor->SetFocus();
        vz::test::Pump(50);
        wxWindow* target = row.open();
        ASSERT_NE(target, nullptr);
        vz::test::Pump(300);
        wxWindow* focus = wxWindow::FindFocus();
        EXPECT_TRUE(HasKeyboard(target))
            << "the keyboard is in " << (focus ? focus->GetClassInfo()->GetClassName() : L"nothing");
        for (wxWindowRef& window : opened)
            if (window)
                window->Close(true);
        opened.clear();
        vz::test::Pump(100);
    }
    TabCtrl::SetWorksheetMaker(nullptr);
}

