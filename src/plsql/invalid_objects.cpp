/*
 * Lists the invalid objects of the current session's database, shows the compile errors of the
 * selected one and recompiles them all on request. The namespace functions build the SQL, and the
 * panel runs it and passes the rows to the list, the error tree or the compile loop. A run
 * compiles first and then reloads the list, so what remains is what is still invalid. Most
 * database errors are logged where they occur, so one failing object doesn't stop the rest. The
 * session is fetched anew by each operation, and without one the operation does nothing.
 */
#include "plsql/invalid_objects.h"

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include "core/art.h"
#include "core/error_help.h"
#include "db/connection.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "objects/object_list.h"
#include "objects/plsql_source_panel.h"
#include "objects/session_log.h"
#include "widgets/database_wait.h"
#include "widgets/menu_tool_bar.h"

using namespace COMMOM;

wxIMPLEMENT_DYNAMIC_CLASS(kxInvalidObjects, kxPanelBase);

wxBEGIN_EVENT_TABLE(kxInvalidObjects, kxPanelBase)
    EVT_MENU(kxInvalidObjects::ID_RUN, kxInvalidObjects::OnRun)
    EVT_MENU(kxInvalidObjects::ID_REFRESH, kxInvalidObjects::OnRefresh)
    EVT_LIST_ITEM_SELECTED(kxInvalidObjects::ID_LIST, kxInvalidObjects::OnItemSelected)
    EVT_TREE_ITEM_ACTIVATED(kxInvalidObjects::ID_ERRORS, kxInvalidObjects::OnErrorActivated)
wxEND_EVENT_TABLE()

namespace invalid_objects {

namespace {

// The swap is a plain, case-sensitive text replacement, so statements must spell these view names
// exactly like this, in lower case, to be switched.
wxString Views(wxString sql, bool dbaViews)
{
    if (dbaViews) {
        sql.Replace("sys.all_objects", "sys.dba_objects");
        sql.Replace("sys.all_dependencies", "sys.dba_dependencies");
    }
    return sql;
}

// The column order is relied on elsewhere: CompileObjects reads six values a row and takes the
// first three as name, owner and type. The space at the end lets CompileOrderSql append its ORDER
// BY. Names beginning with BIN$ are dropped objects in the recycle bin.
const char* const kInvalid =
    "select object_name,owner,object_type,created,last_ddl_time,status from sys.all_objects where status = "
    "'INVALID' AND object_name not like 'BIN$%' AND object_type in ('FUNCTION','PROCEDURE','VIEW','PACKAGE',"
    "'TYPE','TRIGGER','PACKAGE BODY','TYPE BODY','JAVA SOURCE','MATERIALIZED VIEW') ";

// A name as a quoted identifier, inner quotes doubled.
wxString Quoted(const wxString& name)
{
    wxString inner = name;
    inner.Replace("\"", "\"\"");
    return "\"" + inner + "\"";
}

}  // namespace

wxString ListSql(bool dbaViews)
{
    return Views(kInvalid, dbaViews);
}

// Owner comes before type, so one schema is finished before the next begins. Within a schema a
// specification precedes its body, TYPE 11 before TYPE BODY 12 and PACKAGE 15 before PACKAGE BODY
// 16, because a body can't compile against an invalid specification.
wxString CompileOrderSql(bool dbaViews)
{
    return Views(wxString(kInvalid) +
                     "ORDER BY owner,decode(object_type,'VIEW',1,'MATERIALIZED VIEW',3,'FUNCTION',5,'PROCEDURE',7,"
                     "'JAVA SOURCE',9,'TYPE',11,'TYPE BODY',12,'PACKAGE',15,'PACKAGE BODY',16,'TRIGGER',17)",
                 dbaViews);
}

// Finds direct dependents only, not the dependents of those. The columns come as owner, name,
// type, while the list query puts the name first.
wxString DependentsSql(bool dbaViews)
{
    return Views("select distinct owner , name,type from sys.all_dependencies where referenced_owner = "
                 ":referenced_owner<CHAR[31]> and referenced_name = :referenced_name<CHAR[31]> and "
                 "referenced_type =:referenced_type<CHAR[31]> order by type, owner, name",
                 dbaViews);
}

wxString StatusSql(bool dbaViews)
{
    // The object's own row: a package's specification and body are two.
    return Views("SELECT status from sys.all_objects WHERE OWNER = :own<CHAR[31]> AND OBJECT_NAME = "
                 ":name<CHAR[31]> AND OBJECT_TYPE = :type<CHAR[31]>",
                 dbaViews);
}

// Oracle has no ALTER PACKAGE BODY, so a body is compiled through its package: SCOTT, PKG and
// PACKAGE BODY give ALTER PACKAGE "SCOTT"."PKG" COMPILE BODY. For a specification the last word
// matters, as a bare COMPILE would compile the body too. The quotes keep mixed-case names intact.
wxString CompileStatement(const wxString& owner, const wxString& name, const wxString& typeText)
{
    const wxString object = Quoted(owner) + "." + Quoted(name);
    switch (String2ObjectType(typeText)) {
    case OT_PACKAGE:
    case OT_TYPE:
        return "ALTER " + typeText + " " + object + " COMPILE SPECIFICATION";
    case OT_PACKAGE_BODY:
        return "ALTER PACKAGE " + object + " COMPILE BODY";
    case OT_TYPE_BODY:
        return "ALTER TYPE " + object + " COMPILE BODY";
    default:
        return "ALTER " + typeText + " " + object + " COMPILE";
    }
}

}  // namespace invalid_objects

