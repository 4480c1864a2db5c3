/*
 * Draws the icons with plain lines and shapes on a 16 x 16 bitmap, so no image files are needed.
 * ObjectTypeBitmap fills the bitmap with a mask colour, lets DrawIcon paint one type code over it
 * through the Painter helper, and then turns the untouched background transparent. The image list
 * constructor does this for each code from 0 upwards, and that order is what makes the image index
 * equal to the type code.
 */
#include "widgets/system_image_list.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "core/object_info.h"

namespace {

using namespace COMMOM;

// Every pixel left in exactly this colour becomes transparent, so no icon may paint with it.
const wxColour kMaskColour(255, 0, 255);
const wxColour kOutline(60, 60, 60);

// Wraps the caller's DC without owning it. The pen and brush a helper selects stay selected
// afterwards, so a direct dc call in DrawIcon draws with whatever was set last.
struct Painter {
    wxDC& dc;

    void Pen(const wxColour& c) { dc.SetPen(wxPen(c)); }
    void Brush(const wxColour& c) { dc.SetBrush(wxBrush(c)); }
    // The outline lies inside the w x h area. Passing the same colour for fill and line gives a
    // plain block without a visible border.
    void Rect(int x, int y, int w, int h, const wxColour& fill, const wxColour& line = kOutline)
    {
        Pen(line);
        Brush(fill);
        dc.DrawRectangle(x, y, w, h);
    }
    // The end point itself is not painted, as is usual for wxDC lines.
    void Line(int x1, int y1, int x2, int y2, const wxColour& c)
    {
        Pen(c);
        dc.DrawLine(x1, y1, x2, y2);
    }

    // A small grid with a coloured header row.
    void Table(int x, int y, int w, int h, const wxColour& header)
    {
        Rect(x, y, w, h, *wxWHITE);
        Rect(x, y, w, 4, header);
        // Row lines start below the 4 pixel header and stop before the bottom outline: with y = 1
        // and h = 14 they fall at 7, 10 and 13.
        for (int ly = y + 6; ly < y + h - 1; ly += 3)
            Line(x + 1, ly, x + w - 1, ly, wxColour(170, 170, 170));
        Line(x + w / 2, y + 4, x + w / 2, y + h - 1, wxColour(170, 170, 170));
    }

    // A page with a folded corner and a letter.
    void Page(const wxColour& band, const wxString& letter)
    {
        const wxPoint page[] = {wxPoint(2, 0), wxPoint(10, 0), wxPoint(13, 3), wxPoint(13, 15),
                                wxPoint(2, 15)};
        Pen(kOutline);
        Brush(*wxWHITE);
        dc.DrawPolygon(5, page);
        // Painted after the white page so that the coloured band covers its lower part; the letter
        // then goes on top of the band.
        Rect(2, 9, 12, 7, band, band.ChangeLightness(70));
        Letter(letter, 3, 8, *wxWHITE);
        for (int ly = 3; ly < 8; ly += 2)
            Line(4, ly, 10, ly, wxColour(150, 150, 150));
    }

    // A closed box (a package) with its lid.
    void Box(const wxColour& body, bool lines)
    {
        // The body comes first because the lid overlaps its top row (row 4) and has to cover it.
        Rect(1, 4, 14, 11, body);
        Rect(0, 1, 16, 4, body.ChangeLightness(130));
        if (lines)
            for (int ly = 7; ly < 14; ly += 2)
                Line(4, ly, 12, ly, *wxWHITE);
        else
            Rect(6, 6, 4, 2, *wxWHITE);
    }

    // Draws a key whose ring is centred at height y, with the shaft and one tooth to the right.
    // The white hole comes last, otherwise the shapes before it would cover it.
    void Key(const wxColour& c, int y)
    {
        Pen(c.ChangeLightness(60));
        Brush(c);
        dc.DrawCircle(4, y, 3);
        Rect(6, y - 1, 9, 3, c, c.ChangeLightness(60));
        Rect(11, y + 1, 2, 3, c, c.ChangeLightness(60));
        Rect(3, y - 1, 2, 2, *wxWHITE, *wxWHITE);
    }

    // The body has no outline of its own. The two ellipses then close it at the bottom and top,
    // and the side lines come last because the body and the ellipses would paint over them.
    void Cylinder(const wxColour& c, int x, int w)
    {
        Rect(x, 3, w, 10, c, c);
        Pen(kOutline);
        Brush(c);
        dc.DrawEllipse(x, 11, w, 4);
        Brush(c.ChangeLightness(140));
        dc.DrawEllipse(x, 1, w, 4);
        Line(x, 3, x, 13, kOutline);
        Line(x + w - 1, 3, x + w - 1, 13, kOutline);
    }

