/*
 * Shows schema objects in a virtual list: m_rows keeps the rows in load order and m_order maps
 * display positions to them, so sorting and dropping rearrange only m_order. Catalog kinds are
 * filled by Refresh, which runs a loader through LoadCatalog on the current session; search kinds
 * are filled by the LoadSearch methods, from a query or from rows read earlier. Both paths add
 * rows with Append and finish with Loaded, which gives the control its new item count.
 */
#include "objects/object_list.h"

#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/translation.h>

#include <algorithm>

#include "core/message_manager.h"
#include "db/connection.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "objects/object_panel.h"
#include "objects/open_object.h"
#include "widgets/database_wait.h"

using namespace COMMOM;

wxBEGIN_EVENT_TABLE(kxListCtrl, wxListCtrl)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, kxListCtrl::OnListDoubleClicked)
    EVT_LIST_ITEM_RIGHT_CLICK(wxID_ANY, kxListCtrl::OnListItemRightClicked)
    EVT_LIST_COL_CLICK(wxID_ANY, kxListCtrl::OnColumnClicked)
    EVT_CONTEXT_MENU(kxListCtrl::OnContextMenu)
    EVT_MENU(kxListCtrl::ID_OPEN, kxListCtrl::OnOpen)
    EVT_MENU(kxListCtrl::ID_CREATE, kxListCtrl::OnCreate)
    EVT_MENU(kxListCtrl::ID_DROP, kxListCtrl::OnDrop)
wxEND_EVENT_TABLE()

