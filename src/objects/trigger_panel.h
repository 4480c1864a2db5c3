/*
 * Declares the window side of trigger editing, with the text side kept in trigger_sql.h.
 * TriggerDefinition joins the two: Definition() returns one by value, and TriggerStatement() turns
 * such a value into the CREATE statement. The page keeps the catalog's disabled and compound state
 * outside the visible controls and offers it through read-only accessors. Edit events arrive
 * through private handlers, while the main frame calls the public editor hooks.
 */
#pragma once
// The editor tab of one trigger: timing, events, level, correlation names,
// the UPDATE OF columns, the WHEN condition and the body.
#include <wx/arrstr.h>

#include "objects/object_panel.h"
#include "objects/trigger_debugger.h"
#include "objects/trigger_sql.h"

// Forward declarations are enough here because the class holds these types by pointer or takes
// them by reference. A source file that calls into one of them has to include its header.
class kxListCtrl;
class kxPLSQLSourcePanel;
class wxBitmapComboBox;
class wxCheckBox;
class wxComboBox;
class wxNotebook;
class wxNotebookEvent;
class wxRadioBox;
class wxSplitterWindow;
class wxStaticText;
class wxStyledTextEvent;
class wxTextCtrl;
class wxTreeCtrl;
namespace vzgrid {
class EzGrid;
class wxGridEvent;
}  // namespace vzgrid

class kxTriggerPanel : public kxObjectPanel {
  public:
    // wxWidgets picks a handler by event type and id, so two controls that raise the same event
    // need different numbers here.
    enum {
        ID_NOTEBOOK = 6006,
        ID_PARENT_SCHEMA = 6007,
        ID_PARENT = 6008,
        ID_TRIGGER = 6009,
        ID_INSERT = 6010,
        ID_UPDATE = 6011,
        ID_DELETE = 6012,
        ID_FIRE_FOR = 6021,
        ID_REFERENCE = 6022,
        ID_COLUMNS = 6023,
        ID_INSERT_COLUMN = 6024,
        ID_DELETE_COLUMN = 6025,
    };

    // Needed by wxDECLARE_DYNAMIC_CLASS below, whose run-time creation uses a constructor without
    // arguments. The control pointers are still null after it.
    kxTriggerPanel() = default;
    kxTriggerPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void init() override;
    void RefreshStatus() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;

    // The main frame's editor hooks.
    TextCtrl* GetEditor() override;
    bool IsOnTextEditor() override;
    void UpdatePos() override;
    void ToggleBreakpoint();
    void ToggleBreakpoint(breakpoint_info& info);

    // The statement's parts as the controls hold them.
    TriggerDefinition Definition() const;
    bool IsDisabledInCatalog() const { return m_disabled; }
    // A compound trigger: loaded with timing Compound, which stays fixed.
    bool IsCompound() const { return m_compound; }

    // Controls, for the frame's hooks and the tests.
    wxNotebook* m_notebook = nullptr;
    // The control pointers do not own anything: wxWidgets destroys child windows together with
    // their parent, so deleting one through its pointer would leave the parent to handle that.
    wxComboBox* m_parentSchema = nullptr;
    wxComboBox* m_parent = nullptr;
    wxBitmapComboBox* m_trigger = nullptr;
    wxStaticText* m_status = nullptr;
    wxRadioBox* m_timing = nullptr;
    wxCheckBox* m_insert = nullptr;
    wxCheckBox* m_update = nullptr;
    wxCheckBox* m_delete = nullptr;
    wxCheckBox* m_systemEvents[8] = {};
    wxRadioBox* m_fireFor = nullptr;
    // May stay empty: TriggerStatement writes NEW for an empty newAs and OLD for an empty oldAs.
    wxTextCtrl* m_newAs = nullptr;
    wxTextCtrl* m_oldAs = nullptr;
    wxTextCtrl* m_parentAs = nullptr;
    kxPLSQLSourcePanel* m_bodyPage = nullptr;
    TextCtrl* m_body = nullptr;
    vzgrid::EzGrid* m_columns = nullptr;
    wxPanel* m_columnPage = nullptr;
    kxPLSQLSourcePanel* m_whenPage = nullptr;
    TextCtrl* m_when = nullptr;
    kxListCtrl* m_dependencies = nullptr;

  private:
    wxPanel* CreateTopSizer();
    wxPanel* CreateDetailPanel();
    void CreateColumnPanel();
    void InitCreateNew();
    void PopulateTableTriggers(const wxString& owner, const wxString& table);
    void AssignUpdatedColumn(const wxString& description);
    void InitBreakpoints();
    void EnabledControlItems();
    int FindPage(const wxString& title) const;
    void SetSourceQuietly(TextCtrl* editor, const wxString& text);

    void OnPageChanged(wxNotebookEvent& event);
    void EventUpdateClicked(wxCommandEvent& event);
    void FireForClicked(wxCommandEvent& event);
    void OnGridCellSelect(vzgrid::wxGridEvent& event);
    void InsertRecord(wxCommandEvent& event);
    void DeleteRecord(wxCommandEvent& event);
    void GridColumnsChanged(vzgrid::wxGridEvent& event);
    void SourceChanged(wxStyledTextEvent& event);
    void OnTriggerSelected(wxCommandEvent& event);
    void OnChanged(wxCommandEvent& event) { Changed(event); }

    wxArrayString m_columnNames;
    bool m_disabled = false;
    // Matches timing 3 in TriggerDefinition, for which TriggerStatement writes FOR and leaves out
    // FOR EACH ROW.
    bool m_compound = false;
    bool m_loading = false;

    wxDECLARE_DYNAMIC_CLASS(kxTriggerPanel);
    wxDECLARE_EVENT_TABLE();
};

// Makes the trigger editor reachable from the schema tree.
void RegisterTriggerEditor();
