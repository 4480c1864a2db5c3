/*
 * Writes image parts and plain rectangles directly into the memory of a cairo image surface. A
 * DirectSurface registers the drawing context, surface and painted region in one file-wide target
 * for as long as it lives. DirectCopy and DirectFill pass their rectangle to Place, which turns it
 * into device pixels or refuses; after a refusal nothing is written and the caller draws normally.
 * Place compares only with the extents of the clip, so the caller must ask ClipIsOneRectangle
 * before filling.
 */
#include "grid/direct_surface.h"

#include <cairo.h>
#include <wx/graphics.h>

#include <cstring>
#include <cwchar>

namespace vzgrid {

namespace {

struct Target {
    const wxDC* dc = nullptr;
    cairo_surface_t* surface = nullptr;
    wxRegion region;
};
// There is a single slot, so only one DirectSurface should live at a time: a second would replace
// the first, and either destructor empties it.
Target g_target;

bool FourBytesAPixel(cairo_surface_t* s)
{
    if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    cairo_format_t f = cairo_image_surface_get_format(s);
    return f == CAIRO_FORMAT_RGB24 || f == CAIRO_FORMAT_ARGB32;
}

// Where `r` (logical) lands on the surface, when writing it there directly
// gives what cairo would draw: the context only moves (no scale), and `r`
// lies inside both the context's clip and the painted region.
bool Place(wxDC& dc, const wxRect& r, wxRect* device)
{
    if (g_target.dc != &dc || r.IsEmpty())
        return false;
    cairo_t* cr = CairoOf(dc);
    if (!cr || cairo_get_target(cr) != g_target.surface)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0)
        return false;
    double ox = 0, oy = 0;
    // The image of the origin is the translation. A fractional offset would make cairo blend edge
    // pixels, which a plain copy cannot reproduce.
    cairo_user_to_device(cr, &ox, &oy);
    if (ox != int(ox) || oy != int(oy))
        return false;
    double x1, y1, x2, y2;
    // cairo reports these extents in user space, hence the comparison with r before it is moved.
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    if (r.x < x1 || r.y < y1 || r.x + r.width > x2 || r.y + r.height > y2)
        return false;
    // With an offset of (10, 20), a rectangle at (5, 5) lands at (15, 25).
    wxRect dev(r.x + int(ox), r.y + int(oy), r.width, r.height);
    if (g_target.region.Contains(dev) != wxInRegion)
        return false;
    cairo_surface_t* s = g_target.surface;
    // The raw writes have no bounds check of their own, so this test keeps them inside the pixel
    // buffer.
    if (dev.x < 0 || dev.y < 0 || dev.x + dev.width > cairo_image_surface_get_width(s) ||
        dev.y + dev.height > cairo_image_surface_get_height(s))
        return false;
    *device = dev;
    return true;
}

}  // namespace

_cairo* CairoOf(wxDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    static const wxGraphicsRenderer* cairoRenderer = wxGraphicsRenderer::GetCairoRenderer();
    // The cast below holds only for a context made by the cairo renderer.
    if (!gc || !cairoRenderer || gc->GetRenderer() != cairoRenderer)
        return nullptr;
    return static_cast<cairo_t*>(gc->GetNativeContext());
}

DirectSurface::DirectSurface(const wxDC& dc, _cairo_surface* surface, const wxRegion& region)
{
    // An unsuitable surface leaves the target unset, so the direct calls return false.
    if (!surface || !FourBytesAPixel(surface) || !cairo_image_surface_get_data(surface))
        return;
    g_target.dc = &dc;
    g_target.surface = surface;
    g_target.region = region;
}

DirectSurface::~DirectSurface()
{
    g_target = Target();
}

bool DirectCopy(wxDC& dc, _cairo_surface* image, const wxPoint& from, const wxRect& to)
{
    wxRect dev;
    // Only RGB24 is accepted as a source: it has no alpha, so copying bytes equals painting.
    if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(image) != CAIRO_FORMAT_RGB24 || !Place(dc, to, &dev))
        return false;
    if (from.x < 0 || from.y < 0 || from.x + to.width > cairo_image_surface_get_width(image) ||
        from.y + to.height > cairo_image_surface_get_height(image))
        return false;
    const unsigned char* src = cairo_image_surface_get_data(image);
    unsigned char* dst = cairo_image_surface_get_data(g_target.surface);
    if (!src)
        return false;
    int srcStride = cairo_image_surface_get_stride(image);
    int dstStride = cairo_image_surface_get_stride(g_target.surface);
    // Goes row by row because the strides may differ from each other and from width times 4.
    for (int row = 0; row < dev.height; ++row)
        memcpy(dst + size_t(dev.y + row) * dstStride + size_t(dev.x) * 4,
               src + size_t(from.y + row) * srcStride + size_t(from.x) * 4,
               size_t(dev.width) * 4);
    return true;
}

bool ClipIsOneRectangle(wxDC& dc)
{
    cairo_t* cr = g_target.dc == &dc ? CairoOf(dc) : nullptr;
    if (!cr)
        return false;
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    // Zero rectangles means everything is clipped away, which also counts. A clip that rectangles
    // cannot express gives an error status and so false.
    bool one = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles <= 1;
    cairo_rectangle_list_destroy(list);
    return one;
}

bool DirectFill(wxDC& dc, const wxRect& rect, const wxColour& colour)
{
    wxRect dev;
    if (!colour.IsOk() || colour.Alpha() != wxALPHA_OPAQUE || !Place(dc, rect, &dev))
        return false;
    // One 32-bit pixel, as both four-byte formats keep it: 0xAARRGGBB.
    static_assert(sizeof(wchar_t) == 4, "a wide character holds one pixel");
    // Red 255, green 128, blue 0 gives 0xFFFF8000.
    wxUint32 pixel = 0xFF000000u | (wxUint32(colour.Red()) << 16) |
                     (wxUint32(colour.Green()) << 8) | colour.Blue();
    unsigned char* dst = cairo_image_surface_get_data(g_target.surface);
    int stride = cairo_image_surface_get_stride(g_target.surface);
    // wmemset counts wide characters, so the length is the width in pixels, not bytes.
    for (int row = 0; row < dev.height; ++row)
        wmemset(reinterpret_cast<wchar_t*>(dst + size_t(dev.y + row) * stride + size_t(dev.x) * 4),
                wchar_t(pixel), size_t(dev.width));
    return true;
}

}  // namespace vzgrid