namespace {

wxString Now()
{
    return wxDateTime::Now().FormatISOTime();
}

void Log(Message::MessageType kind, const wxString& text)
{
    kxConnection* session = CurrentSession();
    if (msgManager)
        msgManager->AppendMsg(kind, wxString::Format("%s %s", Now(), text),
                              session ? session->GetDisplayName() : wxString("General"));
}

// Drains the query into text rows with one cell per column. There is no separate fetch call:
// reading the values is what moves the query towards eof, so each row must read exactly columns()
// of them.
ListTextRows ReadRows(kxQuery& query)
{
    ListTextRows rows;
    while (!query.eof()) {
        ListTextRow row;
        row.reserve(query.columns());
        for (int i = 0; i < query.columns(); ++i)
            row.push_back(wxString(query.readValue()));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The binds follow the placeholders: owner for F1, name for F2 and, with withType, the object type
// for F3. Having no session raises the same exception type as a database error, so LoadCatalog
// handles both.
ListTextRows RunCatalog(const wxString& sql, const kxObjectInfo& info, bool withType = false)
{
    kxConnection* session = CurrentSession();
    if (!session)
        throw kxConnection::exception(wxS("Not connected"), -1);
    kxValueList binds{kxWValue(info.owner), kxWValue(info.name)};
    if (withType)
        binds.emplace_back(ObjectType2String(info.type));
    kxQuery query(session, sql, binds);
    return ReadRows(query);
}

// The catalog view replaced by its DBA form when the session reads those.
wxString Views(const wxString& sql, const char* from, const char* to)
{
    kxConnection* session = CurrentSession();
    wxString out = sql;
    // Replace is case-sensitive and changes every occurrence, so `from` has to be spelled exactly
    // as in the statement; a different case would leave the ALL_ view in place without any error.
    if (session && session->UseDbaViews())
        out.Replace(from, to);
    return out;
}

}  // namespace

kxListCtrl::kxListCtrl(ListType kind, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style | wxLC_VIRTUAL), CSystemImageList(16), m_kind(kind)
{
    SetImageList(CSystemImageList::m_imageList, wxIMAGE_LIST_SMALL);
    Init();
}

kxListCtrl::~kxListCtrl()
{
    // The icons go with our own base, before the list's: unhook them first.
    SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

// Column widths are counted in widths of the letter H: with an H of 8 pixels, 30 becomes 240, and
// a negative width asks for autosizing. The constructor calls this once; another call would insert
// the columns a second time.
void kxListCtrl::Init()
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const int unit = GetTextExtent("H").GetWidth();
    int index = 0;
    for (const ListColumn& column : ListColumnsOf(m_kind))
        InsertColumn(index++, wxGetTranslation(column.header), wxLIST_FORMAT_LEFT,
                     column.width < 0 ? wxLIST_AUTOSIZE : column.width * unit);
    FitColumns();
}

void kxListCtrl::FitColumns()
{
    // The lists of one object's indexes, constraints, triggers or
    // dependencies are short: their columns grow to show every text whole.
    // Search results may be long and keep the widths they were given.
    const bool rows = m_kind <= LIST_DEPENDENCIES;
    const int margin = GetTextExtent("HH").GetWidth();
    const int icon = 16 + 4;
    for (int c = 0; c < GetColumnCount(); ++c) {
        wxListItem head;
        head.SetMask(wxLIST_MASK_TEXT);
        GetColumn(c, head);
        // Columns are widened here, not narrowed. With a margin of 16, a first-column text of 200
        // pixels needs 200 + 16 + 20 = 236, so a column of 240 stays and one of 180 grows.
        int width = GetTextExtent(head.GetText()).GetWidth() + margin;
        for (size_t i = 0; rows && i < m_rows.size(); ++i)
            width = std::max(width, GetTextExtent(ListCellOf(m_rows[i], c)).GetWidth() + margin +
                                        (c == 0 ? icon : 0));
        if (GetColumnWidth(c) < width)
            SetColumnWidth(c, width);
    }
}

// The object is stored even when the rows are already there, because creating and dropping read
// m_info. Loaded rows are not fetched again, so a caller that switches to another object has to
// call ClearItems first.
void kxListCtrl::Refresh(kxObjectInfo& object, bool)
{
    m_info = object;
    if (m_loaded)
        return;
    switch (m_kind) {
    case LIST_INDEXES: LoadCatalog(&kxListCtrl::LoadIndexes); break;
    case LIST_CONSTRAINTS: LoadCatalog(&kxListCtrl::LoadConstraints); break;
    case LIST_TRIGGERS: LoadCatalog(&kxListCtrl::LoadTriggers); break;
    case LIST_DEPENDENCIES: LoadCatalog(&kxListCtrl::LoadDependency); break;
    default: break;
    }
}

void kxListCtrl::LoadCatalog(void (kxListCtrl::*loader)())
{
    try {
        (this->*loader)();
        Loaded();
    } catch (const kxConnection::exception& e) {
        // Rows read before the error are not kept: the next showing loads
        // the whole list again.
        m_rows.clear();
        m_order.clear();
        SetItemCount(0);
        wxLogError("ERROR : %s", wxString(e));
    }
}

// The statement must select four columns in the order CatalogRow reads them: shown name, type
// text, owner, bare name. Rows are only appended; LoadCatalog publishes the count afterwards.
void kxListCtrl::AppendCatalog(const char* sql, const char* view, const char* dbaView)
{
    for (const ListTextRow& values : RunCatalog(Views(sql, view, dbaView), m_info))
        Append(CatalogRow(m_kind, values));
}

void kxListCtrl::LoadIndexes()
{
    AppendCatalog(
        "select owner||'.'||Index_name Iname,'Index' index_type,owner,index_name from "
        "sys.all_indexes where table_owner =:F1<CHAR[31]> AND TABLE_NAME =:F2<CHAR[31]> order by "
        "iname",
        "sys.all_indexes", "sys.dba_indexes");
}

void kxListCtrl::LoadUserIndexes(kxObjectInfo& cluster)
{
    m_info = cluster;
    if (!m_loaded)
        LoadCatalog(&kxListCtrl::LoadClusterIndexes);
}

// USER_INDEXES has no owner column, so the owner is filled in from the session user to give
// CatalogRow its four values. For user SCOTT and index I_EMP the row becomes SCOTT.I_EMP, Index,
// SCOTT, I_EMP.
void kxListCtrl::LoadClusterIndexes()
{
    kxConnection* session = CurrentSession();
    if (!session)
        throw kxConnection::exception(wxS("Not connected"), -1);
    kxValueList binds{kxWValue(m_info.name)};
    kxQuery query(session,
                  "select Index_name,'Index' index_type from user_indexes where TABLE_NAME "
                  "=:F2<CHAR[31]>  AND TABLE_TYPE = 'CLUSTER' order by index_name",
                  binds);
    const wxString user = session->GetUser().Upper();
    for (const ListTextRow& values : ReadRows(query))
        Append(CatalogRow(m_kind, {user + "." + values[0], values[1], user, values[0]}));
}

// The decode turns the one-letter type into the text that is shown and from which CatalogRow
// derives the object type. It has no default, so constraint types other than P, R, C and U come
// back as NULL.
void kxListCtrl::LoadConstraints()
{
    AppendCatalog(
        "select owner||'.'||constraint_name cname,decode(constraint_type,'P','Primary','R',"
        "'Foreign','C','Check','U','Unique') constraint_type ,owner,constraint_name from "
        "sys.all_constraints where owner= :F1<CHAR[31]> AND table_name = :F2<CHAR[31]> order by "
        "cname",
        "sys.all_constraints", "sys.dba_constraints");
}

void kxListCtrl::LoadTriggers()
{
    AppendCatalog(
        "select owner||'.'||trigger_name TNAME,'Trigger' type,owner,trigger_name from "
        "SYS.ALL_TRIGGERS where table_owner =:F1<CHAR[31]> AND TABLE_NAME =:F2<CHAR[31]> order by "
        "tname",
        "SYS.ALL_TRIGGERS", "SYS.DBA_TRIGGERS");
}

// Reads both directions: first the objects that refer to the listed one, then the objects it
// refers to. The first statement matches by owner and name alone, the second also by type, hence
// its third bind.
void kxListCtrl::LoadDependency()
{
    const wxString dependents = Views(
        "SELECT owner||'.'||name dname,type,owner,name  FROM SYS.ALL_DEPENDENCIES where "
        "referenced_owner =:F1<CHAR[31]> AND referenced_name =:F2<CHAR[31]> order by dname",
        "SYS.ALL_DEPENDENCIES", "SYS.DBA_DEPENDENCIES");
    const wxString dependsOn = Views(
        "SELECT a.owner||'.'||a.object_name name,a.object_type,a.owner,a.object_name FROM "
        "SYS.all_objects a where a.object_id in ( SELECT DISTINCT dep.referenced_object_id from "
        "public_dependency dep WHERE exists ( select null from SYS.all_objects obj WHERE "
        "obj.OWNER =:F1<CHAR[31]> AND obj.OBJECT_NAME = :F2<CHAR[31]> AND obj.OBJECT_TYPE = "
        ":F3<CHAR[31]> AND  obj.object_id = dep.object_id) ) ORDER by a.owner, a.object_name",
        "SYS.all_objects", "SYS.dba_objects");
    // Both statements are read before any row is kept, so a failing second
    // one leaves the list empty as a failing first one does.
    const ListTextRows first = RunCatalog(dependents, m_info);
    const ListTextRows second = RunCatalog(dependsOn, m_info, true);
    for (const ListTextRow& values : first)
        Append(CatalogRow(m_kind, values, _("Dependent Object")));
    for (const ListTextRow& values : second)
        Append(CatalogRow(m_kind, values, _("Dependent On")));
}

void kxListCtrl::Append(t_ListData row)
{
    m_order.push_back(unsigned(m_rows.size()));
    m_rows.push_back(std::move(row));
}

// Appended rows become visible here, since a virtual list asks only for positions below its item
// count. They stand at the end in load order until SortList runs.
void kxListCtrl::Loaded()
{
    SetItemCount(long(m_order.size()));
    m_loaded = true;
    FitColumns();
    wxListCtrl::Refresh(false);
}

// Resets the rows and the loaded flag, so the next Refresh reads the catalog again. The listed
// object and the sort column and direction are kept.
void kxListCtrl::ClearItems()
{
    m_loaded = false;
    m_order.clear();
    m_rows.clear();
    SetItemCount(0);
    wxListCtrl::Refresh(true);
}

int kxListCtrl::LoadSearchObjects(kxQuery* query)
{
    return query ? LoadSearchObjects(ReadRows(*query)) : 0;
}

int kxListCtrl::LoadSearchRecycle(kxQuery* query)
{
    return query ? LoadSearchRecycle(ReadRows(*query)) : 0;
}

int kxListCtrl::LoadSearchCode(kxQuery* query, bool wholeWord, const wxString& word)
{
    return query ? LoadSearchCode(ReadRows(*query), wholeWord, word) : 0;
}

// Adds to what is already listed and returns the size of this batch, not the total: 50 rows after
// an earlier 100 show 150 and return 50.
int kxListCtrl::LoadSearchObjects(const ListTextRows& rows)
{
    m_rows.reserve(m_rows.size() + rows.size());
    m_order.reserve(m_order.size() + rows.size());
    for (const ListTextRow& values : rows)
        Append(SearchObjectRow(values));
    Loaded();
    return int(rows.size());
}

int kxListCtrl::LoadSearchRecycle(const ListTextRows& rows)
{
    for (const ListTextRow& values : rows)
        Append(RecycleRow(values));
    Loaded();
    return int(rows.size());
}

int kxListCtrl::LoadSearchCode(const ListTextRows& rows, bool wholeWord, const wxString& word)
{
    kxConnection* session = CurrentSession();
    const wxString user = session ? session->GetUser().Upper() : wxString();
    int added = 0;
    for (const ListTextRow& values : rows) {
        t_ListData row = CodeRow(values, user);
        // column2 holds the source text here. Skipped rows are not counted: 10 rows with 3 skipped
        // return 7.
        if (wholeWord && SkipsWholeWord(row.column2, word))
            continue;
        Append(std::move(row));
        ++added;
    }
    Loaded();
    return added;
}

void kxListCtrl::SortList(int column, int direction)
{
    if (column != -1)
        m_sortColumn = column;
    if (direction != -1)
        m_sortDirection = direction;
    // Until a column has been chosen m_sortColumn is -1 and the load order stays.
    if (m_order.size() >= 2 && m_sortColumn >= 0)
        SortListRows(m_rows, m_order, m_kind, m_sortColumn, m_sortDirection);
    wxListCtrl::Refresh(false);
}

// The pointer leads into m_rows, so it must not be kept across a load or ClearItems.
t_ListData* kxListCtrl::GetData(unsigned pos)
{
    return IsItemValid(pos) ? &m_rows[m_order[pos]] : nullptr;
}

bool kxListCtrl::IsItemValid(unsigned pos) const
{
    return pos < m_order.size() && m_order[pos] < m_rows.size();
}

wxString kxListCtrl::BuildDropSql(kxObjectInfo& info)
{
    const ObjectStatement statement = ListDropStatement(info);
    return statement.ok() ? statement.sql : wxString();
}

// The position goes through m_order: with m_order {2, 0, 1}, item 0 shows m_rows[2]. The sign is
// tested first because the cast would turn a negative item into a large position.
wxString kxListCtrl::OnGetItemText(long item, long column) const
{
    if (item < 0 || !IsItemValid(unsigned(item)))
        return wxString();
    return ListCellOf(m_rows[m_order[size_t(item)]], int(column));
}

int kxListCtrl::OnGetItemImage(long item) const
{
    if (item < 0 || !IsItemValid(unsigned(item)))
        return -1;
    const int type = m_rows[m_order[size_t(item)]].type;
    // Types beyond the icons (directories, queues, Java classes ...) show
    // the empty icon rather than an index past the list.
    return type >= 0 && type < CSystemImageList::m_imageList->GetImageCount() ? type : 0;
}

long kxListCtrl::FirstSelected() const
{
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

// Clicking the current sort column flips its direction; another column passes -1 and so inherits
// the direction in use. After column 1 descending, a click on column 2 sorts that descending too.
void kxListCtrl::OnColumnClicked(wxListEvent& event)
{
    const int column = event.GetColumn();
    if (m_kind == LIST_SEARCH_CODE || column == -1)
        return;
    if (column == m_sortColumn)
        SortList(column, m_sortDirection == 0 ? 1 : 0);
    else
        SortList(column, -1);
}

void kxListCtrl::OnListDoubleClicked(wxListEvent&)
{
    if (m_kind != LIST_RECYCLE_BIN)
        OpenSelected();
}

void kxListCtrl::OpenSelected()
{
    const long item = FirstSelected();
    if (item < 0 || !IsItemValid(unsigned(item)) || m_kind == LIST_RECYCLE_BIN)
        return;
    OpenObjectOnTab(IdentityOfRow(m_kind, m_rows[m_order[size_t(item)]]));
}

// The new object gets the listed object as its parent and shares its owner. A new constraint
// starts out as a unique key; kinds without a create action return before anything is opened.
void kxListCtrl::CreateNew()
{
    kxObjectInfo info;
    switch (m_kind) {
    case LIST_INDEXES: info.type = OT_INDEX; break;
    case LIST_CONSTRAINTS: info.type = OT_UNIQUE_KEY; break;
    case LIST_TRIGGERS: info.type = OT_TRIGGER; break;
    default: return;
    }
    info.status = 1;
    info.owner = m_info.owner;
    info.parent.name = m_info.name;
    info.parent.owner = m_info.owner;
    kxObjectPanel::CreateNewObjects(info);
}

// Builds the same statement DropSelected would run, so the menu entry is enabled just for rows
// whose statement can be built.
bool kxListCtrl::CanDrop(unsigned pos) const
{
    if (m_kind > LIST_DEPENDENCIES || !IsItemValid(pos))
        return false;
    return DropOfRow(m_kind, m_rows[m_order[pos]], m_info).statement.ok();
}

void kxListCtrl::DropSelected()
{
    const long item = FirstSelected();
    if (item < 0 || !IsItemValid(unsigned(item)) || m_kind > LIST_DEPENDENCIES)
        return;
    const RowDrop drop = DropOfRow(m_kind, m_rows[m_order[size_t(item)]], m_info);
    if (!drop.statement.ok()) {
        if (!drop.statement.error.empty())
            Log(Message::Error, drop.statement.error);
        return;
    }
    wxMessageDialog ask(this,
                        wxString::Format(_("Are you sure to you want to drop %s %s"), drop.noun,
                                         drop.shownName),
                        _("Confirmation"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    if (ask.ShowModal() != wxID_YES)
        return;
    Log(Message::Information, _("Start drop object .."));
    Log(Message::Information, wxString::Format(_("Executing %s"), drop.statement.sql));
    try {
        kxConnection* session = CurrentSession();
        if (!session)
            throw kxConnection::exception(wxS("Not connected"), -1);
        database_wait::Execute(this, *session, drop.statement.sql);
    } catch (const kxConnection::exception& e) {
        Log(Message::Error, e);
        return;
    }
    // Only the display entry goes; the row stays in m_rows. Removing it there would shift the
    // later rows and break the indexes in m_order: {0, 1, 2} without position 1 is {0, 2}, and 2
    // must still find its row.
    m_order.erase(m_order.begin() + item);
    SetItemCount(long(m_order.size()));
    wxListCtrl::Refresh(false);
    Log(Message::Information, _("Dropped successfully"));
}

void kxListCtrl::ShowMenu(bool onRow)
{
    if (m_kind == LIST_RECYCLE_BIN && onRow)
        return;
    wxMenu menu;
    if (m_kind != LIST_RECYCLE_BIN) {
        const wxString noun = ListNounOf(m_kind);
        const long item = FirstSelected();
        menu.Append(ID_OPEN, wxString::Format(_("Open %s"), noun));
        menu.Enable(ID_OPEN, onRow);
        // These comparisons rely on the order of ListType: the kinds with a create action come
        // first, then dependencies, then the search kinds.
        if (m_kind <= LIST_TRIGGERS)
            menu.Append(ID_CREATE, wxString::Format(_("Create %s"), noun));
        if (m_kind <= LIST_DEPENDENCIES) {
            menu.Append(ID_DROP, wxString::Format(_("Drop %s"), noun));
            menu.Enable(ID_DROP, onRow && item >= 0 && CanDrop(unsigned(item)));
        }
    }
    PopupMenu(&menu);
}

void kxListCtrl::OnListItemRightClicked(wxListEvent& event)
{
    m_rowMenuShown = true;
    ShowMenu(true);
    event.Skip();
}

void kxListCtrl::OnContextMenu(wxContextMenuEvent& event)
{
    // The flag suppresses a single request, so a later one on the empty area shows its menu again.
    if (m_rowMenuShown) {
        m_rowMenuShown = false;
    } else {
        ShowMenu(false);
    }
    event.Skip();
}

void kxListCtrl::OnOpen(wxCommandEvent&)
{
    OpenSelected();
}

void kxListCtrl::OnCreate(wxCommandEvent&)
{
    CreateNew();
}

void kxListCtrl::OnDrop(wxCommandEvent&)
{
    DropSelected();
}
