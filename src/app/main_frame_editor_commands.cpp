// The File, Edit and Search commands of the main frame that act on text. Each
// takes its target (the current editor or the current session's notebook) at
// the moment of the command and does nothing when there is none.
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textentry.h>
#include <wx/wupdlock.h>

#include "app/main_frame.h"
#include "app/tab_ctrl.h"
#include "core/command_table.h"
#include "core/file_dialog_path.h"
#include "core/message_manager.h"
#include "core/options.h"
#include "core/recent_files.h"
#include "core/sql_sheet.h"
#include "core/tool_tabs.h"
#include "db/connection.h"
#include "editor/goto_dialog.h"
#include "editor/text_ctrl.h"
#include "objects/difference_dialog.h"
#include "widgets/window_fit.h"

namespace {

// The bits of the find dialog's flags the editor understands as its own.
int EditorSearchFlags(int dialogFlags)
{
    return dialogFlags & (wxFR_WHOLEWORD | wxFR_MATCHCASE);
}

int Direction(int dialogFlags)
{
    return (dialogFlags & wxFR_DOWN) ? editor::FIND_FORWARD : editor::FIND_BACKWARD;
}

}  // namespace

void mainFrame::BindEditorCommands()
{
    const struct {
        int id;
        void (mainFrame::*handler)(wxCommandEvent&);
    } commands[] = {
        {ID_NEW_SQL, &mainFrame::OnNewFileClick},
        {ID_OPEN_SQL, &mainFrame::Open},
        {ID_SAVE, &mainFrame::SaveMain},
        {ID_SAVE_AS, &mainFrame::SaveAs},
        {ID_PRINT, &mainFrame::Print},
        {ID_PRINT_PREVIEW, &mainFrame::PrintPreview},
        {ID_PRINT_SETUP, &mainFrame::PrintSetup},
        {ID_UNDO, &mainFrame::Undo},
        {ID_REDO, &mainFrame::Redo},
        {ID_CUT, &mainFrame::Cut},
        {ID_COPY, &mainFrame::Copy},
        {ID_PASTE, &mainFrame::Paste},
        {ID_SELECT_ALL, &mainFrame::SelectAll},
        {ID_COMMENT, &mainFrame::Comment},
        {ID_UNCOMMENT, &mainFrame::UnComment},
        {ID_UPPER, &mainFrame::Upper},
        {ID_LOWER, &mainFrame::Lower},
        {ID_FIND, &mainFrame::Find},
        {ID_REPLACE, &mainFrame::Replace},
        {ID_FIND_NEXT, &mainFrame::FindAgain},
        {ID_FIND_PREVIOUS, &mainFrame::FindPrevious},
        {ID_GOTO, &mainFrame::GoToLine},
        {ID_TOGGLE_BOOKMARK, &mainFrame::OnToggleBookMark},
        {ID_NEXT_BOOKMARK, &mainFrame::OnBookMarkNext},
        {ID_PREVIOUS_BOOKMARK, &mainFrame::OnBookMarkPrevious},
        {ID_CLEAR_BOOKMARKS, &mainFrame::OnBookMarkClear},
        {ID_CODE_SEARCH, &mainFrame::OnSearchCode},
        {ID_FIND_OBJECTS, &mainFrame::OnSearchObject},
        {ID_FIND_RECYCLE, &mainFrame::OnSearchRecycle},
    };
    for (const auto& c : commands)
        Bind(wxEVT_MENU, c.handler, this, c.id);
    for (int id : {ID_OPEN_AT_CURSOR, ID_DESCRIBE_AT_CURSOR, ID_CODE_SNIPPET, ID_DEBUGGER,
                   ID_DBG_CONTINUE, ID_DBG_RUN_TO_CURSOR, ID_DBG_STEP_OVER, ID_DBG_STEP_INTO,
                   ID_DBG_STEP_OUT, ID_TOGGLE_BREAKPOINT, ID_LIST_BREAKPOINTS, ID_EVALUATE,
                   ID_ADD_WATCH, ID_LIST_WATCHES, ID_DEBUGGER_WINDOW, ID_DBA_SESSION,
                   ID_DBA_STORAGE, ID_DBA_INVALID, ID_EXPLAIN, ID_PROFILER, ID_JOBS, ID_SQLPLUS,
                   ID_TKPROF, ID_WEB_DOCS, ID_WEB_HOME, ID_WEB_SUPPORT})
        Bind(wxEVT_MENU, &mainFrame::OnToolCommand, this, id);
    Bind(wxEVT_MENU,
         [this](wxCommandEvent&) {
             kxDifferenceDlg dialog(this, -1, _("View Difference"));
             dialog.ShowModal();
         },
         ID_DIFFERENCE);

    // The dialogs sit over an editor; their events climb to the frame.
    Bind(wxEVT_FIND, &mainFrame::FindButton, this);
    Bind(wxEVT_FIND_NEXT, &mainFrame::FindNext, this);
    Bind(wxEVT_FIND_REPLACE, &mainFrame::ReplaceSel, this);
    Bind(wxEVT_FIND_REPLACE_ALL, &mainFrame::ReplaceAll, this);
    Bind(wxEVT_FIND_CLOSE, &mainFrame::FindClose, this);
}

