#pragma once
// The editor tab of a view: its column list, defining query, restriction
// clause, comments, triggers and dependencies.
#include <wx/arrstr.h>

#include "objects/object_panel.h"
#include "objects/view_sql.h"

class kxListCtrl;
class wxBitmapComboBox;
class wxCheckBox;
class wxNotebook;
class wxNotebookEvent;
class wxRadioButton;
class wxSplitterWindow;
class wxStyledTextEvent;
class wxTextCtrl;
class wxTreeCtrl;
namespace vzgrid {
class EzGrid;
class wxGridEvent;
}  // namespace vzgrid

class kxViewPanel : public kxObjectPanel {
  public:
    enum {
        ID_WITH = 6015,
        ID_READ_ONLY = 6016,
        ID_CHECK_OPTION = 6017,
        ID_COLUMN_LIST = 6018,
        ID_COMMENT = 6019,
        ID_COLUMNS = 6020,
        ID_NOTEBOOK = 6021,
    };

    kxViewPanel() = default;
    kxViewPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void init() override;
    void RefreshStatus() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;
    TextCtrl* GetEditor() override;
    // The query editor is on the first page.
    bool IsOnTextEditor() override;

    // The statement's parts as the controls hold them.
    ViewDefinition Definition() const;

    wxBitmapComboBox* m_name = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxTextCtrl* m_columnList = nullptr;
    TextCtrl* m_query = nullptr;
    vzgrid::EzGrid* m_columns = nullptr;
    wxSplitterWindow* m_splitter = nullptr;
    wxPanel* m_upper = nullptr;
    wxTreeCtrl* m_errors = nullptr;
    wxCheckBox* m_with = nullptr;
    wxRadioButton* m_readOnly = nullptr;
    wxRadioButton* m_checkOption = nullptr;
    wxTextCtrl* m_constraint = nullptr;
    wxTextCtrl* m_comment = nullptr;
    kxListCtrl* m_triggers = nullptr;
    kxListCtrl* m_dependencies = nullptr;

  private:
    wxWindow* CreateTextPanel();
    wxWindow* CreateColumnPanel();
    wxWindow* CreateOptionsPanel();
    void EnableOptions(bool enable);
    // The 'O' or 'V' constraint that carries a restriction the text lacks.
    ViewRestriction RestrictionFromConstraints();
    void ShowErrors();

    void WithChanged(wxCommandEvent& event);
    void OptionChanged(wxCommandEvent& event);
    void TextChanged(wxCommandEvent& event) { Changed(event); }
    void GridColumnsChange(vzgrid::wxGridEvent& event);
    void OnPageChanged(wxNotebookEvent& event);
    void Modified(wxStyledTextEvent& event);

    bool m_ignoreChange = true;

    wxDECLARE_DYNAMIC_CLASS(kxViewPanel);
    wxDECLARE_EVENT_TABLE();
};

// Makes the view editor reachable from the schema tree.
void RegisterViewEditor();
