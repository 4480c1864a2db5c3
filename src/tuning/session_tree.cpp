/*
 * Lists the database's sessions in a tree and tells which one is selected. RefreshQuery turns the
 * session query into text rows, and PopulateTree turns those rows into items that remember their
 * row by its index, so the two run in that order whenever the data changes. RecreateTree must come
 * before the first PopulateTree, because it makes the columns and the hidden root that the items
 * hang from. The selection methods go back from an item to its row and build SQL conditions from
 * the row's text only after checking its form.
 */
#include "tuning/session_tree.h"

#include <wx/wxcrt.h>

#include <algorithm>

#include "db/connection.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "tuning/session_columns.h"

wxIMPLEMENT_DYNAMIC_CLASS(MyTreeListCtrl, kxTreeListCtrl);

MyTreeListCtrl::MyTreeListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
    : kxTreeListCtrl(parent, id, pos, size, style | wxTR_HIDE_ROOT, wxDefaultValidator, name)
{
    InitCurrentSid();
}

// Finds the session through its audit id. Both values are -1 before the query and again after an
// error, so half a pair is not left behind. If several rows match, the last one stays.
void MyTreeListCtrl::InitCurrentSid()
{
    m_ownSid = -1;
    m_ownSerial = -1;
    kxConnection* con = CurrentSession();
    if (!con)
        return;
    try {
        kxQuery query(con, "select sid, serial# from v$session where audsid=SYS_CONTEXT('USERENV','SESSIONID')");
        while (!query.eof()) {
            // readValue steps from field to field, so these two calls must keep the order of the
            // select list.
            m_ownSid = static_cast<int>(query.readValue().toLong());
            m_ownSerial = static_cast<int>(query.readValue().toLong());
        }
    } catch (const kxConnection::exception& e) {
        m_ownSid = -1;
        m_ownSerial = -1;
        LogSessionError(e);
    }
}

