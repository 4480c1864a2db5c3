/*
 * Lists the jobs of the current session's server and acts on one of them at a time. The toolbar
 * handlers take the job number and state from the selected row and pass them to the properties
 * dialog or to a server call, and RefreshData reads the list again after a success. Editing and
 * removing also compare the transaction number before and after, because a failed commit may have
 * rolled back jobs the list still shows.
 */
#include "tuning/job_manager.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/translation.h>

#include "core/art.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction_watch.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "tuning/job_properties.h"
#include "tuning/job_queries.h"
#include "widgets/database_wait.h"
#include "widgets/menu_tool_bar.h"
#include "widgets/my_list_ctrl.h"

wxIMPLEMENT_ABSTRACT_CLASS(kxJobs, kxPanelBase);

// The update handler covers the id range from ID_EDIT to ID_RUN, that is 6002 to 6004 with
// ID_REMOVE between; an id put among them in the enum would be greyed without a selection too.
wxBEGIN_EVENT_TABLE(kxJobs, kxPanelBase)
    EVT_MENU(kxJobs::ID_REFRESH, kxJobs::OnRefresh)
    EVT_MENU(kxJobs::ID_NEW, kxJobs::OnAdd)
    EVT_MENU(kxJobs::ID_EDIT, kxJobs::OnEdit)
    EVT_MENU(kxJobs::ID_REMOVE, kxJobs::OnRemove)
    EVT_MENU(kxJobs::ID_RUN, kxJobs::OnRun)
    EVT_LIST_ITEM_ACTIVATED(kxJobs::ID_LIST, kxJobs::OnListActivated)
    EVT_UPDATE_UI_RANGE(kxJobs::ID_EDIT, kxJobs::ID_RUN, kxJobs::OnMenuUpdateUI)
wxEND_EVENT_TABLE()

kxJobs::kxJobs(wxWindow* parent, int id) : kxPanelBase(parent, id, COMMOM::kxObjectInfo())
{
    // init creates the list that RefreshData fills and the sizer used below, so it runs first.
    init();
    RefreshData();
    m_sizer->SetSizeHints(this);
    Centre(wxBOTH);
}

void kxJobs::init()
{
    m_sizer = new wxBoxSizer(wxVERTICAL);
    InitToolBar();
    m_jobList = new MyListCtrl(this, ID_LIST, wxDefaultPosition, wxDefaultSize, wxLC_REPORT, "Job", true);
    m_jobList->m_iniGroup = "JobManager";
    m_jobList->ReadColumnsFromINI();
    m_sizer->Add(m_toolBar, 0, wxEXPAND | wxALL, 1);
    m_sizer->Add(m_jobList, 1, wxEXPAND | wxALL, 5);
    SetSizer(m_sizer);
}

void kxJobs::InitToolBar()
{
    m_toolBar = new wxMenuToolBar(this, wxID_ANY);
    m_toolBar->SetToolBitmapSize(wxSize(20, 20));
    auto tool = [this](int id, const char* label, const char* help, const char* icon) {
        m_toolBar->AddTool(id, wxGetTranslation(label), FrameBitmap(icon, 20), wxGetTranslation(help));
    };
    tool(ID_REFRESH, "refresh", "Refresh", "refresh");
    m_toolBar->AddSeparator();
    tool(ID_NEW, "New", "New Job", "new");
    tool(ID_EDIT, "edit", "Edit Job", "tableedit");
    tool(ID_REMOVE, "remove", "Delete", "drop");
    m_toolBar->AddSeparator();
    tool(ID_RUN, "run", "Run Selected Job", "run");
    m_toolBar->Realize();
}

