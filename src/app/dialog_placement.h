#pragma once
// Every dialog the program shows modally opens centred on the window it
// belongs to and wholly on the screen, whether it was just made or is kept
// for reuse (the preferences): placed as it is about to show.
#include <wx/modalhook.h>

class DialogPlacement : public wxModalDialogHook {
public:
    DialogPlacement() { Register(); }
    ~DialogPlacement() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};
