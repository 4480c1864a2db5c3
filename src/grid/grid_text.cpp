#include "grid/grid_text.h"

#include "grid/direct_surface.h"
#include "grid/grid.h"

#include <cairo.h>
#include <wx/brush.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/module.h>
#include <wx/pen.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vzgrid {
namespace text {

namespace {

struct WxStringHash {
    size_t operator()(const wxString& s) const
    {
        // Hashes the string's own buffer: a converted copy per look-up
        // costs an allocation for every cell painted.
        return std::hash<std::basic_string_view<wxStringCharType>>()(
            std::basic_string_view<wxStringCharType>(s.wx_str(), s.wx_str() ? s.length() : 0));
    }
};

struct Image {
    wxUint32 colour = 0;      // RGBA of the text
    bool opaque = false;      // drawn on `background`, not on transparency
    wxUint32 background = 0;  // RGBA
    wxGraphicsBitmap sheet;   // the atlas holding it
    wxPoint at;               // where in the atlas

    bool Is(wxUint32 rgba, const wxColour* back, wxUint32 backRgba) const
    {
        return colour == rgba && opaque == (back != nullptr) && (!opaque || background == backRgba);
    }
};

struct Entry {
    wxSize size;
    std::vector<Image> images;  // one per text (and background) colour seen
    int fitWidth = -1;          // the width `fitted` was cut for
    wxString fitted;
};

struct FontCache {
    wxFont font;
    int lineHeight = -1;
    std::unordered_map<wxString, Entry, WxStringHash> texts;
};

struct Pending {
    FontCache* font;
    wxString text;
    wxColour colour;
    wxColour background;  // invalid: on transparency
};

// Large enough for several screens of cells in a few colours; dropped as a
// whole when full, which costs one slower repaint.
const size_t kMaxTexts = 20000;
const int kAtlasWidth = 1024;

std::vector<std::unique_ptr<FontCache>> g_fonts;
FontCache* g_last = nullptr;
size_t g_textCount = 0;
std::vector<Pending> g_pending;

// Fonts are compared by their shared data first: comparing two fonts by
// value asks the toolkit for pixel sizes, which measures text.
std::vector<std::pair<const wxObjectRefData*, FontCache*>> g_aliases;
std::vector<wxFont> g_aliasFonts;  // keeps the shared data of each alias alive

FontCache& CacheFor(const wxFont& font)
{
    const wxObjectRefData* data = font.GetRefData();
    if (g_last && g_last->font.GetRefData() == data)
        return *g_last;
    for (const auto& a : g_aliases) {
        if (a.first == data) {
            g_last = a.second;
            return *g_last;
        }
    }
    FontCache* found = nullptr;
    for (auto& f : g_fonts) {
        if (f->font == font) {
            found = f.get();
            break;
        }
    }
    if (!found) {
        g_fonts.push_back(std::make_unique<FontCache>());
        g_fonts.back()->font = font;
        found = g_fonts.back().get();
    }
    if (g_aliases.size() >= 256) {
        g_aliases.clear();
        g_aliasFonts.clear();
    }
    g_aliases.emplace_back(data, found);
    g_aliasFonts.push_back(font);
    g_last = found;
    return *found;
}

// A cell's text is looked up several times in a row (measured for
// overflow, measured for alignment, drawn): the one found last is checked
// before the table. Map nodes stay where they are until the map is cleared.
struct LastFound {
    const FontCache* font = nullptr;
    const wxString* text = nullptr;
    Entry* entry = nullptr;
};
LastFound g_lastFound;

Entry& EntryFor(wxDC& dc, FontCache& fc, const wxString& line)
{
    if (g_lastFound.font == &fc && *g_lastFound.text == line)
        return *g_lastFound.entry;
    auto it = fc.texts.find(line);
    if (it == fc.texts.end()) {
        if (g_textCount >= kMaxTexts) {
            g_pending.clear();
            for (auto& f : g_fonts)
                f->texts.clear();
            g_textCount = 0;
        }
        it = fc.texts.emplace(line, Entry()).first;
        ++g_textCount;
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(line, &w, &h);
        it->second.size = wxSize(w, h);
    }
    g_lastFound = {&fc, &it->first, &it->second};
    return it->second;
}

// Only contexts that measure and draw as the screen does share the caches:
// a printer, or a scaled context, is served directly.
bool Cacheable(wxDC& dc)
{
    if (!dc.GetGraphicsContext() || !dc.GetFont().IsOk())
        return false;
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    return sx == 1 && sy == 1;
}

// Kept images are copied into the picture being painted where that can be
// done, or else put on the context's cairo surface directly: the graphics
// context's own bitmap drawing saves and scales the context and wraps the
// atlas anew for every image, and cuts a clipped text only with a clip.
bool CopyDirectly(wxDC& dc, const Image& img, const wxRect& where, const wxRect* clip)
{
    wxRect r = where;
    if (clip)
        r.Intersect(*clip);
    if (r.IsEmpty())
        return true;
    wxPoint from(img.at.x + (r.x - where.x), img.at.y + (r.y - where.y));
    return DirectCopy(dc, static_cast<cairo_surface_t*>(img.sheet.GetNativeBitmap()), from, r);
}

void PutImage(cairo_t* cr, const Image& img, const wxRect& where, const wxRect* clip)
{
    wxRect r = where;
    if (clip)
        r.Intersect(*clip);
    if (r.IsEmpty())
        return;
    auto* sheet = static_cast<cairo_surface_t*>(img.sheet.GetNativeBitmap());
    cairo_set_source_surface(cr, sheet, where.x - img.at.x, where.y - img.at.y);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
}

wxUint32 Rgba(const wxColour& c)
{
    return (wxUint32(c.Red()) << 24) | (wxUint32(c.Green()) << 16) | (wxUint32(c.Blue()) << 8) |
           c.Alpha();
}

}  // namespace

wxSize Extent(wxDC& dc, const wxString& line)
{
    if (line.empty())
        return wxSize(0, 0);
    if (!Cacheable(dc)) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(line, &w, &h);
        return wxSize(w, h);
    }
    return EntryFor(dc, CacheFor(dc.GetFont()), line).size;
}

