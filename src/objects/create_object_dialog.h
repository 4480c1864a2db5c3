#pragma once
// Asks for the name, schema and kind-specific options of a new schema object
// before its editor opens in create mode.
#include <wx/dialog.h>

#include "core/object_info.h"

class wxBitmapComboBox;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxRadioBox;
class wxTextCtrl;
class kxConnection;

// The catalog type of the object that already holds `name` in `owner`'s
// namespace of tables, views, sequences, synonyms, stored programs and types,
// when `type` is one of those kinds; empty when the name is free.
wxString ExistingObjectType(kxConnection* session, COMMOM::ObjectType type, const wxString& owner,
                            const wxString& name);

class kxCreateObjectDlg : public wxDialog {
  public:
    enum {
        ID_SCHEMA = 6000,
        ID_NAME = 6001,
        ID_PARENT_SCHEMA = 6002,
        ID_PARENT_OBJECT = 6003,
        ID_KIND = 6004,
        ID_PARTITION = 6005,
        ID_ORGANIZATION = 6006,
        ID_TEMPORARY = 6007,
    };

    kxCreateObjectDlg();
    kxCreateObjectDlg(COMMOM::kxObjectInfo info, wxWindow* parent, wxWindowID id,
                      const wxString& caption, const wxPoint& pos, const wxSize& size, long style);

    // After OK: the name upper-cased, the owner, the (possibly changed) type,
    // status 1, and for triggers, constraints and indexes the parent.
    COMMOM::kxObjectInfo GetObjectInfo() const { return m_info; }
    int GetOrganized() const;
    int GetPartitinType() const;
    int GetTemporaryType() const;
    int GetClusterType() const;
    bool IsObject() const;

    // The controls, for tests and callers that drive the dialog like a user.
    wxBitmapComboBox* GetSchemaBox() const { return m_schema; }
    wxBitmapComboBox* GetParentSchemaBox() const { return m_parentSchema; }
    wxBitmapComboBox* GetParentObjectBox() const { return m_parentObject; }
    wxTextCtrl* GetNameBox() const { return m_name; }
    wxRadioBox* GetKindBox() const { return m_kind; }
    wxRadioBox* GetOrganizationBox() const { return m_organization; }
    wxRadioBox* GetPartitionKindBox() const { return m_partitionKind; }
    wxRadioBox* GetTemporaryKindBox() const { return m_temporaryKind; }
    wxCheckBox* GetPartitionBox() const { return m_partition; }
    wxCheckBox* GetTemporaryBox() const { return m_temporary; }
    // Whether OK may be pressed now.
    bool CanConfirm() const;

    void ParentSchemaChanged(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnTypeChanged(wxCommandEvent& event);
    void OnOrganizeChanged(wxCommandEvent& event);
    void OnPartitionClicked(wxCommandEvent& event);
    void OnTemporaryClicked(wxCommandEvent& event);

  private:
    void Init() {}
    void CreateControls();
    void CreateTablePanel();
    void InitData();
    void FillParentObjects(const wxString& schema);
    bool HasParent() const;
    bool IsTable() const { return m_info.type == COMMOM::OT_TABLE; }
    bool IsIndex() const;
    bool IsConstraint() const;
    bool IsStoredProgram() const;

    COMMOM::kxObjectInfo m_info;
    wxBoxSizer* m_mainSizer = nullptr;
    wxBitmapComboBox* m_schema = nullptr;
    wxBitmapComboBox* m_parentSchema = nullptr;
    wxBitmapComboBox* m_parentObject = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxRadioBox* m_kind = nullptr;
    wxRadioBox* m_organization = nullptr;
    wxCheckBox* m_temporary = nullptr;
    wxRadioBox* m_temporaryKind = nullptr;
    wxCheckBox* m_partition = nullptr;
    wxRadioBox* m_partitionKind = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(kxCreateObjectDlg);
};
