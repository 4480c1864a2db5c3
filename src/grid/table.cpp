// Table model: the base table's defaults, attribute storage through the
// table, and the in-memory string table with its shape messages.
#include "grid/grid.h"

#include <string>

namespace vzgrid {

// Rows and columns count from 0, so -1 can't be mistaken for a real cell.
const wxGridCellCoords wxGridNoCellCoords(-1, -1);
const wxRect wxGridNoCellRect(-1, -1, -1, -1);

wxGridTableBase::wxGridTableBase() : m_view(nullptr), m_msgView(nullptr), m_attrProvider(nullptr) {}

wxGridTableBase::~wxGridTableBase()
{
    // The table owns its attribute provider, so a provider must not be shared between tables or
    // deleted elsewhere.
    delete m_attrProvider;
}

void wxGridTableBase::SetAttrProvider(wxGridCellAttrProvider* attrProvider)
{
    // Setting the same provider again must do nothing, or the delete below would leave a dangling
    // pointer stored. Passing null drops the current provider.
    if (attrProvider == m_attrProvider)
        return;
    delete m_attrProvider;
    m_attrProvider = attrProvider;
}

void wxGridTableBase::SetView(wxGrid* grid)
{
    m_view = grid;
    m_msgView = grid;
}

// Reports a change of shape to the view. A table without a view changes silently. The message
// lives on the stack, so it is valid only during the call.
void wxGridTableBase::NotifyView(int id, int comInt1, int comInt2)
{
    if (!m_msgView)
        return;
    wxGridTableMessage msg(this, id, comInt1, comInt2);
    m_msgView->ProcessTableMessage(msg);
}

wxString wxGridTableBase::GetTypeName(int, int)
{
    return wxT("string");
}

bool wxGridTableBase::CanGetValueAs(int, int, const wxString& typeName)
{
    return typeName == wxT("string");
}

// Follows CanGetValueAs, so a type is readable and writable alike by default.
bool wxGridTableBase::CanSetValueAs(int row, int col, const wxString& typeName)
{
    return CanGetValueAs(row, col, typeName);
}

// The typed accessors are neutral stubs: CanGetValueAs accepts only "string", so a caller that
// asks first doesn't need them.
long wxGridTableBase::GetValueAsLong(int, int) { return 0; }
double wxGridTableBase::GetValueAsDouble(int, int) { return 0.0; }
bool wxGridTableBase::GetValueAsBool(int, int) { return false; }
void wxGridTableBase::SetValueAsLong(int, int, long) {}
void wxGridTableBase::SetValueAsDouble(int, int, double) {}
void wxGridTableBase::SetValueAsBool(int, int, bool) {}
void* wxGridTableBase::GetValueAsCustom(int, int, const wxString&) { return nullptr; }
void wxGridTableBase::SetValueAsCustom(int, int, const wxString&, void*) {}

// The base table has no storage to reshape; false tells the caller that nothing was changed.
bool wxGridTableBase::InsertRows(size_t, size_t) { return false; }
bool wxGridTableBase::AppendRows(size_t) { return false; }
bool wxGridTableBase::DeleteRows(size_t, size_t) { return false; }
bool wxGridTableBase::InsertCols(size_t, size_t) { return false; }
bool wxGridTableBase::AppendCols(size_t) { return false; }
bool wxGridTableBase::DeleteCols(size_t, size_t) { return false; }

wxString wxGridTableBase::DefaultRowLabel(int row)
{
    // Every label painted asks for this; a format string costs more than
    // drawing the label.
    return wxString::FromAscii(std::to_string(row + 1).c_str());
}

wxString wxGridTableBase::DefaultColLabel(int col)
{
    // Bijective base 26: A..Z, AA..ZZ, AAA...
    wxString s;
    if (col < 0)
        return s;
    // Each round puts the last letter in front, and the - 1 is there because A counts as a digit
    // of its own, not as zero. Column 27 gives B, then 27 / 26 - 1 = 0 gives A, so "AB"; 701 gives
    // "ZZ" and 702 "AAA".
    unsigned int n = col;
    for (;;) {
        s.insert(0, 1, wxChar(wxT('A') + n % 26));
        // Must be tested before the division, since 0 / 26 - 1 would wrap around in unsigned
        // arithmetic.
        if (n < 26)
            break;
        n = n / 26 - 1;
    }
    return s;
}

wxString wxGridTableBase::GetRowLabelValue(int row)
{
    return DefaultRowLabel(row);
}

wxString wxGridTableBase::GetColLabelValue(int col)
{
    return DefaultColLabel(col);
}

// Creates the provider on first demand. Without one the attribute setters discard what they are
// given, so this has to be called, or a provider set, before attributes are stored.
bool wxGridTableBase::CanHaveAttributes()
{
    if (!m_attrProvider)
        m_attrProvider = new wxGridCellAttrProvider;
    return true;
}

wxGridCellAttr* wxGridTableBase::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind)
{
    return m_attrProvider ? m_attrProvider->GetAttr(row, col, kind) : nullptr;
}

