#pragma once
// Window-free rules of the printout and the go-to dialog.
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <vector>

namespace editor {

// Splits a document of `length` positions into pages. `formatPage(from)`
// lays out text from `from` and gives the position after the last character
// that fits. A page that cannot hold even one character still advances by
// one position, so pagination always ends. Returns the page starts.
std::vector<int> PaginateDocument(int length, const std::function<int(int from)>& formatPage);

// The running guess of the total shown while paginating.
int EstimatePageCount(int pagesSoFar, int lineCount, int lastLinePlaced);

// The preview window: the display's client area cut to a 600 by 700 box at
// its top-left corner, then shrunk by 20 pixels on every side.
wxRect PreviewFrameRect(const wxRect& clientArea);

// The go-to target: false when the field holds something other than an
// optional sign and digits; otherwise `target` is the 0-based line, or
// `currentLine` when the number lies outside 1 .. lastLine + 1.
bool GoToTarget(const wxString& field, int currentLine, int lastLine, int& target);

// The sample text whose width the line-number margin gets: "_" and nines,
// as long as the configured length (at least that) or as long as the
// document's largest line number needs, whichever is longer.
wxString LineNumberSample(long configuredLength, int lineCount);

}  // namespace editor
