// The grid control in a window: row-state markers, cursor events, table
// binding and messages, geometry, sizing and attribute references.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/regex.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <vector>

#include "grid/grid.h"
#include "grid/grid_text.h"
#include "support/gui_helpers.h"

using namespace vzgrid;

namespace {

// A string table that reports a row-edit state, as the result grid's does.
class StateTable : public wxGridStringTable {
public:
    StateTable(int rows, int cols, bool dirty, bool isnew)
        : wxGridStringTable(rows, cols), m_dirty(dirty), m_new(isnew)
    {
    }
    bool isDirty() override { return m_dirty; }
    bool isNew() override { return m_new; }

private:
    bool m_dirty, m_new;
};

// Rows computed on demand, as the result grid's are: a million cost nothing.
class VirtualTable : public wxGridTableBase {
public:
    VirtualTable(int rows, int cols) : m_rows(rows), m_cols(cols) {}
    int GetNumberRows() override { return m_rows; }
    int GetNumberCols() override { return m_cols; }
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override { return wxString::Format("%d:%d", row, col); }
    // Edits are thrown away, since the values are computed from the row and column.
    void SetValue(int, int, const wxString&) override {}
    // Takes the range as given, without cutting it to the table, so callers must keep pos and n
    // inside the rows that exist.
    bool DeleteRows(size_t pos, size_t n) override
    {
        m_rows -= int(n);
        // Sent after the count has changed, so that a grid asking for the number of rows while it
        // handles the message gets the new one.
        NotifyView(wxGRIDTABLE_NOTIFY_ROWS_DELETED, int(pos), int(n));
        return true;
    }

private:
    int m_rows, m_cols;
};

class GridFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The grid starts without a table: each test picks its own through CreateGrid or SetTable.
        // Showing the frame and pumping gives the windows their real size before anything is
        // measured or painted.
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(600, 400));
        grid = new wxGrid(frame, wxID_ANY, wxDefaultPosition, wxSize(600, 400));
        frame->Show();
        Pump(30);
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy on a top-level window is carried out later from the event loop, so events are
        // pumped until the frame and the grid inside it are gone.
        Pump(20);
    }
    static void Pump(int ms) { vz::test::Pump(ms); }

    // Records the grid events that reach the frame.
    void Record()
    {
        // Call Record after the set-up whose events are of no interest. Each handler skips its
        // event, because a handler that keeps a select event also keeps the cursor from moving.
        frame->Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& e) {
            events.push_back(wxString::Format("select %d,%d", e.GetRow(), e.GetCol()));
            e.Skip();
        });
        frame->Bind(wxEVT_GRID_RANGE_SELECT, [this](wxGridRangeSelectEvent& e) {
            // Written as top,left-bottom,right, followed by on for a selected and off for a
            // deselected block, so a whole sequence can be compared as strings.
            events.push_back(wxString::Format("range %d,%d-%d,%d %s", e.GetTopRow(), e.GetLeftCol(),
                                              e.GetBottomRow(), e.GetRightCol(),
                                              e.Selecting() ? "on" : "off"));
            e.Skip();
        });
    }

    wxFrame* frame = nullptr;
    wxGrid* grid = nullptr;
    // Grows until a test clears it, so tests clear it between steps to look at one step's events
    // alone.
    std::vector<wxString> events;
};

wxColour PixelAt(const wxImage& img, int x, int y)
{
    return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
}

// Goes through a PNG file so that the picture can also be looked at after a run. On failure the
// returned image is invalid, hence the callers' IsOk check before they read pixels.
wxImage Shot(wxWindow* win, const wxString& name)
{
    wxString dir;
    if (!wxGetEnv("VZ_BINARY_DIR", &dir))
        dir = ".";
    wxString path = dir + "/" + name;
    EXPECT_TRUE(vz::test::SaveScreenshot(win, path));
    return wxImage(path, wxBITMAP_TYPE_PNG);
}

}  // namespace

TEST_F(GridFixture, CursorRowLabelShowsTheRowState)
{
    // Wide enough for three grids of 290 pixels with borders of 4 on both sides, 894 in all, so
    // none of them is cut off in the screenshot.
    frame->SetSize(900, 300);
    wxPanel* panel = new wxPanel(frame);
    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    // A child window is deleted at once, so the fixture's grid pointer must not be used in the
    // rest of this test. It also leaves the panel as the frame's only child.
    grid->Destroy();
    // One grid per state, in the order the checks below rely on: changed row, new row, neither.
    const struct {
        bool dirty, isnew;
    } states[] = {{true, false}, {false, true}, {false, false}};
    std::vector<wxGrid*> grids;
    for (const auto& s : states) {
        wxGrid* g = new wxGrid(panel, wxID_ANY, wxDefaultPosition, wxSize(290, 200));
        g->SetTable(new StateTable(5, 3, s.dirty, s.isnew), true);
        g->SetDefaultColSize(60, true);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                g->SetCellValue(r, c, wxString::Format("r%dc%d", r, c));
        // The marker belongs to the cursor's row, so the cursor is put on row 0 and row 1 serves
        // as the unmarked comparison.
        g->SetGridCursor(0, 0);
        sizer->Add(g, 0, wxALL, 4);
        grids.push_back(g);
    }
    panel->SetSizer(sizer);
    frame->Layout();
    Pump(200);

    wxImage img = Shot(panel, "grid-row-markers.png");
    ASSERT_TRUE(img.IsOk());
    for (size_t i = 0; i < grids.size(); ++i) {
        wxGrid* g = grids[i];
        // The screenshot covers the panel, so the label window's place is turned into panel
        // coordinates by subtracting the two screen positions.
        wxPoint origin = g->GetGridRowLabelWindow()->GetScreenPosition() - panel->GetScreenPosition();
        int W = g->GetRowLabelSize();
        // The marker's corner: 4 pixels below the top of row 0 and 7 pixels in from the right side
        // of the label.
        int top = origin.y + g->GetRowTop(0) + 4, left = origin.x + W - 7;
        // Pencil: yellow body at (3, 1), grey box at (0, 0). Triangle: black
        // at (0, 4) on the label's face.
        wxColour body = PixelAt(img, left + 3, top + 1);
        wxColour box = PixelAt(img, left, top);
        wxColour tip = PixelAt(img, left, top + 4);
        SCOPED_TRACE(i);
        if (i == 0) {
            EXPECT_EQ(body, wxColour(255, 255, 0));
            EXPECT_EQ(box, wxColour(0xC0, 0xC0, 0xC0));
        } else if (i == 1) {
            // The mark of a new row is checked only by what it is not: neither the pencil's yellow
            // nor the triangle's black tip.
            EXPECT_NE(body, wxColour(255, 255, 0));
            EXPECT_NE(tip, *wxBLACK);
        } else {
            EXPECT_NE(body, wxColour(255, 255, 0));
            EXPECT_EQ(tip, *wxBLACK);
        }
        // Other rows carry no marker.
        int top1 = origin.y + g->GetRowTop(1) + 4;
        EXPECT_NE(PixelAt(img, left, top1 + 4), *wxBLACK);
    }
}

