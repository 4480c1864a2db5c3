// Closing pages, sessions and the main window without losing unsaved work,
// and the crash-recovery save and offer made at the next login.
#include <wx/aui/auibook.h>
#include <wx/checklst.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>

#include <vector>

#include <wx/combobox.h>

#include "app/exit_dialog.h"
#include "app/main_frame.h"
#include "app/recover_dialog.h"
#include "app/tab_ctrl.h"
#include "app/unsaved_page.h"
#include "core/message_manager.h"
#include "core/recover_file.h"
#include "core/tool_tabs.h"
#include "core/sql_sheet.h"
#include "db/connection.h"
#include "db/pending_edits.h"
#include "objects/object_panel.h"
#include "worksheet/sql_grid_panel.h"

namespace {

// Saves one listed page: a worksheet to its file, an object editor to the
// server. False when it was not saved.
bool SavePage(wxWindow* page)
{
    if (SqlSheet* sheet = SqlSheetOf(page))
        return sheet->SaveClose();
    if (auto* editor = dynamic_cast<kxObjectPanel*>(page))
        return editor->Compile();
    return false;
}

struct ListedPage {
    TabCtrl* notebook;
    wxWindow* page;
};

}  // namespace

std::vector<TabCtrl*> mainFrame::SessionNotebooks() const
{
    std::vector<TabCtrl*> notebooks;
    if (!m_notebook)
        return notebooks;
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i)
        if (auto* tab = dynamic_cast<TabCtrl*>(m_notebook->GetPage(i)))
            notebooks.push_back(tab);
    return notebooks;
}

std::vector<kxSessionNotebook*> mainFrame::SessionNotebookList() const
{
    const std::vector<TabCtrl*> tabs = SessionNotebooks();
    return std::vector<kxSessionNotebook*>(tabs.begin(), tabs.end());
}

bool mainFrame::SaveUnsavedPages(const std::vector<TabCtrl*>& sessions)
{
    kxExitDlg dialog(this, -1, wxGetTranslation("Save On Exit Confirmation"));
    std::vector<ListedPage> listed;
    for (TabCtrl* notebook : sessions) {
        for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
            wxWindow* page = notebook->GetPage(i);
            if (!IsUnsavedPage(page))
                continue;
            const int entry = dialog.GetList()->Append(notebook->GetPageText(i));
            dialog.GetList()->Check(entry, true);
            listed.push_back({notebook, page});
        }
    }
    if (listed.empty())
        return true;
    if (dialog.ShowModal() != wxID_OK)
        return false;
    for (size_t i = 0; i < listed.size(); ++i) {
        if (!dialog.GetList()->IsChecked(static_cast<unsigned>(i)))
            continue;
        if (SavePage(listed[i].page))
            continue;
        // Show the user which document is still unsaved.
        TabCtrl* notebook = listed[i].notebook;
        const int index = notebook->GetPageIndex(listed[i].page);
        if (index != wxNOT_FOUND)
            notebook->SetSelection(index);
        const int session = m_notebook->GetPageIndex(notebook);
        if (session != wxNOT_FOUND)
            m_notebook->SetSelection(session);
        return false;
    }
    return true;
}

bool mainFrame::SettleTransaction(kxConnection* session)
{
    // An edit not yet written is work to ask about as much as a written one.
    if (!session || (!pending_edits::Any(*session) && !session->HoldsChanges()))
        return true;
    const wxString name = session->GetDisplayName();
    wxMessageDialog ask(this,
                        wxString::Format(wxGetTranslation("The session %s holds changes that are not "
                                                          "committed.\nCommit them before the session closes?"),
                                         name),
                        wxGetTranslation("Uncommitted Changes"),
                        wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION | wxCENTRE);
    ask.SetYesNoCancelLabels(wxGetTranslation("&Commit"), wxGetTranslation("&Roll Back"),
                             wxGetTranslation("Cancel"));
    const int answer = ask.ShowModal();
    if (answer != wxID_YES && answer != wxID_NO)
        return false;
    if (answer == wxID_YES && !WritePendingEdits(*session))
        return false;
    try {
        EndTransaction(*session, answer == wxID_YES);
    } catch (const kxConnection::exception& e) {
        // The session stays, with its work, for the user to see to.
        const wxString what = answer == wxID_YES ? wxGetTranslation("The commit of %s failed:\n%s")
                                                 : wxGetTranslation("The rollback of %s failed:\n%s");
        const wxString message = wxString::Format(what, name, wxString(e));
        if (msgManager)
            msgManager->AppendMsg(Message::Error, message, name);
        wxMessageBox(message, wxGetTranslation("Error"), wxOK | wxICON_ERROR | wxCENTRE, this);
        return false;
    }
    return true;
}

bool mainFrame::WritePendingEdits(kxConnection& session)
{
    wxString refusal;
    if (pending_edits::WriteAll(session, &refusal))
        return true;
    // The session stays, with the row shown, for the user to see to.
    wxMessageBox(wxString::Format(wxGetTranslation("An edited row of %s could not be written, so "
                                                   "nothing was committed:\n%s"),
                                  session.GetDisplayName(), refusal),
                 wxGetTranslation("Error"), wxOK | wxICON_ERROR | wxCENTRE, this);
    return false;
}

void mainFrame::StopRuns(const std::vector<TabCtrl*>& sessions)
{
    for (TabCtrl* notebook : sessions)
        for (size_t i = 0; i < notebook->GetPageCount(); ++i)
            if (SqlSheet* sheet = SqlSheetOf(notebook->GetPage(i)))
                sheet->StopRun();
}

