#include "widgets/help_display.h"

#include <wx/dialog.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpwnd.h>

#include "widgets/window_fit.h"

namespace {

// The modal dialog `asker` belongs to, if it belongs to one that runs now.
wxDialog* RunningModal(wxWindow* asker)
{
    auto* dialog = asker ? wxDynamicCast(wxGetTopLevelParent(asker), wxDialog) : nullptr;
    return dialog && dialog->IsModal() ? dialog : nullptr;
}

void DisplayPage(wxHtmlHelpWindow* window, const wxString& page)
{
    if (page.empty() || !window->Display(page))
        window->DisplayContents();
}

}  // namespace

void ShowHelpPage(wxHtmlHelpController* help, const wxString& page, wxWindow* asker)
{
    if (!help)
        return;
    wxDialog* modal = RunningModal(asker);
    if (!modal) {
        if (page.empty() || !help->Display(page))
            help->DisplayContents();
        return;
    }
    // Not the viewer frame: over a modal dialog the toolkit lets a frame take
    // input only through a grab and an event loop of its own, which came back
    // after the frame's close box and left the dialog deaf behind it.
    wxHtmlHelpDialog viewer(help->GetHelpData());
    viewer.Create(modal, wxID_ANY, _("Help"), wxHF_DEFAULT_STYLE);
    DisplayPage(viewer.GetHelpWindow(), page);
    LayOutPages(&viewer);
    viewer.ShowModal();
}