// Takes over the caller's reference: it is passed to the provider or, when there is none, released
// here so that the attribute doesn't leak. SetRowAttr and SetColAttr follow the same rule.
void wxGridTableBase::SetAttr(wxGridCellAttr* attr, int row, int col)
{
    if (m_attrProvider) {
        if (attr)
            attr->SetKind(wxGridCellAttr::Cell);
        m_attrProvider->SetAttr(attr, row, col);
    } else if (attr) {
        attr->DecRef();
    }
}

void wxGridTableBase::SetRowAttr(wxGridCellAttr* attr, int row)
{
    if (m_attrProvider) {
        if (attr)
            attr->SetKind(wxGridCellAttr::Row);
        m_attrProvider->SetRowAttr(attr, row);
    } else if (attr) {
        attr->DecRef();
    }
}

void wxGridTableBase::SetColAttr(wxGridCellAttr* attr, int col)
{
    if (m_attrProvider) {
        if (attr)
            attr->SetKind(wxGridCellAttr::Col);
        m_attrProvider->SetColAttr(attr, col);
    } else if (attr) {
        attr->DecRef();
    }
}

// ---------------------------------------------------------------------------

wxGridStringTable::wxGridStringTable() {}

wxGridStringTable::wxGridStringTable(int numRows, int numCols)
{
    // A negative size leaves the table empty; converted to size_t it would ask for a huge
    // allocation.
    if (numRows < 0 || numCols < 0)
        return;
    m_data.resize(numRows);
    for (auto& row : m_data)
        row.Add(wxString(), numCols);
}

int wxGridStringTable::GetNumberRows()
{
    return int(m_data.size());
}

// The first row speaks for the whole table, so the methods that change columns must keep the rows
// equally long. Without rows the answer is 0.
int wxGridStringTable::GetNumberCols()
{
    return m_data.empty() ? 0 : int(m_data[0].GetCount());
}

// With no rows left the width can't be read from the data, so the view's count stands in. If the
// view still counts 4 columns, rows appended to an emptied table get 4 cells each.
int wxGridStringTable::CurrentColCount()
{
    if (!m_data.empty())
        return int(m_data[0].GetCount());
    return GetMessageView() ? GetMessageView()->GetNumberCols() : 0;
}

wxString wxGridStringTable::GetValue(int row, int col)
{
    if (row < 0 || row >= GetNumberRows() || col < 0 || col >= GetNumberCols())
        return wxString();
    return m_data[row][col];
}

void wxGridStringTable::SetValue(int row, int col, const wxString& s)
{
    if (row < 0 || row >= GetNumberRows() || col < 0 || col >= GetNumberCols())
        return;
    m_data[row][col] = s;
}

// Cells out of range count as empty, matching the empty string GetValue returns for them.
bool wxGridStringTable::IsEmptyCell(int row, int col)
{
    if (row < 0 || row >= GetNumberRows() || col < 0 || col >= GetNumberCols())
        return true;
    return m_data[row][col].empty();
}

// Empties the texts but keeps rows, columns and labels, so the view needs no shape message.
void wxGridStringTable::Clear()
{
    for (auto& row : m_data)
        for (auto& cell : row)
            cell.clear();
}

bool wxGridStringTable::InsertRows(size_t pos, size_t numRows)
{
    size_t curNumRows = m_data.size();
    // Past this test at least one row exists, which the m_data[0] below depends on.
    if (pos >= curNumRows)
        return AppendRows(numRows);
    wxArrayString sa;
    sa.Add(wxString(), m_data[0].GetCount());
    m_data.insert(m_data.begin() + pos, numRows, sa);
    // Sent after the data has changed, so a view that asks for the table's size while handling it
    // gets the new one.
    NotifyView(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, int(pos), int(numRows));
    return true;
}

bool wxGridStringTable::AppendRows(size_t numRows)
{
    wxArrayString sa;
    int cols = CurrentColCount();
    if (cols > 0)
        sa.Add(wxString(), cols);
    m_data.insert(m_data.end(), numRows, sa);
    NotifyView(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, int(numRows));
    return true;
}