    void Letter(const wxString& text, int x, int y, const wxColour& c)
    {
        // The size is in pixels, not points, so the letter keeps its height inside the icon at any
        // screen resolution; width 0 leaves the width to the toolkit.
        wxFont font(wxFontInfo(wxSize(0, 8)).Family(wxFONTFAMILY_SWISS).Bold());
        dc.SetFont(font);
        dc.SetTextForeground(c);
        dc.DrawText(text, x, y - 1);
    }

    // Covers the lower right quarter of the icon (8 .. 15 both ways), so it must be drawn after
    // the main picture.
    void Badge(const wxString& text, const wxColour& c)
    {
        Rect(8, 8, 8, 8, c, c.ChangeLightness(60));
        Letter(text, 9, 8, *wxWHITE);
    }
};

// Paints only the pixels of the picture and leaves the rest in the background colour. OT_NONE and
// codes without a case paint nothing, which ends up as a fully transparent icon.
void DrawIcon(wxDC& dc, int type)
{
    Painter p{dc};
    const wxColour blue(40, 90, 180), green(40, 140, 60), orange(220, 120, 20),
        purple(120, 60, 160), brown(150, 100, 50), red(190, 40, 40), teal(20, 130, 140),
        gold(220, 170, 30), grey(120, 120, 120);
    switch (type) {
    case OT_NONE:
        break;
    case OT_TABLE:
        p.Table(0, 1, 16, 14, blue);
        break;
    case OT_CLUSTER:
        p.Table(0, 0, 11, 10, teal);
        // Overlaps the first table and hides its lower right corner, so the order decides which
        // one appears in front.
        p.Table(5, 6, 11, 10, teal);
        break;
    case OT_VIEW:
        p.Table(0, 0, 14, 12, green);
        p.Pen(kOutline);
        p.Brush(*wxWHITE);
        dc.DrawEllipse(5, 9, 11, 7);
        p.Brush(green);
        dc.DrawCircle(10, 12, 2);
        break;
    case OT_PROCEDURE:
        p.Page(orange, "P");
        break;
    case OT_SEQUENCE:
        p.Rect(0, 2, 16, 12, wxColour(250, 250, 230));
        p.Letter("123", 1, 4, blue);
        break;
    case OT_PACKAGE:
        p.Box(brown, false);
        break;
    case OT_PACKAGE_BODY:
        p.Box(brown, true);
        break;
    case OT_TYPE:
        p.Rect(1, 1, 14, 13, purple);
        p.Letter("T", 5, 3, *wxWHITE);
        break;
    case OT_TYPE_BODY:
        p.Rect(1, 1, 14, 13, purple.ChangeLightness(140));
        p.Letter("T", 2, 3, *wxWHITE);
        for (int ly = 4; ly < 13; ly += 3)
            p.Line(8, ly, 13, ly, *wxWHITE);
        break;
    case OT_COLLECTION:
        p.Rect(0, 5, 6, 6, purple);
        p.Rect(5, 5, 6, 6, purple);
        p.Rect(10, 5, 6, 6, purple);
        break;
    case OT_FUNCTION:
        p.Page(blue, "f");
        break;
    case OT_TRIGGER: {
        const wxPoint bolt[] = {wxPoint(9, 0),  wxPoint(3, 9),  wxPoint(7, 9),
                                wxPoint(5, 15), wxPoint(13, 5), wxPoint(9, 5)};
        p.Pen(red.ChangeLightness(60));
        p.Brush(gold);
        dc.DrawPolygon(6, bolt);
        break;
    }
    case OT_CONSTRAINT:
        p.Pen(grey);
        // An unfilled shape lets both links show where they overlap; with a filled brush the
        // second would blot out the end of the first.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRoundedRectangle(0, 4, 9, 7, 3);
        dc.DrawRoundedRectangle(7, 4, 9, 7, 3);
        break;
    case OT_PRIMARY_KEY:
        p.Key(gold, 7);
        break;
    case OT_UNIQUE_KEY:
        // Height 5 instead of 7 lifts the key to leave room for the badge below it.
        p.Key(gold, 5);
        p.Badge("U", blue);
        break;
    case OT_FOREIGN_KEY:
        p.Key(grey, 5);
        p.Badge("F", green);
        break;
    case OT_CHECK_CONSTRAINT: {
        const wxPoint tick[] = {wxPoint(1, 8), wxPoint(4, 5), wxPoint(7, 9), wxPoint(13, 1),
                                wxPoint(15, 4), wxPoint(7, 15)};
        p.Pen(green.ChangeLightness(60));
        p.Brush(green);
        dc.DrawPolygon(6, tick);
        break;
    }
    // The three index codes share one picture, so the icon alone does not tell them apart.
    case OT_INDEX:
    case OT_UNIQUE_INDEX:
    case OT_BITMAP_INDEX:
        p.Rect(0, 1, 10, 14, *wxWHITE);
        for (int ly = 3; ly < 14; ly += 3)
            p.Line(2, ly, 8, ly, blue);
        p.Line(13, 1, 13, 14, red);
        p.Line(11, 11, 13, 14, red);
        p.Line(15, 11, 13, 14, red);
        break;
    case OT_SYNONYM:
        p.Rect(0, 1, 9, 9, *wxWHITE);
        p.Rect(7, 6, 9, 9, wxColour(220, 235, 255));
        p.Letter("=", 9, 6, blue);
        break;
    case OT_DATABASE:
        p.Cylinder(gold, 2, 12);
        break;
    case OT_DB_LINK:
        p.Cylinder(gold, 0, 10);
        p.Pen(kOutline);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRoundedRectangle(8, 9, 6, 4, 2);
        dc.DrawRoundedRectangle(11, 11, 5, 4, 2);
        break;
    case OT_MVIEW:
        p.Table(0, 0, 14, 12, green);
        p.Pen(kOutline);
        p.Brush(*wxWHITE);
        dc.DrawCircle(11, 11, 4);
        p.Line(11, 11, 11, 8, kOutline);
        p.Line(11, 11, 13, 11, kOutline);
        break;
    case OT_USER:
        p.Pen(blue.ChangeLightness(60));
        p.Brush(wxColour(240, 200, 160));
        dc.DrawCircle(8, 4, 3);
        // Only the brush changes here; the dark blue pen chosen for the head also outlines the
        // shoulders.
        p.Brush(blue);
        dc.DrawRoundedRectangle(3, 8, 11, 8, 3);
        break;
    case OT_MVIEW_LOG:
        p.Table(0, 0, 12, 12, green);
        p.Rect(8, 6, 8, 10, wxColour(250, 250, 230));
        for (int ly = 8; ly < 15; ly += 2)
            p.Line(10, ly, 14, ly, grey);
        break;
    case OT_JAVA_SOURCE:
        p.Rect(2, 6, 9, 8, *wxWHITE, brown);
        p.Pen(brown);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawCircle(12, 9, 2);
        p.Line(4, 1, 5, 4, grey);
        p.Line(7, 0, 8, 4, grey);
        p.Line(1, 15, 13, 15, brown);
        break;
    default:
        break;
    }
}

}  // namespace