TEST_F(GridFixture, SelectCellHandlerDecidesWhetherTheCursorMoves)
{
    grid->CreateGrid(5, 3);
    grid->SetGridCursor(1, 1);
    // While this is false the handler keeps the event, which counts as handled, and the cursor
    // stays at (1, 1). Once the event is skipped the same move goes through.
    bool skip = false;
    grid->Bind(wxEVT_GRID_SELECT_CELL, [&](wxGridEvent& e) {
        if (skip)
            e.Skip();
    });
    grid->SetGridCursor(3, 2);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(1, 1));
    skip = true;
    grid->SetGridCursor(3, 2);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(3, 2));

    // The handler bound last runs first, and as it does not skip, the earlier one is no longer
    // reached. SendEvent reports the veto as -1.
    grid->Bind(wxEVT_GRID_SELECT_CELL, [&](wxGridEvent& e) { e.Veto(); });
    EXPECT_EQ(grid->SendEvent(wxEVT_GRID_SELECT_CELL, 0, 0), -1);
    grid->SetGridCursor(0, 0);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(3, 2));
}

TEST_F(GridFixture, ClearSelectionSendsOneRangeEvent)
{
    grid->CreateGrid(4, 3);
    Record();
    // Nothing is selected yet, but the event is still sent, once and for the whole grid instead of
    // once per cell or block.
    grid->ClearSelection();
    EXPECT_EQ(events, (std::vector<wxString>{"range 0,0-3,2 off"}));

    events.clear();
    grid->SelectRow(1);
    // Without the second argument a new selection replaces the old one: the grid is first reported
    // as deselected in one event, then row 3 as selected.
    grid->SelectRow(3);
    EXPECT_EQ(events, (std::vector<wxString>{"range 1,0-1,2 on", "range 0,0-3,2 off",
                                             "range 3,0-3,2 on"}));
    EXPECT_TRUE(grid->IsInSelection(3, 1));
    EXPECT_FALSE(grid->IsInSelection(1, 1));
    // Passing true adds to the selection, so row 3 stays selected as well.
    grid->SelectRow(1, true);
    EXPECT_TRUE(grid->IsInSelection(1, 1));
    EXPECT_TRUE(grid->IsInSelection(3, 1));

    // The corners come in reverse order and still cover rows 0 to 2 and columns 1 to 2. A
    // highlighted block counts for IsInSelection but is pending, so it does not appear among the
    // finished blocks.
    grid->HighlightBlock(wxGridCellCoords(2, 2), wxGridCellCoords(0, 1));
    EXPECT_TRUE(grid->IsInSelection(0, 1));
    EXPECT_TRUE(grid->GetSelectionBlockTopLeft().empty());
}

TEST_F(GridFixture, ReplacingTheTableKeepsTheCursorInside)
{
    grid->CreateGrid(10, 4);
    grid->SetGridCursor(7, 3);
    grid->HighlightBlock(5, 1, 8, 3);
    // The cursor at (7, 3) lies outside the new 3 by 2 table and is pulled to its last cell, (2,
    // 1). The pending block referred to the old table and is dropped.
    grid->SetTable(new wxGridStringTable(3, 2), true, wxGrid::wxGridSelectRows);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(2, 1));
    EXPECT_EQ(grid->GetPendingBlockTopLeft(), wxGridNoCellCoords);
    EXPECT_EQ(grid->GetNumberRows(), 3);
    EXPECT_EQ(grid->GetSelectionMode(), wxGrid::wxGridSelectRows);

    // Two columns without a row hold no cell, so there is no valid cursor even though the column
    // count is not zero.
    grid->SetTable(new wxGridStringTable(0, 2), true);
    EXPECT_EQ(grid->GetGridCursor(), wxGridNoCellCoords);
    // A null table makes the call return false and leaves the grid without a table. The row mode
    // chosen earlier does not carry over, because every call sets the mode anew.
    EXPECT_FALSE(grid->SetTable(nullptr));
    EXPECT_EQ(grid->GetNumberCols(), 0);
    EXPECT_EQ(grid->GetSelectionMode(), wxGrid::wxGridSelectCells);

    EXPECT_TRUE(grid->CreateGrid(2, 2));
    // A grid that already has a table refuses a second CreateGrid and keeps its 2 by 2 shape.
    EXPECT_FALSE(grid->CreateGrid(5, 5));
    EXPECT_EQ(grid->GetNumberRows(), 2);
}

