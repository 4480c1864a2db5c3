#pragma once
// Every dialog the program shows modally opens centred on the window it
// belongs to and wholly on the screen, whether it was just made or is kept
// for reuse (the preferences): placed as it is about to show, with no
// tooltip of the window behind it left over it.
#include <wx/modalhook.h>

#include "app/tooltip_pause.h"

class DialogPlacement : public wxModalDialogHook {
public:
    DialogPlacement() { Register(); }
    ~DialogPlacement() override { Unregister(); }

    ToolTipPause& ToolTips() { return m_toolTip; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    ToolTipPause m_toolTip;
};
