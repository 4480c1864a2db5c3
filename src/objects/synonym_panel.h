#pragma once
// The editor tab of a synonym: creates private and public synonyms for
// local objects and objects across a database link; an existing synonym is
// shown read-only and its target can be opened.
#include "objects/object_panel.h"

class wxBitmapComboBox;
class wxCheckBox;

class kxSynonymPanel : public kxObjectPanel {
  public:
    enum { ID_LINK = 6006, ID_SCHEMA = 6007, ID_SHOW_OBJECT = 6008 };

    kxSynonymPanel();
    kxSynonymPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name);

    void init() override;
    void LoadSource() override;
    wxArrayString GetSQLs() const override;
    // After the CREATE: a public synonym is loaded as PUBLIC's, whoever
    // created it.
    void Refresh() override;

    void OnDBLinkSelected(wxCommandEvent& event);
    void OnSchemaSelected(wxCommandEvent& event);
    void ShowObject(wxCommandEvent& event);

    wxBitmapComboBox* m_name = nullptr;
    wxCheckBox* m_public = nullptr;
    wxBitmapComboBox* m_link = nullptr;
    wxBitmapComboBox* m_schema = nullptr;
    wxBitmapComboBox* m_object = nullptr;

  private:
    void InitDBLink();
    // "" for the local database.
    wxString Link() const;

    wxDECLARE_DYNAMIC_CLASS(kxSynonymPanel);
};
