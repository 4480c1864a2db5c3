/*
 * Supplies the program's pictures without image files of its own. A name is first looked up among
 * the toolkit's stock art; when it is not listed, or the art provider has no such picture, a
 * coloured tile with one or two characters is drawn instead. Colour and characters depend only on
 * the name, so a tool looks the same at each start. The disabled look is derived from a finished
 * picture, and the logo is drawn separately.
 */
#include "app/art.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include <map>

namespace {

const std::map<wxString, wxArtID>& StockArt()
{
    // Built on the first call and kept. Names must match exactly, in lower case; two names may
    // share a picture, as "redo" and "refresh" do.
    static const std::map<wxString, wxArtID> art{
        {"new", wxART_NEW},
        {"open", wxART_FILE_OPEN},
        {"save", wxART_FILE_SAVE},
        {"saveas", wxART_FILE_SAVE_AS},
        {"print", wxART_PRINT},
        {"undo", wxART_UNDO},
        {"redo", wxART_REDO},
        {"cut", wxART_CUT},
        {"copy", wxART_COPY},
        {"paste", wxART_PASTE},
        {"find", wxART_FIND},
        {"findreplace", wxART_FIND_AND_REPLACE},
        {"findnext", wxART_GO_DOWN},
        {"findprevious", wxART_GO_UP},
        {"goto", wxART_GO_FORWARD},
        {"home", wxART_GO_HOME},
        {"help", wxART_HELP},
        {"drop", wxART_DELETE},
        {"outputwindow", wxART_REPORT_VIEW},
        {"opendb", wxART_FOLDER_OPEN},
        {"executeconsole", wxART_EXECUTABLE_FILE},
        {"snippet", wxART_LIST_VIEW},
        {"describeobject", wxART_HELP_BOOK},
        {"refresh", wxART_REDO},
    };
    return art;
}

// A colour of its own for each drawn glyph, from its name.
wxColour GlyphColour(const wxString& name)
{
    // The hash may wrap around, which is well defined for an unsigned type. As 33 leaves 1 when
    // divided by 8, the palette index depends only on the sum of the characters: "run" gives index
    // 2, and names with the same letters share a colour.
    unsigned long h = 5381;
    for (wxUniChar c : name)
        h = h * 33 + static_cast<unsigned long>(c.GetValue());
    static const wxColour palette[] = {
        wxColour(40, 110, 190), wxColour(30, 140, 80),  wxColour(190, 80, 30),
        wxColour(140, 60, 160), wxColour(170, 130, 20), wxColour(20, 130, 140),
        wxColour(180, 40, 70),  wxColour(90, 90, 90),
    };
    // The divisor is the number of entries, so colours can be added or removed freely, though that
    // reshuffles the existing assignments.
    return palette[h % (sizeof palette / sizeof palette[0])];
}

wxString GlyphLetters(const wxString& name)
{
    static const std::map<wxString, wxString> letters{
        {"connect", "+"},       {"disconnect", "x"},  {"commit", "C"},      {"rollback", "R"},
        {"serveroutput", "O"},  {"compile", "c"},     {"runred", ">"},      {"run", ">"},
        {"table", "T"},         {"tableedit", "E"},   {"view", "V"},        {"sequence", "S"},
        {"trigger", "Tr"},      {"synonym", "Sy"},    {"index", "I"},       {"user", "U"},
        {"explain", "P"},       {"profiler", "Pr"},   {"difference", "D"},  {"jobs", "J"},
        {"debug2", "Db"},       {"breakpoint", "*"},  {"newobjects", "N"},  {"extract", "X"},
        {"keys", "K"},          {"sqlplus", "SQ"},    {"grant", "G"},       {"revoke", "Rv"},
        {"procedure", "Pc"},    {"function", "f"},    {"packages", "Pk"},   {"objtype", "Ty"},
        {"javasource", "Jv"},   {"cluster", "Cl"},    {"dblink", "L"},      {"constraint", "K"},
        {"collection", "[]"},   {"snapshots", "M"},   {"snapshotslog", "Ml"}, {"dbasession", "Se"},
        {"storage", "St"},      {"invalidobject", "!"}, {"findcode", "?"},  {"findobject", "?"},
        {"findrecycle", "Rb"},  {"touppercase", "A"}, {"tolowercase", "a"}, {"openobject", "o"},
        {"bookmark", "B"},      {"bookmarknext", "B>"}, {"bookmarkprevious", "<B"},
        {"bookmarkclear", "B-"}, {"printpreview", "Pv"}, {"runcontinue", ">>"},
        {"stepcursor", ">|"},   {"stepover", "=>"},   {"stepinto", "v"},    {"stepout", "^"},
        {"debugwindow", "Dw"},  {"evaluate", "="},    {"watchadd", "W+"},   {"watches", "W"},
        {"compiledebug", "cd"}, {"objenable", "+"},   {"objdisable", "-"},
        {"stoperror", "!"},     {"editable", "E"},    {"define", ":"},      {"stop", "X"},
        {"gridexpand", "^"},    {"gridshrink", "v"},
    };
    auto it = letters.find(name);
    if (it != letters.end())
        return it->second;
    // A name without an entry shows its first letter, so "save" becomes "S" if the stock picture
    // is missing. FrameBitmap has already turned away empty names.
    return name.Left(1).Upper();
}

wxBitmap DrawGlyph(const wxString& name, int size)
{
    wxBitmap bitmap(size, size, 32);
    {
        // The inner block ends the DC's life, which releases the bitmap before it is converted
        // below.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const wxColour colour = GlyphColour(name);
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(wxPen(colour.ChangeLightness(70)));
        dc.DrawRoundedRectangle(1, 1, size - 2, size - 2, size / 5.0);
        const wxString text = GlyphLetters(name);
        // Two characters need a smaller font to fit the tile: at size 16, one character gets 8
        // points and two get 6.
        wxFont font(wxFontInfo(text.length() > 1 ? size * 2 / 5 : size / 2).Bold());
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        const wxSize extent = dc.GetTextExtent(text);
        dc.DrawText(text, (size - extent.x) / 2, (size - extent.y) / 2);
    }
    wxImage image = bitmap.ConvertToImage();
    // Pure white becomes the mask colour, so the corners around the tile are transparent. The
    // characters are drawn in white too and share that mask.
    image.SetMaskColour(255, 255, 255);
    return wxBitmap(image);
}

}  // namespace

