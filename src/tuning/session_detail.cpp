#include "tuning/session_detail.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <algorithm>

#include "db/connection.h"
#include "db/query.h"
#include "objects/session_log.h"
#include "tuning/session_statement_pages.h"
#include "widgets/my_list_ctrl.h"

namespace {

// The WIDGET_GUI.INI group the session monitor keeps its layouts in.
const char kWidgetGuiSection[] = "SessionManager";

}  // namespace

kxDbaSesDetail::kxDbaSesDetail(wxWindow* parent, kxConnection* connection, int /*id*/, long style)
    : wxAuiNotebook(parent, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, style), m_connection(connection)
{
    const auto newList = [this](wxWindow* owner, const char* name) {
        auto* list = new MyListCtrl(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT, name, true);
        list->m_iniGroup = kWidgetGuiSection;
        return list;
    };
    m_constructing = true;
    m_session_list = newList(this, "SessionFull");
    AddPage(m_session_list, wxGetTranslation("Session"));
    m_process = newList(this, "Process");
    AddPage(m_process, wxGetTranslation("Process"));
    m_io = newList(this, "IO");
    AddPage(m_io, wxGetTranslation("IO"));
    CreateWaitPanel();
    AddPage(m_waitSplitter, wxGetTranslation("Waits"));
    m_statement = new StatementNotebook(this, ID_STATEMENT,
                                        wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS,
                                        connection);
    AddPage(m_statement, wxGetTranslation("Current Statement"));
    m_openCursor = new OpenCursorSplitter(this, wxID_ANY, connection);
    AddPage(m_openCursor, wxGetTranslation("Open Cursor"));
    m_locks = newList(this, "Locks");
    AddPage(m_locks, wxGetTranslation("Locks"));
    m_lockedBy = newList(this, "LockedBy");
    AddPage(m_lockedBy, wxGetTranslation("Locked By"));
    m_access = newList(this, "Access");
    AddPage(m_access, wxGetTranslation("Access"));
    m_longOps = newList(this, "LongOps");
    AddPage(m_longOps, wxGetTranslation("Long Ops"));
    m_statistics = newList(this, "Statistics");
    AddPage(m_statistics, wxGetTranslation("Statistics"));
    m_constructing = false;
    // Only this notebook's own page changes: the statement and cursor
    // notebooks inside have ids of their own.
    Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &kxDbaSesDetail::OnPageChanged, this, ID_NOTEBOOK);
}

void kxDbaSesDetail::CreateWaitPanel()
{
    m_waitSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxSP_3DSASH | wxSP_3DBORDER | wxSP_NOBORDER, "splitter");
    m_waitSplitter->SetMinimumPaneSize(150);
    const auto pane = [this](const wxString& label, MyListCtrl*& list, const char* name) {
        auto* panel = new wxPanel(m_waitSplitter, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(panel, wxID_ANY, label), 0, wxALL, 2);
        list = new MyListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT, name, true);
        list->m_iniGroup = kWidgetGuiSection;
        sizer->Add(list, 1, wxEXPAND);
        panel->SetSizer(sizer);
        return panel;
    };
    wxPanel* upper = pane(wxGetTranslation("Current Waits"), m_waitCurrent, "WaitCurrent");
    wxPanel* lower = pane(wxGetTranslation("Total Waits"), m_waitTotal, "TotalWait");
    m_waitSplitter->SplitHorizontally(upper, lower, std::max(GetSize().y / 2, 150));
}

MyListCtrl* kxDbaSesDetail::PageList(int page) const
{
    switch (page) {
    case kPageSession:
        return m_session_list;
    case kPageProcess:
        return m_process;
    case kPageIO:
        return m_io;
    case kPageLocks:
        return m_locks;
    case kPageLockedBy:
        return m_lockedBy;
    case kPageAccess:
        return m_access;
    case kPageLongOps:
        return m_longOps;
    case kPageStatistics:
        return m_statistics;
    default:
        return nullptr;
    }
}

void kxDbaSesDetail::SetSelectedSession(const SessionKey& session)
{
    m_session = session;
}

void kxDbaSesDetail::RefreshPageDetail()
{
    RefreshDetail(GetSelection());
}

void kxDbaSesDetail::RefreshList(MyListCtrl* list, const BoundSql& sql)
{
    kxConnection* con = DetailSession(m_connection);
    if (!list || sql.IsEmpty() || !con)
        return;
    try {
        kxQuery query(con, sql.sql, sql.values);
        list->SetQuery(query);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void kxDbaSesDetail::RefreshDetail(int page)
{
    if (m_session.IsEmpty())
        return;
    switch (page) {
    case kPageWaits:
        RefreshList(m_waitCurrent, CurrentWaitsQuery(m_session));
        RefreshList(m_waitTotal, TotalWaitsQuery(m_session));
        break;
    case kPageStatement:
        m_statement->SetWhereSid(m_session);
        break;
    case kPageOpenCursor:
        m_openCursor->SetWhereSid(m_session);
        break;
    default:
        RefreshList(PageList(page), SessionPageQuery(page, m_session));
        break;
    }
}

void kxDbaSesDetail::OnPageChanged(wxAuiNotebookEvent& event)
{
    if (!m_constructing)
        RefreshDetail(event.GetSelection());
    event.Skip();
}
