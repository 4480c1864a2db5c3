/*
 * Paints labelled values as horizontal bars with a raised edge. SetData and resizing only ask for
 * a repaint; OnPaint measures the labels, has the layout functions compute the geometry, then
 * draws background, labels, axes, bars and title in that order, later parts over earlier ones. The
 * drawing methods share m_layout, which Calculate must fill first, and the slots, which may hold
 * fewer bars than m_data.
 */
#include "widgets/hz_bar.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

namespace {
const wxColour kAxisColour(90, 80, 60);
}

wxFont ChartFont(bool bold)
{
    return wxFont(wxFontInfo(9)
                      .Family(wxFONTFAMILY_DEFAULT)
                      .FaceName("DejaVu Sans Mono")
                      .Bold(bold));
}

HzBar::HzBar(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(-1, 30), wxSUNKEN_BORDER, "panel"),
      m_title(wxGetTranslation("Chart Title: Unnamed")),
      m_labelAxisTitle(wxGetTranslation("Y axis name")),
      m_unitName(wxGetTranslation("Milliseconds"))
{
    Bind(wxEVT_PAINT, &HzBar::OnPaint, this);
    Bind(wxEVT_SIZE, &HzBar::OnSize, this);
}

void HzBar::SetData(std::vector<xyPlot> data)
{
    m_data = std::move(data);
    Refresh();
}

void HzBar::OnSize(wxSizeEvent& event)
{
    Refresh();
    event.Skip();
}

// Needs the chart font already selected in dc, since the label area is made of text widths. The
// widths of H and W leave room for the " -" that DrawLeftTitle appends: with 7-pixel characters
// and a widest label of 70, the area is 84 pixels.
void HzBar::Calculate(wxDC& dc)
{
    wxCoord h = 0, w = 0, widest = 0, unused = 0;
    dc.GetTextExtent("H", &h, &unused);
    dc.GetTextExtent("W", &w, &unused);
    std::vector<double> values;
    for (const xyPlot& bar : m_data) {
        wxCoord lw = 0;
        dc.GetTextExtent(bar.label, &lw, &unused);
        widest = std::max(widest, lw);
        values.push_back(bar.value);
    }
    const wxSize size = GetClientSize();
    m_layout = CalculateHzBar(size.GetWidth(), size.GetHeight(), h + widest + w, m_fixedMaximum,
                              values);
}

void HzBar::OnPaint(wxPaintEvent& event)
{
    if (m_data.empty()) {
        // No paint DC is made here: the event goes on to the default handling, and m_layout keeps
        // the values of the last paint.
        event.Skip();
        return;
    }
    wxPaintDC dc(this);
    dc.SetFont(ChartFont(false));
    Calculate(dc);
    if (!m_layout.drawable)
        return;
    const wxSize size = GetClientSize();
    FillGradientColor(dc, wxRect(size));
    const HzBarSlots slots = HzBarBarSlots(m_layout, m_data.size());
    DrawLeftTitle(dc, slots);
    DrawGraphOutline(dc);
    Draw3dBar(dc, slots);
    dc.SetFont(ChartFont(true));
    // The title sits on the lightest part of the background: white only on
    // a dark theme's caption colour.
    const wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION);
    dc.SetTextForeground(back.GetLuminance() < 0.5 ? *wxWHITE : *wxBLACK);
    dc.DrawText(m_title, kHzBarLeftMargin, kHzBarTopMargin / 3);
}

// Runs from the caption colour in the top row towards white, one line per row. A red of 55 over
// 100 rows rises by 2 a row and ends at 253, just short of white.
void HzBar::FillGradientColor(wxDC& dc, const wxRect& rect)
{
    const wxColour start = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION);
    const int height = std::max(1, rect.GetHeight());
    const double dr = (255.0 - start.Red()) / height, dg = (255.0 - start.Green()) / height,
                 db = (255.0 - start.Blue()) / height;
    for (int i = 0; i < rect.GetHeight(); ++i) {
        const wxColour c((unsigned char)(start.Red() + dr * i),
                         (unsigned char)(start.Green() + dg * i),
                         (unsigned char)(start.Blue() + db * i));
        dc.SetPen(wxPen(c));
        dc.DrawLine(rect.GetLeft(), rect.GetTop() + i, rect.GetRight() + 1, rect.GetTop() + i);
    }
}

// Blends from pure red at y = 0 to the caption colour at the layout's bottom. With a bottom of 200
// and an end red of 55, y = 50 gives 255 - 50 = 205. Draw3dBar passes bar tops, which are less
// than bottom, so the blend does not overshoot.
wxColour HzBar::GetGradientColor(int y) const
{
    const wxColour end = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION);
    const int height = std::max(1, m_layout.bottom);
    auto channel = [&](int from, int to) {
        return (unsigned char)(from + double(to - from) / height * y);
    };
    return wxColour(channel(255, end.Red()), channel(0, end.Green()), channel(0, end.Blue()));
}

