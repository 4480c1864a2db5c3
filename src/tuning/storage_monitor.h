#pragma once
// The tablespace monitor: the database's tablespaces by status or by space
// usage, and for the selected one its catalog row, tables, indexes, user
// quotas, data files and segments. It only reads the catalog, always through
// the session that is current at the moment.
#include "objects/object_panel.h"

class MyListCtrl;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxChoice;
class wxListEvent;
class wxPanel;
class wxSplitterWindow;

class kxDbaStorage : public kxObjectPanel {
public:
    enum { ID_FLIP = 6006, ID_VIEW_BY = 6007, ID_TABLESPACES = 6008, ID_DETAILS = 6009 };
    enum { PAGE_FULL, PAGE_TABLES, PAGE_INDEXES, PAGE_QUOTAS, PAGE_FILES, PAGE_SEGMENTS, PAGE_COUNT };

    kxDbaStorage() = default;
    kxDbaStorage(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void init() override;
    void InitToolBar() override;

    void PopulateTablespace();
    void PopulateFullDetail(const wxString& name);
    void PopulateTables(const wxString& name);
    void PopulateIndexes(const wxString& name);
    void PopulateUserQuotas(const wxString& name);
    void PopulateTablespaceFiles(const wxString& name);
    void PopulateSegments(const wxString& name);

    // The column layouts live in the lists themselves.
    void InitINIFile() {}
    void WriteGuiINI() {}

    // For tests and callers that drive it like a user.
    MyListCtrl* TablespaceList() const { return m_tablespaces; }
    MyListCtrl* PageList(int page) const { return m_pages[page]; }
    wxAuiNotebook* Details() const { return m_details; }
    wxChoice* ViewBy() const { return m_viewBy; }
    wxSplitterWindow* Splitter() const { return m_splitter; }

private:
    void CreateTablespacePanel();
    void FillPage(int page, const wxString& name);
    void FillPageFromQuery(int page, const wxString& sql, const wxString& name);
    wxString SelectedTablespace() const;

    void OnFlip(wxCommandEvent& event);
    void OnViewBy(wxCommandEvent& event);
    void OnTablespaceSelected(wxListEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);

    wxChoice* m_viewBy = nullptr;
    wxSplitterWindow* m_splitter = nullptr;
    wxPanel* m_tablespacePanel = nullptr;
    MyListCtrl* m_tablespaces = nullptr;
    wxAuiNotebook* m_details = nullptr;
    MyListCtrl* m_pages[PAGE_COUNT] = {};

    wxDECLARE_DYNAMIC_CLASS(kxDbaStorage);
};
