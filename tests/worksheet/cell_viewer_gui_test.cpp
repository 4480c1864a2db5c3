/*
 * Checks that the cell dialog keeps its text and editability while wrapping is switched, and that
 * floating-point values are turned into short text for editing.
 */
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "worksheet/cell_data_dialog.h"
#include "worksheet/result_cell_editors.h"

namespace {

TEST(CellViewer, SwitchingWrapKeepsTextAndEditability)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "viewer");
    const wxString line(wxS('x'), 500);
    for (bool editable : {false, true}) {
        SCOPED_TRACE(editable);
        auto* dialog = new kxCellDataDialog(frame, "NOTE (Row# 3)", line, editable);
        EXPECT_TRUE(dialog->GetWrapBox()->GetValue());
        EXPECT_FALSE(dialog->GetTextCtrl()->HasFlag(wxHSCROLL));
        dialog->SetWrap(false);
        // The control is fetched anew after each switch, so the checks hold even if SetWrap
        // replaces it.
        EXPECT_TRUE(dialog->GetTextCtrl()->HasFlag(wxHSCROLL));
        EXPECT_EQ(dialog->GetTextCtrl()->GetValue(), line);
        EXPECT_EQ(dialog->GetTextCtrl()->IsEditable(), editable);
        dialog->SetWrap(true);
        EXPECT_FALSE(dialog->GetTextCtrl()->HasFlag(wxHSCROLL));
        EXPECT_EQ(dialog->GetTextCtrl()->GetValue(), line);
        EXPECT_EQ(dialog->GetTextCtrl()->IsEditable(), editable);
        dialog->Destroy();
    }
    frame->Destroy();
}

TEST(CellEditors, TheFloatEditorShowsFifteenSignificantDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    // With 17 digits 0.1 would read 0.10000000000000001. Exponent form appears for 1e20, which
    // needs more than fifteen integer digits, and for 0.00001, whose exponent is below -4.
    for (const Case& c : {Case{0.1, "0.1"}, Case{1e20, "1e+20"}, Case{1234.5, "1234.5"},
                          Case{2975.25, "2975.25"}, Case{0.00001, "1e-05"}, Case{-3, "-3"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatEditorText(c.value), c.text);
    }
}

}  // namespace
