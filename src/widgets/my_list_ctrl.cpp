/*
 * Shows rows of text in a virtual list control, which asks for a cell's text when it needs it
 * instead of holding copies. The cells live in m_rows in storage order, while m_order maps a
 * display position to an index in m_rows; sorting moves entries of m_order alone. Code that adds
 * or removes rows has to keep both in step and then tell the control the new count. Column widths
 * are kept in an INI file, written by the destructor and read back when a query builds the
 * columns.
 */
#include "widgets/my_list_ctrl.h"

#include <wx/fileconf.h>

#include <memory>

#include "core/options.h"
#include "db/query.h"
#include "widgets/window_fit.h"

// The caller owns the returned object. Both users below check that ConfigPath is set before
// calling.
wxFileConfig* GetGuiConfig()
{
    const wxString path = Options::GetOption("ConfigPath") + "/WIDGET_GUI.INI";
    return new wxFileConfig(wxEmptyString, wxEmptyString, path, wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE, wxConvAuto());
}

MyListCtrl::MyListCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name, bool saveLayout)
    : wxListCtrl(parent, id, pos, size, style | wxLC_VIRTUAL, wxDefaultValidator, name),
      m_saveLayout(saveLayout)
{
    Bind(wxEVT_LIST_COL_CLICK, &MyListCtrl::OnColumnClicked, this);
}

MyListCtrl::~MyListCtrl()
{
    // The window's name and columns can still be read here, because the wxListCtrl part is
    // destroyed after this body.
    if (m_saveLayout)
        SaveColumnsToINI();
}

void MyListCtrl::UpdateCount()
{
    if (GetItemCount() != long(m_order.size()))
        SetItemCount(long(m_order.size()));
}

wxString MyListCtrl::OnGetItemText(long item, long col) const
{
    // A negative item would turn into a huge position as unsigned, so it is caught first. Rows may
    // be shorter than the column count; cells they lack show as empty.
    const std::vector<wxString>* row = item < 0 ? nullptr : GetData(unsigned(item));
    if (!row || col < 0 || size_t(col) >= row->size())
        return wxString();
    return (*row)[size_t(col)];
}

void MyListCtrl::AppendItem(const std::vector<wxString>& row)
{
    m_rows.push_back(row);
    m_order.push_back(unsigned(m_rows.size() - 1));
    SetItemCount(long(m_order.size()));
}

bool MyListCtrl::RemoveItem(unsigned pos)
{
    if (!IsItemValid(pos))
        return false;
    // The storage index has to be read before m_order loses the entry. With m_order {2, 0, 1},
    // removing position 1 erases stored row 0, leaves {2, 1} and renumbers it to {1, 0}.
    const unsigned removed = m_order[pos];
    m_rows.erase(m_rows.begin() + removed);
    m_order.erase(m_order.begin() + pos);
    // Storage indices above the removed row move down by one.
    for (unsigned& index : m_order)
        if (index > removed)
            --index;
    SetItemCount(long(m_order.size()));
    Refresh();
    return true;
}

void MyListCtrl::SetData(const std::vector<std::vector<wxString>>& rows)
{
    m_rows = rows;
    m_order.resize(m_rows.size());
    // Starts in storage order; an earlier sort is not applied to the new rows.
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = unsigned(i);
    UpdateCount();
    FitListColumns(this);
    // Needed even if the row count is the same, as UpdateCount() then does nothing.
    Refresh(false);
}

// row is a storage index, unlike the display positions taken by RemoveItem and GetData. A short
// row grows to reach col, and the caller has to refresh the list to see the change.
void MyListCtrl::ChangeValue(int row, int col, const wxString& text)
{
    if (row < 0 || size_t(row) >= m_rows.size() || col < 0)
        return;
    std::vector<wxString>& cells = m_rows[size_t(row)];
    if (size_t(col) >= cells.size())
        cells.resize(size_t(col) + 1);
    cells[size_t(col)] = text;
}

// The pointer leads into m_rows, so adding, removing or replacing rows can leave it dangling.
const std::vector<wxString>* MyListCtrl::GetData(unsigned pos) const
{
    if (pos >= m_order.size() || m_order[pos] >= m_rows.size())
        return nullptr;
    return &m_rows[m_order[pos]];
}

void MyListCtrl::ClearItems()
{
    m_order.clear();
    m_rows.clear();
    SetItemCount(0);
    Refresh(true);
}

void MyListCtrl::SetColumnType(int col, const wxString& type)
{
    m_columnTypes[col] = type;
}

