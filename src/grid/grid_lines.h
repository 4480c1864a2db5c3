// Axis-parallel one-pixel lines, drawn together. Each line drawn on its
// own costs the graphics context a path and a stroke; a grid repaint has
// hundreds of them (grid lines, label borders) in two or three colours.
// Internal to the grid library.
#pragma once

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

#include <vector>

namespace vzgrid {

// Joins rectangles into fewer that cover the same pixels: neighbours in a
// row first, then equal rows on top of each other.
std::vector<wxRect> JoinRects(std::vector<wxRect> rects);

class LineBatch {
public:
    explicit LineBatch(wxDC& dc);
    ~LineBatch() { Flush(); }
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    // The line wxDC::DrawLine would draw with this pen. Lines that cannot
    // wait (wide or patterned pens, slanted lines, a context without a
    // graphics context or with a scale) are drawn at once, after what is
    // pending.
    void Add(const wxPen& pen, wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2);

    // Draws what is pending, one fill per colour.
    void Flush();

    bool IsFor(const wxDC& dc) const { return &m_dc == &dc; }

private:
    struct Run {
        wxColour colour;
        std::vector<wxRect> rects;
    };
    wxDC& m_dc;
    bool m_batching;
    std::vector<Run> m_runs;
};

}  // namespace vzgrid