TEST_F(GridFixture, TableMessagesReshapeTheGrid)
{
    grid->CreateGrid(0, 3);
    Record();
    EXPECT_TRUE(grid->AppendRows(2));
    // The first rows give the grid its first cells, so the cursor goes to (0, 0) with an event.
    // The next append finds a cursor in place and sends nothing.
    EXPECT_EQ(events, (std::vector<wxString>{"select 0,0"}));
    EXPECT_TRUE(grid->AppendRows(3));
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(grid->GetNumberRows(), 5);

    // A height of its own marks the row: after two rows are inserted at 1 it has to be found at
    // index 6.
    grid->SetRowSize(4, 40);
    grid->SetGridCursor(4, 1);
    events.clear();
    EXPECT_TRUE(grid->InsertRows(1, 2));
    EXPECT_EQ(grid->GetNumberRows(), 7);
    EXPECT_EQ(grid->GetRowHeight(6), 40);
    EXPECT_TRUE(grid->DeleteRows(5, 5));  // cut to the two last rows
    EXPECT_EQ(grid->GetNumberRows(), 5);
    // The cursor keeps its coordinates when rows are inserted above it; it does not travel with
    // the row's content.
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(4, 1));
    // This removes the last two of five rows and with them the cursor's row 4, so the cursor falls
    // back to the first cell.
    EXPECT_TRUE(grid->DeleteRows(3, 2));
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(0, 0));  // no event
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(grid->DeleteRows(0, 3));
    EXPECT_EQ(grid->GetGridCursor(), wxGridNoCellCoords);
    // With no row left there is nothing to delete, which is reported as failure.
    EXPECT_FALSE(grid->DeleteRows(0, 1));

    // Columns can still change while there are no rows: 3 + 2 gives 5, and the delete below is cut
    // to the four columns from 1 on.
    EXPECT_TRUE(grid->AppendCols(2));
    EXPECT_EQ(grid->GetNumberCols(), 5);
    EXPECT_TRUE(grid->DeleteCols(1, 10));
    EXPECT_EQ(grid->GetNumberCols(), 1);

    // Row and column numbers of a cursor that went stay safe to paint.
    grid->Refresh();
    // Update paints at once, so a cursor pointing at a removed cell would be used right here
    // rather than after the test.
    grid->Update();
    Pump(30);
}

TEST_F(GridFixture, GeometryAndCellRectangles)
{
    grid->CreateGrid(6, 4);
    grid->SetDefaultRowSize(17, true);
    // A cell is 80 by 17, and the grid line takes its last pixel column and row, leaving 79 by 16.
    // With lines switched off, the full size comes back.
    EXPECT_EQ(grid->CellToRect(0, 0), wxRect(0, 0, 79, 16));
    EXPECT_EQ(grid->CellToRect(-1, 0), wxRect(-1, -1, -2, -2));
    EXPECT_EQ(grid->CellToRect(6, 0), wxRect(-1, -1, -2, -2));
    grid->EnableGridLines(false);
    EXPECT_EQ(grid->CellToRect(1, 1), wxRect(80, 17, 80, 17));
    grid->EnableGridLines(true);

    EXPECT_EQ(grid->YToRow(33), 1);
    EXPECT_EQ(grid->YToRow(34), 2);
    EXPECT_EQ(grid->XToCol(-5, true), 0);
    EXPECT_EQ(grid->XToCol(-5, false), -1);
    EXPECT_EQ(grid->XToCol(80), 1);
    // Four columns of 80 end at 320, so this is the first position past the grid. Clipping gives
    // the last column, no clipping gives -1.
    EXPECT_EQ(grid->XToCol(320, true), 3);
    EXPECT_EQ(grid->XToCol(320, false), -1);
    EXPECT_EQ(grid->XYToCell(90, 20), wxGridCellCoords(1, 1));
    // Six rows of 17 end at 102, so the column is valid but the row is not, and the result is no
    // cell at all.
    EXPECT_EQ(grid->XYToCell(90, 500), wxGridNoCellCoords);

    EXPECT_EQ(grid->XToEdgeOfCol(80), 0);
    // With column dragging disabled no edge may be reported, or the mouse would find an edge that
    // cannot be dragged.
    grid->EnableDragColSize(false);
    EXPECT_EQ(grid->XToEdgeOfCol(80), -1);

    // Geometry asked about a row or column outside the grid reads nothing.
    EXPECT_EQ(grid->GetRowSize(-1), 0);
    EXPECT_EQ(grid->GetColSize(4), 0);
    EXPECT_EQ(grid->GetRowTop(-1), 0);
    // An index past the end gives the grid's full width of 4 * 80.
    EXPECT_EQ(grid->GetColRight(99), 320);

    // A block scrolled out of view is empty; corners may come in any order.
    EXPECT_EQ(grid->BlockToDeviceRect(wxGridCellCoords(1, 1), wxGridCellCoords(0, 0)),
              wxRect(0, 0, 159, 33));
}

