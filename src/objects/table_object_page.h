#pragma once
// The Object page of the table editor for tables of an object type: the
// type, and the object identifier (system generated with an optional OID
// index, or the primary key). A loaded table's settings are shown
// read-only; only a new table takes statement text from the page.
#include <wx/panel.h>

#include "objects/table_kind_sql.h"

class kxStorageDlg;
class wxBitmapButton;
class wxBitmapComboBox;
class wxButton;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;
namespace vzgrid {
class EzGrid;
class wxGridEvent;
}  // namespace vzgrid

// Posted by the page when the user picks a type; its string is owner.type.
wxDECLARE_EVENT(wxEVT_KX_OBJECTNAME_CHANGED, wxCommandEvent);

class kxTableObjectPanel : public wxPanel {
  public:
    enum {
        ID_OWNER = 6000,
        ID_TYPE = 6001,
        ID_DOWN = 6002,
        ID_UP = 6003,
        ID_ADD = 6004,
        ID_DELETE = 6005,
        ID_KEYS = 6006,
        ID_STORAGE = 6007,
        ID_SYSTEM = 6008,
        ID_PRIMARY = 6009,
    };

    kxTableObjectPanel(bool indexOrganized, const wxString& owner, const wxString& tableName,
                       const wxString& oidType, const wxString& typeOwner,
                       const wxString& typeName, wxWindow* parent, int id,
                       const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    void LoadSource(const wxString& owner, const wxString& tableName, const wxString& oidType,
                    const wxString& typeOwner, const wxString& typeName);
    void PopulateSchema();
    void PopulateObjectname(const wxString& owner);
    void PopulateColumnArray(const wxString& owner, const wxString& type);
    // The user's pick of a type, as the type picker reports it.
    void PickType(const wxString& type);

    ObjectTableInput Input() const;
    wxString GetSQL(int temporaryKind) const;
    wxString GetSQLIndexOrganize() const;
    wxString GetGridColumnsSQL() const;

    wxBitmapComboBox* m_owner = nullptr;
    wxBitmapComboBox* m_type = nullptr;
    wxRadioButton* m_systemGenerated = nullptr;
    wxRadioButton* m_primaryKey = nullptr;
    wxTextCtrl* m_indexName = nullptr;
    wxButton* m_storageButton = nullptr;
    vzgrid::EzGrid* m_keyGrid = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxArrayString m_attributes;
    kxStorageDlg* m_storageDialog = nullptr;

  private:
    void CreateControls();
    void LoadSources();
    void LoadIndexColumns();
    void OnSchemaChanged(wxCommandEvent& event);
    void OnObjectNameChanged(wxCommandEvent& event);
    void OnKeyCommand(wxCommandEvent& event);
    void OnButtonStorage(wxCommandEvent& event);
    void OnGridCellSelect(vzgrid::wxGridEvent& event);
    void OnObjectIdentifier(wxCommandEvent& event);
    void UpdateIdentifierControls();

    wxBitmapButton* m_up = nullptr;
    wxBitmapButton* m_down = nullptr;
    wxStaticText* m_keyLabel = nullptr;
    wxString m_tableOwner;
    wxString m_tableName;
    wxString m_oidType;
    wxString m_typeOwner;
    wxString m_typeName;
    bool m_indexOrganized = false;
};
