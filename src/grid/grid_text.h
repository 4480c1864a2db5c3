// Text measuring and drawing for the grid's painting, with caches.
//
// Laying out a text costs far more than drawing it, and a repaint shows
// the same texts again and again (every scroll step repaints the whole
// cell area). Extents are kept per font and text; texts drawn repeatedly
// are kept as ready images, rendered in batches into shared atlases.
// Internal to the grid library.
#pragma once

#include <wx/dc.h>
#include <wx/string.h>

namespace vzgrid {
namespace text {

// The extent of one line of text in the DC's font.
wxSize Extent(wxDC& dc, const wxString& line);

// The line as it is when it is at most `width` wide in the DC's font;
// otherwise as much of its start as fits with an ellipsis after it, so a cut
// value never reads as another whole one (52000156 cut to "52" would). A
// width that holds no character and the ellipsis gets the ellipsis alone.
wxString Fit(wxDC& dc, const wxString& line, int width);

// Fit for each line of a text.
wxString FitLines(wxDC& dc, const wxString& text, int width);

// The height of one line in the DC's font (an empty line's advance).
int LineHeight(wxDC& dc);

// Draws one line at (x, y) in the DC's font and text colour; with a clip,
// only what falls inside it. A caller that has filled the whole area under
// the line with one colour passes it as `background`: such texts are kept
// as opaque images, which are copied instead of blended.
void Draw(wxDC& dc, const wxString& line, int x, int y, const wxRect* clip = nullptr,
          const wxColour* background = nullptr);

// Renders what was drawn directly since the last call into images, so the
// next paints can reuse them. The grid calls it at the end of a paint.
void Flush();

// Forgets everything (tests; font changes need not call it).
void Clear();

}  // namespace text
}  // namespace vzgrid