// ---- files ---------------------------------------------------------------------

void mainFrame::RememberWorkingDirectory(const wxString& path)
{
    const wxString folder = wxFileName(path).GetPath();
    if (folder == Options::GetOption("Prefs.WorkingDirectory"))
        return;
    Options::ChangeOption("Prefs.WorkingDirectory", folder,
                          Options::GetOption("File.Prefs") + ".cfg");
}

void mainFrame::OnNewFileClick(wxCommandEvent&)
{
    if (TabCtrl* tab = currentTab())
        tab->AddNewEditor(wxString(), wxString());
}

void mainFrame::Open(wxCommandEvent&)
{
    TabCtrl* tab = currentTab();
    if (!tab)
        return;
    wxFileDialog dialog(this, wxGetTranslation("Open File(s)"),
                        Options::GetOption("Prefs.WorkingDirectory"), wxString(),
                        Options::GetOption("FileFilter"), wxFD_OPEN | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString path = ChosenPath(dialog);
    tab->AddNewEditor(path, wxString());
    RememberWorkingDirectory(path);
    m_fileHistory->AddFileToHistoryMenuNone(path);
    UpdatePos();
}

void mainFrame::SaveMain(wxCommandEvent&)
{
    Save();
}

void mainFrame::SaveAs(wxCommandEvent&)
{
    SaveAsInternal();
}

bool mainFrame::Save()
{
    // The current SQL worksheet alone knows its file; an object editor's
    // text is saved to the server, not under a file name.
    SqlSheet* sheet = SqlSheetOf(Panel());
    if (!sheet)
        return false;
    if (sheet->Exists())
        return sheet->Save();
    return SaveAsInternal();
}

bool mainFrame::SaveAsInternal()
{
    TextCtrl* editor = currentEditor();
    TabCtrl* tab = currentTab();
    if (!editor || !tab)
        return false;
    wxFileDialog dialog(this, wxGetTranslation("Save File As"),
                        Options::GetOption("Prefs.WorkingDirectory"), tab->GetCurrentPageText(),
                        Options::GetOption("FileFilter"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxString path = ChosenPath(dialog);

    // The page keeps its old name until the file really holds the text, so a
    // failed save can never pass the document off as stored under the new one.
    if (!editor->SaveFile(path)) {
        if (msgManager) {
            kxConnection* session = CurrentConnection();
            const wxString text =
                wxDateTime::Now().FormatISOTime() + " " +
                wxString::Format(wxGetTranslation("Could not save \"%s\": %s"), path,
                                 editor->GetLastSaveError());
            msgManager->AppendMsg(Message::Error, text,
                                  session ? session->GetDisplayName() : GeneralLogName());
        }
        return false;
    }
    const int page = tab->GetSelection();
    if (page != wxNOT_FOUND) {
        tab->SetPageText(page, wxGetTranslation("SQL Editor: ") + wxFileName(path).GetFullName());
        tab->Refresh();
        if (SqlSheet* sheet = SqlSheetOf(tab->GetPage(page)))
            sheet->SetSavedFile(path);
    }
    m_fileHistory->AddFileToHistoryMenuNone(path);
    RememberWorkingDirectory(path);
    return true;
}

// Printing belongs to the current SQL worksheet (its text or its result
// grid); without one there is nothing to print.
void mainFrame::Print(wxCommandEvent&)
{
    if (SqlSheet* sheet = SqlSheetOf(Panel()))
        sheet->Print(false);
}

void mainFrame::PrintPreview(wxCommandEvent&)
{
    if (SqlSheet* sheet = SqlSheetOf(Panel()))
        sheet->Print(true);
}

void mainFrame::PrintSetup(wxCommandEvent&)
{
}

// ---- editing -------------------------------------------------------------------

// The menu's accelerators come before the focused control's own keys: a
// text entry that has the focus (a grid cell's editor, a field of a page)
// gets these commands instead of the page's editor.
wxTextEntryBase* mainFrame::FocusedTextEntry() const
{
    wxWindow* focused = wxWindow::FindFocus();
    if (!focused || focused == currentEditor())
        return nullptr;
    return dynamic_cast<wxTextEntryBase*>(focused);
}

void mainFrame::Undo(wxCommandEvent&)
{
    if (wxTextEntryBase* entry = FocusedTextEntry())
        entry->Undo();
    else if (TextCtrl* editor = currentEditor())
        editor->Undo();
}

void mainFrame::Redo(wxCommandEvent&)
{
    if (wxTextEntryBase* entry = FocusedTextEntry())
        entry->Redo();
    else if (TextCtrl* editor = currentEditor())
        editor->Redo();
}

void mainFrame::Cut(wxCommandEvent&)
{
    if (wxTextEntryBase* entry = FocusedTextEntry())
        entry->Cut();
    else if (TextCtrl* editor = currentEditor())
        editor->Cut();
}

void mainFrame::Copy(wxCommandEvent&)
{
    if (wxTextEntryBase* entry = FocusedTextEntry())
        entry->Copy();
    else if (TextCtrl* editor = currentEditor())
        editor->Copy();
}

void mainFrame::Paste(wxCommandEvent&)
{
    if (wxTextEntryBase* entry = FocusedTextEntry())
        entry->Paste();
    else if (TextCtrl* editor = currentEditor())
        editor->Paste();
}

void mainFrame::SelectAll(wxCommandEvent&)
{
    if (wxTextEntryBase* entry = FocusedTextEntry())
        entry->SelectAll();
    else if (TextCtrl* editor = currentEditor())
        editor->SelectAll();
}

void mainFrame::Comment(wxCommandEvent&)
{
    if (TextCtrl* editor = currentEditor())
        editor->StreamComment("/*", "*/");
}

void mainFrame::UnComment(wxCommandEvent&)
{
    if (TextCtrl* editor = currentEditor())
        editor->StreamUncomment("/*", "*/");
}

void mainFrame::Upper(wxCommandEvent&)
{
    if (TextCtrl* editor = currentEditor())
        editor->ChangeSelectionCase(0);
}

void mainFrame::Lower(wxCommandEvent&)
{
    if (TextCtrl* editor = currentEditor())
        editor->ChangeSelectionCase(1);
}

// ---- search --------------------------------------------------------------------

void mainFrame::OpenFindDialog(wxFindReplaceData& data, bool replace)
{
    TextCtrl* editor = currentEditor();
    if (m_findDialog || !editor)
        return;
    data.SetFindString(editor->HasSelection() ? editor->GetSelectedText()
                                              : editor->GetTextUnderCursor());
    m_findDialog = new wxFindReplaceDialog(
        editor, &data, wxGetTranslation(replace ? "Replace Text" : "Find Text"),
        replace ? wxFR_REPLACEDIALOG : 0);
    WidenCutLabels(m_findDialog);
    CentreOnParentWithin(m_findDialog);
    m_findDialog->Show();
}

void mainFrame::Find(wxCommandEvent&)
{
    OpenFindDialog(*m_findData, false);
}

void mainFrame::Replace(wxCommandEvent&)
{
    OpenFindDialog(*m_replaceData, true);
}

void mainFrame::FindAgain(wxCommandEvent&)
{
    if (TextCtrl* editor = currentEditor())
        editor->FindNext();
}

void mainFrame::FindPrevious(wxCommandEvent&)
{
    if (TextCtrl* editor = currentEditor())
        editor->FindPrevious();
}

void mainFrame::GoToLine(wxCommandEvent&)
{
    if (TextCtrl* editor = currentEditor()) {
        GoToDialog dialog(editor, editor);
        dialog.ShowModal();
    }
}

void mainFrame::OnToggleBookMark(wxCommandEvent&)
{
    if (TextCtrl* editor = currentEditor())
        editor->ToggleBookMark(editor->GetCurrentLine());
}

void mainFrame::OnBookMarkNext(wxCommandEvent&)
{
    if (TextCtrl* editor = currentEditor())
        editor->ShowNextBookMark(editor->GetCurrentLine());
}

void mainFrame::OnBookMarkPrevious(wxCommandEvent&)
{
    if (TextCtrl* editor = currentEditor())
        editor->ShowPreviousBookMark(editor->GetCurrentLine());
}

void mainFrame::OnBookMarkClear(wxCommandEvent&)
{
    if (TextCtrl* editor = currentEditor())
        editor->RemoveAllBookMarks();
}

// The search and tool tabs are panels of the PL/SQL and DBA tools, registered
// by the program; a command whose tab is not part of it opens nothing.
void mainFrame::OpenToolTab(int commandId)
{
    TabCtrl* tab = currentTab();
    if (!tab)
        return;
    // A new tool tab may log while it is built (a catalog read that fails):
    // that shows the Output pane and adds a tab to its notebook, and adding the page to the session notebook then paints the
    // frame at once, before GTK has placed that tab. The frame paints again
    // once the whole tab stands and GTK has laid it out.
    wxWindowUpdateLocker frozen(this);
    if (kxPanelBase* panel = MakeToolTab(commandId, tab))
        tab->AddNewEditor(panel);
}

void mainFrame::OnSearchCode(wxCommandEvent&)
{
    OpenToolTab(ID_CODE_SEARCH);
}

void mainFrame::OnSearchObject(wxCommandEvent&)
{
    OpenToolTab(ID_FIND_OBJECTS);
}

void mainFrame::OnSearchRecycle(wxCommandEvent&)
{
    OpenToolTab(ID_FIND_RECYCLE);
}

// Tool commands of the upper libraries: a tab where one is registered, else
// the command's own handler (dialogs, debugger steps, launchers).
void mainFrame::OnToolCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (HasToolTab(id))
        OpenToolTab(id);
    else if (!RunFrameCommand(id, this))
        event.Skip();
}

void mainFrame::FindButton(wxFindDialogEvent& event)
{
    if (TextCtrl* editor = currentEditor())
        editor->FindOccurence(event.GetFindString(), Direction(event.GetFlags()),
                              EditorSearchFlags(event.GetFlags()));
}

void mainFrame::FindNext(wxFindDialogEvent& event)
{
    FindButton(event);
}

void mainFrame::ReplaceSel(wxFindDialogEvent& event)
{
    if (TextCtrl* editor = currentEditor())
        editor->Replace(event.GetFindString(), event.GetReplaceString(),
                        EditorSearchFlags(event.GetFlags()));
}

void mainFrame::ReplaceAll(wxFindDialogEvent& event)
{
    if (TextCtrl* editor = currentEditor())
        editor->ReplaceAll(event.GetFindString(), event.GetReplaceString(),
                           EditorSearchFlags(event.GetFlags()));
}

void mainFrame::FindClose(wxFindDialogEvent& event)
{
    if (wxFindReplaceDialog* dialog = event.GetDialog()) {
        if (dialog == m_findDialog)
            m_findDialog = nullptr;
        dialog->Destroy();
    }
    if (wxMenuBar* bar = GetMenuBar()) {
        bar->Enable(ID_FIND, true);
        bar->Enable(ID_REPLACE, true);
    }
}
