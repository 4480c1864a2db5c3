#include "app/dialog_placement.h"

#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include "widgets/frame_extents.h"
#include "widgets/window_fit.h"

int DialogPlacement::Enter(wxDialog* dialog)
{
    m_toolTip.DialogOpened();
    FollowFrameExtentsAgain(dialog);
    // The toolkit places its own dialogs over their parent itself.
    const bool native = dynamic_cast<wxMessageDialogBase*>(dialog) || dynamic_cast<wxFileDialogBase*>(dialog) ||
                        dynamic_cast<wxDirDialogBase*>(dialog) || dynamic_cast<wxFontDialogBase*>(dialog) ||
                        dynamic_cast<wxColourDialog*>(dialog) || dynamic_cast<wxPrintDialogBase*>(dialog) ||
                        dynamic_cast<wxPageSetupDialogBase*>(dialog);
    if (!native)
        CentreOnParentWithin(dialog);
    return wxID_NONE;
}

void DialogPlacement::Exit(wxDialog* dialog)
{
    m_toolTip.DialogClosed();
    // A dialog kept for reuse (the preferences) stays alive hidden.
    IgnoreFrameExtentsWhileHidden(dialog);
}
