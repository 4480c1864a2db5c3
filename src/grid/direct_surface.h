// Direct pixel access to the picture a grid window keeps.
//
// While a DirectSurface lives, opaque images and one-colour rectangles
// drawn on its drawing context are written straight into the surface the
// context draws on, where that gives the pixels the graphics library would:
// its own composition costs several times the copy. The owner of the
// surface flushes it before and marks it changed after. Internal to the
// grid library.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/region.h>

struct _cairo;
struct _cairo_surface;

namespace vzgrid {

// The cairo context `dc` draws with, or null when it draws otherwise (a
// printer, another graphics renderer).
_cairo* CairoOf(wxDC& dc);

class DirectSurface {
public:
    // `region`: the part being painted, in device pixels.
    DirectSurface(const wxDC& dc, _cairo_surface* surface, const wxRegion& region);
    ~DirectSurface();
    DirectSurface(const DirectSurface&) = delete;
    DirectSurface& operator=(const DirectSurface&) = delete;
};

// Copies the part of `image` (an opaque image surface) at `from` to `to`
// (logical coordinates of `dc`). False: nothing done, draw it the usual way.
bool DirectCopy(wxDC& dc, _cairo_surface* image, const wxPoint& from, const wxRect& to);

// Whether the clip of `dc` is one rectangle (or none), so that a fill inside
// its extents is inside the clip. Costs a little: ask once for a batch.
bool ClipIsOneRectangle(wxDC& dc);

// Fills `rect` (logical coordinates of `dc`) with an opaque colour; only
// when ClipIsOneRectangle(dc). False: nothing done, draw it the usual way.
bool DirectFill(wxDC& dc, const wxRect& rect, const wxColour& colour);

}  // namespace vzgrid
