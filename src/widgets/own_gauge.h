#pragma once
// A fraction shown as a horizontal bar with a white-to-blue gradient and the
// percentage written in its middle.
#include <wx/panel.h>

// The gauge's text for a fraction 0 .. 1: "45.6%".
wxString GaugeText(float fraction);

class OwnGauge : public wxPanel {
public:
    OwnGauge(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0);

    // Set by the owner, who then repaints the gauge.
    float m_fraction = 0.9f;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
};
