#pragma once
// The "Explain Plan" tool tab: explains a statement into a plan table the
// user names, shows the plan as a tree and as DBMS_XPLAN text, remembers the
// explained SQL of every statement id, and browses, reloads and deletes the
// plans saved in that table.
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include <functional>

#include "core/panel_base.h"
#include "tuning/explain_statements.h"

class DiffTextCtrl;
class kxQuery;
class kxDataGrid;
class kxPlanTree;
class wxAuiNotebook;
class wxMenuToolBar;
namespace vzgrid {
class wxGridEvent;
}

class kxExplainPanel : public kxPanelBase {
public:
    enum {
        ID_CREATE_TABLE = 6000,
        ID_GENERATE = 6001,
        ID_REFRESH = 6002,
        ID_DELETE = 6003,
        ID_GRID = 6004,
        ID_TREE = 6005,
        ID_FLIP = 6006,
        ID_SAVE = 6007,
        ID_PRINT = 6008,
        ID_FORMAT = 6009,
    };

    kxExplainPanel() = default;
    kxExplainPanel(wxWindow* parent, int id, const COMMOM::kxObjectInfo& info);
    ~kxExplainPanel() override;

    // Puts the statement into the SQL editor and explains it at once; of a
    // text holding several statements, the one on line `caretLine` (counted
    // from 0), where the caret is put.
    void SetSQL(const wxString& sql, int caretLine = 0);
    TextCtrl* GetEditor() override;
    void init() override;

    bool IsPlanTableExists();
    void CreatePlanTable();
    bool IsStatementExists(const wxString& id);
    bool DeletePlanStatement(const wxString& id);
    void GenerateXPlanOutput(const wxString& id);
    void InitValue(bool withRows);
    void InitINI();
    void WriteINI();
    wxString ReadINIHistory(const wxString& id);
    void WriteINIHistory(const wxString& id, const wxString& sql);
    void DeleteINIHistory(const wxString& id);

    void OnCreateTable(wxCommandEvent& event);
    void OnGenerate(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void SelectCell(vzgrid::wxGridEvent& event);
    void OnFlip(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnXPlanFormat(wxCommandEvent& event);

    // For the owner and for tests.
    TextCtrl* GetSqlEditor() const { return m_sqlEditor; }
    TextCtrl* GetSqlViewer() const { return m_sqlViewer; }
    wxTextCtrl* GetStatementIdField() const { return m_stmtId; }
    wxTextCtrl* GetCommentField() const { return m_comment; }
    wxTextCtrl* GetOwnerField() const { return m_owner; }
    wxTextCtrl* GetTableField() const { return m_table; }
    wxCheckBox* GetOverwriteBox() const { return m_overwrite; }
    wxNotebook* GetInputNotebook() const { return m_input; }
    wxSplitterWindow* GetBrowseSplitter() const { return m_browseSplitter; }
    kxDataGrid* GetGrid() const { return m_grid; }
    kxPlanTree* GetPlanTree() const { return m_tree; }
    DiffTextCtrl* GetXPlanText() const { return m_xplan; }
    wxComboBox* GetFormatBox() const { return m_format; }

private:
    // Owner and plan-table name, checked before they reach a statement; false
    // (with a line in the log) when either is not a plain name.
    bool PlanTableName(wxString& owner, wxString& table) const;
    PlanHistory History() const;
    // Runs a statement of `format` (owner and table for its two %s) on the
    // plan table with the statement id bound, handing the query to `read`;
    // false after a refused name or a logged database error.
    bool OnPlanRows(const char* format, const wxString& id, const std::function<void(kxQuery&)>& read);
    void ClearGrid();
    void SplitBrowse(wxSplitMode mode);

    wxSplitterWindow* m_mainSplitter = nullptr;

    int m_placedSash = 350;  // the sash where this panel last put it
    wxNotebook* m_input = nullptr;
    TextCtrl* m_sqlEditor = nullptr;
    wxTextCtrl* m_stmtId = nullptr;
    wxCheckBox* m_overwrite = nullptr;
    wxTextCtrl* m_comment = nullptr;
    wxTextCtrl* m_owner = nullptr;
    wxTextCtrl* m_table = nullptr;
    wxSplitterWindow* m_browseSplitter = nullptr;
    kxDataGrid* m_grid = nullptr;
    TextCtrl* m_sqlViewer = nullptr;
    wxAuiNotebook* m_output = nullptr;
    kxPlanTree* m_tree = nullptr;
    wxMenuToolBar* m_xplanTools = nullptr;
    DiffTextCtrl* m_xplan = nullptr;
    wxComboBox* m_format = nullptr;

    wxDECLARE_DYNAMIC_CLASS(kxExplainPanel);
    wxDECLARE_EVENT_TABLE();
};

// Lets the main frame open the tab for its Explain Plan command.
void RegisterExplainTab();
