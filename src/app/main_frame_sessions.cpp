// The main frame's sessions: login, the connection combo box and the main
// notebook kept in step, the Session menu commands and the settings pushed
// into every open session.
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

#include "app/login_dialog.h"
#include "app/main_frame.h"
#include "app/tab_ctrl.h"
#include "browser/db_tree.h"
#include "core/art.h"
#include "core/command_table.h"
#include "core/message_manager.h"
#include "core/panel_base.h"
#include "core/preferences.h"
#include "core/sql_sheet.h"
#include "db/connection.h"
#include "db/password_dialog.h"
#include "db/pending_edits.h"
#include "db/query.h"
#include "metadict/loader.h"
#include "objects/object_panel.h"
#include "widgets/database_wait.h"

namespace {

// Opens database sessions from the login dialog and carries out the commands that act on them. A
// session's display name ties its parts together: the combo box entry, whose client data is the
// session pointer, the page of the main notebook and the docked tree pane are all found by that
// same text. Combo and notebook each have a handler that moves the other. Work that a session may
// refuse mostly runs through one wrapper that turns a connection exception into a log line.
// Settings meant for every session walk the combo's entries.
const char* const kCentrePane = "notebook_content";

wxString TimeOfDay()
{
    return wxDateTime::Now().Format(wxS("%H:%M:%S"));
}

}  // namespace

// Without a message manager the text is dropped. The line is filed under the session that is
// current when it is logged, or under the general log name when there is none.
void mainFrame::LogSessionError(const wxString& message)
{
    if (!msgManager)
        return;
    kxConnection* session = CurrentConnection();
    msgManager->AppendMsg(Message::Error, wxString::Format(wxS("%s %s"), TimeOfDay(), message),
                          session ? session->GetDisplayName() : GeneralLogName());
}

// Catches only kxConnection::exception; any other exception passes through to the caller. The
// result lets a caller make a follow-up step depend on success, as the rollback command does
// before it discards edits.
bool mainFrame::RunLogged(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return false;
    }
}

// The combo box is the only list of sessions used here. A frame whose combo does not exist yet
// gives an empty vector, since the loop condition tests the pointer first.
std::vector<kxConnection*> mainFrame::Sessions() const
{
    std::vector<kxConnection*> sessions;
    for (unsigned int i = 0; m_combo && i < m_combo->GetCount(); ++i)
        sessions.push_back(static_cast<kxConnection*>(m_combo->GetClientData(i)));
    return sessions;
}

void mainFrame::OnNewSessionClick(wxCommandEvent& event)
{
    // The login the frame posts to itself at start-up belongs to the
    // program's main frame; a frame made on its own (a test's) opens none.
    if (event.GetEventObject() == this && MainFrame() != this)
        return;
    DoLogin();
}

bool mainFrame::DoLogin()
{
    // The options must exist before AddSession, which reads the server output and DBA view
    // settings from them.
    if (!OptManager)
        OptManager = new kxOptions(this, wxID_ANY);
    kxConnection* session = nullptr;
    {
        // The inner block destroys the dialog before the session is added, so the pointer is taken
        // out of it first. A cancelled login returns with no session added.
        kxLogin login(this, wxID_ANY, _("Login"), wxDefaultPosition, wxDefaultSize,
                      wxDEFAULT_DIALOG_STYLE, wxS("dialog"));
        if (login.ShowModal() != wxID_OK)
            return false;
        session = login.getConnection();
    }
    if (!session)
        return false;
    AddSession(session);
    RecoverAuto();
    return true;
}

