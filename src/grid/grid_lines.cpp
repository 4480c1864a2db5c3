#include "grid/grid_lines.h"

#include <wx/brush.h>
#include <wx/graphics.h>

#include <algorithm>

namespace vzgrid {

LineBatch::LineBatch(wxDC& dc) : m_dc(dc), m_batching(false)
{
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    m_batching = dc.GetGraphicsContext() && sx == 1 && sy == 1;
}

void LineBatch::Add(const wxPen& pen, wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2)
{
    bool simple = m_batching && pen.IsOk() && pen.GetStyle() == wxPENSTYLE_SOLID &&
                  pen.GetWidth() <= 1 && (x1 == x2 || y1 == y2);
    if (!simple) {
        Flush();
        if (pen.IsOk() && pen.GetStyle() == wxPENSTYLE_TRANSPARENT)
            return;
        m_dc.SetPen(pen);
        m_dc.DrawLine(x1, y1, x2, y2);
        return;
    }
    // The pixels from the first point up to, not including, the last one;
    // a line of one point covers that point.
    wxRect r;
    if (y1 == y2) {
        int from = std::min(x1, x2), to = std::max(x1, x2);
        r = wxRect(from, y1, std::max(1, to - from), 1);
    } else {
        int from = std::min(y1, y2), to = std::max(y1, y2);
        r = wxRect(x1, from, 1, to - from);
    }
    const wxColour& colour = pen.GetColour();
    for (Run& run : m_runs) {
        if (run.colour == colour) {
            run.rects.push_back(r);
            return;
        }
    }
    m_runs.push_back({colour, {r}});
}

void LineBatch::Flush()
{
    if (m_runs.empty())
        return;
    wxGraphicsContext* gc = m_dc.GetGraphicsContext();
    // Filled pixel rectangles come out exactly on the pixel grid, with or
    // without smoothing.
    wxAntialiasMode mode = gc->GetAntialiasMode();
    gc->SetAntialiasMode(wxANTIALIAS_NONE);
    for (const Run& run : m_runs) {
        wxGraphicsPath path = gc->CreatePath();
        for (const wxRect& r : run.rects)
            path.AddRectangle(r.x, r.y, r.width, r.height);
        gc->SetBrush(wxBrush(run.colour, wxBRUSHSTYLE_SOLID));
        gc->FillPath(path);
    }
    gc->SetAntialiasMode(mode);
    // The context's own brush is the one its owner set; put it back.
    gc->SetBrush(m_dc.GetBrush());
    m_runs.clear();
}

}  // namespace vzgrid
