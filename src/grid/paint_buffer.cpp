// The kept picture of a grid window.
//
// The picture lives in a surface made for the window's display: on X it is
// shared memory, which the display server reads in place, so putting the
// whole picture on the screen costs no copy in this process. The toolkit's
// own bitmaps would be copied into such memory on every paint.
#include "grid/grid.h"
#include "grid/direct_surface.h"
#include "grid/grid_text.h"

#include <cairo.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <cstdlib>
#include <cstring>

namespace vzgrid {

namespace {

// A graphics context made over a cairo context of our own does not know its
// size, and a drawing context over it clips everything away once its
// clipping is reset (it then clips to its size). The size is a protected
// member; a member pointer formed in a derived class reaches it.
struct ContextSize : wxGraphicsContext {
    static void Set(wxGraphicsContext& gc, const wxSize& size)
    {
        gc.*(&ContextSize::m_width) = size.x;
        gc.*(&ContextSize::m_height) = size.y;
    }
};

void Clear(wxDC& dc, const wxRegion& reg, const wxColour& colour)
{
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(reg.GetBox());
}

}  // namespace

wxGridPaintBuffer::~wxGridPaintBuffer()
{
    Release();
}

void wxGridPaintBuffer::Release()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    m_allDirty = true;
}

void wxGridPaintBuffer::Invalidate(const wxRect* rect)
{
    if (m_allDirty)
        return;
    if (!rect)
        m_allDirty = true;
    else
        m_dirty.Union(*rect);
}

void wxGridPaintBuffer::Scroll(int dx, int dy)
{
    if (m_allDirty || !m_surface)
        return;
    int w = m_size.x, h = m_size.y;
    if (std::abs(dx) >= w || std::abs(dy) >= h) {
        m_allDirty = true;
        return;
    }
    // Waits until the display has read the picture, then moves its pixels.
    cairo_surface_flush(m_surface);
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    if (!data) {
        m_allDirty = true;
        return;
    }
    const int pixel = 4;
    if (dy > 0)
        memmove(data + size_t(dy) * stride, data, size_t(h - dy) * stride);
    else if (dy < 0)
        memmove(data, data + size_t(-dy) * stride, size_t(h + dy) * stride);
    if (dx != 0) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + size_t(y) * stride;
            if (dx > 0)
                memmove(row + dx * pixel, row, size_t(w - dx) * pixel);
            else
                memmove(row, row - dx * pixel, size_t(w + dx) * pixel);
        }
    }
    cairo_surface_mark_dirty(m_surface);

    if (!m_dirty.IsEmpty())
        m_dirty.Offset(dx, dy);
    if (dx > 0)
        m_dirty.Union(wxRect(0, 0, dx, h));
    else if (dx < 0)
        m_dirty.Union(wxRect(w + dx, 0, -dx, h));
    if (dy > 0)
        m_dirty.Union(wxRect(0, 0, w, dy));
    else if (dy < 0)
        m_dirty.Union(wxRect(0, h + dy, w, -dy));
}

void wxGridPaintBuffer::Paint(wxWindow* win, bool clearFirst,
                              const std::function<void(wxDC&, const wxRegion&)>& draw)
{
    wxPaintDC dc(win);
    wxSize size = win->GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    cairo_t* screen = CairoOf(dc);
    if (screen && (!m_surface || cairo_image_surface_get_width(m_surface) < size.x ||
                   cairo_image_surface_get_height(m_surface) < size.y)) {
        Release();
        m_surface = cairo_surface_create_similar_image(cairo_get_target(screen),
                                                       CAIRO_FORMAT_RGB24, size.x, size.y);
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS ||
            !cairo_image_surface_get_data(m_surface))
            Release();
    }
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
    if (!screen || !m_surface || !renderer) {
        // Nothing to keep a picture in: draw what the toolkit asks for.
        wxRegion reg = win->GetUpdateRegion();
        if (clearFirst)
            Clear(dc, reg, win->GetBackgroundColour());
        draw(dc, reg);
        text::Flush();
        return;
    }
    if (size != m_size) {
        m_size = size;
        m_allDirty = true;
    }

    wxRegion reg;
    if (m_allDirty) {
        reg = wxRegion(0, 0, size.x, size.y);
    } else {
        reg = m_dirty;
        reg.Intersect(wxRect(0, 0, size.x, size.y));
    }
    m_dirty.Clear();
    m_allDirty = false;
    if (!reg.IsEmpty()) {
        cairo_t* cr = cairo_create(m_surface);
        wxGraphicsContext* gc =
            renderer->CreateContextFromNativeContext(cr);
        cairo_destroy(cr);  // the graphics context holds its own reference
        ContextSize::Set(*gc, size);
        cairo_surface_flush(m_surface);  // waits until the display has read it
        {
            wxGCDC mem(gc);
            mem.SetDeviceClippingRegion(reg);
            DirectSurface direct(mem, m_surface, reg);
            if (clearFirst)
                Clear(mem, reg, win->GetBackgroundColour());
            draw(mem, reg);
        }
        cairo_surface_mark_dirty(m_surface);
        text::Flush();
    }
    // The screen's context is clipped to what the toolkit wants repainted.
    cairo_save(screen);
    cairo_set_source_surface(screen, m_surface, 0, 0);
    cairo_rectangle(screen, 0, 0, size.x, size.y);
    cairo_fill(screen);
    cairo_restore(screen);
}

}  // namespace vzgrid
