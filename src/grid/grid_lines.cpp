#include "grid/grid_lines.h"

#include "grid/direct_surface.h"

#include <wx/brush.h>
#include <wx/graphics.h>

#include <algorithm>

namespace vzgrid {

namespace {

// Joins rectangles of equal top and height that touch or overlap side by
// side.
std::vector<wxRect> JoinSideBySide(std::vector<wxRect> rects)
{
    std::sort(rects.begin(), rects.end(), [](const wxRect& a, const wxRect& b) {
        if (a.y != b.y)
            return a.y < b.y;
        if (a.height != b.height)
            return a.height < b.height;
        return a.x < b.x;
    });
    std::vector<wxRect> joined;
    for (const wxRect& r : rects) {
        if (!joined.empty()) {
            wxRect& last = joined.back();
            if (last.y == r.y && last.height == r.height && r.x <= last.x + last.width) {
                last.width = std::max(last.x + last.width, r.x + r.width) - last.x;
                continue;
            }
        }
        joined.push_back(r);
    }
    return joined;
}

void Transpose(std::vector<wxRect>& rects)
{
    for (wxRect& r : rects)
        r = wxRect(r.y, r.x, r.height, r.width);
}

}  // namespace

// A graphics context fills one large rectangle far faster than a path of
// hundreds of cells.
std::vector<wxRect> JoinRects(std::vector<wxRect> rects)
{
    rects = JoinSideBySide(std::move(rects));
    Transpose(rects);
    rects = JoinSideBySide(std::move(rects));
    Transpose(rects);
    return rects;
}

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
    // Both end points included: a stroked line covers half of each end
    // pixel, and where lines meet at a window edge those halves made a
    // full pixel.
    wxRect r;
    if (y1 == y2) {
        int from = std::min(x1, x2), to = std::max(x1, x2);
        r = wxRect(from, y1, to - from + 1, 1);
    } else {
        int from = std::min(y1, y2), to = std::max(y1, y2);
        r = wxRect(x1, from, 1, to - from + 1);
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
    // Lines must not cross what the clip leaves out (cells spanning
    // several rows or columns), which a direct fill only sees when the clip
    // is one rectangle.
    bool direct = ClipIsOneRectangle(m_dc);
    for (Run& run : m_runs) {
        wxGraphicsPath path = gc->CreatePath();
        bool any = false;
        for (const wxRect& r : JoinRects(std::move(run.rects))) {
            if (!direct || !DirectFill(m_dc, r, run.colour)) {
                path.AddRectangle(r.x, r.y, r.width, r.height);
                any = true;
            }
        }
        if (any) {
            gc->SetBrush(wxBrush(run.colour, wxBRUSHSTYLE_SOLID));
            // Lines cross: with the even-odd rule the crossings stay empty.
            gc->FillPath(path, wxWINDING_RULE);
        }
    }
    gc->SetAntialiasMode(mode);
    // The context's own brush is the one its owner set; put it back.
    gc->SetBrush(m_dc.GetBrush());
    m_runs.clear();
}

}  // namespace vzgrid
