#pragma once
// The session browser's tree: the rows of the last V$SESSION query, shown
// with the visible columns, flat or under one node per value of the
// grouping column; the program's own session is red. It also names the
// selected session for the tools that act on it and for the detail pages.
#include <wx/string.h>

#include <vector>

#include "treelist/tree_list_ctrl.h"

// The row of a session item; -1 marks a group node.
class RowTreeItemData : public wxTreeItemData {
public:
    explicit RowTreeItemData(int row) : m_row(row) {}
    int GetRow() const { return m_row; }

private:
    int m_row;
};

class MyTreeListCtrl : public kxTreeListCtrl {
public:
    using Row = std::vector<wxString>;

    MyTreeListCtrl() = default;
    // The hide-root style is always added.
    MyTreeListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name = "SessionTree");

    // Runs the query into the rows; errors go to the session's log.
    void RefreshQuery();
    // Rebuilds the items from the rows.
    void PopulateTree();
    void RefreshData();
    // Rebuilds the columns (and an empty hidden root).
    void RecreateTree();
    void SetFilterWhereClause(const wxString& condition);
    void SetExecutedOsUser(bool exclude);
    void SetColumnGroup(int group);
    // The first top-level item with that text, or an invalid item.
    wxTreeItemId GetGroupItem(const wxString& text);
    // Finds the program's own session on the current connection.
    void InitCurrentSid();

    // The selected session; false, or empty text, when no session is
    // selected (nothing, or a group node).
    bool GetSidSerial(int& sid, int& serial);
    wxString GetWhereSid();
    wxString GetWhereSidSerial();
    wxString GetWhereProcess();
    // The selected session's value of the named column; empty when none.
    wxString GetSelectedValue(const wxString& columnName);

    int GetColumnGroup() const { return m_group; }
    bool GetExecutedOsUser() const { return m_excludeSystem; }
    const wxString& GetFilterWhereClause() const { return m_filter; }
    const std::vector<Row>& GetRows() const { return m_rows; }
    int GetOwnSid() const { return m_ownSid; }
    int GetOwnSerial() const { return m_ownSerial; }

private:
    // The row of the selected session item, or null.
    const Row* SelectedRow();

    int m_ownSid = -1;
    int m_ownSerial = -1;
    int m_group = 100;
    bool m_excludeSystem = true;
    wxString m_filter;
    std::vector<Row> m_rows;

    wxDECLARE_DYNAMIC_CLASS(MyTreeListCtrl);
};
