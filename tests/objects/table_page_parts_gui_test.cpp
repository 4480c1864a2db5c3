// The key grids of the index-organized and Object pages: rows moved up and
// down (nothing at the ends or without a cursor), added and deleted, and
// the column choices a key cell offers.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "grid/ez_grid.h"
#include "objects/table_page_parts.h"

namespace {

wxString Keys(vzgrid::EzGrid* grid)
{
    wxString keys;
    for (int row = 0; row < grid->GetNumberRows(); ++row)
        keys += (row ? "," : "") + grid->GetCellValue(row, 0);
    return keys;
}

TEST(KeyGrid, MovesAddsDeletesAndOffersFreeColumns)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "keys");
    wxArrayString labels;
    labels.Add("Column Name");
    vzgrid::EzGrid* grid = MakeLabelledGrid(frame, 6006, wxSize(200, 150), labels);

    EditKeyGrid(grid, KeyGridEdit::Up);  // an empty grid changes nothing
    EditKeyGrid(grid, KeyGridEdit::Delete);
    EXPECT_EQ(grid->GetNumberRows(), 0);
    for (const char* name : {"A", "B", "C"}) {
        EditKeyGrid(grid, KeyGridEdit::Append);
        grid->SetCellValue(grid->GetGridCursorRow(), 0, name);
    }
    EXPECT_EQ(grid->GetGridCursorRow(), 2);
    EditKeyGrid(grid, KeyGridEdit::Down);  // the last row stays
    EXPECT_EQ(Keys(grid), "A,B,C");
    EditKeyGrid(grid, KeyGridEdit::Up);
    EXPECT_EQ(Keys(grid), "A,C,B");
    EXPECT_EQ(grid->GetGridCursorRow(), 1);
    grid->SetGridCursor(0, 0);
    EditKeyGrid(grid, KeyGridEdit::Up);  // the first row stays
    EXPECT_EQ(Keys(grid), "A,C,B");

    wxArrayString names;
    for (const char* name : {"A", "B", "C", "D"})
        names.Add(name);
    // The row being left keeps its own name offered.
    EXPECT_EQ(wxJoin(FreeKeyChoices(names, grid, 1), ','), "C,D");
    grid->SetCellValue(1, 0, "");
    EXPECT_EQ(wxJoin(FreeKeyChoices(names, grid, 0), ','), "A,C,D");

    grid->SetGridCursor(1, 0);
    EditKeyGrid(grid, KeyGridEdit::Delete);
    EXPECT_EQ(Keys(grid), "A,B");
    frame->Destroy();
}

}  // namespace