TEST_F(GridFixture, SizingAndLabels)
{
    EXPECT_EQ(grid->GetNumberRows(), 0);
    // Even without a table a label is available: the column's own number.
    EXPECT_EQ(grid->GetColLabelValue(3), "3");
    // Here -1 is a request rather than a size; the label areas come out 92 pixels wide and 38
    // high.
    grid->SetRowLabelSize(-1);
    EXPECT_EQ(grid->GetRowLabelSize(), 92);
    grid->SetColLabelSize(-1);
    EXPECT_EQ(grid->GetColLabelSize(), 38);

    grid->CreateGrid(3, 3);
    grid->SetColLabelValue(1, "");
    // A width below the minimum of 15 is refused, not raised to it, so the column keeps its 80
    // pixels.
    grid->SetColSize(1, 10);
    EXPECT_EQ(grid->GetColSize(1), 80);
    // A width of -1 fits the column to its label. The label is empty, so the result is the minimum
    // of 15.
    grid->SetColSize(1, -1);
    EXPECT_EQ(grid->GetColSize(1), 15);
    grid->SetColSize(7, 50);
    EXPECT_EQ(grid->GetColSize(7), 0);

    grid->SetRowLabelSize(0);
    EXPECT_FALSE(grid->GetGridRowLabelWindow()->IsShown());
    EXPECT_FALSE(grid->GetGridCornerLabelWindow()->IsShown());
    grid->SetColLabelSize(0);
    // The corner fills the space between the two label areas, so it appears only when both have a
    // size. Here the column labels are still hidden and so is the corner.
    grid->SetRowLabelSize(40);
    EXPECT_TRUE(grid->GetGridRowLabelWindow()->IsShown());
    EXPECT_FALSE(grid->GetGridCornerLabelWindow()->IsShown());
    grid->SetColLabelSize(20);
    EXPECT_TRUE(grid->GetGridCornerLabelWindow()->IsShown());

    int h, v;
    // Direction flags are accepted as well and are stored as the matching alignment values.
    grid->SetRowLabelAlignment(wxRIGHT, wxCENTRE);
    grid->GetRowLabelAlignment(&h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT);
    EXPECT_EQ(v, wxALIGN_CENTRE);
    // Each axis is judged on its own: this horizontal value is not taken, so the earlier right
    // alignment stays, while the vertical one changes to bottom.
    grid->SetRowLabelAlignment(wxALIGN_CENTRE_HORIZONTAL, wxBOTTOM);
    grid->GetRowLabelAlignment(&h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT);
    EXPECT_EQ(v, wxALIGN_BOTTOM);
}

namespace {

// Measures every cell at a fixed size, so automatic sizing is exact.
class FixedRenderer : public wxGridCellStringRenderer {
public:
    wxSize GetBestSize(wxGrid&, wxGridCellAttr&, wxDC&, int, int) override { return {50, 17}; }
    // A renderer that is copied has to stay a FixedRenderer; a plain string renderer would measure
    // the real text and make the sizes depend on the font.
    wxGridCellRenderer* Clone() const override { return new FixedRenderer; }
};

}  // namespace

TEST_F(GridFixture, AutoSizingUsesRenderersAndMinimumSizes)
{
    grid->CreateGrid(3, 3);
    grid->SetDefaultRenderer(new FixedRenderer);
    // Cells without a renderer of their own use the type's ("string"); give
    // the columns the fixed one instead.
    for (int c = 0; c < 3; ++c) {
        // One new attribute per column, because SetColAttr takes over the reference it is given.
        wxGridCellAttr* attr = new wxGridCellAttr;
        attr->SetRenderer(new FixedRenderer);
        grid->SetColAttr(c, attr);
    }
    grid->AutoSizeColumn(0);
    // The renderer's 50 pixels plus a margin of 10. The fitted width also becomes the column's
    // minimum, so it cannot be made narrower afterwards.
    EXPECT_EQ(grid->GetColSize(0), 60);
    EXPECT_EQ(grid->GetColMinimalWidth(0), 60);
    grid->AutoSizeRow(0);
    // Only a lower bound, 6 pixels above the renderer's 17.
    EXPECT_GE(grid->GetRowSize(0), 23);

    // The total is the row label area plus three columns of 60.
    EXPECT_EQ(grid->SetOrCalcColumnSizes(false, true), grid->GetRowLabelSize() + 180);
}

TEST_F(GridFixture, RowLabelsWidenForLargeRowNumbers)
{
    grid->SetTable(new VirtualTable(1000000, 3), true);
    // Too narrow for six and seven digit row numbers on purpose. The area widens while the labels
    // are painted, so Refresh and Update force a paint before the size is read.
    grid->SetRowLabelSize(30);
    grid->GetGridRowLabelWindow()->Refresh();
    grid->GetGridRowLabelWindow()->Update();
    Pump(50);
    EXPECT_GT(grid->GetRowLabelSize(), 30);
    int widened = grid->GetRowLabelSize();

    // The last rows lie some 20 million pixels down; they must paint as the
    // first ones do.
    grid->SetGridCursor(999999, 2);
    grid->MakeCellVisible(999999, 2);
    Pump(50);
    EXPECT_TRUE(grid->IsVisible(999999, 2));
    wxImage img = Shot(grid, "grid-million-rows-bottom.png");
    ASSERT_TRUE(img.IsOk());

    // Leaves 1000 rows, whose numbers need less room. The label area grows but does not shrink
    // back, so the width stays as it was.
    grid->DeleteRows(10, 999000);
    grid->GetGridRowLabelWindow()->Update();
    Pump(50);
    EXPECT_EQ(grid->GetRowLabelSize(), widened);
}

