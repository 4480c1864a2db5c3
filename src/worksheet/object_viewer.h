#pragma once
// Shows an object, collection or REF value of a result cell as a tree of
// rows on a property grid; large-object attributes open the LOB editor.
#include <wx/dialog.h>
#include <wx/propgrid/props.h>

#include "db/query.h"

class wxPropertyGrid;

// A text row with a button that opens the LOB editor on the value it stands
// for (its client data, not owned).
class wxTestStringProperty : public wxLongStringProperty {
    wxDECLARE_DYNAMIC_CLASS(wxTestStringProperty);

public:
    wxTestStringProperty(const wxString& label = wxPG_LABEL, const wxString& name = wxPG_LABEL,
                         const wxString& value = wxString());
    // Opens the LOB editor; the text stays as it is.
    bool OnButtonClick(wxPropertyGrid* grid, wxString& value);
    bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override;
};

// The LOB editor's column kind for a large-object attribute shown as
// "(BLOB)", "(CLOB)" or "(FILE)".
kxQuery::queryDescribe LobDescriptionFor(const wxString& shownText);

class kxDisplayObjsDlg : public wxDialog {
public:
    kxDisplayObjsDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition);

    void PopulateProperty(kxWValue* value, kxQuery::queryDescribe& description);
    wxPropertyGrid* grid() const { return m_grid; }

private:
    // Appends to the row being filled, or at the top level.
    wxPGProperty* Add(wxPGProperty* property);

    wxPropertyGrid* m_grid = nullptr;
    wxPGProperty* m_current = nullptr;
};

// "Table :", "View :" or "Object :" and the type name, from the column's
// description (a collection's element description for a collection).
wxString ObjectViewerTitle(const kxQuery::queryDescribe& column);