void HzBar::DrawLeftTitle(wxDC& dc, const HzBarSlots& slots)
{
    const wxSize size = GetClientSize();
    dc.SetTextForeground(*wxBLACK);
    dc.DrawRotatedText(m_labelAxisTitle, kHzBarLeftMargin - 6, size.GetHeight() / 2, 90);
    wxCoord unused = 0, wh = 0;
    dc.GetTextExtent("W", &unused, &wh);
    for (size_t i = 0; i < slots.tops.size(); ++i) {
        wxString label = m_data[i].label + " -";
        // At the minimum thickness of 8 the rows are close together, so every second bar keeps
        // only its dash.
        if (slots.thickness == 8 && i % 2 == 1)
            label = "-";
        wxCoord lw = 0, lh = 0;
        dc.GetTextExtent(label, &lw, &lh);
        // Right-aligned to the axis and centred on the bar; text taller than the bar gets a
        // negative offset and overhangs both sides: (8 - 14) / 2 = -3.
        dc.DrawText(label, m_layout.x0 - lw, slots.tops[i] + (slots.thickness - wh) / 2);
    }
}

void HzBar::DrawGraphOutline(wxDC& dc)
{
    const HzBarLayout& l = m_layout;
    const int top = kHzBarTopMargin, b = l.bottom;
    dc.SetPen(wxPen(kAxisColour));
    dc.DrawLine(l.x0, top, l.x0, b);
    dc.DrawLine(l.x0, b, l.x0 + l.width, b);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The back wall is the front frame moved dx right and dy up.
    dc.DrawLine(l.x0 + l.dx, top - l.dy, l.x0 + l.dx, b - l.dy);
    dc.DrawLine(l.x0 + l.dx, b - l.dy, l.x0 + l.width + l.dx, b - l.dy);
    dc.DrawLine(l.x0 + l.width + l.dx, top - l.dy, l.x0 + l.width + l.dx, b - l.dy);
    dc.DrawLine(l.x0 + l.dx, top - l.dy, l.x0 + l.width + l.dx, top - l.dy);

    dc.SetTextForeground(*wxBLACK);
    // Ticks closer than a line of text label only every so many, so that
    // no two labels overlap; the unit name goes below the longest label.
    wxCoord widest = 0, lineHeight = 0;
    dc.GetTextExtent("0", &widest, &lineHeight);
    // Rounded up: a line of 14 pixels needs 16 with its gap, so a spacing of 10 gives 25 / 10 = 2,
    // a label on every second tick. A spacing of zero must not reach the division.
    const int every = l.tickSpacing > 0 ? std::max(1, (lineHeight + 2 + l.tickSpacing - 1) / l.tickSpacing) : 1;
    for (int i = 0; i < l.tickCount; ++i) {
        const int x = l.x0 + i * l.tickSpacing;
        dc.DrawLine(x, b, x, b + 6);
        if (i % every != 0)
            continue;
        const wxString text = HzBarTickText(i * l.step, l.step);
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(text, &tw, &th);
        // Rotated a quarter turn, reading upwards, ending 6 pixels below the axis.
        dc.DrawRotatedText(text, x - th / 2, b + 6 + tw, 90);
        widest = std::max(widest, tw);
    }
    wxCoord uw = 0, uh = 0;
    dc.GetTextExtent(m_unitName, &uw, &uh);
    dc.DrawText(m_unitName, l.x0 + l.width / 2, b + widest + 10);

    dc.SetPen(wxPen(kAxisColour, 1, wxPENSTYLE_DOT));
    dc.DrawLine(l.x0, top, l.x0 + l.dx, top - l.dy);
    for (int i = 0; i < l.tickCount; ++i) {
        const int x = l.x0 + i * l.tickSpacing;
        dc.DrawLine(x + l.dx, top, x + l.dx, b - l.dy);
        dc.DrawLine(x, b, x + l.dx, b - l.dy);
    }
    dc.DrawLine(l.x0 + l.width, b, l.x0 + l.width + l.dx, b - l.dy);
}

void HzBar::Draw3dBar(wxDC& dc, const HzBarSlots& slots)
{
    const HzBarLayout& l = m_layout;
    wxPen outline(kAxisColour);
    for (size_t i = 0; i < slots.tops.size(); ++i) {
        const int y = slots.tops[i], t = slots.thickness;
        const int length = HzBarLength(l, m_data[i].value);
        const wxColour face = GetGradientColor(y);
        dc.SetPen(outline);
        dc.SetBrush(wxBrush(face));
        dc.DrawRectangle(l.x0, y, length, t);
        const wxColour dark((unsigned char)std::min(255.0, face.Red() * 0.8),
                            (unsigned char)std::min(255.0, face.Green() * 0.8),
                            (unsigned char)std::min(255.0, face.Blue() * 0.8));
        outline = wxPen(dark);
        dc.SetPen(outline);
        int e = l.x0 + length;
        int lines = l.depth;
        // HzBarLength returns exactly dx when the value's own share rounds down to zero. The
        // raised edge then starts at the axis instead of the face's right end, and is five lines
        // deep.
        if (length == l.dx) {
            e = l.x0;
            lines = 5;
        }
        // Each pass moves one pixel right and up, adding one line to the top face and one to the
        // right side.
        for (int j = 0; j < lines; ++j) {
            dc.DrawLine(l.x0 + j, y - j, e + j, y - j);
            dc.DrawLine(e + j, y - j, e + j, y + t - j);
        }
    }
}
