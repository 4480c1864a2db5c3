#pragma once
// The editor tab of a collection type: a nested table or VARRAY of a
// built-in scalar type or of an object type (perhaps by REF).
#include "objects/collection_sql.h"
#include "objects/object_panel.h"

class wxAuiNotebook;
class wxBitmapComboBox;
class wxCheckBox;
class wxRadioBox;
class wxSpinCtrl;
class wxStaticText;

class kxCollectionPanel : public kxObjectPanel {
  public:
    enum {
        ID_KIND = 6006,
        ID_SCHEMA = 6007,
        ID_TYPE = 6008,
    };

    kxCollectionPanel();
    kxCollectionPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void init() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;

    // The statement's parts as the controls hold them.
    CollectionDefinition Definition() const;

    wxStaticText* m_kindLabel = nullptr;
    wxBitmapComboBox* m_name = nullptr;
    wxAuiNotebook* m_notebook = nullptr;
    wxPanel* m_details = nullptr;
    wxRadioBox* m_kind = nullptr;
    wxSpinCtrl* m_arraySize = nullptr;
    wxBitmapComboBox* m_schema = nullptr;
    wxBitmapComboBox* m_type = nullptr;
    wxSpinCtrl* m_length = nullptr;
    wxSpinCtrl* m_scale = nullptr;
    wxCheckBox* m_ref = nullptr;

  private:
    void PopulateSchema();
    void PopuldateSchemaObject(const wxString& owner);
    void FillScalarTypes();
    void ShowKind(bool varray);
    void OnColllectionTypeChanged(wxCommandEvent& event);
    void OnSchemaChanged(wxCommandEvent& event);
    void OnDatatypeChanged(wxCommandEvent& event);
    void OnText(wxCommandEvent& event) { Changed(event); }
    void ConnectText(bool on);

    wxDECLARE_DYNAMIC_CLASS(kxCollectionPanel);
};

// Makes the collection type editor reachable from the schema tree.
void RegisterCollectionEditor();