TEST_F(GridFixture, AttributeReferencesBalance)
{
    // Taken after the fixture has built its own grid, so that grid's attributes and renderers are
    // in the baseline; only the second grid, g, is measured.
    long attrs = wxGridCellAttr::GetLiveCount();
    long workers = wxGridCellWorker::GetLiveCount();
    {
        wxGrid* g = new wxGrid(frame, wxID_ANY);
        g->CreateGrid(5, 5);
        wxGridCellAttr* col = new wxGridCellAttr;
        col->SetAlignment(wxALIGN_RIGHT, wxALIGN_TOP);
        g->SetColAttr(1, col);
        wxGridCellAttr* row = new wxGridCellAttr;
        row->SetBackgroundColour(*wxRED);
        g->SetRowAttr(2, row);
        // Row 2 and column 1 already have attributes, so this adds the cell level and (2, 1) is
        // merged from all three: blue from the cell, red from the row.
        g->SetCellTextColour(2, 1, *wxBLUE);
        g->SetReadOnly(0, 0);
        g->SetCellEditor(3, 3, new wxGridCellNumberEditor(0, 9));
        g->SetColFormatFloat(4, 6, 2);

        wxGridCellAttr* merged = g->GetCellAttr(2, 1);
        EXPECT_EQ(merged->GetTextColour(), *wxBLUE);
        EXPECT_EQ(merged->GetBackgroundColour(), *wxRED);
        merged->DecRef();
        // Asked after the caller's reference was dropped, so a cached attribute must be kept alive
        // by the cache's own reference.
        EXPECT_EQ(g->GetCellBackgroundColour(2, 1), *wxRED);  // from the cache
        EXPECT_TRUE(g->IsReadOnly(0, 0));

        // A cell without a renderer of its own takes its type's, not the
        // default attribute's.
        wxGridCellRenderer* own = g->GetDefaultRenderer();
        // Both getters hand out a reference, so both are released below; otherwise the worker
        // count would not return to its start.
        wxGridCellRenderer* typed = g->GetCellRenderer(0, 0);
        EXPECT_NE(own, typed);
        EXPECT_NE(dynamic_cast<wxGridCellStringRenderer*>(typed), nullptr);
        own->DecRef();
        typed->DecRef();

        // Moves and removes lines while attributes are stored for them, then paints, so that a
        // stale cached attribute or a lost reference would come to light.
        g->InsertRows(1, 2);
        g->DeleteCols(0, 1);
        g->Refresh();
        g->Update();
        Pump(30);

        // Replacing the table and destroying the grid let everything go.
        wxGridStringTable* other = new wxGridStringTable(2, 2);
        // Passing false leaves the table with the caller: it has to outlive the grid and is
        // deleted by hand below.
        g->SetTable(other, false);
        // Called for its effect, not its result: it gives the new table a place to keep attributes
        // before the colour is set.
        other->CanHaveAttributes();
        g->SetCellBackgroundColour(0, 0, *wxGREEN);
        wxGridCellAttr* a = g->GetCellAttr(0, 0);
        a->DecRef();
        delete g;
        // The grid must unhook itself from a table it does not own, or the table would keep a
        // pointer to a deleted view.
        EXPECT_EQ(other->GetView(), nullptr);
        delete other;
    }
    EXPECT_EQ(wxGridCellAttr::GetLiveCount(), attrs);
    EXPECT_EQ(wxGridCellWorker::GetLiveCount(), workers);
}

