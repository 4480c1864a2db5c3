#pragma once
// The invalid-objects tab: every INVALID stored object the current session
// sees, the compile errors of the selected one, and Run, which recompiles
// them kind by kind (views first, triggers last) and after each one the
// invalid objects that depend on it.
#include <wx/string.h>

#include "core/panel_base.h"

class kxListCtrl;
class wxListEvent;
class wxMenuToolBar;
class wxSplitterWindow;
class wxStatusBar;
class wxTreeCtrl;
class wxTreeEvent;

namespace invalid_objects {

wxString ListSql(bool dbaViews);
// The list in compile order: by owner, then kind.
wxString CompileOrderSql(bool dbaViews);
wxString DependentsSql(bool dbaViews);
wxString StatusSql(bool dbaViews);
// The ALTER ... COMPILE of one object; owner and name are quoted.
wxString CompileStatement(const wxString& owner, const wxString& name, const wxString& typeText);

}  // namespace invalid_objects

class kxInvalidObjects : public kxPanelBase {
public:
    enum { ID_LIST = 6000, ID_RUN = 6001, ID_REFRESH = 6002, ID_ERRORS = 6003 };

    kxInvalidObjects() = default;
    kxInvalidObjects(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void init() override;
    TextCtrl* GetEditor() override { return nullptr; }

    void LoadObjects();
    void CompileObjects();
    // The errors of a row of the list in the error tree.
    void TriggerMessage(long row);
    // Valid unless the object of that owner, name and type is INVALID; a
    // failed query counts as not valid.
    bool IsObjectValid(const wxString& owner, const wxString& name, const wxString& type);
    void CompileObject(const wxString& owner, const wxString& name, const wxString& type);
    void CompileRefObject(const wxString& owner, const wxString& name, const wxString& type);

    kxListCtrl* GetList() const { return m_list; }
    wxTreeCtrl* GetErrorTree() const { return m_errors; }
    wxStatusBar* GetStatusBar() const { return m_statusBar; }

private:
    void OnRun(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnItemSelected(wxListEvent& event);
    void OnErrorActivated(wxTreeEvent& event);
    void OnSplitterIdle(wxIdleEvent& event);

    wxMenuToolBar* m_toolBar = nullptr;
    wxSplitterWindow* m_splitter = nullptr;
    wxPanel* m_upper = nullptr;
    wxPanel* m_lower = nullptr;
    kxListCtrl* m_list = nullptr;
    wxTreeCtrl* m_errors = nullptr;
    wxStatusBar* m_statusBar = nullptr;

    wxDECLARE_DYNAMIC_CLASS(kxInvalidObjects);
    wxDECLARE_EVENT_TABLE();
};
