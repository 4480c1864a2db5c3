/*
 * Measures live windows and reports what looks wrong as lines of text, an empty list meaning no
 * fault. CutControls walks the window tree, turning notebook pages as it goes, and compares each
 * visible control's size with what its text needs. MisplacedWindow compares a window's screen
 * rectangle with the display and with the spot where centring would put it. Both need windows that
 * are already shown, since hidden ones are skipped or have no meaningful position.
 */
#include "support/window_look.h"

#include <wx/anybutton.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/floatpane.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <cstdlib>

#include "support/gui_helpers.h"

namespace vz::test {
namespace {

// The header draws its text between margins of this size on each side.
const int kHeaderTextMargin = 5;
// Window managers may round a placement; a few pixels are not "off centre".
const int kCentreSlack = 8;
// Room a button keeps around its text: the theme's padding and border.
const int kButtonPadding = 16;

wxString Describe(wxWindow* w)
{
    wxString text = w->GetClassInfo()->GetClassName();
    if (!w->GetLabel().empty())
        text += " \"" + w->GetLabel() + "\"";
    else if (!w->GetName().empty())
        text += " " + w->GetName();
    return text;
}

bool SizedByText(wxWindow* w)
{
    // A label with any of the ellipsis styles is meant to shorten its text, so being narrow is no
    // fault there.
    if (auto* label = dynamic_cast<wxStaticText*>(w))
        return !label->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END);
    return dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w) || dynamic_cast<wxAnyButton*>(w);
}

void CheckOne(wxWindow* w, const wxString& name, std::vector<wxString>& faults)
{
    if (!w->IsShownOnScreen())
        return;
    // For a button whose text is 60 px wide the need is 60 + 16 = 76 px, and a width of 76 passes.
    // Mnemonic markers are stripped first because they are not drawn as characters.
    if (SizedByText(w) && !w->GetLabel().empty()) {
        // A button's best size is at least the theme's default button size;
        // what must fit is its text inside the button's own padding.
        const int best = dynamic_cast<wxAnyButton*>(w)
                             ? w->GetTextExtent(wxControl::RemoveMnemonics(w->GetLabel())).x + kButtonPadding
                             : w->GetBestSize().x;
        const int given = w->GetSize().x;
        if (given < best)
            faults.push_back(wxString::Format("%s: %s is %d px wide, needs %d", name, Describe(w), given, best));
    }
    if (auto* list = dynamic_cast<wxListCtrl*>(w); list && list->InReportView()) {
        for (int col = 0; col < list->GetColumnCount(); ++col) {
            wxListItem header;
            header.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(col, header);
            // A header text of 40 px needs 40 + 2 * 5 = 50 px.
            const int need = list->GetTextExtent(header.GetText()).x + 2 * kHeaderTextMargin;
            // A column of no width is one the list keeps hidden.
            if (list->GetColumnWidth(col) > 0 && list->GetColumnWidth(col) < need)
                faults.push_back(wxString::Format("%s: column \"%s\" of list %s is %d px wide, its header needs %d",
                                                  name, header.GetText(), list->GetName(),
                                                  list->GetColumnWidth(col), need));
        }
    }
}

void Walk(wxWindow* w, const wxString& name, std::vector<wxString>& faults)
{
    if (!w->IsShown())
        return;
    CheckOne(w, name, faults);
    // A book with a single page has nothing to turn and is walked like an ordinary container
    // below.
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(w); book && book->GetPageCount() > 1) {
        const int first = book->GetSelection();
        for (size_t page = 0; page < book->GetPageCount(); ++page) {
            book->SetSelection(page);
            // Lets the layout and paint events of the newly selected page run before it is
            // measured.
            Pump(30);
            Walk(book->GetPage(page), name + " / " + book->GetPageText(page), faults);
        }
        if (first != wxNOT_FOUND)
            book->SetSelection(first);
        Pump(10);
        // The pages are children of the book too, so going on to the loop below would check the
        // selected page twice.
        return;
    }
    // Dialogs and frames owned by this window are windows of their own, not part of its layout.
    for (wxWindow* child : w->GetChildren())
        if (!child->IsTopLevel())
            Walk(child, name, faults);
}

}  // namespace

std::vector<wxString> CutControls(wxWindow* root, const wxString& name)
{
    std::vector<wxString> faults;
    Walk(root, name, faults);
    return faults;
}

std::vector<wxString> MisplacedWindow(wxTopLevelWindow* window, const wxString& name, wxWindow* fallbackParent)
{
    std::vector<wxString> faults;
    const wxRect rect = window->GetScreenRect();
    const int index = wxDisplay::GetFromWindow(window);
    // When no display is found for the window, the first one stands in. GetGeometry is the whole
    // display, panels included.
    const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetGeometry();
    if (!screen.Contains(rect))
        faults.push_back(wxString::Format("%s: at %d,%d sized %dx%d, not wholly on the %dx%d screen", name, rect.x,
                                          rect.y, rect.width, rect.height, screen.width, screen.height));
    // The direct parent may be a control inside a frame, so centring is judged against the
    // top-level window around it.
    wxWindow* parent = window->GetParent() ? wxGetTopLevelParent(window->GetParent()) : fallbackParent;
    if (!parent || parent == window || window->IsKindOf(wxCLASSINFO(wxAuiFloatingFrame)))
        return faults;
    // Where centring puts it, moved onto the screen as a window manager does.
    const wxRect around = parent->GetScreenRect();
    // With a parent at x 1700, 200 wide, and a window 400 wide, x is 1700 + (200 - 400) / 2 =
    // 1600.
    int x = around.x + (around.width - rect.width) / 2, y = around.y + (around.height - rect.height) / 2;
    // GetRight is the last pixel inside the screen, hence the + 1. On a screen from 0 to 1919 the
    // 1600 above becomes 1920 - 400 = 1520. The outer max wins for a window wider than the screen,
    // which is expected at the left edge.
    x = std::max(screen.x, std::min(x, screen.GetRight() + 1 - rect.width));
    y = std::max(screen.y, std::min(y, screen.GetBottom() + 1 - rect.height));
    if (std::abs(rect.x - x) > kCentreSlack || std::abs(rect.y - y) > kCentreSlack)
        faults.push_back(wxString::Format("%s: at %d,%d, not centred on its parent (%d,%d expected)", name, rect.x,
                                          rect.y, x, y));
    return faults;
}

}  // namespace vz::test