// The order matters: the combo entry comes first, then the dictionary, then the notebook page and
// the tree, and the settings that talk to the server come last.
void mainFrame::AddSession(kxConnection* session)
{
    const wxString name = session->GetDisplayName();
    m_combo->Append(name, session);
    m_combo->SetSelection(m_combo->GetCount() - 1);

    OraMetaDict::Loader loader(*session, session->m_dictionary);
    loader.Init();

    const bool serverOutput = OptManager && OptManager->GetValueBool(kxOptions::DBMS_OUTPUT_DEFAULT);

    auto* tab = new TabCtrl(session, m_notebook, ID_SESSION_NOTEBOOK, m_notebookStyle);
    tab->AddNewEditor(wxString(), wxString());
    // The page is selected as it is added. Its text equals the combo entry appended above, so a
    // page change handled by OnDbChanged finds its match.
    m_notebook->AddPage(tab, name, true, FrameBitmap(wxS("home"), 16));

    m_mgr.GetPane(kCentrePane).Show();
    CreateTreeCtrl(session);
    wxString layout;
    m_config->SetPath(wxS("/General"));
    // A stored layout also carries the pane's hidden state, so the pane is shown again after
    // loading it.
    if (m_config->Read(kCentrePane, &layout, wxString()) && !layout.empty()) {
        m_mgr.LoadPaneInfo(layout, m_mgr.GetPane(kCentrePane));
        m_mgr.GetPane(kCentrePane).Show();
    }

    // A refusal is logged and the rest of the setup goes on.
    RunLogged([&] { session->SetServerOutput(serverOutput); });
    DoEnableServerOutput(serverOutput);
    DoEnableDbaViews(*session);
    // One update at the end lays out both the centre pane and the new tree pane; until then the
    // changes to the panes are not visible.
    m_mgr.Update();
}

// Adds the pane but does not call Update on the manager; the caller does that once its other pane
// changes are made.
kxDbTree* mainFrame::CreateTreeCtrl(kxConnection* session)
{
    const wxString name = session->GetDisplayName();
    auto* tree = new kxDbTree(session, this, 1000, wxDefaultPosition, wxSize(360, 450),
                              wxTR_HAS_BUTTONS | wxNO_BORDER);
    wxAuiPaneInfo pane;
    pane.Left().Layer(1).BestSize(360, 450).MinSize(160, 120).CloseButton(true);
    // Every session's tree takes the place the user last gave one.
    wxString layout;
    m_config->SetPath(wxS("/General"));
    if (m_config->Read(wxS("DbExplore"), &layout, wxString()) && !layout.empty())
        m_mgr.LoadPaneInfo(layout, pane);
    // Name and caption are set after the layout is loaded, because LoadPaneInfo overwrites them
    // with the stored ones. Set earlier, they would be lost and TreeOf could not find this
    // session's tree.
    pane.Name(name).Caption(name).Show();
    m_mgr.AddPane(tree, pane);
    return tree;
}

// An unknown name yields a pane that is not ok, and a pane holding some other kind of window fails
// the cast; both give null, which callers must check.
kxDbTree* mainFrame::TreeOf(const wxString& displayName)
{
    wxAuiPaneInfo& pane = m_mgr.GetPane(displayName);
    return pane.IsOk() ? wxDynamicCast(pane.window, kxDbTree) : nullptr;
}

void mainFrame::OnObjectCommand(wxCommandEvent& event)
{
    kxConnection* session = CurrentConnection();
    if (kxDbTree* tree = session ? TreeOf(session->GetDisplayName()) : nullptr)
        tree->HandleMenuEvent(static_cast<unsigned>(event.GetId()));
}

void mainFrame::OnDbComboBox(wxCommandEvent&)
{
    const wxString name = m_combo->GetValue();
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i) {
        if (m_notebook->GetPageText(i) == name) {
            // Selecting the page raises the notebook's change event, while setting the combo's
            // selection in code raises none, so the two handlers do not call each other endlessly.
            m_notebook->SetSelection(i);
            SyncServerOutputTool();
        }
    }
}

// The reverse of OnDbComboBox, with a looser match: trailing blanks and case are ignored, so a
// page named "Scott@db " selects the entry "SCOTT@DB".
void mainFrame::OnDbChanged(wxAuiNotebookEvent& event)
{
    const int page = event.GetSelection();
    if (page != wxNOT_FOUND && static_cast<size_t>(page) < m_notebook->GetPageCount()) {
        wxString name = m_notebook->GetPageText(page);
        name.Trim(true);
        for (unsigned int i = 0; i < m_combo->GetCount(); ++i) {
            if (m_combo->GetString(i).CmpNoCase(name) == 0) {
                m_combo->SetSelection(i);
                SyncServerOutputTool();
                break;
            }
        }
    }
    // Skipping lets other handlers of the page change run too.
    event.Skip();
}

void mainFrame::SwitchConnection(const wxString& name)
{
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i) {
        if (m_notebook->GetPageText(i) == name) {
            m_notebook->SetSelection(i);
            return;
        }
    }
}

// Copies labels and session pointers, so both boxes refer to the same sessions. Entries already in
// the other box stay, and calling this twice on one box would list each session twice.
void mainFrame::MirrorAllConnection(wxComboBox* other)
{
    for (unsigned int i = 0; i < m_combo->GetCount(); ++i)
        other->Append(m_combo->GetString(i), m_combo->GetClientData(i));
    if (other->GetCount() > 0)
        other->SetSelection(0);
}