void mainFrame::OnWindowClose(wxCloseEvent& event)
{
    const bool saved = SaveUnsavedPages(SessionNotebooks());
    if (!saved && event.CanVeto()) {
        event.Veto();
        return;
    }
    // A statement still running (waiting for a lock, or a long read) is
    // stopped first: what it would have written is no work to ask about.
    StopRuns(SessionNotebooks());
    if (!SettleDebugTarget(this, this) && event.CanVeto()) {
        event.Veto();
        return;
    }
    for (kxConnection* session : Sessions())
        if (!SettleTransaction(session) && event.CanVeto()) {
            event.Veto();
            return;
        }
    if (saved)
        SaveSettings();
    // What the user chose not to save must not come back as a crash backup.
    recovery::StopRecording();
    // The sessions go with the frame; no worker may still be using one
    // (a run started while a question was open).
    StopRuns(SessionNotebooks());
    event.Skip();
}

void mainFrame::OnNotebookPageClose(wxAuiNotebookEvent& event)
{
    auto* notebook = wxDynamicCast(event.GetEventObject(), wxAuiNotebook);
    const int index = event.GetSelection();
    wxWindow* page = notebook && index >= 0 && static_cast<size_t>(index) < notebook->GetPageCount()
                         ? notebook->GetPage(index)
                         : nullptr;
    // An edited row of a result or a Data page is written as leaving it
    // would write it; one the database refuses keeps the page.
    if (!WriteResultEditsWithin(page, wxGetTranslation("The page stays open."))) {
        event.Veto();
        return;
    }
    if (SqlSheet* sheet = SqlSheetOf(page)) {
        if (!sheet->AskSave()) {
            event.Veto();
            return;
        }
    }
    auto* objectPanel = dynamic_cast<kxObjectPanel*>(page);
    // Only a parse that runs when the user has answered holds the page: a
    // successful compile starts one of its own, which the page's going
    // waits for.
    bool parsing = objectPanel && objectPanel->IsParseInProgress();
    if (kxObjectPanel* editor = UnappliedEditor(page)) {
        const int answer =
            wxMessageBox(wxString::Format(wxGetTranslation("Save changes to %s?"), editor->GetObjectInfo().name),
                         wxGetTranslation("Confirmation"), wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
        parsing = editor->IsParseInProgress();
        if (answer == wxCANCEL || (answer == wxYES && !editor->Compile())) {
            event.Veto();
            return;
        }
    }
    if (parsing) {
        wxMessageBox(wxGetTranslation("Panel cannot be closed, Parsing is still executing."),
                     wxGetTranslation("Error"), wxOK, this);
        event.Veto();
        return;
    }
    event.Skip();
}

void mainFrame::DisConnect(wxCommandEvent&)
{
    const int page = m_notebook->GetSelection();
    kxConnection* session = CurrentConnection();
    if (page == wxNOT_FOUND || !session)
        return;
    auto* tab = dynamic_cast<TabCtrl*>(m_notebook->GetPage(page));
    if (tab && !SaveUnsavedPages({tab}))
        return;
    // A statement still running is stopped before the question, which
    // asks only about the work that is left.
    if (tab)
        StopRuns({tab});
    if (!SettleTransaction(session) || (tab && !SettleDebugTarget(this, tab)))
        return;
    const wxString name = session->GetDisplayName();
    if (tab) {
        // No worker may still be using the session when it goes.
        StopRuns({tab});
        tab->DeleteAllPages();
    }
    m_notebook->DeletePage(page);
    wxAuiPaneInfo& tree = m_mgr.GetPane(name);
    if (tree.IsOk()) {
        wxWindow* window = tree.window;
        m_mgr.DetachPane(window);
        window->Destroy();
    }
    for (unsigned i = 0; i < m_combo->GetCount(); ++i)
        if (m_combo->GetClientData(i) == session) {
            m_combo->Delete(i);
            break;
        }
    m_mgr.Update();
    if (msgManager)
        msgManager->RemoveLog(name);
    session->Disconnect();
    delete session;
    if (m_combo->GetCount() > 0) {
        m_combo->SetSelection(0);
        SwitchConnection(m_combo->GetString(0));
    }
}

void mainFrame::RecoverSave()
{
    for (TabCtrl* notebook : SessionNotebooks())
        for (size_t i = 0; i < notebook->GetPageCount(); ++i)
            if (SqlSheet* sheet = SqlSheetOf(notebook->GetPage(i)))
                sheet->SaveRecover();
}

void mainFrame::RecoverAuto()
{
    if (!kxRecover::IsNeedRecover())
        return;
    kxRecover dialog(this, -1, wxGetTranslation("Select files to recover"), wxDefaultPosition,
                     wxSize(604, 465),
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER);
    if (dialog.ShowModal() != wxID_OK)
        return;
    TabCtrl* tab = currentTab();
    if (!tab)
        return;
    wxListCtrl* list = dialog.GetList();
    bool allOpened = true;
    for (long row = 0; row < list->GetItemCount(); ++row) {
        const size_t before = tab->GetPageCount();
        tab->AddNewEditor(list->GetItemText(row, 2), list->GetItemText(row, 0));
        allOpened = allOpened && tab->GetPageCount() > before;
    }
    // A backup that did not open stays on disk, with all the others, until
    // the next offer.
    if (allOpened)
        kxRecover::ClearRecoverData();
    else if (msgManager)
        msgManager->AppendMsg(Message::Error,
                              wxGetTranslation("Some recovered documents could not be opened; "
                                               "their backups are kept for the next login."),
                              GeneralLogName());
}
