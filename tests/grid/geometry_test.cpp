// Row and column geometry, searches from pixel positions, and label text
// splitting.
#include <gtest/gtest.h>

#include "grid/grid.h"

using namespace vzgrid;

TEST(GridGeometry, SearchWithAndWithoutSizeArrays)
{
    wxGridLineGeometry rows(17);
    rows.Reset(10);
    // The first pass runs without arrays, and its closing SetSize creates them for the second, so
    // both search paths answer the same questions.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "with arrays" : "defaults only");
        EXPECT_EQ(rows.HasSizes(), pass == 1);
        EXPECT_EQ(rows.PosToLine(33, false), 1);
        EXPECT_EQ(rows.PosToLine(34, false), 2);
        EXPECT_EQ(rows.PosToLine(0, false), 0);
        EXPECT_EQ(rows.PosToLine(-5, true), 0);
        EXPECT_EQ(rows.PosToLine(-5, false), -1);
        EXPECT_EQ(rows.PosToLine(rows.GetTotal(), true), 9);
        EXPECT_EQ(rows.PosToLine(rows.GetTotal(), false), -1);
        EXPECT_EQ(rows.PosToLine(rows.GetTotal() - 1, false), 9);
        // Filling the arrays with the default sizes changes no answer.
        rows.SetSize(9, 17);
    }
    // Nine rows of 17 and one of 40 make 193. Row 5 now covers 85 to 124, so row 6 starts at 125.
    rows.SetSize(5, 40);
    EXPECT_EQ(rows.GetTotal(), 9 * 17 + 40);
    EXPECT_EQ(rows.GetStart(6), 5 * 17 + 40);
    EXPECT_EQ(rows.PosToLine(5 * 17 + 39, false), 5);
    EXPECT_EQ(rows.PosToLine(5 * 17 + 40, false), 6);

    wxGridLineGeometry empty(20);
    // Clipping to the nearest line needs a line to clip to; with none the answer stays -1.
    EXPECT_EQ(empty.PosToLine(5, true), -1);
    EXPECT_EQ(empty.PosToLine(-1, true), -1);
    EXPECT_EQ(empty.GetTotal(), 0);
}

TEST(GridGeometry, OutOfRangeIndicesReadNothing)
{
    wxGridLineGeometry cols(80);
    cols.Reset(3);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "with arrays" : "defaults only");
        // With three columns, 3 is the first index past the end. Indices below zero report
        // position 0, those past the end report the total.
        for (int i : {-1, -100, 3, 1000}) {
            EXPECT_EQ(cols.GetSize(i), 0) << i;
            EXPECT_EQ(cols.GetStart(i), i < 0 ? 0 : cols.GetTotal()) << i;
            EXPECT_EQ(cols.GetEnd(i), i < 0 ? 0 : cols.GetTotal()) << i;
        }
        cols.SetSize(-1, 50);
        cols.SetSize(3, 50);
        // The two calls before this one are outside the range and ignored. This one creates the
        // arrays, giving 80 + 100 + 80 = 260.
        cols.SetSize(1, 100);
    }
    EXPECT_EQ(cols.GetTotal(), 260);

    // The static search never reads past a short array either.
    std::vector<int> ends = {10, 20};
    EXPECT_EQ(wxGrid::CoordToRowOrCol(15, 10, 15, ends, 5, false), 1);
    EXPECT_EQ(wxGrid::CoordToRowOrCol(45, 10, 15, ends, 5, true), 1);
    EXPECT_EQ(wxGrid::CoordToRowOrCol(45, 10, 15, ends, 5, false), -1);
    EXPECT_EQ(wxGrid::CoordToRowOrCol(45, 0, 15, {}, 0, true), -1);
}

TEST(GridGeometry, InsertDeleteAndEdges)
{
    wxGridLineGeometry cols(80);
    cols.Reset(4);
    cols.Insert(1, 2);
    EXPECT_FALSE(cols.HasSizes());
    EXPECT_EQ(cols.GetCount(), 6);
    cols.SetSize(0, 30);
    cols.Insert(1, 1);  // default width at 1; later edges move right
    EXPECT_EQ(cols.GetSize(1), 80);
    EXPECT_EQ(cols.GetEnd(1), 110);
    EXPECT_EQ(cols.GetTotal(), 30 + 6 * 80);
    // Removes the 30 wide column and the 80 wide one inserted after it, so five default columns
    // remain.
    cols.Delete(0, 2);
    EXPECT_EQ(cols.GetCount(), 5);
    EXPECT_EQ(cols.GetTotal(), 5 * 80);
    // Ten columns are asked for but only two exist from 3 on, so the count is cut.
    cols.Delete(3, 10);
    EXPECT_EQ(cols.GetCount(), 3);
    cols.Append(2);
    EXPECT_EQ(cols.GetEnd(4), 400);

    // Edges: within 2 pixels of a right edge, or just right of a left one.
    EXPECT_EQ(cols.PosToEdge(79), 0);
    EXPECT_EQ(cols.PosToEdge(80), 0);
    EXPECT_EQ(cols.PosToEdge(81), 0);
    EXPECT_EQ(cols.PosToEdge(82), -1);
    // Close to the left edge of column 0 there is no column further left to resize, so no edge is
    // reported.
    EXPECT_EQ(cols.PosToEdge(1), -1);
    EXPECT_EQ(cols.PosToEdge(40), -1);

    // Passing true applies the new width to existing columns too, which makes the arrays needless:
    // 5 * 50 = 250.
    cols.SetDefault(50, true);
    EXPECT_FALSE(cols.HasSizes());
    EXPECT_EQ(cols.GetTotal(), 250);

    cols.SetMinimal(2, 10);  // not above the floor of 15: ignored
    EXPECT_EQ(cols.GetMinimal(2), 15);
    cols.SetMinimal(2, 60);
    EXPECT_EQ(cols.GetMinimal(2), 60);
}

TEST(GridGeometry, MillionDefaultRowsKeepNoArrays)
{
    wxGridLineGeometry rows(21);
    rows.Reset(1000000);
    rows.Append(5);
    EXPECT_FALSE(rows.HasSizes());
    EXPECT_EQ(rows.GetTotal(), 1000005 * 21);
    // The total of 21000105 pixels still fits an int, and the position three pixels into row
    // 999999 is found by division alone.
    EXPECT_EQ(rows.PosToLine(21 * 999999 + 3, false), 999999);
}

TEST(GridLabels, StringToLines)
{
    // A line break ends a line rather than starting a new one, so a trailing one adds nothing, a
    // lone one gives one empty line, and an empty text gives none.
    const struct {
        const char* text;
        std::vector<wxString> lines;
    } cases[] = {
        {"A", {"A"}},
        {"A\n", {"A"}},
        {"\n", {""}},
        {"A\n\nB", {"A", "", "B"}},
        {"", {}},
        {"A\r\nB\rC", {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        wxArrayString lines;
        GridStringToLines(c.text, lines);
        // An assertion, because the loop below indexes lines by the expected count.
        ASSERT_EQ(lines.GetCount(), c.lines.size()) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(lines[i], c.lines[i]);
    }
}
