#pragma once
// An execution plan as a tree with columns: one node per plan row, nested by
// parent id, read from a plan table by statement id or from the cursor cache
// (v$sql_plan) by hash value.
#include <wx/string.h>

#include <map>

#include "treelist/tree_list_ctrl.h"

class kxConnection;
class kxWValue;

// The plan row id of a node (the root carries none).
class kxPlanItemData : public wxTreeItemData {
public:
    explicit kxPlanItemData(int id) : m_id(id) {}
    int GetId() const { return m_id; }

private:
    int m_id;
};

// A cost, cardinality or byte count of a plan row as the plan holds it: its
// decimal digits, whatever their number (the optimizer's estimates run past
// 32 and even 64 bits); NULL reads as 0.
class PlanFigure {
public:
    PlanFigure() = default;
    PlanFigure(long long value) : m_text(wxString::Format("%lld", value)) {}
    static PlanFigure FromValue(const kxWValue& value);

    const wxString& Text() const { return m_text; }
    bool IsPositive() const;

private:
    wxString m_text = "0";
};

// One plan row as the tree reads it (nulls read as 0 or empty).
struct PlanRow {
    int id = 0;
    wxString options, operation, objectType, objectOwner, objectName;
    int parentId = 0;
    PlanFigure cost, cardinality, bytes;
    wxString optimizer, objectNode, partitionStart, partitionStop, inOut;
};

// The label of a row's node: type, operation and options, the object, the
// optimizer and the cost.
wxString PlanNodeLabel(const PlanRow& row);

// The plan query: from OWNER.TABLE by statement id, or from v$sql_plan by hash
// value (the object type column exists there from server version 10.1 on).
// The one bind is :stmt_id.
wxString PlanQuery(bool useSqlPlan, double serverVersion, const wxString& owner,
                   const wxString& table);

class kxPlanTree : public kxTreeListCtrl {
public:
    kxPlanTree() = default;
    kxPlanTree(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style);

    // Replaces the content by the plan of `statementId`; an empty id keeps
    // what is shown.
    void Refresh(const wxString& statementId, const wxString& owner, const wxString& table);
    using kxTreeListCtrl::Refresh;

    // The image index of a plan row (see CreateImageList).
    static int OptionsToId(const wxString& options, const wxString& operation);
    // Builds the 16-pixel image list, or removes it when size is -1.
    void CreateImageList(int size);

    // Adds one row under its parent (rows arrive in id order); false when its
    // parent was not shown.
    bool AddRow(const PlanRow& row);
    // Expands every node and widens the figure columns to their figures.
    void ExpandFromRoot();

    // Source of Refresh: false the plan table, true v$sql_plan.
    bool m_useSqlPlan = false;

    // The session Refresh reads; null (the default) is the session current
    // at the moment.
    void SetSession(kxConnection* session) { m_session = session; }

private:
    kxConnection* m_session = nullptr;
    void Clear();
    void FitFigureColumns();

    std::map<int, wxTreeItemId> m_items;

    wxDECLARE_DYNAMIC_CLASS(kxPlanTree);
};