// ToggleTool sends no event, so this only shows the session's state and does not set it again.
void mainFrame::SyncServerOutputTool()
{
    kxConnection* session = CurrentConnection();
    wxToolBar* tools = GetToolbar(wxS("sessionToolBar"));
    if (session && tools)
        tools->ToggleTool(ID_SERVER_OUTPUT, session->GetServerOutput());
}

// Toggles the current session's tree pane, found by the combo text; the manager needs the update
// to apply the new state.
void mainFrame::OnHome(wxCommandEvent&)
{
    const int sel = m_combo->GetSelection();
    if (sel == wxNOT_FOUND)
        return;
    wxAuiPaneInfo& pane = m_mgr.GetPane(m_combo->GetString(sel));
    if (pane.IsOk()) {
        pane.Show(!pane.IsShown());
        m_mgr.Update();
    }
}

void mainFrame::ReConnect(wxCommandEvent&)
{
    kxConnection* session = CurrentConnection();
    if (session && !session->IsConnected())
        AskReconnect();
}

// Does not test whether the session is still connected; ReConnect does that before calling.
void mainFrame::AskReconnect()
{
    kxConnection* session = CurrentConnection();
    if (!session)
        return;
    const int answer = wxMessageBox(
        wxString::Format(_("Not connected to %s, Reconnect ?"), session->GetDisplayName()),
        _("Confirmation"), wxYES_NO | wxICON_QUESTION, this);
    if (answer != wxYES)
        return;
    RunLogged([&] { session->Reconnect(); });
}

void mainFrame::EndTransaction(kxConnection& session, bool commit)
{
    // A commit checks deferred constraints, which may wait for another
    // session's row. Every result tab of the session hears how the
    // transaction ended (a refused or cancelled commit rolls it back) and
    // shows what the database holds.
    database_wait::Run(this, session, [&] {
        if (commit)
            session.commit();
        else
            session.rollback();
    });
}

void mainFrame::OnSessionCommitClick(wxCommandEvent&)
{
    kxConnection* session = CurrentConnection();
    // Edits waiting in the session's grids are part of what it keeps; a
    // refused one stops the commit, shown where it waits.
    if (session && pending_edits::WriteAll(*session))
        RunLogged([&] { EndTransaction(*session, true); });
}

void mainFrame::OnSessionRollbackClick(wxCommandEvent&)
{
    kxConnection* session = CurrentConnection();
    // Waiting edits are thrown away only after the rollback succeeded; if it fails they stay in
    // the grids.
    if (session && RunLogged([&] { EndTransaction(*session, false); }))
        pending_edits::DiscardAll(*session);
}

void mainFrame::ChangePassword(wxCommandEvent&)
{
    kxConnection* session = CurrentConnection();
    if (!session)
        return;
    kxPasswordDlg dialog(this, wxID_ANY,
                         _("Change Logon password for ") + session->GetDisplayName(), wxString());
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The server checks the old password typed; both are quoted, and a
    // password with a double quote is refused before anything is sent.
    RunLogged([&] { session->ChangePassword(dialog.GetOldPassword(), dialog.GetNewPassword()); });
}

// Menu item and toolbar button share one id. The control that was clicked already holds the new
// state, so it is read from there and copied to the other: a button pressed down gives true and
// checks the menu item.
void mainFrame::EnableServerOutput(wxCommandEvent& event)
{
    wxToolBar* tools = GetToolbar(wxS("sessionToolBar"));
    wxMenuBar* bar = GetMenuBar();
    bool on;
    if (tools && event.GetEventObject() == tools) {
        on = tools->GetToolState(ID_SERVER_OUTPUT);
        if (bar)
            bar->Check(ID_SERVER_OUTPUT, on);
    } else {
        on = bar ? bar->IsChecked(ID_SERVER_OUTPUT) : event.IsChecked();
        if (tools)
            tools->ToggleTool(ID_SERVER_OUTPUT, on);
    }
    DoEnableServerOutput(on);
}