wxString MyListCtrl::GetColumnType(int col) const
{
    const auto it = m_columnTypes.find(col);
    return it == m_columnTypes.end() ? wxString("STR") : it->second;
}

// Passing -1 for col or order keeps the present one. Order 0 sorts ascending, anything else
// descending.
void MyListCtrl::SortList(int col, int order)
{
    if (col != -1)
        m_sortColumn = col;
    if (order != -1)
        m_sortOrder = order;
    if (m_order.size() > 1)
        SortListOrder(m_rows, m_order, m_sortColumn, GetColumnType(m_sortColumn), m_sortOrder);
    Refresh(false);
}

void MyListCtrl::OnColumnClicked(wxListEvent& event)
{
    const int column = event.GetColumn();
    if (column == -1)
        return;
    // Clicking the column already sorted on reverses the direction; another column takes over the
    // present direction.
    int flag = m_sortOrder;
    if (column == m_sortColumn)
        flag = flag == 0 ? 1 : 0;
    SortList(column, flag);
    event.Skip();
}

// Fills the list from the rows of `query`. A list without columns builds
// them from the query's column descriptions (numbers right-aligned, kinds
// from the server's type names) and takes stored widths; a list with
// columns keeps them and gets the values in column order. The rows are not
// sorted; errors of the query go to the caller with the rows read so far.
void MyListCtrl::SetQuery(kxQuery& query)
{
    ClearItems();
    const int n = query.columns();
    if (GetColumnCount() == 0) {
        const std::vector<kxQuery::queryDescribe> described = query.describe();
        for (int j = 0; j < n && size_t(j) < described.size(); ++j) {
            const kxQuery::queryDescribe& d = described[size_t(j)];
            InsertColumn(j, d.m_colName, d.m_numeric ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT);
            int width = 0, height = 0;
            GetTextExtent(d.m_colName, &width, &height);
            // Wide enough for the caption plus 15 pixels; a stored width replaces it below.
            SetColumnWidth(j, width + 15);
            if (d.m_sqlTypeName == "NUMBER")
                SetColumnType(j, "INT");
            else if (d.m_sqlTypeName == "DATE")
                SetColumnType(j, "DATE");
            else
                SetColumnType(j, "STR");
        }
        // Has to follow the loop, because the stored widths are looked up by column caption.
        ReadColumnsFromINI();
    }
    while (!query.eof()) {
        std::vector<wxString> row;
        row.reserve(size_t(n));
        // One readValue() call per column takes the row from left to right; nothing else in the
        // loop moves the query on.
        for (int j = 0; j < n; ++j)
            row.push_back(wxString(query.readValue()));
        m_rows.push_back(row);
        m_order.push_back(unsigned(m_rows.size() - 1));
    }
    // The control hears of the new rows once, after the loop, and not for each row as with
    // AppendItem.
    UpdateCount();
    FitListColumns(this);
}

namespace {

wxString ColumnCaption(wxListCtrl& list, int col)
{
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    list.GetColumn(col, item);
    return item.GetText();
}

}  // namespace

void MyListCtrl::SaveColumnsToINI()
{
    // Before the configuration folder is known there is nowhere to keep it.
    if (Options::GetOption("ConfigPath").empty())
        return;
    std::unique_ptr<wxFileConfig> config(GetGuiConfig());
    config->SetPath("/" + m_iniGroup);
    const wxString list = GetName();
    for (int col = 0; col < GetColumnCount(); ++col) {
        const wxString caption = ColumnCaption(*this, col);
        // A list named "jobs" with a column "Name" uses keys such as "jobs.Name.Width". Columns
        // with the same caption share their entries, and the last one written stays.
        const wxString key = list + "." + caption;
        config->Write(key + ".Caption", caption);
        config->Write(key + ".Visible", true);
        config->Write(key + ".Width", GetColumnWidth(col));
    }
    config->Flush();
}

void MyListCtrl::ReadColumnsFromINI()
{
    if (!m_saveLayout || Options::GetOption("ConfigPath").empty())
        return;
    std::unique_ptr<wxFileConfig> config(GetGuiConfig());
    config->SetPath("/" + m_iniGroup);
    const wxString list = GetName();
    for (int col = 0; col < GetColumnCount(); ++col) {
        long width = 0;
        // Read() gives false for a column with no stored width, which then keeps the one it has.
        if (config->Read(list + "." + ColumnCaption(*this, col) + ".Width", &width))
            SetColumnWidth(col, int(width));
    }
}
