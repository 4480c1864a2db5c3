#pragma once
// The list of schema objects that editor pages and search tabs embed: the
// indexes, constraints, triggers or dependencies of one object, or the rows
// of a search. A virtual report list over its own row store: it sorts by a
// clicked column, opens the object of a row, starts creating an index,
// constraint or trigger of the listed object and drops a row's object.
#include <wx/listctrl.h>

#include <vector>

#include "objects/object_list_rows.h"
#include "widgets/system_image_list.h"

class kxQuery;

class kxListCtrl : public wxListCtrl, private CSystemImageList {
public:
    enum { ID_OPEN = 6000, ID_CREATE = 6001, ID_DROP = 6002 };

    // wxLC_VIRTUAL is always added to the style.
    kxListCtrl(ListType kind, wxWindow* parent, wxWindowID id,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxLC_REPORT);
    ~kxListCtrl() override;

    void Init();

    using wxListCtrl::Refresh;
    // Keeps the object and, the first time, loads its indexes, constraints,
    // triggers or dependencies on the current session.
    void Refresh(COMMOM::kxObjectInfo& object, bool);
    // The indexes the connected user owns on a cluster of that name.
    void LoadUserIndexes(COMMOM::kxObjectInfo& cluster);
    void ClearItems();

    // Fill the list from an executed query; each returns the rows added and
    // lets the query's errors through.
    int LoadSearchObjects(kxQuery* query);
    int LoadSearchRecycle(kxQuery* query);
    int LoadSearchCode(kxQuery* query, bool wholeWord, const wxString& word);
    // The same from rows already read as text (by the search thread).
    int LoadSearchObjects(const ListTextRows& rows);
    int LoadSearchRecycle(const ListTextRows& rows);
    int LoadSearchCode(const ListTextRows& rows, bool wholeWord, const wxString& word);

    // -1 keeps the stored column or direction.
    void SortList(int column, int direction);
    int GetSortColumn() const { return m_sortColumn; }
    int GetSortDirection() const { return m_sortDirection; }

    // The row shown at a display position, or null.
    t_ListData* GetData(unsigned pos);
    bool IsItemValid(unsigned pos) const;
    size_t GetRowCount() const { return m_order.size(); }
    bool IsLoaded() const { return m_loaded; }
    ListType GetKind() const { return m_kind; }

    // The DROP statement of an object, names quoted; empty when the kind
    // has none or a name cannot be quoted.
    static wxString BuildDropSql(COMMOM::kxObjectInfo& info);

    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;

    // The actions of the context menu on the first selected row.
    void OpenSelected();
    void CreateNew();
    void DropSelected();
    // Whether the Drop entry is offered for the row at that position.
    bool CanDrop(unsigned pos) const;

private:
    void OnListDoubleClicked(wxListEvent& event);
    void OnListItemRightClicked(wxListEvent& event);
    void OnColumnClicked(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnCreate(wxCommandEvent& event);
    void OnDrop(wxCommandEvent& event);

    void LoadIndexes();
    void LoadConstraints();
    void LoadTriggers();
    void LoadDependency();
    void LoadClusterIndexes();
    // Appends the rows of one catalog statement on the listed object.
    void AppendCatalog(const char* sql, const char* view, const char* dbaView);
    // Runs the loader; a database error leaves the list empty and unloaded.
    void LoadCatalog(void (kxListCtrl::*loader)());
    void Append(t_ListData row);
    void Loaded();
    // Widens columns whose header or rows would be cut.
    void FitColumns();
    void ShowMenu(bool onRow);
    long FirstSelected() const;

    int m_sortColumn = -1;
    int m_sortDirection = 0;
    std::vector<t_ListData> m_rows;
    std::vector<unsigned> m_order;
    ListType m_kind;
    bool m_loaded = false;
    COMMOM::kxObjectInfo m_info;
    // A right click on a row shows its menu; the context-menu request that
    // follows it then shows none.
    bool m_rowMenuShown = false;

    wxDECLARE_EVENT_TABLE();
};
