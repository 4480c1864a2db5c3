#include "grid/grid_text.h"

#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/module.h>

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
    wxUint32 colour = 0;  // RGBA of the text
    wxGraphicsBitmap bitmap;
};

struct Entry {
    wxSize size;
    std::vector<Image> images;  // one per text colour seen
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

Entry& EntryFor(wxDC& dc, FontCache& fc, const wxString& line)
{
    auto it = fc.texts.find(line);
    if (it != fc.texts.end())
        return it->second;
    if (g_textCount >= kMaxTexts) {
        g_pending.clear();
        for (auto& f : g_fonts)
            f->texts.clear();
        g_textCount = 0;
    }
    Entry& e = fc.texts[line];
    ++g_textCount;
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(line, &w, &h);
    e.size = wxSize(w, h);
    return e;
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

int LineHeight(wxDC& dc)
{
    if (!Cacheable(dc))
        return dc.GetCharHeight();
    FontCache& fc = CacheFor(dc.GetFont());
    if (fc.lineHeight < 0)
        fc.lineHeight = dc.GetCharHeight();
    return fc.lineHeight;
}

void Draw(wxDC& dc, const wxString& line, int x, int y)
{
    if (line.empty())
        return;
    if (!Cacheable(dc)) {
        dc.DrawText(line, x, y);
        return;
    }
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    FontCache& fc = CacheFor(dc.GetFont());
    Entry& e = EntryFor(dc, fc, line);
    wxColour colour = dc.GetTextForeground();
    wxUint32 rgba = Rgba(colour);
    for (const Image& img : e.images) {
        if (img.colour == rgba) {
            gc->DrawBitmap(img.bitmap, x, y, e.size.x, e.size.y);
            return;
        }
    }
    // Not seen in this colour yet: draw it directly and render it for the
    // next paint.
    gc->SetFont(dc.GetFont(), colour);
    gc->DrawText(line, x, y);
    if (e.size.x > 0 && e.size.y > 0 && e.size.x <= kAtlasWidth)
        g_pending.push_back({&fc, line, colour});
}

void Flush()
{
    if (g_pending.empty())
        return;
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetDefaultRenderer();
    if (!renderer) {
        g_pending.clear();
        return;
    }
    // Shelf-pack the pending texts into one atlas image, draw them with one
    // context, and cut the atlas into sub-images.
    struct Place {
        size_t pending;
        int x, y, w, h;
    };
    std::vector<Place> places;
    int x = 0, y = 0, shelf = 0;
    for (size_t i = 0; i < g_pending.size(); ++i) {
        const Pending& p = g_pending[i];
        auto it = p.font->texts.find(p.text);
        if (it == p.font->texts.end())
            continue;
        wxSize s = it->second.size;
        if (x + s.x > kAtlasWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        places.push_back({i, x, y, s.x, s.y});
        x += s.x;
        shelf = std::max(shelf, s.y);
    }
    int height = y + shelf;
    if (places.empty() || height <= 0) {
        g_pending.clear();
        return;
    }

    wxImage atlas(kAtlasWidth, height);
    atlas.InitAlpha();
    memset(atlas.GetAlpha(), 0, size_t(kAtlasWidth) * height);
    {
        std::unique_ptr<wxGraphicsContext> gc(renderer->CreateContextFromImage(atlas));
        if (!gc) {
            g_pending.clear();
            return;
        }
        for (const Place& pl : places) {
            const Pending& p = g_pending[pl.pending];
            gc->SetFont(p.font->font, p.colour);
            gc->DrawText(p.text, pl.x, pl.y);
        }
    }
    wxGraphicsBitmap sheet = renderer->CreateBitmapFromImage(atlas);
    for (const Place& pl : places) {
        const Pending& p = g_pending[pl.pending];
        auto it = p.font->texts.find(p.text);
        if (it == p.font->texts.end())
            continue;
        wxUint32 rgba = Rgba(p.colour);
        bool have = false;
        for (const Image& img : it->second.images)
            have = have || img.colour == rgba;
        if (!have)
            it->second.images.push_back(
                {rgba, renderer->CreateSubBitmap(sheet, pl.x, pl.y, pl.w, pl.h)});
    }
    g_pending.clear();
}

void Clear()
{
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