wxBitmap ObjectTypeBitmap(int type)
{
    // 24 bits means no alpha channel, so transparency comes from the mask alone.
    wxBitmap bitmap(16, 16, 24);
    {
        // The inner block ends the DC's life before the mask is made: a bitmap must not be in use
        // by a memory DC while it is read elsewhere.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kMaskColour));
        dc.Clear();
        DrawIcon(dc, type);
    }
    // The bitmap takes ownership of the mask, so it is not deleted here.
    bitmap.SetMask(new wxMask(bitmap, kMaskColour));
    return bitmap;
}

CSystemImageList::CSystemImageList(int size)
{
    m_imageList = new wxImageListEx(size, size, true, 1);
    for (int type = 0; type < kObjectTypeIconCount; ++type) {
        wxBitmap bitmap = ObjectTypeBitmap(type);
        // The drawing is fixed at 16 x 16, so other sizes are scaled from it. The default scaling
        // picks nearest pixels without blending, which keeps the edge of the transparent area free
        // of mixed colours.
        if (size != 16)
            bitmap = wxBitmap(bitmap.ConvertToImage().Scale(size, size));
        m_imageList->Add(bitmap);
    }
}

CSystemImageList::~CSystemImageList()
{
    // Controls showing these icons hold only a pointer to the list, so this object has to outlive
    // their use of it.
    delete m_imageList;
    m_imageList = nullptr;
}