namespace {

const wxString& Ellipsis()
{
    static const wxString mark(wxUniChar(0x2026));
    return mark;
}

wxString Cut(wxDC& dc, const wxString& line, int width)
{
    const int room = width - Extent(dc, Ellipsis()).x;
    // The longest start that fits, found by halves; every glyph is at least
    // a pixel wide, so no more of a long text than that is measured. Every
    // context measures whole texts alike (not all give partial extents).
    size_t fits = 0, over = std::min(line.length(), size_t(std::max(room, 0)) + 1) + 1;
    while (over - fits > 1) {
        const size_t mid = (fits + over) / 2;
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(line.Left(mid), &w, &h);
        if (w <= room)
            fits = mid;
        else
            over = mid;
    }
    return line.Left(fits) + Ellipsis();
}

}  // namespace

wxString Fit(wxDC& dc, const wxString& line, int width)
{
    if (line.empty() || Extent(dc, line).x <= width)
        return line;
    if (!Cacheable(dc))
        return Cut(dc, line, width);
    {
        const Entry& e = EntryFor(dc, CacheFor(dc.GetFont()), line);
        if (e.fitWidth == width)
            return e.fitted;
    }
    const wxString fitted = Cut(dc, line, width);
    // Measuring the cut may have emptied the caches: the entry is found anew.
    Entry& e = EntryFor(dc, CacheFor(dc.GetFont()), line);
    e.fitWidth = width;
    e.fitted = fitted;
    return fitted;
}

wxString FitLines(wxDC& dc, const wxString& text, int width)
{
    if (text.find(wxT('\n')) == wxString::npos && text.find(wxT('\r')) == wxString::npos)
        return Fit(dc, text, width);
    // The lines as drawing splits them.
    wxArrayString lines;
    GridStringToLines(text, lines);
    wxString out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += wxT('\n');
        out += Fit(dc, lines[i], width);
    }
    return out;
}

int LineHeight(wxDC& dc)
{
    if (!Cacheable(dc))
        return dc.GetCharHeight();
    FontCache& fc = CacheFor(dc.GetFont());
    if (fc.lineHeight < 0)
        fc.lineHeight = dc.GetCharHeight();
    return fc.lineHeight;
}

