/*
 * Declares a panel that loads a sequence into text controls and check boxes and gives back the SQL
 * for what they hold.
 */
#pragma once
// The editor tab of a sequence: its numbers and its cycle and order options.
#include "objects/object_panel.h"

class wxBitmapComboBox;
class wxCheckBox;
class wxTextCtrl;

class kxSequencePanel : public kxObjectPanel {
  public:
    kxSequencePanel();
    kxSequencePanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void init() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;

    // Null until init creates the controls; their parent windows destroy them, so nothing here
    // deletes them.
    wxBitmapComboBox* m_name = nullptr;
    wxTextCtrl* m_start = nullptr;
    wxTextCtrl* m_increment = nullptr;
    wxTextCtrl* m_min = nullptr;
    wxTextCtrl* m_max = nullptr;
    wxTextCtrl* m_cache = nullptr;
    wxTextCtrl* m_last = nullptr;
    wxCheckBox* m_cycle = nullptr;
    wxCheckBox* m_order = nullptr;

  private:
    wxDECLARE_DYNAMIC_CLASS(kxSequencePanel);
};