wxBitmap FrameBitmap(const wxString& name, int size)
{
    if (name.empty())
        return wxNullBitmap;
    auto it = StockArt().find(name);
    if (it != StockArt().end()) {
        // The provider may return an invalid bitmap for a listed id; the glyph below then takes
        // its place.
        wxBitmap stock = wxArtProvider::GetBitmap(it->second, wxART_TOOLBAR, wxSize(size, size));
        if (stock.IsOk())
            return stock;
    }
    return DrawGlyph(name, size);
}

wxBitmap DisabledBitmap(const wxBitmap& bitmap)
{
    // FrameBitmap returns an invalid bitmap for an empty name, and such a bitmap cannot be
    // converted to an image.
    if (!bitmap.IsOk())
        return bitmap;
    wxImage image = bitmap.ConvertToImage().ConvertToGreyscale();
    // 100 would leave the picture unchanged; 160 moves each grey about 60 percent of the way to
    // white, so black becomes roughly 153.
    image = image.ChangeLightness(160);
    return wxBitmap(image);
}

wxBitmap LogoBitmap(int size)
{
    wxBitmap bitmap(size, size, 32);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(250, 250, 250)));
        dc.Clear();
        dc.SetPen(wxPen(wxColour(20, 70, 140), 2));
        dc.SetBrush(wxBrush(wxColour(40, 110, 190)));
        // A database drum with a "V" on it.
        const int w = size - 8;
        // The order matters: the body covers the upper half of the bottom ellipse, and the lid is
        // then drawn over the body's top edge. At size 48 the bottom ellipse spans 32 to 44, the
        // body 12 to 38 and the lid 6 to 18, so the body runs from the middle of one ellipse to
        // the middle of the other.
        dc.DrawEllipse(4, size - 4 - size / 4, w, size / 4);
        dc.DrawRectangle(4, size / 4, w, size - 4 - size / 4 - size / 8);
        dc.DrawEllipse(4, size / 8, w, size / 4);
        dc.SetTextForeground(*wxWHITE);
        dc.SetFont(wxFont(wxFontInfo(size / 3).Bold()));
        const wxSize extent = dc.GetTextExtent("V");
        // Moved down by a sixteenth of the size, 3 pixels at 48, to sit on the drum's front below
        // the lid.
        dc.DrawText("V", (size - extent.x) / 2, size / 2 - extent.y / 2 + size / 16);
    }
    return bitmap;
}
