#pragma once
// The editor tab of one table constraint (primary key, unique key, foreign
// key, check): for a new one the key columns, the referenced key or the
// condition and the constraint's states, giving one ALTER TABLE ... ADD
// CONSTRAINT; an existing one is shown read-only and gives no statement.
#include "objects/object_panel.h"

class kxStoragePanel;
class TextCtrl;
class wxBitmapComboBox;
class wxCheckBox;
class wxListBox;
class wxNotebook;
class wxPanel;
class wxSizer;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

class kxConstraintPanel : public kxObjectPanel {
  public:
    enum {
        ID_ADD = 6015,
        ID_ADD_ALL = 6016,
        ID_REMOVE = 6017,
        ID_REMOVE_ALL = 6018,
        ID_UP = 6019,
        ID_DOWN = 6020,
        ID_INDEX_STORAGE = 6021,
        ID_STORAGE_PAGE = 6022,
        ID_DISABLE = 6023,
        ID_SAVE_EXCEPTIONS = 6024,
        ID_REF_TABLE = 6025,
        ID_REF_SCHEMA = 6026,
        ID_REF_KEY = 6027,
        ID_CONSTRAINT_BOX = 6028,
    };

    // The options of one page ("Details" or "Check Condition").
    struct Options {
        wxCheckBox* deferrable = nullptr;
        wxCheckBox* disable = nullptr;
        wxCheckBox* initiallyDeferred = nullptr;
        wxCheckBox* onDeleteCascade = nullptr;
        wxCheckBox* validate = nullptr;
        wxCheckBox* indexStorage = nullptr;
        wxCheckBox* saveExceptions = nullptr;
        wxTextCtrl* exceptionsName = nullptr;
    };

    kxConstraintPanel();
    kxConstraintPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void init() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;

    void InitVisible();
    void InitVisible2();
    void InitCreateNew();
    void PopulateTableConstraints(const wxString& owner, const wxString& table);

    wxBitmapComboBox* m_tableBox = nullptr;
    wxBitmapComboBox* m_constraintBox = nullptr;
    wxStaticBitmap* m_statusIcon = nullptr;
    wxStaticText* m_kindLabel = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxPanel* m_details = nullptr;
    wxPanel* m_checkPage = nullptr;
    wxListBox* m_available = nullptr;
    wxListBox* m_keyColumns = nullptr;
    wxBitmapComboBox* m_refSchema = nullptr;
    wxBitmapComboBox* m_refTable = nullptr;
    wxListBox* m_refKeys = nullptr;
    wxListBox* m_refColumns = nullptr;
    wxWindow* m_refControls[8] = {};
    TextCtrl* m_condition = nullptr;
    Options m_options;       // Details page
    Options m_checkOptions;  // Check Condition page
    kxStoragePanel* m_storage = nullptr;

    void OnButtonAdd(wxCommandEvent& event);
    void OnButtonAddAll(wxCommandEvent& event);
    void OnButtonRemove(wxCommandEvent& event);
    void OnButtonRemoveAll(wxCommandEvent& event);
    void ListMoveUp(wxCommandEvent& event);
    void ListMoveDown(wxCommandEvent& event);
    void IndexStorageClicked(wxCommandEvent& event);
    void SaveExceptionClicked(wxCommandEvent& event);
    void StatusClicked(wxCommandEvent& event);
    void RefTableSelected(wxCommandEvent& event);
    void RefSchemaSelected(wxCommandEvent& event);
    void RefKeySelected(wxCommandEvent& event);
    void OnConstraintSelected(wxCommandEvent& event);

  private:
    wxPanel* CreateDetailPanel();
    wxPanel* CreateCheckPanel();
    wxSizer* CreateBottomGridSizer(wxWindow* page, Options& options);
    const Options& InUse() const;
    wxString GetOptionsSQL(const Options& options, bool details, bool& ok) const;
    void LoadConstraint();
    void ShowStoragePage(bool show);
    void MoveKeyColumn(int by);
    void ArrangePages();

    wxDECLARE_DYNAMIC_CLASS(kxConstraintPanel);
    wxDECLARE_EVENT_TABLE();
};

// The column list of a constraint statement: each name followed by a line
// break, joined by commas ("A\n,B\n").
wxString ConstraintColumnsSql(const wxArrayString& columns);