TEST_F(GridFixture, VetoedCellChangePutsTheOldTextBack)
{
    grid->CreateGrid(3, 3);
    grid->SetCellValue(1, 1, "old");
    grid->SetGridCursor(1, 1);
    Pump(30);
    int shown = 0, hidden = 0;
    bool veto = true;
    grid->Bind(wxEVT_GRID_EDITOR_SHOWN, [&](wxGridEvent& e) { ++shown; e.Skip(); });
    grid->Bind(wxEVT_GRID_EDITOR_HIDDEN, [&](wxGridEvent& e) { ++hidden; e.Skip(); });
    grid->Bind(wxEVT_GRID_CELL_CHANGE, [&](wxGridEvent& e) {
        if (veto)
            e.Veto();
    });
    // The vetoed round comes first, so the cell still holds the old text when the second round
    // starts and lets the change through.
    for (bool v : {true, false}) {
        veto = v;
        grid->EnableCellEditControl(true);
        // The repeated calls, here and when switching off, must do nothing. That is why two rounds
        // give exactly two shown and two hidden events.
        grid->EnableCellEditControl(true);
        ASSERT_TRUE(grid->IsCellEditControlShown());
        // The cell hands out the very editor that is now open, so writing to its window has the
        // effect of typing. The reference is returned straight away.
        wxGridCellEditor* ed = grid->GetCellEditor(1, 1);
        static_cast<wxTextCtrl*>(ed->GetWindow())->SetValue("new");
        ed->DecRef();
        // Closing the editor is what saves the text and sends the change event, so the veto takes
        // effect during this call.
        grid->EnableCellEditControl(false);
        grid->EnableCellEditControl(false);
        EXPECT_EQ(grid->GetCellValue(1, 1), v ? "old" : "new");
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(hidden, 2);
}

TEST(GridRtti, ClassNamesDoNotMeetTheToolkits)
{
    // The toolkit registers its own grid classes; ours carry the namespace
    // in their run-time names, so both live in the class table side by side.
    const wxClassInfo* ours = wxClassInfo::FindClass("vzgrid::wxGrid");
    ASSERT_NE(ours, nullptr);
    // The lookup by name and the class's own record must be the same object, which proves that the
    // name in the table belongs to this class.
    EXPECT_EQ(ours, CLASSINFO(wxGrid));
    EXPECT_NE(wxClassInfo::FindClass("wxGrid"), ours);
    EXPECT_TRUE(ours->IsKindOf(CLASSINFO(wxScrolledWindow)));
    const char* names[] = {"vzgrid::wxGridTableBase", "vzgrid::wxGridStringTable",
                           "vzgrid::wxGridWindow", "vzgrid::wxGridRowLabelWindow",
                           "vzgrid::wxGridColLabelWindow", "vzgrid::wxGridCornerLabelWindow",
                           "vzgrid::wxGridEvent", "vzgrid::wxGridSizeEvent",
                           "vzgrid::wxGridRangeSelectEvent", "vzgrid::wxGridEditorCreatedEvent"};
    for (const char* n : names)
        EXPECT_NE(wxClassInfo::FindClass(n), nullptr) << n;
    // Creating an object by name uses the registered default constructor; the caller owns the
    // result and deletes it.
    wxObject* table = wxCreateDynamicObject("vzgrid::wxGridStringTable");
    EXPECT_NE(dynamic_cast<wxGridStringTable*>(table), nullptr);
    delete table;
}

TEST_F(GridFixture, EachWindowHandsTheGridAKeyOrWheelTurnOnce)
{
    grid->CreateGrid(5, 5);
    int wheels = 0, keys = 0;
    // Handlers that let the event go on, as one the grid does not process.
    grid->Bind(wxEVT_MOUSEWHEEL, [&](wxMouseEvent& e) {
        ++wheels;
        e.Skip();
    });
    grid->Bind(wxEVT_KEY_UP, [&](wxKeyEvent& e) {
        ++keys;
        e.Skip();
    });
    wxWindow* windows[] = {grid->GetGridWindow(), grid->GetGridRowLabelWindow(),
                           grid->GetGridColLabelWindow(), grid->GetGridCornerLabelWindow()};
    for (wxWindow* w : windows) {
        // The counters start again for each window, so a window that loses the event cannot be
        // covered by another that delivers it twice.
        wheels = keys = 0;
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(w);
        // The event is given to the window itself, not to the grid, so it is counted only if the
        // window passes it on. Two would mean that the grid received it again after being told to
        // go on.
        w->GetEventHandler()->ProcessEvent(wheel);
        wxKeyEvent key(wxEVT_KEY_UP);
        key.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(key);
        EXPECT_EQ(wheels, 1) << w->GetClassInfo()->GetClassName();
        EXPECT_EQ(keys, 1) << w->GetClassInfo()->GetClassName();
    }
}

TEST_F(GridFixture, RenderersDrawTheirValues)
{
    grid->CreateGrid(4, 5);
    grid->SetColFormatBool(0);
    grid->SetColFormatNumber(1);
    grid->SetColFormatFloat(2, 8, 2);
    wxGridCellAttr* centre = new wxGridCellAttr;
    centre->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    grid->SetColAttr(3, centre);
    grid->SetCellValue(0, 0, "1");
    grid->SetCellValue(1, 0, "");
    grid->SetCellValue(0, 1, "42");
    grid->SetCellValue(0, 2, "3.14159");
    grid->SetCellValue(1, 2, "not a number");
    grid->SetCellValue(0, 3, "mid");
    // Runs over the empty cell on its right.
    grid->SetCellValue(2, 3, "a text far wider than its own cell");
    grid->SetCellValue(3, 3, "a text far wider than its own cell");
    // A filled neighbour, unlike the empty one in the row above, must stop the text at the cell's
    // border.
    grid->SetCellValue(3, 4, "x");
    grid->Refresh();
    Pump(100);
    wxImage img = Shot(grid->GetGridWindow(), "grid-renderers.png");
    ASSERT_TRUE(img.IsOk());

    // Counts pixels whose red and green are both low. Blue is not looked at, so dark blue counts
    // as ink too, while light backgrounds and pale lines do not.
    auto inkIn = [&](const wxRect& r) {
        int dark = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                if (img.GetRed(x, y) < 100 && img.GetGreen(x, y) < 100)
                    ++dark;
        return dark;
    };
    wxRect next = grid->CellToRect(2, 4);
    // Keeps grid lines and the cell's border out of the count, so any ink left must come from the
    // text next door.
    next.Deflate(3);
    EXPECT_GT(inkIn(next), 0) << "overflow into the empty neighbour";
    wxRect blocked = grid->CellToRect(3, 4);
    blocked.x += 12;  // right of the neighbour's own "x"
    // Fourteen less for a start shifted by 12 leaves a gap of 2 pixels at the right side, clear of
    // the grid line.
    blocked.width -= 14;
    blocked.Deflate(0, 3);
    EXPECT_EQ(inkIn(blocked), 0) << "no overflow into a filled neighbour";
    wxRect checked = grid->CellToRect(0, 0), unchecked = grid->CellToRect(1, 0);
    // Both cells draw a box, so only the comparison tells them apart: the tick adds ink.
    EXPECT_GT(inkIn(checked), inkIn(unchecked));
}

namespace {

// The texts a cell's renderer draws, read back from a vector picture.
std::vector<wxString> DrawnTexts(wxGrid* grid, int row, int col)
{
    wxString dir;
    if (!wxGetEnv("VZ_BINARY_DIR", &dir))
        dir = ".";
    const wxString path = dir + "/grid-cell-texts.svg";
    {
        // The inner block matters: the picture is finished when the device context is destroyed,
        // and the file must be complete before it is read.
        wxSVGFileDC svg(path, 400, 100);
        wxGridCellAttr* attr = grid->GetCellAttr(row, col);
        wxGridCellRenderer* renderer = attr->GetRenderer(grid, row, col);
        renderer->Draw(*grid, *attr, svg, grid->CellToRect(row, col), row, col, false);
        renderer->DecRef();
        attr->DecRef();
    }
    wxString page;
    EXPECT_TRUE(wxFFile(path).ReadAll(&page, wxConvUTF8));
    std::vector<wxString> texts;
    // Group 1 is the text between the tags. Characters that the format escapes stay escaped, so
    // callers use texts without them.
    wxRegEx text("<text[^>]*>([^<]*)</text>", wxRE_ADVANCED);
    for (wxString rest = page; text.Matches(rest);) {
        size_t start = 0, length = 0;
        text.GetMatch(&start, &length, 0);
        texts.push_back(text.GetMatch(rest, 1));
        // Continues behind the match. A match covers at least the two tags, so the rest gets
        // shorter every time and the loop ends.
        rest = rest.Mid(start + length);
    }
    return texts;
}

}  // namespace

// A value wider than its column is cut with a mark after the part that
// fits, whatever renderer or alignment draws it: cut at the border alone,
// 52000156 read as "52", or as "0156" standing right. Where it fits it is
// drawn whole, and a text runs on into empty neighbours as before.
TEST_F(GridFixture, AValueWiderThanItsCellIsCutWithAMark)
{
    grid->CreateGrid(2, 6);
    auto* right = new wxGridCellAttr;  // as the result grid's number columns
    right->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE_VERTICAL);
    grid->SetColAttr(1, right);
    grid->SetColFormatNumber(2);
    // A width of -1 sets no minimum, while a precision of 2 makes 1234567.5 appear as 1234567.50.
    grid->SetColFormatFloat(3, -1, 2);
    // One character long, so the checks below can strip the mark by removing the last character.
    const wxString ellipsis(wxUniChar(0x2026));
    const struct {
        int col;
        const char* value;
        const char* whole;  // as the renderer writes it
    } cases[] = {
        {0, "52000156", "52000156"},
        {1, "52000156", "52000156"},
        {1, "-98765432109876543210.123456", "-98765432109876543210.123456"},
        {2, "10000000", "10000000"},
        {3, "1234567.5", "1234567.50"},
    };
    for (const auto& c : cases) {
        for (int col = 0; col < 6; ++col)
            grid->SetCellValue(0, col, "x");  // no neighbour is free to run into
        // Set after the loop, which has just filled this cell with an x like all the others.
        grid->SetCellValue(0, c.col, c.value);
        // The narrow width is too small for any of the values and the wide one holds each of them,
        // so both the cut and the uncut path run for every renderer.
        for (const int width : {30, 300}) {
            grid->SetColSize(c.col, width);
            const std::vector<wxString> drawn = DrawnTexts(grid, 0, c.col);
            ASSERT_EQ(drawn.size(), 1u) << c.value << " in " << width;
            const wxString& shown = drawn[0];
            if (width == 300) {
                EXPECT_EQ(shown, c.whole);
                continue;
            }
            // The start of the value, never all of it, and the mark.
            EXPECT_TRUE(shown.EndsWith(ellipsis)) << shown << " for " << c.value;
            const wxString part = shown.Left(shown.length() - 1);
            EXPECT_LT(part.length(), wxString(c.whole).length()) << shown;
            // Holds for right-aligned values as well: it is the end of a number that is lost,
            // never its leading digits.
            EXPECT_TRUE(wxString(c.whole).StartsWith(part)) << shown << " for " << c.value;
            wxClientDC dc(grid->GetGridWindow());
            // The text must be measured in the cell's font, or the width would not be comparable
            // with what was drawn.
            dc.SetFont(grid->GetCellFont(0, c.col));
            // The mark is part of the measured text: the part and the mark together have to fit,
            // with 2 pixels to spare.
            EXPECT_LE(dc.GetTextExtent(shown).x, width - 2) << shown;
        }
    }

    // A text runs on into its empty neighbours and is cut, marked, where the
    // grid ends.
    grid->SetCellValue(1, 4, "a text far wider than the two columns it may use");
    grid->SetColSize(4, 60);
    grid->SetColSize(5, 60);
    const std::vector<wxString> drawn = DrawnTexts(grid, 1, 4);
    ASSERT_FALSE(drawn.empty());
    // The text may be drawn in several pieces, so each is checked alone: it starts at the
    // beginning of the text and ends with the mark.
    for (const wxString& piece : drawn) {
        EXPECT_TRUE(piece.EndsWith(ellipsis)) << piece;
        EXPECT_TRUE(wxString("a text far wider than the two columns it may use")
                        .StartsWith(piece.Left(piece.length() - 1)))
            << piece;
        // Keeps a piece that is little more than the mark from passing.
        EXPECT_GT(piece.length(), 10u) << piece;
    }
}

