/*
 * Finds pictures by name and draws the logo. FrameBitmapBundle tries the desktop theme first, then
 * the program's embedded SVG, and ends with an empty bundle; FrameBitmap turns its result into a
 * bitmap of fixed size. The lookup maps are built once, on first use.
 */
#include "core/art.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <map>

#include "core/embedded_icons.h"

namespace {

// Names the desktop's icon theme has a standard picture for: the toolkit's
// art ids, or icon names of the freedesktop naming scheme.
const std::map<wxString, wxArtID>& ThemeArt()
{
    static const std::map<wxString, wxArtID> art{
        {"new", wxART_NEW},
        {"open", wxART_FILE_OPEN},
        {"save", wxART_FILE_SAVE},
        {"saveas", wxART_FILE_SAVE_AS},
        {"print", wxART_PRINT},
        {"printpreview", "document-print-preview"},
        {"undo", wxART_UNDO},
        {"redo", wxART_REDO},
        {"cut", wxART_CUT},
        {"copy", wxART_COPY},
        {"paste", wxART_PASTE},
        {"find", wxART_FIND},
        {"findreplace", wxART_FIND_AND_REPLACE},
        {"findnext", wxART_GO_DOWN},
        {"findprevious", wxART_GO_UP},
        {"goto", "go-jump"},
        {"home", wxART_GO_HOME},
        {"help", wxART_HELP},
        {"drop", wxART_DELETE},
        {"outputwindow", wxART_REPORT_VIEW},
        {"opendb", wxART_FOLDER_OPEN},
        {"executeconsole", wxART_EXECUTABLE_FILE},
        {"snippet", wxART_LIST_VIEW},
        {"describeobject", wxART_HELP_BOOK},
        {"refresh", wxART_REFRESH},
        {"stop", wxART_STOP},
        {"keys", "dialog-password"},
        {"sqlplus", "utilities-terminal"},
    };
    return art;
}

// Names that show another name's picture.
wxString Canonical(const wxString& name)
{
    // These aliases apply to the embedded drawings alone, since the theme lookup uses the name as
    // given. "runred" is thus searched as "run" in OwnSvg.
    static const std::map<wxString, wxString> aliases{
        {"jobmanager", "jobs"},
        {"searchcode", "findcode"},
        {"runred", "run"},
    };
    auto it = aliases.find(name);
    return it == aliases.end() ? name : it->second;
}

const char* OwnSvg(const wxString& name)
{
    static const std::map<wxString, const char*> byName = [] {
        std::map<wxString, const char*> m;
        for (const EmbeddedIcon& icon : EmbeddedIcons())
            m[icon.name] = icon.svg;
        return m;
    }();
    auto it = byName.find(Canonical(name));
    return it == byName.end() ? nullptr : it->second;
}

}  // namespace

bool HasOwnIcon(const wxString& name)
{
    // Looks at the embedded drawings only; FrameBitmapBundle may still prefer a theme picture for
    // the same name.
    return OwnSvg(name) != nullptr;
}

wxBitmapBundle FrameBitmapBundle(const wxString& name, const wxArtClient& client,
                                 const wxSize& size)
{
    if (name.empty())
        return wxBitmapBundle();
    auto it = ThemeArt().find(name);
    if (it != ThemeArt().end()) {
        // An entry in the map does not mean that the theme has the picture, so an invalid bundle
        // falls through to the embedded drawing.
        wxBitmapBundle theme = wxArtProvider::GetBitmapBundle(it->second, client, size);
        if (theme.IsOk())
            return theme;
    }
    // Where the theme has no such picture, the program's own, if it has one.
    if (const char* svg = OwnSvg(name))
        return wxBitmapBundle::FromSVG(svg, size);
    return wxBitmapBundle();
}

wxBitmap FrameBitmap(const wxString& name, int size)
{
    const wxSize wanted(size, size);
    const wxBitmapBundle bundle = FrameBitmapBundle(name, wxART_OTHER, wanted);
    return bundle.IsOk() ? bundle.GetBitmap(wanted) : wxNullBitmap;
}

wxBitmap LogoBitmap(int size)
{
    wxBitmap bitmap(size, size, 32);
    {
        // The inner block destroys the DC, and so releases the bitmap, before the bitmap is
        // returned.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(250, 250, 250)));
        dc.Clear();
        dc.SetPen(wxPen(wxColour(20, 70, 140), 2));
        dc.SetBrush(wxBrush(wxColour(40, 110, 190)));
        // A database drum with a "V" on it.
        const int w = size - 8;
        // Bottom, body and lid are drawn in that order so that the lid covers the body's upper
        // edge. For size 32, w is 24: the bottom ellipse spans y 20 to 28, the body 8 to 24 and
        // the lid 4 to 12, so the body runs from the middle of one ellipse to the middle of the
        // other. Size must be above 8 for w to be positive.
        dc.DrawEllipse(4, size - 4 - size / 4, w, size / 4);
        dc.DrawRectangle(4, size / 4, w, size - 4 - size / 4 - size / 8);
        dc.DrawEllipse(4, size / 8, w, size / 4);
        dc.SetTextForeground(*wxWHITE);
        dc.SetFont(wxFont(wxFontInfo(size / 3).Bold()));
        const wxSize extent = dc.GetTextExtent("V");
        // Centred across; downwards it sits size / 16 below the middle, 2 pixels at size 32, as
        // the lid takes up the top.
        dc.DrawText("V", (size - extent.x) / 2, size / 2 - extent.y / 2 + size / 16);
    }
    return bitmap;
}
