#pragma once
// A self-drawn button with a bitmap and an optional label that acts as a
// push button, a toggle button, a button with a separate drop-down arrow,
// or a drop-down button as a whole, with hover, pressed and toggled looks.
#include <wx/bitmap.h>
#include <wx/window.h>

enum {
    mmMB_NO_BORDER = 0x0004,     // no border drawn
    mmMB_AUTODRAW = 0x0010,      // borders and pressed offset only under the mouse
    mmMB_NO_AUTOSIZE = 0x0020,   // keeps the size it was given
    mmMB_FOCUS = 0x0400,         // focus bitmap under the mouse
    mmMB_SELECT = 0x0800,        // selected bitmap while pressed
    mmMB_TOGGLE = 0x1000,        // toggle button
    mmMB_DROPDOWN = 0x2000,      // separate drop-down arrow part
    mmMB_WHOLEDROPDOWN = 0x4000, // the whole button toggles a drop state
    mmMB_STATIC = 0x8000,        // ignores the mouse
};

extern const wxEventTypeTag<wxCommandEvent> mmEVT_MULTIBUTTON_FIRST;
extern const wxEventTypeTag<wxCommandEvent> mmEVT_TOGGLE;
extern const wxEventTypeTag<wxCommandEvent> mmEVT_WHOLEDROP_TOGGLE;
extern const wxEventTypeTag<wxCommandEvent> mmEVT_DROP_TOGGLE;

class mmMultiButton : public wxWindow {
public:
    mmMultiButton(wxWindow* parent, int id, const wxString& label, const wxBitmap& bitmap,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = 0);

    void SetToggleBitmap(const wxBitmap& bitmap);
    void SetToggleDown(bool down);
    bool IsToggleDown() const { return m_toggled; }
    bool IsDropToggleDown() const { return m_dropToggled; }
    bool IsWholeDropToggleDown() const { return m_wholeDropToggled; }
    wxString GetLabel() const override { return m_label; }
    bool Enable(bool enable = true) override;
    long GetButtonStyle() const { return m_style; }

    // The bitmap the button shows in its present state.
    const wxBitmap& CurrentBitmap() const;

private:
    void FindAndSetSize();
    void OnMouse(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void RedrawBitmaps(wxDC& dc, int offset);
    void RedrawLabel(wxDC& dc, int offset);
    void RedrawBorders(wxDC& dc);
    void DrawFrame(wxDC& dc, const wxRect& rect, bool light);
    bool InArrowArea(const wxPoint& p) const;
    bool OverButton(const wxPoint& p) const;
    void Capture(bool on);
    int ArrowWidth() const;
    void Send(const wxEventType& type);

    long m_style;
    wxString m_label;
    wxBitmap m_defaultBitmap, m_selectedBitmap, m_focusBitmap, m_toggleBitmap, m_dropBitmap,
        m_disabledBitmap;
    bool m_hover = false, m_clicked = false, m_toggled = false, m_wholeDropToggled = false,
         m_dropToggled = false, m_pressed = false, m_reportingHover = false;
    int m_borderWidth = 0;
    const int m_margin = 2;
};