TEST_F(GridFixture, ScrollingStepByStepPaintsWhatAFullRepaintPaints)
{
    grid->SetTable(new VirtualTable(100000, 30), true);
    grid->SetGridCursor(3, 2);
    // A column with a width of its own makes the column positions uneven, so they are not a plain
    // multiple of the default width.
    grid->SetColSize(4, 130);
    Pump(100);
    for (int i = 1; i <= 7; ++i) {
        grid->Scroll(i / 3, i);
        // Paints after every step. Without the updates the scrolls could be gathered into one
        // repaint, and moving already painted pixels would not be tested.
        grid->GetGridWindow()->Update();
        grid->GetGridRowLabelWindow()->Update();
        grid->GetGridColLabelWindow()->Update();
    }
    // Back up from row 7 to row 4, so that strips are uncovered at the top as well as at the
    // bottom.
    for (int i = 6; i >= 4; --i) {
        grid->Scroll(2, i);
        grid->GetGridWindow()->Update();
    }
    wxImage stepped = Shot(grid, "grid-scrolled-steps.png");
    // The first picture must be taken before this call, since a full refresh would wipe out
    // whatever the steps left behind.
    grid->Refresh();
    wxImage full = Shot(grid, "grid-scrolled-full.png");
    ASSERT_TRUE(stepped.IsOk() && full.IsOk());
    ASSERT_EQ(stepped.GetSize(), full.GetSize());
    // The toolkit's overlay scroll bars fade in and out along the right and
    // bottom edges; the cells and labels must match everywhere else.
    int differ = 0;
    for (int y = 0; y < full.GetHeight() - 12; ++y)
        for (int x = 0; x < full.GetWidth() - 12; ++x)
            // Line ends at the window's edge may be smoothed a shade apart.
            if (std::abs(stepped.GetRed(x, y) - full.GetRed(x, y)) > 16 ||
                std::abs(stepped.GetGreen(x, y) - full.GetGreen(x, y)) > 16 ||
                std::abs(stepped.GetBlue(x, y) - full.GetBlue(x, y)) > 16)
                ++differ;
    EXPECT_EQ(differ, 0);
    int vx, vy;
    grid->GetViewStart(&vx, &vy);
    // Confirms that the scrolling really took place; two pictures of an unmoved grid would match
    // as well.
    EXPECT_EQ(vy, 4);
    EXPECT_EQ(vx, 2);
}

