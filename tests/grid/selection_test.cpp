// The selection object against a recording view: what it holds, the range
// events it sends and how it follows inserted and deleted lines.
#include <gtest/gtest.h>

#include <vector>

#include "grid/grid.h"

using namespace vzgrid;

namespace {

// Drives the selection object through a recording view and compares the range events it sends and
// the cells it reports as selected. The view supplies the grid's size, which the selection needs
// to widen a line or a clear to full extent, and keeps the events in the order sent. Tests clear
// that list between steps, so each comparison covers the calls since the last clear. Row and
// column numbers start at 0 and ranges include both corners.
struct Range {
    int top, left, bottom, right;
    bool selecting;
    bool operator==(const Range& o) const
    {
        return top == o.top && left == o.left && bottom == o.bottom && right == o.right &&
               selecting == o.selecting;
    }
};

std::ostream& operator<<(std::ostream& os, const Range& r)
{
    return os << "{" << r.top << "," << r.left << "," << r.bottom << "," << r.right << ","
              << r.selecting << "}";
}

// Has a fixed size: the tests that insert or delete lines tell only the selection about it, and
// the counts given here stay as constructed.
class RecordingGrid : public wxGridSelectionView {
public:
    RecordingGrid(int rows, int cols) : m_rows(rows), m_cols(cols) {}
    int GetNumberRows() override { return m_rows; }
    int GetNumberCols() override { return m_cols; }
    void RefreshBlock(const wxGridCellCoords&, const wxGridCellCoords&) override { ++refreshes; }
    void SendRangeSelect(const wxGridCellCoords& tl, const wxGridCellCoords& br, bool selecting,
                         bool, bool, bool, bool) override
    {
        // Only the corners and the selecting flag are kept; the four flags after them are dropped,
        // so no expectation depends on them.
        events.push_back({tl.GetRow(), tl.GetCol(), br.GetRow(), br.GetCol(), selecting});
    }
    std::vector<Range> events;
    int refreshes = 0;

private:
    int m_rows, m_cols;
};

}  // namespace

TEST(GridSelection, ClearSendsOneEventEvenWhenEmpty)
{
    RecordingGrid grid(10, 4);
    wxGridSelection sel(&grid);
    EXPECT_FALSE(sel.IsSelection());
    sel.ClearSelection();
    // A clear covers the whole grid, 10 rows by 4 columns, hence the corners (0, 0) and (9, 3).
    EXPECT_EQ(grid.events, (std::vector<Range>{{0, 0, 9, 3, false}}));

    grid.events.clear();
    sel.SelectBlock(1, 1, 2, 2);
    sel.SelectRow(5);
    sel.ClearSelection();
    // The clear is reported once for the whole grid, not once for the block and once for the row.
    EXPECT_EQ(grid.events, (std::vector<Range>{{1, 1, 2, 2, true}, {5, 0, 5, 3, true},
                                               {0, 0, 9, 3, false}}));
    EXPECT_FALSE(sel.IsSelection());
    EXPECT_FALSE(sel.IsInSelection(1, 1));
}

TEST(GridSelection, BlocksCellsRowsAndContainment)
{
    RecordingGrid grid(10, 4);
    wxGridSelection sel(&grid);
    sel.SelectBlock(3, 2, 1, 0);  // corners in any order
    ASSERT_EQ(sel.GetBlockTopLeft().size(), 1u);
    EXPECT_EQ(sel.GetBlockTopLeft()[0], wxGridCellCoords(1, 0));
    EXPECT_EQ(sel.GetBlockBottomRight()[0], wxGridCellCoords(3, 2));

    sel.SelectBlock(2, 1, 3, 2);  // inside: nothing new, no event
    EXPECT_EQ(sel.GetBlockTopLeft().size(), 1u);
    EXPECT_EQ(grid.events.size(), 1u);

    sel.SelectBlock(6, 3, 6, 3);  // one cell is a cell, not a block
    EXPECT_EQ(sel.GetCells().size(), 1u);
    EXPECT_TRUE(sel.IsInSelection(6, 3));

    sel.SelectRow(6);  // the row swallows the single cell
    EXPECT_TRUE(sel.GetCells().empty());
    EXPECT_TRUE(sel.IsInSelection(6, 0));
    sel.SelectRow(6);
    EXPECT_EQ(sel.GetRows().GetCount(), 1u);

    // Toggling a cell out of a block leaves the rest of it selected.
    grid.events.clear();
    sel.ToggleCellSelection(2, 1);
    EXPECT_FALSE(sel.IsInSelection(2, 1));
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c <= 2; ++c)
            if (r != 2 || c != 1) {
                EXPECT_TRUE(sel.IsInSelection(r, c)) << r << "," << c;
            }
    // Only the cell taken out is reported; the eight cells left of the 3 by 3 block cause no
    // event.
    EXPECT_EQ(grid.events, (std::vector<Range>{{2, 1, 2, 1, false}}));
    // The cell (6, 2) is selected through row 6, so toggling it must break up the row and keep the
    // others, such as (6, 3). The second toggle adds the cell back.
    sel.ToggleCellSelection(6, 2);
    EXPECT_FALSE(sel.IsInSelection(6, 2));
    EXPECT_TRUE(sel.IsInSelection(6, 3));
    sel.ToggleCellSelection(6, 2);
    EXPECT_TRUE(sel.IsInSelection(6, 2));
}