void MyTreeListCtrl::RefreshQuery()
{
    // Cleared before the connection is checked: without a session the next PopulateTree shows an
    // empty tree, not the rows of an earlier query.
    m_rows.clear();
    kxConnection* con = CurrentSession();
    if (!con)
        return;
    try {
        kxQuery query(con, SessionQuery(m_excludeSystem, m_filter));
        const int count = static_cast<int>(ColInfos().size());
        while (!query.eof()) {
            Row row;
            row.reserve(count);
            // Fields are read by position, so ColInfos must agree with the select list of
            // SessionQuery in number and order. One column too many or too few would shift the
            // values of every later row.
            for (int i = 0; i < count; ++i) {
                const kxWValue value = query.readValue();
                row.push_back(value.isNull() ? wxString() : wxString(value));
            }
            // A row is added only once it is complete: an error in its middle drops that row and
            // keeps those before it.
            m_rows.push_back(std::move(row));
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void MyTreeListCtrl::RecreateTree()
{
    // Root and columns are made together below, so a root means that old columns exist. They are
    // removed from the last to the first to keep the remaining indexes right.
    if (GetRootItem().IsOk()) {
        DeleteRoot();
        for (int column = GetColumnCount() - 1; column >= 0; --column)
            RemoveColumn(column);
    }
    const std::vector<ColInfo>& columns = ColInfos();
    const std::vector<int> shown = TreeColumns(m_group);
    for (size_t i = 0; i < shown.size(); ++i) {
        const ColInfo& column = columns[shown[i]];
        // Never narrower than the header in this desktop's font (and the
        // tree column's expander): a cut header names nothing.
        const int least = GetTextExtent(column.name).x + (i == 0 ? 48 : 20);
        AddColumn(column.name, std::max(column.width, least), wxALIGN_LEFT, -1, true, false);
    }
    AddRoot("Root");
}

void MyTreeListCtrl::PopulateTree()
{
    wxTreeItemId root = GetRootItem();
    if (!root.IsOk())
        return;
    DeleteChildren(root);
    const std::vector<int> shown = TreeColumns(m_group);
    // Grouping applies only when TreeColumns has put the grouping column first; in any other case
    // the sessions hang directly from the root.
    const bool grouped = m_group != kNoGroup && shown.front() == m_group;
    const wxString ownSid = wxString::Format("%d", m_ownSid);
    const int sidPos = GetColumnPos("SID");
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        wxTreeItemId parent = root;
        if (grouped) {
            // The first row with a value creates its group and later rows find it again by text.
            // The values A, B, A give two groups, the first with two sessions.
            parent = GetGroupItem(row[m_group]);
            if (!parent.IsOk())
                parent = AppendItem(root, row[m_group], -1, -1, new RowTreeItemData(-1));
        }
        wxTreeItemId item = AppendItem(parent, row[0], -1, -1, new RowTreeItemData(static_cast<int>(i)));
        // The own session stands out in the grouped layout only.
        if (grouped && sidPos >= 0 && m_ownSid >= 0 && row[sidPos] == ownSid)
            SetItemTextColour(item, *wxRED);
        // Starts at 1 because AppendItem has already set the text of column 0.
        for (size_t column = 1; column < shown.size(); ++column)
            SetItemText(item, static_cast<int>(column), row[shown[column]]);
    }
    // As the session detail's lists: each column as wide as its first 50
    // values (the first also holds the expander and the group's indent).
    for (size_t column = 0; column < shown.size(); ++column) {
        // Starting from the present width means that a column can grow here but not shrink. A
        // first column of 80 pixels whose longest value takes 100 becomes 164 wide.
        int width = GetColumnWidth(static_cast<int>(column));
        for (size_t i = 0; i < m_rows.size() && i < 50; ++i)
            width = std::max(width, GetTextExtent(m_rows[i][shown[column]]).x + (column == 0 ? 64 : 20));
        if (width > GetColumnWidth(static_cast<int>(column)))
            SetColumnWidth(static_cast<int>(column), width);
    }
}

void MyTreeListCtrl::RefreshData()
{
    RefreshQuery();
    PopulateTree();
}

void MyTreeListCtrl::SetFilterWhereClause(const wxString& condition)
{
    m_filter = condition;
    RefreshQuery();
    PopulateTree();
}

void MyTreeListCtrl::SetExecutedOsUser(bool exclude)
{
    m_excludeSystem = exclude;
    RefreshQuery();
    PopulateTree();
}

// Needs no new query, since the rows hold all columns whatever the grouping. The visible columns
// do depend on the group, so they are rebuilt before the items.
void MyTreeListCtrl::SetColumnGroup(int group)
{
    m_group = group;
    RecreateTree();
    PopulateTree();
}

wxTreeItemId MyTreeListCtrl::GetGroupItem(const wxString& text)
{
    wxTreeItemId root = GetRootItem();
    if (!root.IsOk())
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(root, cookie); child.IsOk(); child = GetNextChild(root, cookie))
        if (GetItemText(child) == text)
            return child;
    return wxTreeItemId();
}

// Group nodes are turned away twice, by their children and by their row number -1. The pointer
// leads into m_rows and is good only until the next RefreshQuery.
const MyTreeListCtrl::Row* MyTreeListCtrl::SelectedRow()
{
    const wxTreeItemId item = GetSelection();
    if (!item.IsOk() || HasChildren(item))
        return nullptr;
    auto* data = dynamic_cast<RowTreeItemData*>(GetItemData(item));
    if (!data || data->GetRow() < 0 || data->GetRow() >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[data->GetRow()];
}

wxString MyTreeListCtrl::GetSelectedValue(const wxString& columnName)
{
    const Row* row = SelectedRow();
    const int pos = GetColumnPos(columnName);
    return row && pos >= 0 ? (*row)[pos] : wxString();
}

namespace {

// The texts of V$SESSION that the conditions carry are numbers and a hex
// address; anything else names no session and must not reach SQL text.
bool IsNumber(const wxString& text)
{
    long value = 0;
    // Writing the number back and comparing accepts only the plain form: "42" passes, while "042",
    // "+42" and " 42" do not.
    return !text.empty() && text.ToLong(&value) && wxString::Format("%ld", value) == text;
}

bool IsAddress(const wxString& text)
{
    if (text.empty())
        return false;
    // One character outside the hex digits is enough to refuse: "00A1F4" passes, "0x1F" fails at
    // the x.
    for (wxUniChar c : text)
        if (!wxIsxdigit(c))
            return false;
    return true;
}

}  // namespace

bool MyTreeListCtrl::GetSidSerial(int& sid, int& serial)
{
    const Row* row = SelectedRow();
    if (!row)
        return false;
    const wxString sidText = (*row)[GetColumnPos("SID")];
    const wxString serialText = (*row)[GetColumnPos("SERIAL#")];
    long s = 0;
    long n = 0;
    if (!IsNumber(sidText) || !IsNumber(serialText) || !sidText.ToLong(&s) || !serialText.ToLong(&n))
        return false;
    sid = static_cast<int>(s);
    serial = static_cast<int>(n);
    return true;
}

wxString MyTreeListCtrl::GetWhereSid()
{
    const wxString sid = GetSelectedValue("SID");
    // Text that is no number gives the same empty condition as no selection, so callers have one
    // case to test for.
    return IsNumber(sid) ? wxString::Format("SID = '%s'", sid) : wxString();
}

wxString MyTreeListCtrl::GetWhereSidSerial()
{
    const wxString sid = GetSelectedValue("SID");
    const wxString serial = GetSelectedValue("SERIAL#");
    return IsNumber(sid) && IsNumber(serial) ? wxString::Format("(sid = %s and serial# = %s)", sid, serial)
                                             : wxString();
}

wxString MyTreeListCtrl::GetWhereProcess()
{
    const wxString address = GetSelectedValue("PADDR");
    return IsAddress(address) ? wxString::Format("addr = '%s'", address) : wxString();
}