namespace {

// Paints the grid's cells and lines into an image, as its window does.
wxImage PaintCells(wxGrid* grid)
{
    wxSize size = grid->GetGridWindow()->GetClientSize();
    wxBitmap bmp(size);
    {
        // The device context must let go of the bitmap before it is converted, hence the inner
        // block.
        wxMemoryDC mem(bmp);
        mem.SetBackground(*wxBLACK_BRUSH);
        mem.Clear();
        // Shifts the drawing by the scroll position, so that the cells land where the window would
        // show them.
        grid->PrepareDC(mem);
        wxRegion region(0, 0, size.x, size.y);
        grid->DrawGridCellArea(mem, grid->CalcCellsExposed(region));
        // Drawn after the cells, whose backgrounds could otherwise cover the lines.
        grid->DrawAllGridLines(mem, region);
    }
    return bmp.ConvertToImage();
}

}  // namespace

// Texts are drawn directly the first time and from kept pictures after;
// both must look the same, on every background, cut to their cells, and a
// text running into a neighbour must leave that neighbour's background.
TEST_F(GridFixture, KeptTextPicturesPaintWhatDirectTextPaints)
{
    grid->CreateGrid(6, 4);
    // Without label areas the cells start at the window's corner and have more room, so all six
    // rows can be seen.
    grid->SetRowLabelSize(0);
    grid->SetColLabelSize(0);
    const wxColour yellow(255, 255, 160), blue(40, 60, 200);
    grid->SetCellValue(0, 0, "plain");
    grid->SetCellValue(0, 1, "on yellow");
    grid->SetCellBackgroundColour(0, 1, yellow);
    grid->SetCellValue(1, 0, "white on blue");
    grid->SetCellBackgroundColour(1, 0, blue);
    grid->SetCellTextColour(1, 0, *wxWHITE);
    // Two long texts with different neighbours: the filled one in this row forces a cut, the empty
    // one in row 3 lets the text run on over another background.
    grid->SetCellValue(2, 0, "a text much wider than its cell, cut at the border");
    grid->SetCellValue(2, 1, "full");
    grid->SetCellValue(3, 0, "a text much wider than its cell runs on");
    grid->SetCellBackgroundColour(3, 1, yellow);  // empty, other background
    grid->SetCellValue(4, 2, "selected");
    grid->SelectBlock(4, 2, 5, 3);
    Pump(50);

    // The pumped window paints may already have left pictures behind. Clearing them makes sure the
    // next paint draws the text directly.
    vzgrid::text::Clear();
    wxImage direct = PaintCells(grid);
    vzgrid::text::Flush();  // as the grid's windows do after each paint
    wxImage kept = PaintCells(grid);
    ASSERT_EQ(direct.GetSize(), kept.GetSize());
    // Counts pixels that differ by more than 40 in a channel; smaller differences at the smoothed
    // edges of letters are accepted, a missing or shifted letter is not.
    int differ = 0;
    for (int y = 0; y < direct.GetHeight(); ++y)
        for (int x = 0; x < direct.GetWidth(); ++x)
            if (std::abs(direct.GetRed(x, y) - kept.GetRed(x, y)) > 40 ||
                std::abs(direct.GetGreen(x, y) - kept.GetGreen(x, y)) > 40 ||
                std::abs(direct.GetBlue(x, y) - kept.GetBlue(x, y)) > 40)
                ++differ;
    EXPECT_EQ(differ, 0);

    // The overflowing text's neighbour keeps its own colour around the ink;
    // the cut text leaves the filled neighbour alone.
    auto count = [&](const wxRect& r, const wxColour& c) {
        int n = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                n += PixelAt(kept, x, y) == c;
        return n;
    };
    wxRect neighbour = grid->CellToRect(3, 1);
    neighbour.Deflate(1);
    // More than half, as the ink and its smoothed edges take up the rest.
    EXPECT_GT(count(neighbour, yellow), neighbour.width * neighbour.height / 2);
    // A text picture carrying its own cell's white background along would leave white pixels here.
    EXPECT_EQ(count(neighbour, *wxWHITE), 0);
    wxRect full = grid->CellToRect(2, 1);
    full.x += 40;  // right of the neighbour's own "full"
    full.width -= 42;
    full.Deflate(0, 2);
    // Every pixel must have the plain background, so even a faint trace of the cut text fails. The
    // strip avoids the grid line by 2 pixels on the right.
    EXPECT_EQ(count(full, grid->GetDefaultCellBackgroundColour()), full.width * full.height);

    // Grid lines on the last pixel row and column of each cell.
    const wxColour line = grid->GetGridLineColour();
    // The end of a column or row is the first pixel of the next one, so the line lies one before
    // it. The grid is not scrolled, so grid and image coordinates agree.
    int right = grid->GetColRight(0) - 1, bottom = grid->GetRowBottom(0) - 1;
    EXPECT_EQ(PixelAt(kept, right, 3), line);
    EXPECT_EQ(PixelAt(kept, 3, bottom), line);
    // One pixel further in the line's colour must be gone, which shows that the lines are a single
    // pixel thick.
    EXPECT_NE(PixelAt(kept, right - 1, 3), line);
    EXPECT_NE(PixelAt(kept, 3, bottom - 1), line);
}