TEST(GridSelection, RowsModeWidensToWholeRows)
{
    RecordingGrid grid(10, 4);
    wxGridSelection sel(&grid, wxGridSelectionView::wxGridSelectRows);
    // Row 2 of a grid with 4 columns runs from column 0 to 3, and the event carries the widened
    // range rather than the cell asked for.
    sel.SelectCell(2, 1);
    EXPECT_EQ(grid.events, (std::vector<Range>{{2, 0, 2, 3, true}}));
    EXPECT_TRUE(sel.IsInSelection(2, 3));
    sel.SelectCol(1);  // not in this mode
    EXPECT_FALSE(sel.IsInSelection(5, 1));
    // Any cell of a selected row toggles the whole row, here through column 3 although column 1
    // selected it.
    sel.ToggleCellSelection(2, 3);
    EXPECT_FALSE(sel.IsInSelection(2, 0));
    EXPECT_EQ(grid.events.back(), (Range{2, 0, 2, 3, false}));

    sel.SelectBlock(4, 2, 6, 2);
    // Going from rows to columns drops the selected rows 4 to 6.
    sel.SetSelectionMode(wxGridSelectionView::wxGridSelectColumns);
    EXPECT_FALSE(sel.IsSelection());
}

TEST(GridSelection, ColumnsAreSelectedAsRowsTransposed)
{
    // The same steps run once along rows and once along columns. The grid is square, so the
    // mirrored coordinates fit both ways.
    for (bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "rows" : "columns");
        RecordingGrid grid(6, 6);
        wxGridSelection sel(&grid);
        // A cell given along the line's own axis first.
        auto at = [rows](int line, int other) {
            return rows ? wxGridCellCoords(line, other) : wxGridCellCoords(other, line);
        };
        auto range = [&](int line) {
            wxGridCellCoords tl = at(line, 0), br = at(line, 5);
            return Range{tl.GetRow(), tl.GetCol(), br.GetRow(), br.GetCol(), true};
        };
        auto selectLine = [&](int line) {
            if (rows)
                sel.SelectRow(line);
            else
                sel.SelectCol(line);
        };
        sel.SelectCell(at(2, 3).GetRow(), at(2, 3).GetCol());
        sel.SelectBlock(at(3, 0).GetRow(), at(3, 0).GetCol(), at(4, 5).GetRow(), at(4, 5).GetCol());
        // The events of the preparation are dropped, so the list below holds only what the four
        // line selections send.
        grid.events.clear();

        selectLine(2);  // joins the whole block beside it and swallows the cell
        selectLine(3);  // inside that block already
        selectLine(0);
        selectLine(0);  // listed already
        EXPECT_EQ(grid.events, (std::vector<Range>{range(2), range(0)}));
        EXPECT_TRUE(sel.GetCells().empty());
        ASSERT_EQ(sel.GetBlockTopLeft().size(), 1u);
        EXPECT_EQ(sel.GetBlockTopLeft()[0], at(2, 0));
        EXPECT_EQ(sel.GetBlockBottomRight()[0], at(4, 5));
        const wxArrayInt& lines = rows ? sel.GetRows() : sel.GetCols();
        ASSERT_EQ(lines.GetCount(), 1u);
        EXPECT_EQ(lines[0], 0);
        EXPECT_TRUE((rows ? sel.GetCols() : sel.GetRows()).IsEmpty());
    }
}

TEST(GridSelection, FollowsInsertedAndDeletedRows)
{
    RecordingGrid grid(20, 4);
    wxGridSelection sel(&grid);
    sel.SelectCell(1, 0);
    sel.SelectCell(5, 0);
    sel.SelectRow(8);
    sel.SelectBlock(10, 1, 14, 2);
    // Everything from row 3 on moves down by two: the cell at 5 to 7, the row 8 to 10, the block
    // 10..14 to 12..16. The cell in row 1 stays.
    sel.UpdateRows(3, 2);  // rows inserted at 3
    EXPECT_TRUE(sel.IsInSelection(1, 0));
    EXPECT_TRUE(sel.IsInSelection(7, 0));
    EXPECT_TRUE(sel.IsInSelection(10, 3));
    EXPECT_TRUE(sel.IsInSelection(12, 1));
    EXPECT_TRUE(sel.IsInSelection(16, 2));
    EXPECT_FALSE(sel.IsInSelection(5, 0));

    // Of the block at 12..16 the rows 12 and 13 go; 14..16 remain and move up by eight to 6..8.
    sel.UpdateRows(6, -8);  // rows 6..13 deleted
    EXPECT_FALSE(sel.IsInSelection(6, 0));  // the single cell at 7 went
    EXPECT_TRUE(sel.GetRows().IsEmpty());   // row 10 went
    ASSERT_EQ(sel.GetBlockTopLeft().size(), 1u);
    EXPECT_EQ(sel.GetBlockTopLeft()[0], wxGridCellCoords(6, 1));
    EXPECT_EQ(sel.GetBlockBottomRight()[0], wxGridCellCoords(8, 2));

    // The block spans columns 1 and 2. Column 1 is deleted and column 2 becomes column 0.
    sel.UpdateCols(0, -2);
    EXPECT_EQ(sel.GetBlockTopLeft()[0], wxGridCellCoords(6, 0));
    EXPECT_EQ(sel.GetBlockBottomRight()[0], wxGridCellCoords(8, 0));
    EXPECT_TRUE(sel.GetCells().empty());  // (1, 0) was in a deleted column
}
