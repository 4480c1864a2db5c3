#pragma once
// The job manager tab: the DBMS_JOB queue grouped by state (running,
// scheduled, pending because broken), with new, edit, delete and run of one
// job at a time.
#include "core/panel_base.h"

class MyListCtrl;
class wxBoxSizer;
class wxListEvent;
class wxMenuToolBar;
class wxUpdateUIEvent;

class kxJobs : public kxPanelBase {
public:
    enum { ID_REFRESH = 6000, ID_NEW, ID_EDIT, ID_REMOVE, ID_RUN, ID_LIST };

    kxJobs(wxWindow* parent, int id);

    TextCtrl* GetEditor() override { return nullptr; }
    void init() override;
    void RefreshData();

    MyListCtrl* JobList() const { return m_jobList; }
    // The job number and state text of the first selected row; false without one.
    bool SelectedJob(long& job, wxString& state) const;
    // Removes the job and commits, on the program's session as New, Edit
    // and Run act; true when it ran.
    bool RemoveJob(long job);
    bool RunJob(long job);

private:
    void InitToolBar();
    void EditJob(long job, const wxString& state);

    void OnRefresh(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnRun(wxCommandEvent& event);
    void OnListActivated(wxListEvent& event);
    void OnMenuUpdateUI(wxUpdateUIEvent& event);

    wxBoxSizer* m_sizer = nullptr;
    wxMenuToolBar* m_toolBar = nullptr;
    MyListCtrl* m_jobList = nullptr;

    wxDECLARE_ABSTRACT_CLASS(kxJobs);
    wxDECLARE_EVENT_TABLE();
};
