#pragma once
// A horizontal bar chart in a pseudo-3D style: one bar per labelled value,
// stacked from the top over a value axis with ticks chosen automatically.
#include <wx/panel.h>

#include <vector>

#include "widgets/hz_bar_layout.h"

struct xyPlot {
    double value = 0;
    wxString label;
};

// The chart's face: the nearest Debian font to the one it was drawn for.
wxFont ChartFont(bool bold);

class HzBar : public wxPanel {
public:
    HzBar(wxWindow* parent, int id);

    // Copies the bars (drawn in this order from the top) and repaints.
    void SetData(std::vector<xyPlot> data);
    const std::vector<xyPlot>& GetData() const { return m_data; }

    // The layout of the last paint (for owners and checks).
    const HzBarLayout& GetLayout() const { return m_layout; }

    wxString m_title;
    wxString m_labelAxisTitle;
    wxString m_unitName;
    double m_fixedMaximum = 0;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void Calculate(wxDC& dc);
    void FillGradientColor(wxDC& dc, const wxRect& rect);
    void DrawLeftTitle(wxDC& dc, const HzBarSlots& slots);
    void DrawGraphOutline(wxDC& dc);
    void Draw3dBar(wxDC& dc, const HzBarSlots& slots);
    wxColour GetGradientColor(int y) const;

    std::vector<xyPlot> m_data;
    HzBarLayout m_layout;
};
