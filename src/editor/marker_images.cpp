/*
 * Draws the line-marker pictures in code, so no image files are loaded. MakeMarkerBitmap takes the
 * side length from SizeOf, fills a square bitmap with a key colour, draws the shape at fixed
 * coordinates and then makes the key colour transparent through a mask. The coordinates are chosen
 * for the sizes SizeOf gives, so the two must change together.
 */
#include "editor/marker_images.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

namespace editor {

namespace {

int SizeOf(MarkerImage image)
{
    switch (image) {
    case MarkerImage::QueryDone:
    case MarkerImage::Error: return 14;
    case MarkerImage::ActionDone: return 10;
    default: return 16;
    }
}

// At size 16, c is 5 and e is 15, so the corners run (5, 0), (10, 0), (15, 5) and on round to (0,
// 5).
void Octagon(wxDC& dc, int size, const wxColour& fill)
{
    const int c = size / 3;
    const int e = size - 1;
    wxPoint p[] = {{c, 0}, {e - c, 0}, {e, c}, {e, e - c}, {e - c, e}, {c, e}, {0, e - c}, {0, c}};
    dc.SetPen(wxPen(fill.ChangeLightness(70)));
    dc.SetBrush(wxBrush(fill));
    dc.DrawPolygon(WXSIZEOF(p), p);
    dc.SetPen(wxPen(*wxWHITE, 2));
    dc.DrawLine(4, size / 2, e - 3, size / 2);
}

}  // namespace

wxBitmap MakeMarkerBitmap(MarkerImage image)
{
    const int size = SizeOf(image);
    // Pixels left in this colour end up transparent, so no shape may draw with it.
    const wxColour key(255, 0, 255);
    wxBitmap bmp(size, size, 24);
    {
        // The inner block ends the device context, which releases the bitmap before the mask is
        // made from its pixels.
        wxMemoryDC dc(bmp);
        dc.SetBackground(wxBrush(key));
        dc.Clear();
        const int e = size - 1;
        switch (image) {
        case MarkerImage::Bookmark: {
            wxPoint p[] = {{3, 1}, {12, 1}, {12, 14}, {7, 10}, {3, 14}};
            dc.SetPen(wxPen(wxColour(20, 60, 150)));
            dc.SetBrush(wxBrush(wxColour(60, 120, 220)));
            dc.DrawPolygon(WXSIZEOF(p), p);
            break;
        }
        case MarkerImage::Stop: Octagon(dc, size, wxColour(210, 30, 30)); break;
        case MarkerImage::StopDisabled: Octagon(dc, size, wxColour(160, 160, 160)); break;
        case MarkerImage::QueryDone: {
            dc.SetPen(wxPen(wxColour(0, 140, 0), 3));
            dc.DrawLine(2, 7, 5, 11);
            dc.DrawLine(5, 11, 11, 3);
            break;
        }
        case MarkerImage::RunArrow: {
            wxPoint p[] = {{2, 5}, {8, 5}, {8, 1}, {15, 8}, {8, 15}, {8, 11}, {2, 11}};
            dc.SetPen(wxPen(wxColour(0, 110, 0)));
            dc.SetBrush(wxBrush(wxColour(40, 190, 40)));
            dc.DrawPolygon(WXSIZEOF(p), p);
            break;
        }
        case MarkerImage::Error: {
            dc.SetPen(wxPen(wxColour(150, 0, 0)));
            dc.SetBrush(wxBrush(wxColour(220, 30, 30)));
            dc.DrawEllipse(0, 0, size, size);
            dc.SetPen(wxPen(*wxWHITE, 2));
            dc.DrawLine(4, 4, e - 3, e - 3);
            dc.DrawLine(e - 3, 4, 4, e - 3);
            break;
        }
        case MarkerImage::ActionDone: {
            dc.SetPen(wxPen(wxColour(20, 60, 150)));
            dc.SetBrush(wxBrush(wxColour(60, 120, 220)));
            dc.DrawRectangle(1, 1, size - 2, size - 2);
            break;
        }
        }
    }
    // The bitmap takes ownership of the mask.
    bmp.SetMask(new wxMask(bmp, key));
    return bmp;
}

}  // namespace editor
