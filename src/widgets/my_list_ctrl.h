#pragma once
// The program's sortable list of text rows: a virtual report list whose rows
// live in the control, sorted by a click on a column header according to
// the column's kind, optionally filled from a query and keeping its column
// widths in WIDGET_GUI.INI.
#include <wx/listctrl.h>

#include <map>
#include <vector>

#include "widgets/list_sort.h"

class kxQuery;
class wxFileConfig;

// Opens WIDGET_GUI.INI in the configuration folder; the caller deletes it.
wxFileConfig* GetGuiConfig();

class MyListCtrl : public wxListCtrl {
public:
    MyListCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
               const wxString& name, bool saveLayout);
    ~MyListCtrl() override;

    wxString OnGetItemText(long item, long col) const override;

    // Replaces every row; the rows show in the given order.
    virtual void SetData(const std::vector<std::vector<wxString>>& rows);
    // Empties the list and fills it from the query's rows (see the .cpp).
    virtual void SetQuery(kxQuery& query);

    // Adds a row at the end of storage; it shows last until the next sort.
    void AppendItem(const std::vector<wxString>& row);
    // Removes the row shown at display position `pos`; the other rows keep
    // their display order. False when there is no such row.
    bool RemoveItem(unsigned pos);
    // Changes one stored cell (storage index, column); no repaint. A row
    // without that cell is widened to it.
    void ChangeValue(int row, int col, const wxString& text);
    // The row shown at display position `pos`, or null.
    const std::vector<wxString>* GetData(unsigned pos) const;
    bool IsItemValid(unsigned pos) const { return GetData(pos) != nullptr; }
    void ClearItems();

    void SetColumnType(int col, const wxString& type);
    wxString GetColumnType(int col) const;

    // col -1 keeps the sort column, order -1 keeps the order flag.
    void SortList(int col, int order);
    int GetSortColumn() const { return m_sortColumn; }
    int GetSortOrder() const { return m_sortOrder; }

    void SaveColumnsToINI();
    void ReadColumnsFromINI();

    // The WIDGET_GUI.INI group of this list; empty means the root group.
    wxString m_iniGroup;

protected:
    void OnColumnClicked(wxListEvent& event);
    void UpdateCount();

    ListRows m_rows;
    std::vector<unsigned> m_order;
    // Before any sort no column is sorted, so the first click on any
    // header sorts ascending (numbers and texts) or newest first (dates).
    int m_sortColumn = -1;
    int m_sortOrder = 0;
    bool m_saveLayout;
    std::map<int, wxString> m_columnTypes;
};