kxInvalidObjects::kxInvalidObjects(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style)
    : kxPanelBase(parent, id, kxObjectInfo())
{
    SetWindowStyle(style);
    SetPosition(pos);
    if (size != wxDefaultSize)
        SetSize(size);
    init();
    // Queued rather than called, so the first load and the splitting of the window happen in
    // OnRefresh once the event loop runs, after construction.
    wxCommandEvent refresh(wxEVT_MENU, ID_REFRESH);
    GetEventHandler()->AddPendingEvent(refresh);
}

void kxInvalidObjects::init()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_toolBar = new wxMenuToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxNO_BORDER | wxTB_HORIZONTAL | wxTB_FLAT, "toolBar");
    m_toolBar->SetToolBitmapSize(wxSize(20, 20));
    m_toolBar->AddTool(ID_RUN, wxGetTranslation("Run"), FrameBitmap("compile", 20),
                       wxGetTranslation("Compile Invalid Objects"));
    m_toolBar->AddTool(ID_REFRESH, wxGetTranslation("Refresh"), FrameBitmap("refresh", 20),
                       wxGetTranslation("Refresh"));
    m_toolBar->Realize();
    sizer->Add(m_toolBar, 0, wxEXPAND | wxALL, 5);

    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D);
    m_splitter->SetMinimumPaneSize(150);
    // Gravity 1.0 gives all extra height to the upper pane when the window is resized, so the
    // error pane keeps its size.
    m_splitter->SetSashGravity(1.0);
    m_upper = new wxPanel(m_splitter, wxID_ANY);
    auto* upperSizer = new wxBoxSizer(wxVERTICAL);
    m_list = new kxListCtrl(LIST_SEARCH_OBJECTS, m_upper, ID_LIST, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    upperSizer->Add(m_list, 1, wxEXPAND | wxALL, 2);
    m_upper->SetSizer(upperSizer);
    m_lower = new wxPanel(m_splitter, wxID_ANY);
    auto* lowerSizer = new wxBoxSizer(wxVERTICAL);
    m_errors = new wxTreeCtrl(m_lower, ID_ERRORS, wxDefaultPosition, wxDefaultSize,
                              wxTR_HIDE_ROOT | wxTR_MULTIPLE | wxTR_NO_LINES | wxTR_HAS_BUTTONS);
    // The root's text is never seen because of wxTR_HIDE_ROOT. It must exist as the parent of the
    // error entries, and LoadObjects deletes only its children.
    m_errors->AddRoot("AA");
    SetErrorTreeImages(m_errors);
    m_errors->SetBackgroundColour(*wxLIGHT_GREY);
    lowerSizer->Add(m_errors, 1, wxEXPAND | wxALL, 2);
    m_lower->SetSizer(lowerSizer);
    // The splitter starts with the list alone; the error pane stays hidden until the first
    // OnRefresh splits the window.
    m_splitter->Initialize(m_upper);
    m_lower->Hide();
    sizer->Add(m_splitter, 1, wxEXPAND | wxALL, 5);

    m_statusBar = new wxStatusBar(this, wxID_ANY, wxSTB_SIZEGRIP | wxNO_BORDER);
    const int widths[] = {150, -1};
    m_statusBar->SetFieldsCount(2, widths);
    sizer->Add(m_statusBar, 0, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    m_splitter->Bind(wxEVT_IDLE, &kxInvalidObjects::OnSplitterIdle, this);
}

// Works once and unbinds itself. If it stayed bound, each idle event would move the sash again and
// undo the user's dragging.
void kxInvalidObjects::OnSplitterIdle(wxIdleEvent& event)
{
    m_splitter->SetSashPosition(0);
    m_splitter->Unbind(wxEVT_IDLE, &kxInvalidObjects::OnSplitterIdle, this);
    event.Skip();
}

// The list is emptied before the session is checked, so without a session, or after a failed
// query, it stays empty instead of showing old rows.
void kxInvalidObjects::LoadObjects()
{
    m_list->ClearItems();
    // The emptied list shows while the query runs; a yield here could run
    // this handler again.
    m_list->Update();
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        kxQuery query(session, invalid_objects::ListSql(session->UseDbaViews()));
        const int n = m_list->LoadSearchObjects(&query);
        m_statusBar->SetStatusText(wxString::Format(wxGetTranslation("%d invalid objects found.."), n), 1);
        m_errors->DeleteChildren(m_errors->GetRootItem());
        if (n > 0) {
            TriggerMessage(0);
            m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            m_list->SetFocus();
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// The list holds the name in column 0 and the owner in column 1, while ShowError takes the owner
// first. The range check covers an event that carries no valid row.
void kxInvalidObjects::TriggerMessage(long row)
{
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    const wxString name = m_list->GetItemText(row, 0);
    const wxString owner = m_list->GetItemText(row, 1);
    const wxString type = m_list->GetItemText(row, 2);
    try {
        ShowError(owner, name, type, m_errors);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// Only the text INVALID counts as invalid. An object that no longer exists gives no row and an
// empty status, so it passes as valid and isn't compiled. A missing session or a failed query
// answers false, so the callers go on and try to compile.
bool kxInvalidObjects::IsObjectValid(const wxString& owner, const wxString& name, const wxString& type)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return false;
    try {
        kxValueList binds{kxWValue(owner), kxWValue(name), kxWValue(type)};
        kxQuery query(session, invalid_objects::StatusSql(session->UseDbaViews()), binds);
        wxString status;
        while (!query.eof())
            status = query.readValue();
        return status != "INVALID";
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return false;
    }
}

// An exception is logged and goes no further, which lets the loops of CompileObjects and
// CompileRefObject carry on with the next object.
void kxInvalidObjects::CompileObject(const wxString& owner, const wxString& name, const wxString& type)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        database_wait::Execute(this, *session, invalid_objects::CompileStatement(owner, name, type));
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// Compiling an object can invalidate what depends on it, so its direct dependents are checked and
// compiled right after it. It doesn't call itself, so the work stays one level deep and circular
// dependencies can't make it loop.
void kxInvalidObjects::CompileRefObject(const wxString& owner, const wxString& name, const wxString& type)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    std::vector<std::vector<wxString>> dependents;
    try {
        kxValueList binds{kxWValue(owner), kxWValue(name), kxWValue(type)};
        kxQuery query(session, invalid_objects::DependentsSql(session->UseDbaViews()), binds);
        while (!query.eof()) {
            // Values come off the query one after another, so these reads must keep the order of
            // the select list.
            const wxString o = query.readValue();
            const wxString n = query.readValue();
            const wxString t = query.readValue();
            dependents.push_back({o, n, t});
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return;
    }
    // Read to the end first: compiling runs statements on the same session.
    for (const auto& d : dependents)
        if (!IsObjectValid(d[0], d[1], d[2]))
            CompileObject(d[0], d[1], d[2]);
}

// The work list is read once at the start, so each object's status is asked again before
// compiling: an earlier step may already have made it valid as a dependent.
void kxInvalidObjects::CompileObjects()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    std::vector<std::vector<wxString>> rows;
    try {
        kxQuery query(session, invalid_objects::CompileOrderSql(session->UseDbaViews()));
        while (!query.eof()) {
            std::vector<wxString> row;
            // Must equal the number of columns in kInvalid. With five reads, the sixth value would
            // become the next row's name and shift everything after it.
            for (int c = 0; c < 6; ++c)
                row.push_back(query.readValue());
            rows.push_back(row);
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return;
    }
    if (rows.empty())
        return;
    wxProgressDialog progress(wxGetTranslation("Compiling in progress.."),
                              wxGetTranslation("Wait until the thread terminates or press [Cancel]"),
                              int(rows.size()), this, wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
    int done = 0;
    for (const auto& row : rows) {
        const wxString& name = row[0];
        const wxString& owner = row[1];
        const wxString& type = row[2];
        if (!IsObjectValid(owner, name, type)) {
            CompileObject(owner, name, type);
            CompileRefObject(owner, name, type);
        }
        // The count rises after the object is done, so Cancel takes effect between objects and
        // keeps what is already compiled. The last row brings the count to the maximum, which
        // closes the dialog.
        if (!progress.Update(++done, wxString::Format(wxGetTranslation("Compile %s:%s.%s"), type.Lower(), owner, name)))
            break;
    }
    wxWakeUpIdle();
}

void kxInvalidObjects::OnRun(wxCommandEvent&)
{
    CompileObjects();
    // Runs after a cancelled compile too, so the list shows the state actually reached.
    LoadObjects();
}

void kxInvalidObjects::OnRefresh(wxCommandEvent&)
{
    LoadObjects();
    if (!m_splitter->IsSplit()) {
        m_lower->Show();
        m_splitter->SplitHorizontally(m_upper, m_lower);
    }
    // A negative position is measured from the bottom edge, leaving about 200 pixels for the
    // errors: in a splitter 600 high the sash lands near 400. It is set on each refresh, so a sash
    // the user moved goes back.
    m_splitter->SetSashPosition(-200);
}

void kxInvalidObjects::OnItemSelected(wxListEvent& event)
{
    TriggerMessage(event.GetIndex());
    event.Skip();
}

// Looks up help for the entry's whole text. The check guards the text lookup against an event
// without an item.
void kxInvalidObjects::OnErrorActivated(wxTreeEvent& event)
{
    if (event.GetItem().IsOk())
        oerrDlg::oerr(m_errors->GetItemText(event.GetItem()));
    event.Skip();
}
