#pragma once
// The Describe pane's tree: each described table or view is a top entry
// (owner.name) with its columns, their types and nullability below. Entries
// drag out as text ("SCOTT.EMP,EMPNO,ENAME") into an editor.
#include <wx/string.h>

#include <vector>

#include "treelist/tree_list_ctrl.h"

class kxConnection;
class wxTreeEvent;

// The widths of "Name", "Type" and "Null" for a pane of that client width.
struct DescribeWidths {
    int name;
    int type;
    int null;
};
DescribeWidths DescribeColumnWidths(int clientWidth);

class kxDescribe : public kxTreeListCtrl {
public:
    kxDescribe() = default;
    // Describes from `session` for the whole life of the tree.
    kxDescribe(kxConnection* session, wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
               const wxString& name);

    // Adds owner.name, a view or else a table, with its columns; false
    // (with a line in the Output pane) when there is neither.
    bool AppendObject(const wxString& owner, const wxString& name);
    // -1 removes the image list; else table, view and column icons.
    void CreateImageList(int size);
    // The texts of the selected entries joined by commas, or nothing.
    wxString SelectedText() const;

    kxConnection* GetSession() const { return m_session; }
    wxTreeItemId GetRoot() const { return m_root; }

private:
    void OnBeginDrag(wxTreeEvent& event);
    void OnEndDrag(wxTreeEvent& event);

    wxTreeItemId m_root;
    kxConnection* m_session = nullptr;

    wxDECLARE_DYNAMIC_CLASS(kxDescribe);
};
