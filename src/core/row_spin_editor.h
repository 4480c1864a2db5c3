#pragma once
// The spin editor of a number row in a property grid: the value's text
// field and a pair of up and down arrows drawn within the row's height.
//
// The toolkit's own spin editor puts GTK's spin button into the row; GTK
// cannot lay that widget out in less than the height of a text entry, so
// every row that selected it complained (and drew it squeezed).
#include <wx/propgrid/advprops.h>

class RowSpinEditor : public wxPGSpinCtrlEditor {
public:
    wxString GetName() const override;
    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                  const wxSize& size) const override;

    // The registered editor, for wxPGProperty::SetEditor.
    static wxPGEditor* Get();
};
