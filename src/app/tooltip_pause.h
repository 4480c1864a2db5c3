#pragma once
// A tooltip the pointer had called up stays on screen while a dialog or
// window its tool opened is up, over that window, because the toolkit still
// sees the pointer resting on the tool. While a modal dialog runs, or once
// another window took the activation, the tooltips of the tool bar or
// window under the pointer are taken away; they come back once the pointer
// has left it, so closing the dialog does not call the tip up again.
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <utility>
#include <vector>

class wxWindow;

class ToolTipPause : private wxTimer {
public:
    ToolTipPause() = default;
    ~ToolTipPause() override;

    // Around each modal dialog; nested dialogs count.
    void DialogOpened();
    void DialogClosed();
    // Another window took the activation.
    void Deactivated();

private:
    void Take();
    void Notify() override;
    void Restore();

    int m_dialogs = 0;
    wxWeakRef<wxWindow> m_window;  // the tool bar or window whose tips were taken
    // A tool bar's tools by id (the toolkit does not tell which tool is
    // under the pointer), or one entry of wxID_NONE for a window's own tip.
    std::vector<std::pair<int, wxString>> m_tips;
};