void kxJobs::RefreshData()
{
    kxConnection* con = CurrentSession();
    if (!con)
        return;
    try {
        kxQuery query(con, job_sql::JobList(con->UseDbaViews()));
        m_jobList->SetQuery(query);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// Searching from -1 starts before the first row. Without a selection `job` and `state` are left
// untouched; OnEdit, OnRemove and OnRun pass an uninitialised job, so they may read it only after
// true.
bool kxJobs::SelectedJob(long& job, wxString& state) const
{
    const long item = m_jobList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item < 0)
        return false;
    job = 0;
    m_jobList->GetItemText(item, 0).ToLong(&job);
    state = m_jobList->GetItemText(item, 1);
    return true;
}

// Job 0 with an empty state opens the dialog for a new job. The transaction number is taken before
// the dialog opens, so that a rollback inside it shows as a changed number even when the dialog
// ends with Cancel.
void kxJobs::EditJob(long job, const wxString& state)
{
    kxConnection* con = CurrentSession();
    const unsigned long before = con ? transaction_watch::Number(*con) : 0;
    JobProperties dialog(this, wxID_ANY, job, state, wxGetTranslation("Oracle Job Properties"));
    // Cancelled after a refused commit, the dialog leaves the list showing
    // jobs that went with the rollback.
    if (dialog.ShowModal() == JobProperties::ID_OK || (con && transaction_watch::Number(*con) != before))
        RefreshData();
}

bool kxJobs::RemoveJob(long job)
{
    kxConnection* con = CurrentSession();
    if (!con)
        return false;
    try {
        // The job's row may be locked by another session (or by the job's
        // own run): the call waits for it.
        kxValueList values{kxWValue(static_cast<int>(job))};
        // The removal and its commit share one wait, and a refused commit also ends in false
        // although the removal itself had run.
        database_wait::Run(this, *con, [&] {
            kxQuery removeCall(con, job_sql::kRemove, values);
            con->commit();
        });
        return true;
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    return false;
}

// Sends no commit of its own, unlike RemoveJob; a failure is logged and gives false, so OnRun does
// not refresh the list.
bool kxJobs::RunJob(long job)
{
    kxConnection* con = CurrentSession();
    if (!con)
        return false;
    try {
        // The int placeholder binds an int value only: the list's text
        // would be refused before the server saw the call.
        kxValueList values{kxWValue(static_cast<int>(job))};
        database_wait::Run(this, *con, [&] { kxQuery runCall(con, job_sql::kRun, values); });
        return true;
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    return false;
}

void kxJobs::OnRefresh(wxCommandEvent&) { RefreshData(); }

void kxJobs::OnAdd(wxCommandEvent&) { EditJob(0, wxString()); }

void kxJobs::OnEdit(wxCommandEvent&)
{
    long job;
    wxString state;
    if (SelectedJob(job, state))
        EditJob(job, state);
}

void kxJobs::OnListActivated(wxListEvent& event)
{
    // The activated row counts here, not the first selected one, which may be another when several
    // rows are selected.
    long job = 0;
    m_jobList->GetItemText(event.GetIndex(), 0).ToLong(&job);
    EditJob(job, m_jobList->GetItemText(event.GetIndex(), 1));
}

void kxJobs::OnRemove(wxCommandEvent&)
{
    long job;
    wxString state;
    if (!SelectedJob(job, state))
        return;
    const int answer = wxMessageBox(wxString::Format(wxGetTranslation("Are you sure to delete the Job Id : %d ?"),
                                                     static_cast<int>(job)),
                                    wxGetTranslation("Delete Job"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this);
    if (answer == wxNO)
        return;
    // A refused commit rolls back the session's other work too: jobs it
    // had submitted leave the list with it.
    kxConnection* con = CurrentSession();
    // Read before the call, since afterwards only a changed number tells of the rollback when
    // RemoveJob returns false.
    const unsigned long before = con ? transaction_watch::Number(*con) : 0;
    if (RemoveJob(job) || (con && transaction_watch::Number(*con) != before))
        RefreshData();
}

void kxJobs::OnRun(wxCommandEvent&)
{
    long job;
    wxString state;
    if (SelectedJob(job, state) && RunJob(job))
        RefreshData();
}

void kxJobs::OnMenuUpdateUI(wxUpdateUIEvent& event)
{
    // init creates the toolbar before the list, hence the null test.
    event.Enable(m_jobList && m_jobList->GetSelectedItemCount() > 0);
}