void mainFrame::DoEnableServerOutput(bool on)
{
    wxToolBar* tools = GetToolbar(wxS("sessionToolBar"));
    if (tools)
        tools->SetToolShortHelp(ID_SERVER_OUTPUT,
                                on ? _("Server Output(ON)") : _("Server Output(OFF)"));
    kxConnection* session = CurrentConnection();
    if (!session)
        return;
    // The button is set here only once the session has accepted the setting.
    if (RunLogged([&] { session->SetServerOutput(on); }) && tools)
        tools->ToggleTool(ID_SERVER_OUTPUT, on);
}

void mainFrame::OnSessionRunSave(wxCommandEvent& event)
{
    if (event.GetId() != ID_APPLY_CHANGES) {
        // A worksheet starts its own run: the one holding the keyboard focus,
        // else the page shown in the current session.
        SqlSheet* sheet = nullptr;
        // The focus is usually on a control inside the worksheet, so the search climbs through its
        // parents until one yields a sheet.
        for (wxWindow* w = wxWindow::FindFocus(); w && !sheet; w = w->GetParent())
            sheet = SqlSheetOf(w);
        if (!sheet)
            if (TabCtrl* tab = currentTab(); tab && tab->GetSelection() != wxNOT_FOUND)
                sheet = SqlSheetOf(tab->GetPage(tab->GetSelection()));
        if (sheet) {
            sheet->Executing();
            return;
        }
    }
    wxWindow* panel = GetActiveCustomPanel();
    if (!panel)
        return;
    const ClassTest isA = ClassTestOf(panel);
    if (event.GetId() == ID_APPLY_CHANGES) {
        // Applying changes concerns object panels only; with another panel active the command ends
        // here without effect.
        if (auto* editor = dynamic_cast<kxObjectPanel*>(panel))
            editor->Compile();
        return;
    }
    // The tabs answer Run through their own commands: the run window and the
    // worksheet take the frame's, the stored-code editor its Run tool (which
    // opens the run window of its unit), the debug manager and the
    // invalid-objects tab their own.
    int command = wxID_NONE;
    if (isA("kxDebugPanel"))
        command = 6000;
    else if (isA("kxInvalidObjects"))
        command = 6001;
    else if (isA("kxPLSQLeditor"))
        command = 6007;
    else if (isA("kxPLSQLrun") || isA("kxSqlWindow"))
        command = ID_RUN;
    // A panel of none of these classes gets no event.
    if (command == wxID_NONE)
        return;
    wxCommandEvent run(wxEVT_MENU, command);
    run.SetEventObject(this);
    // Locally: a panel that does not answer must not send it back here.
    panel->ProcessWindowEventLocally(run);
}

void mainFrame::ChangeSessionFetchSize(int rows)
{
    for (kxConnection* session : Sessions())
        session->SetFetchSize(rows);
}

void mainFrame::DoEnableDbaViews(kxConnection& session)
{
    bool dba = false;
    if (OptManager && OptManager->GetValueBool(kxOptions::USE_DBA_VIEWS)) {
        try {
            // The condition 1=2 is never true, so no rows come back; the query only tests whether
            // dba_source can be read. An exception leaves the flag false, and with the option off
            // nothing is sent.
            kxQuery probe(&session, wxS("SELECT 'x' from dba_source where 1=2"));
            dba = true;
        } catch (const kxConnection::exception&) {
            dba = false;
        }
    }
    session.SetUseDbaViews(dba);
}

// The argument is ignored. DoEnableDbaViews reads the option itself, so the option must hold its
// new value before this is called.
void mainFrame::EnableAllDbaViews(bool)
{
    for (kxConnection* session : Sessions())
        DoEnableDbaViews(*session);
}

void mainFrame::ChangeSesssionDateformat()
{
    if (!OptManager)
        return;
    const wxString format = OptManager->GetDateFormat() + wxS(" ") + OptManager->GetTimeFormat();
    // The statement sits inside a PL/SQL string literal, hence the doubled quotes. With the
    // formats YYYY-MM-DD and HH24:MI:SS the server runs ALTER SESSION SET
    // NLS_DATE_FORMAT='YYYY-MM-DD HH24:MI:SS'.
    const wxString sql = wxString::Format(
        _("BEGIN\nEXECUTE IMMEDIATE 'ALTER SESSION SET NLS_DATE_FORMAT=''%s''';\nEND;"), format);
    for (kxConnection* session : Sessions()) {
        std::vector<kxWValue> none;
        // Each session has its own guarded call, so one that refuses is logged and the others
        // still get the format.
        RunLogged([&] { session->execute(sql, none); });
    }
}
