#pragma once
// Window-free rules of the compare viewer: the overview bar's geometry, the
// count indicator's tool tips, the character strip's drawing plan and the
// difference navigation. The windows only draw and forward what these give.
#include <wx/string.h>

#include <functional>
#include <vector>

#include "diff/compare_engine.h"

namespace diff_layout {

// Pixels kept free at the top and at the bottom of the overview bar.
const int kBarMargin = 20;

// Where the overview bar's visible-rows frame stands, in pixels and lines.
// Every calculation takes the drawing height (client height less both margins).
struct BarGeometry {
    int m_thumbPos = 0;     // frame top as last computed from a line or a click
    int m_pos = 1;          // first visible line as last given
    int m_thumbHeight = 0;  // frame height
    int m_thumbSize = 0;    // visible lines as last given
    int m_range = 1;        // lines as last given
    int m_thumbTop = 0;     // frame top moved up to end inside the drawing area
    int m_clickLine = 0;    // the line that the frame's top stands for

    static int DrawAreaHeight(int clientHeight) { return clientHeight - 2 * kBarMargin; }

    void CalcThumb(int drawHeight);
    void CalcLineToPos(int line, int drawHeight);
    void CalcPosToLine(int y, int drawHeight);
    void Calc(int drawHeight);
    // The height the frame is drawn with: never less than 4 pixels.
    int DrawnThumbHeight() const { return m_thumbHeight <= 3 ? 4 : m_thumbHeight; }
};

// The band of result row `row` out of `rows` on a bar of `clientHeight`
// pixels: its top and its height (at least 1).
struct Band {
    int top;
    int height;
};
Band RowBand(int row, int rows, int clientHeight);

// The count indicator's tool tip at pointer x; empty where it stays as it was.
wxString IndicatorTipAt(int x);

// Every character of `text` followed by a line feed, so that the line engine
// compares one character per line.
wxString SplitwxStringToLine(const wxString& text);

// One piece of text that the character strip draws.
struct StripRun {
    int row;        // 0 the left (upper) row, 1 the right (lower) row
    int x;          // pen position from the strip's text origin
    wxString text;  // without its line feed
    bool differs;   // drawn red when set, blue otherwise
};

// The pieces the strip draws for a changed row, from the character compare
// `cmp` (after store_diff); `width` measures a text as the strip's font does.
std::vector<StripRun> CharacterRuns(const CmpMgr& cmp,
                                    const std::function<int(const wxString&)>& width);

// The pane line of the next difference below top line `top`, or -1; the
// search starts at the line after the top line.
int NextDifference(const std::vector<diffLine>& left, int top);
// The pane line of the previous difference above top line `top`, or -1; the
// search starts two lines above the top line.
int PreviousDifference(const std::vector<diffLine>& left, int top);

// Remembers the line that navigation last went to. The scroll bar cannot
// stand on a line within its last page, so its thumb alone would send the
// next search back to a difference already passed near the end of the text.
class NavigationAnchor {
public:
    // The line a search starts from, given the scroll bar's thumb now.
    int StartLine(int thumb) const { return m_line >= 0 && thumb == m_thumb ? m_line : thumb; }
    // After navigation went to `line` and the scroll bar settled on `thumb`.
    void Went(int line, int thumb)
    {
        m_line = line;
        m_thumb = thumb;
    }
    // Any other scrolling.
    void Forget() { m_line = -1; }

private:
    int m_line = -1;
    int m_thumb = -1;
};

}  // namespace diff_layout
