// The worksheet's files: new text, open, recent files, the save questions
// asked before it closes, its crash-recovery entry, and printing.
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "core/file_dialog_path.h"
#include "core/frame_host.h"
#include "core/message_manager.h"
#include "core/options.h"
#include "core/recent_files.h"
#include "core/recover_file.h"
#include "core/session_notebook.h"
#include "core/settings_access.h"
#include "editor/file_text.h"
#include "editor/print_out.h"
#include "editor/text_ctrl.h"
#include "grid/grid_printout.h"
#include "widgets/keyboard_focus.h"
#include "widgets/menu_tool_bar.h"
#include "worksheet/result_tab.h"
#include "worksheet/sql_window.h"

namespace {

wxString FileNamePart(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

kxFrameHost* FrameOf(wxWindow* window)
{
    return FrameHostOf(window);
}

}  // namespace

// True only for a sheet tied to a file that is still on disk. If the file has been deleted since,
// this turns false, so Save() refuses and SaveClose() asks for a name again.
bool kxSqlWindow::Exists()
{
    return !m_fileName.empty() && !m_untitled && wxFileName::FileExists(m_fileName);
}

bool kxSqlWindow::LoadFile(const wxString& path, bool keepState)
{
    // The name and the untitled flag change only after the editor has taken the file, so a failed
    // load leaves the sheet tied to the file it had.
    if (!m_editor->LoadFile(path, keepState))
        return false;
    m_untitled = false;
    m_fileName = path;
    return true;
}

void kxSqlWindow::ResetState()
{
    m_untitled = true;
    m_fileName.clear();
}

void kxSqlWindow::SetSavedFile(const wxString& path)
{
    m_fileName = path;
    m_untitled = false;
}

wxString kxSqlWindow::PageCaption() const
{
    auto* notebook = dynamic_cast<wxAuiNotebook*>(GetParent());
    // GetPageIndex() takes a non-const window, hence the cast; the page is only looked up, not
    // changed. Without a notebook parent, or when the sheet is not one of its pages, the caption
    // is empty.
    const int index = notebook ? notebook->GetPageIndex(const_cast<kxSqlWindow*>(this)) : wxNOT_FOUND;
    return index == wxNOT_FOUND ? wxString() : notebook->GetPageText(index);
}

void kxSqlWindow::SetPageCaption(const wxString& caption)
{
    auto* notebook = dynamic_cast<wxAuiNotebook*>(GetParent());
    const int index = notebook ? notebook->GetPageIndex(this) : wxNOT_FOUND;
    if (index != wxNOT_FOUND) {
        notebook->SetPageText(index, caption);
        notebook->Refresh();
    }
}

// Works backwards from the caption, one cut at a time: "SQL Editor: report.sql*" loses its star,
// then ".sql", then everything up to the first colon, and " report" is trimmed on the left to
// "report". The star has to go first, or it would stay on a name without an extension. Captions
// written with "SQL Editor : " reduce to the same name, because the cut is at the colon.
wxString kxSqlWindow::DefaultSaveName() const
{
    wxString name = PageCaption();
    if (name.EndsWith("*"))
        name.RemoveLast();
    if (name.Find('.', true) != wxNOT_FOUND)
        name = name.BeforeLast('.');
    if (name.Find(':') != wxNOT_FOUND)
        name = name.AfterFirst(':');
    name.Trim(false);
    return name;
}

// A failed write is logged here with the editor's reason, so callers just pass the false on
// without reporting it again.
bool kxSqlWindow::WriteTo(const wxString& path)
{
    if (m_editor->SaveFile(path))
        return true;
    if (msgManager)
        msgManager->AppendMsg(Message::Error,
                              wxString::Format(wxGetTranslation("Could not save \"%s\": %s"), path,
                                               m_editor->GetLastSaveError()),
                              GeneralLogName());
    return false;
}

// Never asks for a name: false means either that there is no file to write to or that the write
// failed. Rewriting the caption from the file name also drops a trailing star.
bool kxSqlWindow::Save()
{
    if (!Exists() || !WriteTo(m_fileName))
        return false;
    SetPageCaption(wxGetTranslation("SQL Editor: ") + FileNamePart(m_fileName));
    return true;
}

bool kxSqlWindow::SaveFromTool()
{
    // The frame's Save knows the working folder and the recent files; it acts
    // on the selected page, which a worksheet asking about itself normally is.
    kxFrameHost* frame = FrameOf(this);
    if (frame && frame->Panel() == this)
        return frame->Save();
    // Save() writes even unmodified text, while SaveClose() returns true at once for it; an
    // untouched untitled sheet therefore brings up no dialog here.
    return Exists() ? Save() : SaveClose();
}

void kxSqlWindow::OnSave(wxCommandEvent&)
{
    SaveFromTool();
}

// True tells the caller it may discard or replace the text. Cancel gives false, No gives true with
// the text still marked as modified, and Yes gives the result of the save, so a cancelled file
// dialog or a failed write also holds the caller back.
bool kxSqlWindow::AskSave()
{
    if (!m_editor->GetModify())
        return true;
    wxString name = m_fileName;
    if (!Exists()) {
        auto* notebook = dynamic_cast<kxSessionNotebook*>(GetParent());
        name = notebook ? notebook->GetCurrentPageText() : CaptionFileName(PageCaption());
    }
    const int answer = wxMessageBox(
        wxString::Format(wxGetTranslation("%s had changed.Do you want to save the change?"), name),
        wxGetTranslation("Confirm"), wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxCANCEL)
        return false;
    if (answer == wxYES)
        return SaveFromTool();
    return true;
}

bool kxSqlWindow::SaveClose()
{
    if (!m_editor->GetModify())
        return true;
    if (Exists())
        return WriteTo(m_fileName);
    wxFileDialog dialog(this, wxGetTranslation("Save File As"),
                        Options::GetOption("Prefs.WorkingDirectory"), DefaultSaveName(),
                        Options::GetOption("FileFilter"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxString path = ChosenPath(dialog);
    if (!WriteTo(path))
        return false;
    // The sheet takes the new name only once the text is on disk; after a failed write it keeps
    // its earlier name and state.
    m_fileName = path;
    m_untitled = false;
    SetPageCaption(wxGetTranslation("SQL Editor: ") + FileNamePart(path));
    return true;
}

// Returns false, leaving the document untouched, when there is no editor yet or nothing has been
// modified.
bool kxSqlWindow::FillRecoverDocument(RecoverDocument& document) const
{
    if (!m_editor || !m_editor->GetModify())
        return false;
    // A sheet with a file is entered under its full path, even if that file has vanished from
    // disk; an untitled one gets the short name taken from its caption.
    document.originaName = (m_fileName.empty() || m_untitled) ? DefaultSaveName() : m_fileName;
    document.type = "SQL";
    const wxString text = m_editor->GetText();
    // The filter, if one is set, works on the fetched text, so only the recovery entry is altered
    // and the editor keeps what the user typed.
    document.bytes = editor::EncodeFileText(m_recoverFilter ? m_recoverFilter(text) : text);
    return true;
}

void kxSqlWindow::SaveRecover()
{
    RecoverDocument document;
    if (FillRecoverDocument(document))
        recovery::AddEntry(ConfigPath(), document);
}

void kxSqlWindow::NewFile(wxCommandEvent&)
{
    if (!AskSave())
        return;
    m_editor->EmptyUndoBuffer();
    m_editor->ClearAll();
    // Marks the emptied text as unmodified; otherwise the clearing itself would count as a change
    // and the next AskSave() would ask about it.
    m_editor->SetSavePoint();
    if (auto* notebook = dynamic_cast<kxSessionNotebook*>(GetParent()))
        notebook->SetCurrentPageUntitled();
    m_untitled = true;
    m_fileName.clear();
    GiveKeyboard(m_editor);
}

void kxSqlWindow::OnToolOpenClick(wxCommandEvent&)
{
    if (!AskSave())
        return;
    wxFileDialog dialog(this, wxGetTranslation("Open File(s)"),
                        Options::GetOption("Prefs.WorkingDirectory"), wxEmptyString,
                        Options::GetOption("FileFilter"), wxFD_OPEN | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString path = ChosenPath(dialog);
    if (!LoadFile(path, false)) {
        wxMessageBox(wxString::Format(wxGetTranslation("Could not read \"%s\"."), path),
                     wxGetTranslation("Open File(s)"), wxOK | wxICON_ERROR, this);
        return;
    }
    auto* notebook = dynamic_cast<wxAuiNotebook*>(GetParent());
    const int index = notebook ? notebook->GetPageIndex(this) : wxNOT_FOUND;
    // The file is already loaded at this point; only the caption, the working folder, the recent
    // files entry and the keyboard focus are skipped.
    if (index == wxNOT_FOUND) {
        if (msgManager)
            msgManager->AppendMsg(Message::Error,
                                  wxString::Format("Notepage Index2 error  = %d", index),
                                  GeneralLogName());
        return;
    }
    if (notebook->GetSelection() != index)
        notebook->SetSelection(index);
    notebook->SetPageText(index, wxGetTranslation("SQL Editor : ") + FileNamePart(path));
    const wxString folder = wxFileName(path).GetPath();
    if (folder != Options::GetOption("Prefs.WorkingDirectory"))
        Options::ChangeOption("Prefs.WorkingDirectory", folder,
                              Options::GetOption("File.Prefs") + ".cfg");
    if (kxFrameHost* frame = FrameOf(this))
        if (FileHistory* history = frame->GetFileHistory())
            history->AddFileToHistory(path);
    GiveKeyboard(m_editor);
}

// The event carries the menu to fill as its client data, which must be a wxMenu or null. A menu
// that already has items is left alone, so opening it again does not list the files twice.
void kxSqlWindow::FillOpenPulldown(wxCommandEvent& event)
{
    auto* menu = static_cast<wxMenu*>(event.GetClientData());
    kxFrameHost* frame = FrameOf(this);
    FileHistory* history = frame ? frame->GetFileHistory() : nullptr;
    if (!menu || !history || menu->GetMenuItemCount() > 0)
        return;
    history->UseMenu(menu);
    history->AddFilesToMenu();
}

void kxSqlWindow::OnOpenRecentFile(wxCommandEvent& event)
{
    kxFrameHost* frame = FrameOf(this);
    FileHistory* history = frame ? frame->GetFileHistory() : nullptr;
    if (!history)
        return;
    // Menu ids count up from 5051 and history entries from 0: id 5053 picks entry 2.
    const wxString path = history->GetHistoryFile(event.GetId() - 5051);
    if (!wxFileName::FileExists(path)) {
        wxMessageBox(wxGetTranslation("The recent file specified no longer exists."),
                     wxGetTranslation("Recent File Doesn't Exist"), wxOK | wxICON_ERROR, this);
        return;
    }
    // Asked only after the file is known to exist, so a stale entry does not make the user decide
    // about unsaved changes for nothing.
    if (!AskSave())
        return;
    if (!LoadFile(path, false)) {
        wxMessageBox(wxString::Format(wxGetTranslation("Could not read \"%s\"."), path),
                     wxGetTranslation("Open File(s)"), wxOK | wxICON_ERROR, this);
        return;
    }
    SetPageCaption(wxGetTranslation("SQL Editor : ") + FileNamePart(path));
    // Loaded text is there to be worked on, whichever control had the
    // keyboard when the file was picked (the result grid, the tool bar's
    // menu).
    GiveKeyboard(m_editor);
}

void kxSqlWindow::Printed(wxCommandEvent&)
{
    wxPrintData printData;
    wxPrintDialogData dialogData(printData);
    wxPrinter printer(&dialogData);
    EditorPrintout printout(m_editor, wxEmptyString);
    // Print() also returns false when the user cancels the dialog, so the last error is checked to
    // report real printer errors only.
    if (!printer.Print(this, &printout, true) && wxPrinter::GetLastError() == wxPRINTER_ERROR)
        wxMessageBox(wxString("There was a problem with printing.\n") + wxString(' ', 25) +
                         "Perhaps your current printer is not correctly?",
                     "Previewing", wxOK, this);
}

// Prints the grid of the selected result tab. With no tab selected, or one without a grid, the
// editor's preview dialog opens instead, whatever the value of preview.
void kxSqlWindow::Print(bool preview)
{
    const int selected = m_results->GetSelection();
    vzgrid::wxGrid* grid =
        selected == wxNOT_FOUND ? nullptr : ResultTabGrid(m_results->GetPage(selected));
    if (!grid) {
        m_editor->ShowPrintPreviewDialog();
        return;
    }
    // Builds a new printout on each call, because a preview needs two separate ones, one for the
    // screen and one for its Print button.
    auto makePrintout = [grid] {
        auto* printout = new vzgrid::wxGridPrintout(grid, vzgrid::wxGridPrintout::AllLabels,
                                                    "wxGridPrintout");
        printout->SetUserScale(1.0f);
        printout->AddColBrake(15);
        return printout;
    };
    wxPrintData printData;
    printData.SetOrientation(wxLANDSCAPE);
    printData.SetQuality(wxPRINT_QUALITY_DRAFT);
    printData.SetPaperId(wxPAPER_LEGAL);
    // The dialog data copies the print settings, so orientation, quality and paper must be set
    // before this line.
    wxPrintDialogData dialogData(printData);

    if (preview) {
        auto* previewing = new wxPrintPreview(makePrintout(), makePrintout(), &dialogData);
        if (!previewing->IsOk()) {
            // The preview owns both printouts and deletes them with itself.
            delete previewing;
            wxMessageBox("There was a problem previewing.\nPerhaps your current printer is not "
                         "set correctly?",
                         "Previewing", wxOK, this);
            return;
        }
        editor::ShowPreviewFrame(previewing, this, grid, "Demo Print Preview");
        return;
    }
    // The toolkit's print dialog is shown by the printer itself: a dialog run
    // on its own hands back settings without the print job's destination, so
    // "Print to File" wrote nothing.
    wxPrinter printer(&dialogData);
    // Unlike the preview, wxPrinter does not take ownership of the printout, so it is held here
    // until printing ends.
    std::unique_ptr<wxPrintout> first(makePrintout());
    if (!printer.Print(this, first.get(), true)) {
        if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
            wxMessageBox("Printer error", "Printer...", wxOK, this);
    }
}