bool wxGridStringTable::DeleteRows(size_t pos, size_t numRows)
{
    size_t curNumRows = m_data.size();
    if (pos >= curNumRows)
        return false;
    // Subtracting avoids the overflow pos + numRows could have. Of 5 rows, deleting 10 from
    // position 3 removes 2, and the message carries that 2.
    if (numRows > curNumRows - pos)
        numRows = curNumRows - pos;
    if (numRows >= curNumRows)
        m_data.clear();
    else
        m_data.erase(m_data.begin() + pos, m_data.begin() + pos + numRows);
    NotifyView(wxGRIDTABLE_NOTIFY_ROWS_DELETED, int(pos), int(numRows));
    return true;
}

bool wxGridStringTable::InsertCols(size_t pos, size_t numCols)
{
    size_t curNumCols = size_t(CurrentColCount());
    if (pos >= curNumCols)
        return AppendCols(numCols);

    // Custom labels right of the insertion move along with their columns. Two columns inserted at
    // 1 turn labels X, Y into X, B, C, Y. If the list ends before pos, there is nothing to move.
    if (!m_colLabels.IsEmpty() && m_colLabels.GetCount() >= pos) {
        for (size_t i = 0; i < numCols; ++i)
            m_colLabels.Insert(DefaultColLabel(int(pos + i)), pos + i);
    }
    for (auto& row : m_data)
        row.Insert(wxString(), pos, numCols);
    NotifyView(wxGRIDTABLE_NOTIFY_COLS_INSERTED, int(pos), int(numCols));
    return true;
}

bool wxGridStringTable::AppendCols(size_t numCols)
{
    // Stored labels need no change: a column past the end of the list gets its default label. With
    // no rows, only the message records the new columns.
    for (auto& row : m_data)
        row.Add(wxString(), numCols);
    NotifyView(wxGRIDTABLE_NOTIFY_COLS_APPENDED, int(numCols));
    return true;
}

bool wxGridStringTable::DeleteCols(size_t pos, size_t numCols)
{
    size_t curNumCols = size_t(CurrentColCount());
    if (pos >= curNumCols)
        return false;
    if (numCols > curNumCols - pos)
        numCols = curNumCols - pos;

    // The label list may be shorter than the table, so its count is clamped separately: with 2
    // labels, deleting 3 columns from position 1 removes 1 label.
    if (pos < m_colLabels.GetCount()) {
        size_t n = std::min(numCols, m_colLabels.GetCount() - pos);
        m_colLabels.RemoveAt(pos, n);
    }
    for (auto& row : m_data) {
        if (numCols >= curNumCols)
            row.Clear();
        else if (pos < row.GetCount())
            row.RemoveAt(pos, std::min(numCols, row.GetCount() - pos));
    }
    NotifyView(wxGRIDTABLE_NOTIFY_COLS_DELETED, int(pos), int(numCols));
    return true;
}

wxString wxGridStringTable::GetRowLabelValue(int row)
{
    if (row >= 0 && size_t(row) < m_rowLabels.GetCount())
        return m_rowLabels[row];
    return DefaultRowLabel(row);
}

wxString wxGridStringTable::GetColLabelValue(int col)
{
    if (col >= 0 && size_t(col) < m_colLabels.GetCount())
        return m_colLabels[col];
    return DefaultColLabel(col);
}

void wxGridStringTable::SetRowLabelValue(int row, const wxString& value)
{
    if (row < 0)
        return;
    // Fills the gap with default labels so that index row exists. Setting row 3 on an empty list
    // first adds "1" to "4", then replaces the last one.
    while (m_rowLabels.GetCount() <= size_t(row))
        m_rowLabels.Add(DefaultRowLabel(int(m_rowLabels.GetCount())));
    m_rowLabels[row] = value;
}

void wxGridStringTable::SetColLabelValue(int col, const wxString& value)
{
    if (col < 0)
        return;
    while (m_colLabels.GetCount() <= size_t(col))
        m_colLabels.Add(DefaultColLabel(int(m_colLabels.GetCount())));
    m_colLabels[col] = value;
}

}  // namespace vzgrid

wxIMPLEMENT_ABSTRACT_CLASS(vzgrid::wxGridTableBase, wxObject);
// Creating the class by name needs a default constructor, so the empty one above has to stay.
wxIMPLEMENT_DYNAMIC_CLASS(vzgrid::wxGridStringTable, vzgrid::wxGridTableBase);
