#pragma once
// The Addition Properties page of an external table: access driver, default
// directory, access parameters, the files read and their directories,
// parallel and reject limit. A new table gets the ORGANIZATION EXTERNAL
// clause from it; a loaded one the changed definition and REJECT LIMIT.
#include <wx/panel.h>

#include "core/object_info.h"
#include "objects/table_kind_sql.h"

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxTextCtrl;
class wxToolBar;
namespace vzgrid {
class EzGrid;
class wxGridEvent;
}  // namespace vzgrid

class kxExternalPanel : public wxPanel {
  public:
    enum {
        ID_ADD = 6001,
        ID_DELETE = 6002,
        ID_ACCESS = 6003,
        ID_LOCATIONS = 6004,
        ID_REJECT = 6005,
        ID_DIRECTORY = 6006,
        ID_PARALLEL = 6007,
    };

    kxExternalPanel(COMMOM::kxObjectInfo info, wxWindow* parent, int id,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxTAB_TRAVERSAL);

    // Shows the table as the catalog has it now and clears the marks; the
    // editor calls it on every load, with the identity it has then, so a
    // table created here is edited as the loaded table it became.
    void LoadSource(const COMMOM::kxObjectInfo& info);
    void SetParallel(const wxString& degree);

    ExternalTableInput Input() const;
    wxString GetSQL() const;
    wxString GetAlterLimitSQL(const wxString& name) const;
    // Why no statement can be made from what was typed, or empty.
    wxString InputProblem() const;

    wxChoice* m_type = nullptr;
    wxComboBox* m_directory = nullptr;
    vzgrid::EzGrid* m_locations = nullptr;
    wxComboBox* m_rejectLimit = nullptr;
    wxComboBox* m_parallel = nullptr;
    wxTextCtrl* m_accessParameters = nullptr;
    wxToolBar* m_toolBar = nullptr;
    bool m_rejectLimitChanged = false;
    bool m_definitionChanged = false;
    bool m_parallelChanged = false;

  private:
    void PopulateDirectory();
    void PopulateDetails();
    void CreateControls();
    void OnButtonAdd(wxCommandEvent& event);
    void OnButtonRemove(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void GridColumnsChanged(vzgrid::wxGridEvent& event);

    COMMOM::kxObjectInfo m_info;
    wxArrayString m_directories;
    wxArrayString m_locationDirectories;
    bool m_filling = false;
};
