#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "diff/compare_layout.h"

using namespace diff_layout;

namespace {

// A left result list from its kinds; entry 0 is the leading entry.
std::vector<diffLine> Rows(const std::string& kinds)
{
    std::vector<diffLine> rows(1);
    for (char k : kinds) {
        diffLine row;
        row.kind = k;
        row.text = "x\n";
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(OverviewBar, BandsCoverEveryRowAndSharePixelsWhenCrowded)
{
    const int rows = 1000, client = 440;  // drawing height 400
    std::set<int> tops;
    for (int j = 1; j < rows; ++j) {
        const Band band = RowBand(j, rows, client);
        EXPECT_GE(band.height, 1) << j;
        // Each band starts where the one before it ended.
        EXPECT_EQ(band.top, kBarMargin + j * 400 / rows) << j;
        tops.insert(band.top);
    }
    EXPECT_LT(tops.size(), 500u) << "several rows share a pixel";
    // A roomy bar gives every row its own band, ending at the bottom margin.
    const Band last = RowBand(9, 10, client);
    EXPECT_EQ(last.top, kBarMargin + 360);
    EXPECT_EQ(last.top + last.height, client - kBarMargin);
}

TEST(OverviewBar, FrameFollowsLinesAndClicks)
{
    struct Case {
        const char* name;
        int range, thumbSize, y;
        int thumbHeight, thumbPos, pos, thumbTop, clickLine;
    };
    const int D = 400;
    const Case cases[] = {
        // The frame's height is whole pixels per line times the lines shown.
        {"Middle", 100, 20, 220, 80, 220, 55, 220, 50},
        // The frame moves up so that it ends inside the drawing area.
        {"NearTheBottom", 100, 20, 390, 80, 390, 97, 320, 75},
        {"BelowTheDrawingArea", 100, 20, 500, 80, 400, 100, 320, 75},
        // A click in the top margin counts as a click at y 20: line 0.
        {"TopMargin", 100, 20, 5, 80, 20, 5, 20, 0},
        // More lines than pixels: the integer division gives 0, the frame 1
        // pixel (drawn 4 high).
        {"RangeAboveDrawingHeight", 1000, 30, 220, 1, 220, 550, 220, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarGeometry g;
        g.m_range = c.range;
        g.m_thumbSize = c.thumbSize;
        g.CalcThumb(D);
        EXPECT_EQ(g.m_thumbHeight, c.thumbHeight);
        g.CalcPosToLine(c.y, D);
        EXPECT_EQ(g.m_thumbPos, c.thumbPos);
        EXPECT_EQ(g.m_pos, c.pos);
        g.Calc(D);
        EXPECT_EQ(g.m_thumbTop, c.thumbTop);
        EXPECT_EQ(g.m_clickLine, c.clickLine);
    }

    BarGeometry wide;
    wide.m_range = 1000;
    wide.m_thumbSize = 30;
    wide.CalcThumb(D);
    EXPECT_EQ(wide.DrawnThumbHeight(), 4);

    BarGeometry g;
    g.m_range = 100;
    g.CalcLineToPos(50, D);
    EXPECT_EQ(g.m_thumbPos, 220);
    g.CalcLineToPos(0, D);
    EXPECT_EQ(g.m_thumbPos, kBarMargin);
}

TEST(CountIndicator, ToolTipNamesTheBoxUnderThePointer)
{
    const struct {
        int x;
        const char* tip;
    } cases[] = {{20, ""},  {21, "Line Deleted.."},   {69, "Line Deleted.."}, {70, ""},
                 {71, "Lines Added.."}, {119, "Lines Added.."}, {120, ""},
                 {121, "Lines Changed.."}, {175, "Lines Changed.."}};
    for (const auto& c : cases)
        EXPECT_EQ(IndicatorTipAt(c.x), c.tip) << c.x;
}

TEST(CharacterStrip, ColoursOnlyTheCharactersThatDiffer)
{
    EXPECT_EQ(SplitwxStringToLine("ab"), "a\nb\n");
    EXPECT_EQ(SplitwxStringToLine(""), "");

    auto runsOf = [](const char* left, const char* right) {
        CmpMgr cmp;
        cmp.m_ignoreBlanks = false;
        cmp.compare(SplitwxStringToLine(left), SplitwxStringToLine(right));
        cmp.store_diff();
        std::vector<std::string> out;
        for (const StripRun& r : CharacterRuns(cmp, [](const wxString& t) {
                 return 10 * static_cast<int>(t.length());
             }))
            if (!r.text.empty())
                out.push_back(std::to_string(r.row) + "@" + std::to_string(r.x) + ":" +
                              std::string(r.text.utf8_str()) + (r.differs ? "!" : ""));
        return out;
    };
    // Differing only in the last character: the common ones in blue on both
    // rows, the two differing ones in red, one on each row.
    EXPECT_EQ(runsOf("abcx", "abcy"),
              (std::vector<std::string>{"0@0:a", "1@0:a", "0@10:b", "1@10:b", "0@20:c", "1@20:c",
                                        "0@30:x!", "1@30:y!"}));
    // An inserted character moves only the right row's pen.
    EXPECT_EQ(runsOf("ac", "abc"),
              (std::vector<std::string>{"0@0:a", "1@0:a", "1@10:b!", "0@10:c", "1@20:c"}));
    // Blanks count here: a space is a difference like any other character.
    EXPECT_EQ(runsOf("a b", "ab"),
              (std::vector<std::string>{"0@0:a", "1@0:a", "0@10: !", "0@20:b", "1@10:b"}));
}

TEST(DifferenceNavigation, NextAndPreviousFollowTheirStartingRules)
{
    //                                 lines: 0123456789
    const std::vector<diffLine> rows = Rows("NDNNCCNNAN");
    const struct {
        int top;
        int next;
        int previous;
    } cases[] = {
        // The next search starts at the line after the top line, so a
        // difference on the top line itself is not the answer.
        {0, 1, -1},
        {1, 4, -1},
        {3, 4, 1},
        {4, 5, 1},  // differences on lines 4 and 5: next goes to 5
        // The previous search starts two lines above the top line: from 5,
        // the difference on line 4 right above it is passed over.
        {5, 8, 1},
        {6, 8, 4},
        // At the last difference there is no next one; far past the end
        // neither direction reads outside the list.
        {8, -1, 5},
        {9, -1, 5},
        {40, -1, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextDifference(rows, c.top), c.next) << "top " << c.top;
        EXPECT_EQ(PreviousDifference(rows, c.top), c.previous) << "top " << c.top;
    }

    const std::vector<diffLine> same = Rows("NNNNN");
    for (int top = 0; top < 6; ++top) {
        EXPECT_EQ(NextDifference(same, top), -1);
        EXPECT_EQ(PreviousDifference(same, top), -1);
    }
    EXPECT_EQ(NextDifference({}, 0), -1);
    EXPECT_EQ(PreviousDifference({}, 0), -1);
}

// Near the end of the text the scroll bar cannot stand on the line that
// navigation went to; the walk must still reach every difference in turn.
TEST(DifferenceNavigation, WalksEveryDifferenceWhenTheScrollBarIsClamped)
{
    const std::vector<diffLine> rows = Rows("NNDNNNNNNNNNNNNNNNDNNNDNNND");
    const int lines = static_cast<int>(rows.size()), page = 10;
    auto clamp = [&](int line) { return std::min(line, lines - page); };

    NavigationAnchor anchor;
    int thumb = 0;
    // Steps while the search finds a difference (at most ten times) and
    // gives the lines it went to.
    auto walk = [&](int (*search)(const std::vector<diffLine>&, int)) {
        std::vector<int> visited;
        for (int step = 0; step < 10; ++step) {
            const int line = search(rows, anchor.StartLine(thumb));
            if (line < 0)
                break;
            visited.push_back(line);
            thumb = clamp(line);
            anchor.Went(line, thumb);
        }
        return visited;
    };
    EXPECT_EQ(walk(NextDifference), (std::vector<int>{2, 18, 22, 26}));
    EXPECT_EQ(walk(PreviousDifference), (std::vector<int>{22, 18, 2}));

    // After the user scrolls elsewhere the scroll bar's thumb counts again.
    anchor.Forget();
    EXPECT_EQ(anchor.StartLine(thumb), thumb);
    anchor.Went(25, 17);
    EXPECT_EQ(anchor.StartLine(12), 12);
}
