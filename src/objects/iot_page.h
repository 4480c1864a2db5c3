#pragma once
// The Index-Organized page of the table editor: the primary key that
// organizes the table, PCT threshold, key compression and the overflow
// segment with its INCLUDING column and storage.
#include <wx/panel.h>

#include "objects/table_kind_sql.h"

class kxStorageDlg;
class kxTablePanel;
class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxTextCtrl;
namespace OraMetaDict {
class StorageExt;
}
namespace vzgrid {
class EzGrid;
class wxGridEvent;
}  // namespace vzgrid

class kxIndexOrganizePanel : public wxPanel {
  public:
    enum {
        ID_UP = 6000,
        ID_DOWN = 6001,
        ID_INSERT = 6002,
        ID_DELETE = 6003,
        ID_PCT = 6004,
        ID_KEYS = 6006,
        ID_OVERFLOW = 6007,
        ID_OVERFLOW_COLUMN = 6008,
        ID_OVERFLOW_STORAGE = 6009,
    };

    kxIndexOrganizePanel(wxWindow* parent, int id, kxTablePanel* editor);

    void AssignStorage(OraMetaDict::StorageExt& overflow);
    wxString GetKeyColumns() const;
    IndexOrganizedInput Input() const;
    wxString GetSQL(const wxString& oidClause) const;
    wxArrayString GetModifySQL() const;
    // The overflow column list refilled from the editor's column grid,
    // keeping the chosen name when it is still there.
    void RefreshOverflowColumns();

    wxTextCtrl* m_pctThreshold = nullptr;
    wxComboBox* m_compress = nullptr;
    wxCheckBox* m_overflow = nullptr;
    wxComboBox* m_overflowColumn = nullptr;
    wxButton* m_overflowStorage = nullptr;
    wxTextCtrl* m_indexName = nullptr;
    vzgrid::EzGrid* m_keyGrid = nullptr;
    wxBitmapButton* m_buttons[4] = {nullptr, nullptr, nullptr, nullptr};
    kxStorageDlg* m_overflowDialog = nullptr;
    bool m_columnChosen = false;
    bool m_overflowClicked = false;

  private:
    void CreateControls();
    kxStorageDlg* OverflowDialog();
    void OnGridCellSelect(vzgrid::wxGridEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnOverflowStorage(wxCommandEvent& event);
    void OnPCTThresholdChanged(wxCommandEvent& event);
    void OnOverflowClicked(wxCommandEvent& event);
    void OnOverflowColumnSelected(wxCommandEvent& event);

    kxTablePanel* m_editor = nullptr;
};
