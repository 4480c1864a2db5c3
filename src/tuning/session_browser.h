#pragma once
// The session monitor: the instance's sessions from V$SESSION in a tree
// with columns, grouped by a chosen column, narrowed by a named filter and
// refreshed on request or on a timer; tools kill, disconnect and trace the
// selected session, and the detail notebook below shows it. Every query
// goes to the session that is current at the moment.
#include <wx/dialog.h>
#include <wx/timer.h>

#include "objects/object_panel.h"

class MyTreeListCtrl;
class kxDbaSesDetail;
class wxCheckBox;
class wxCheckListBox;
class wxComboBox;
class wxNotebook;
class wxPanel;
class wxSpinCtrl;
class wxSplitterWindow;
class wxToolBar;
class wxTreeEvent;
class wxWindow;

class kxDbaSession : public kxObjectPanel {
public:
    enum {
        ID_REFRESH = 6006,
        ID_FILTER = 6007,
        ID_FILTER_SHOW = 6008,
        ID_AUTO_REFRESH = 6009,
        ID_DISCONNECT = 6010,
        ID_KILL = 6011,
        ID_TRACE_START = 6012,
        ID_TRACE_STOP = 6013,
        ID_GROUP = 6014,
        ID_EXCLUDE = 6015,
        ID_COLUMNS = 6016,
        ID_FLIP = 6017,
        ID_TREE = 6018,
        ID_TIMER = 6019,
    };

    kxDbaSession() = default;
    kxDbaSession(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);
    ~kxDbaSession() override;

    void init() override;
    void InitToolBar() override;

    void InitINIFile();
    void PopulateFilterCombo();
    void InitColumnsProperty();
    void WriteGuiINI();
    void RefreshSession();

    MyTreeListCtrl* GetTree() const { return m_tree; }
    wxComboBox* FilterCombo() const { return m_filter; }
    wxComboBox* GroupCombo() const { return m_group; }
    wxCheckBox* ExcludeCheck() const { return m_exclude; }
    wxCheckBox* AutoRefreshCheck() const { return m_autoRefresh; }
    wxSpinCtrl* IntervalSpin() const { return m_interval; }
    wxSplitterWindow* Splitter() const { return m_splitter; }
    kxDbaSesDetail* Detail() const { return m_detail; }
    wxTimer& Timer() { return m_timer; }

    void OnRefresh(wxCommandEvent& event);
    void OnFilter(wxCommandEvent& event);
    void OnFilterShow(wxCommandEvent& event);
    void OnAutoRefresh(wxCommandEvent& event);
    void OnDisconnect(wxCommandEvent& event);
    void OnKill(wxCommandEvent& event);
    void OnStartTrace(wxCommandEvent& event);
    void OnStopTrace(wxCommandEvent& event);
    void OnGroup(wxCommandEvent& event);
    void OnExcludeOsUser(wxCommandEvent& event);
    void OnShowColumns(wxCommandEvent& event);
    void OnFlip(wxCommandEvent& event);
    void OnSessionTreeSelectionChanged(wxTreeEvent& event);
    void OnTimer(wxTimerEvent& event);

private:
    void CreateTabSessionTopPanel();
    void CreateDetail();
    void RefreshDetail();
    // Runs an ALTER SYSTEM on the current session; errors to its log.
    void RunSessionStatement(const wxString& sql);
    void StartTimer();

    wxTimer m_timer;
    MyTreeListCtrl* m_tree = nullptr;
    wxComboBox* m_filter = nullptr;
    wxSpinCtrl* m_interval = nullptr;
    wxCheckBox* m_autoRefresh = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxSplitterWindow* m_splitter = nullptr;
    wxPanel* m_topPanel = nullptr;
    wxToolBar* m_topBar = nullptr;
    kxDbaSesDetail* m_detail = nullptr;
    wxComboBox* m_group = nullptr;
    wxCheckBox* m_exclude = nullptr;

    wxDECLARE_DYNAMIC_CLASS(kxDbaSession);
};

// Which of the 45 columns the tree shows.
class VisibleColumnsDlg : public wxDialog {
public:
    VisibleColumnsDlg(wxWindow* parent, int id, const wxString& title);

    bool IsChanged() const { return m_changed; }
    wxCheckListBox* List() const { return m_list; }

    // After a change, every column's visibility becomes its tick.
    void ApplyChecks();

    void OnListToggled(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

private:
    wxCheckListBox* m_list = nullptr;
    bool m_changed = false;
};

// Opens the browser on the frame's "Session Admin" command.
void RegisterSessionBrowser();
