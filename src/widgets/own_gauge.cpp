/*
 * Paints the bar from m_fraction alone at each paint event: the gradient covers that share of the
 * client width and the text is centred over it.
 */
#include "widgets/own_gauge.h"

#include <wx/dcclient.h>

#include "widgets/hz_bar.h"

wxString GaugeText(float fraction)
{
    return wxString::Format("%2.1f%s", 100 * fraction, wxGetTranslation("%"));
}

OwnGauge::OwnGauge(wxWindow* parent, int id, const wxPoint&, const wxSize& size, long style)
    : wxPanel(parent, id, wxDefaultPosition, size, style, "panel")
{
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_PAINT, &OwnGauge::OnPaint, this);
    Bind(wxEVT_SIZE, &OwnGauge::OnSize, this);
}

void OwnGauge::OnSize(wxSizeEvent& event)
{
    // A new width moves both the bar's end and the centred text, so the whole area is repainted,
    // not just the newly exposed strip.
    Refresh();
    event.Skip();
}

void OwnGauge::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetFont(ChartFont(true));
    // Truncated to whole pixels: width 200 at 0.456 fills 91.
    const int filled = int(size.GetWidth() * m_fraction);
    if (filled > 0)
        dc.GradientFillLinear(wxRect(0, 0, filled, size.GetHeight()), *wxWHITE, *wxBLUE, wxEAST);
    const wxString text = GaugeText(m_fraction);
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(text, &tw, &th);
    dc.SetTextForeground(*wxRED);
    dc.DrawText(text, (size.GetWidth() - tw) / 2, (size.GetHeight() - th) / 2);
}
