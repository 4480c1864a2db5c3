#pragma once
// The modal dialog behind the schema tree's analyze command: the optimizer
// statistics of one table, cluster or index, and the ANALYZE statement in
// its three forms (collect statistics, validate structure, list chained
// rows into a table it can also create), each run at once.
#include <wx/dialog.h>

#include "core/object_info.h"

class wxAuiNotebook;
class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxPanel;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

// The statement of an action on an object: "Analyze table O.T " (index,
// cluster) followed by the clause. Empty for a type that cannot be analyzed.
wxString AnalyzeStatement(const COMMOM::kxObjectInfo& info, const wxString& clause);
// The standard chained-rows table under `table` (already SQL text).
wxString ChainedRowsTableStatement(const wxString& table);

class kxAnalyzeDlg : public wxDialog {
  public:
    enum {
        ID_COLLECT = 6000,
        ID_VALIDATE = 6001,
        ID_LIST_CHAINED = 6002,
        ID_CREATE_CHAINED = 6003,
        ID_COMPUTE = 6004,
        ID_ESTIMATE = 6005,
        ID_DELETE = 6006,
        ID_SAMPLE = 6007,
    };

    kxAnalyzeDlg(wxWindow* parent, int id, const wxString& caption, COMMOM::kxObjectInfo info);

    // Reads the statistics labels again from the catalog.
    void RefreshData();
    // The statements of the four actions as the controls now stand; empty
    // (after logging why) when a typed name is refused.
    wxString CollectStatement() const;
    wxString ValidateStatement() const;
    wxString ListChainedStatement() const;
    wxString CreateChainedStatement() const;

    // Reached by tests.
    wxAuiNotebook* m_notebook = nullptr;
    wxStaticText* m_labels[6] = {};
    wxRadioButton* m_compute = nullptr;
    wxRadioButton* m_estimate = nullptr;
    wxRadioButton* m_delete = nullptr;
    wxTextCtrl* m_sample = nullptr;
    wxRadioButton* m_rows = nullptr;
    wxRadioButton* m_percent = nullptr;
    wxButton* m_collect = nullptr;
    wxCheckBox* m_cascade = nullptr;
    wxButton* m_validate = nullptr;
    wxTextCtrl* m_chainedTable = nullptr;
    wxButton* m_createChained = nullptr;
    wxButton* m_listChained = nullptr;

    void OnAnalyze(wxCommandEvent& event);
    void OnValidateStructure(wxCommandEvent& event);
    void OnListChainedRows(wxCommandEvent& event);
    void OnCreateChainTable(wxCommandEvent& event);
    void OnCollectionMethod(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

  private:
    void CreateControl();
    wxPanel* CreateAnayzePanel();
    wxPanel* CreateValidatePanel();
    wxPanel* CreateChainedPanel();
    // Runs a statement with the busy cursor; false (logged) on failure.
    bool Run(const wxString& sql);

    COMMOM::kxObjectInfo m_info;
};