void Draw(wxDC& dc, const wxString& line, int x, int y, const wxRect* clip,
          const wxColour* background)
{
    if (line.empty())
        return;
    wxGraphicsContext* gc = Cacheable(dc) ? dc.GetGraphicsContext() : nullptr;
    cairo_t* cr = gc ? CairoOf(dc) : nullptr;
    if (!cr) {
        if (clip) {
            wxDCClipper clipper(dc, *clip);
            dc.DrawText(line, x, y);
        } else {
            dc.DrawText(line, x, y);
        }
        return;
    }
    if (background && !background->IsOk())
        background = nullptr;
    FontCache& fc = CacheFor(dc.GetFont());
    Entry& e = EntryFor(dc, fc, line);
    wxColour colour = dc.GetTextForeground();
    wxUint32 rgba = Rgba(colour);
    wxUint32 backRgba = background ? Rgba(*background) : 0;
    for (const Image& img : e.images) {
        if (img.Is(rgba, background, backRgba)) {
            wxRect where(x, y, e.size.x, e.size.y);
            if (!(img.opaque && CopyDirectly(dc, img, where, clip)))
                PutImage(cr, img, where, clip);
            return;
        }
    }
    // Not seen in these colours yet: draw it directly and render it for the
    // next paint.
    if (clip) {
        gc->PushState();
        gc->Clip(clip->x, clip->y, clip->width, clip->height);
    }
    gc->SetFont(dc.GetFont(), colour);
    gc->DrawText(line, x, y);
    if (clip)
        gc->PopState();
    if (e.size.x > 0 && e.size.y > 0 && e.size.x <= kAtlasWidth)
        g_pending.push_back({&fc, line, colour, background ? *background : wxColour()});
}

namespace {

// Shelf-packs texts into one atlas image, draws them with one context, and
// records where each one is. Opaque texts get an atlas without an alpha
// channel: putting such an image on the screen is a plain copy, while a
// transparent one is blended pixel by pixel.
void RenderAtlas(wxGraphicsRenderer* renderer, const std::vector<const Pending*>& pending,
                 bool opaque)
{
    struct Place {
        const Pending* pending;
        int x, y, w, h;
    };
    std::vector<Place> places;
    int x = 0, y = 0, shelf = 0;
    for (const Pending* p : pending) {
        auto it = p->font->texts.find(p->text);
        if (it == p->font->texts.end())
            continue;
        wxSize s = it->second.size;
        if (x + s.x > kAtlasWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        places.push_back({p, x, y, s.x, s.y});
        x += s.x;
        shelf = std::max(shelf, s.y);
    }
    int height = y + shelf;
    if (places.empty() || height <= 0)
        return;

    wxImage atlas(kAtlasWidth, height);
    if (!opaque) {
        atlas.InitAlpha();
        memset(atlas.GetAlpha(), 0, size_t(kAtlasWidth) * height);
    }
    {
        std::unique_ptr<wxGraphicsContext> gc(renderer->CreateContextFromImage(atlas));
        if (!gc)
            return;
        for (const Place& pl : places) {
            const Pending& p = *pl.pending;
            if (opaque) {
                gc->SetPen(*wxTRANSPARENT_PEN);
                gc->SetBrush(wxBrush(p.background));
                gc->DrawRectangle(pl.x, pl.y, pl.w, pl.h);
            }
            gc->SetFont(p.font->font, p.colour);
            gc->DrawText(p.text, pl.x, pl.y);
        }
    }
    wxGraphicsBitmap sheet = renderer->CreateBitmapFromImage(atlas);
    for (const Place& pl : places) {
        const Pending& p = *pl.pending;
        auto it = p.font->texts.find(p.text);
        if (it == p.font->texts.end())
            continue;
        wxUint32 rgba = Rgba(p.colour);
        wxUint32 backRgba = opaque ? Rgba(p.background) : 0;
        const wxColour* back = opaque ? &p.background : nullptr;
        bool have = false;
        for (const Image& img : it->second.images)
            have = have || img.Is(rgba, back, backRgba);
        if (!have)
            it->second.images.push_back({rgba, opaque, backRgba, sheet, wxPoint(pl.x, pl.y)});
    }
}

}  // namespace

void Flush()
{
    if (g_pending.empty())
        return;
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetDefaultRenderer();
    if (renderer) {
        std::vector<const Pending*> transparent, opaque;
        for (const Pending& p : g_pending)
            (p.background.IsOk() ? opaque : transparent).push_back(&p);
        RenderAtlas(renderer, transparent, false);
        RenderAtlas(renderer, opaque, true);
    }
    g_pending.clear();
}

void Clear()
{
    g_lastFound = LastFound();
    g_pending.clear();
    g_fonts.clear();
    g_aliases.clear();
    g_aliasFonts.clear();
    g_last = nullptr;
    g_textCount = 0;
}

// Lets go of the cached fonts and images while the toolkit still stands.
class GridTextModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { Clear(); }

private:
    wxDECLARE_DYNAMIC_CLASS(GridTextModule);
};

}  // namespace text
}  // namespace vzgrid

wxIMPLEMENT_DYNAMIC_CLASS(vzgrid::text::GridTextModule, wxModule);
