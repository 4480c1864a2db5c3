// The grid driven by simulated keys and mouse: cursor moves and row
// validation, in-place editing, resizing by dragging, and the object
// editors' grid with its check-box cells.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "grid/ez_grid.h"
#include "grid/grid.h"
#include "support/gui_helpers.h"
#include "support/toolkit_log.h"

using namespace vzgrid;

namespace {

// A grid whose row validation the test decides, and which records what the
// cursor cell held when it was asked.
class CheckedGrid : public wxGrid {
public:
    CheckedGrid(wxWindow* parent) : wxGrid(parent, wxID_ANY, wxDefaultPosition, wxSize(600, 400)) {}
    // The row and the cursor cell's text are recorded before anything can throw, so a call that
    // ends in the exception still shows up in asked and valueSeen.
    bool DoValidation(int row) override
    {
        asked.push_back(row);
        valueSeen = GetCellValue(GetGridCursor());
        if (throwOnce) {
            // The flag has to drop before the throw, since nothing after it runs; the next call
            // then answers with valid again.
            throwOnce = false;
            throw std::runtime_error("the write-back failed unexpectedly");
        }
        return valid;
    }
    bool valid = true;
    bool throwOnce = false;
    // Rows in the order they were asked about. Tests clear this before an action and compare it
    // with a one-element list, so a second query during the same move fails as surely as a missing
    // one.
    std::vector<int> asked;
    // Holds the text from the latest call; an earlier one is overwritten.
    wxString valueSeen;
};

// Gives each test a shown, focused 40 by 6 grid and helpers that send real input through the
// simulator. The simulated events arrive through the event loop, so the helpers pump it after
// acting; a check made without pumping would look at the grid before it had handled the input.
class InputFixture : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "input", wxPoint(0, 0), wxSize(640, 440));
        grid = new CheckedGrid(frame);
        grid->CreateGrid(40, 6);
        // Cell texts name their place, for instance "4.1" at row 4, column 1. No cell starts
        // empty, so a Ctrl+arrow move finds gaps only where a test makes them.
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 6; ++c)
                grid->SetCellValue(r, c, wxString::Format("%d.%d", r, c));
        frame->Show();
        frame->Raise();
        Pump(60);
        // Simulated keys go to whichever window has the focus, so the cell area must hold it
        // before the first Key call.
        Focus(grid->GetGridWindow());
        // The event is logged before a veto is applied, so a refused change still appears in
        // events. The handlers skip their events so that other handlers get them too.
        grid->Bind(wxEVT_GRID_CELL_CHANGE, [this](wxGridEvent& e) {
            events.push_back(wxString::Format("change %d,%d", e.GetRow(), e.GetCol()));
            if (vetoChange)
                e.Veto();
            e.Skip();
        });
        grid->Bind(wxEVT_GRID_EDITOR_HIDDEN, [this](wxGridEvent& e) {
            events.push_back(wxString::Format("hidden %d,%d", e.GetRow(), e.GetCol()));
            e.Skip();
        });
        grid->Bind(wxEVT_GRID_COL_SIZE, [this](wxGridSizeEvent& e) {
            events.push_back(wxString::Format("colsize %d", e.GetRowOrCol()));
            e.Skip();
        });
        grid->Bind(wxEVT_GRID_ROW_SIZE, [this](wxGridSizeEvent& e) {
            events.push_back(wxString::Format("rowsize %d", e.GetRowOrCol()));
            e.Skip();
        });
    }
    // Destroying a frame is deferred to the event loop, so pumping lets the frame and its child
    // grid really go before the next test creates its own.
    void TearDown() override
    {
        frame->Destroy();
        Pump(20);
    }
    static void Pump(int ms) { vz::test::Pump(ms); }
    static void Focus(wxWindow* win)
    {
        win->SetFocus();
        Pump(40);
    }
    void Key(int key, int modifiers = wxMOD_NONE)
    {
        sim.Char(key, modifiers);
        Pump(40);
    }
    // The simulator takes screen coordinates, hence the conversion from the window's client area.
    // The modifiers are pressed by themselves around the click and released before pumping, so
    // they don't leak into later input.
    void Click(wxWindow* win, const wxPoint& client, int modifiers = wxMOD_NONE)
    {
        sim.MouseMove(win->ClientToScreen(client));
        Pump(20);
        if (modifiers != wxMOD_NONE)
            sim.KeyDown(0, modifiers);
        sim.MouseClick();
        if (modifiers != wxMOD_NONE)
            sim.KeyUp(0, modifiers);
        Pump(60);
    }
    // The middle of a cell in the cell area's client coordinates.
    wxPoint CellPoint(int row, int col)
    {
        // CellToRect gives a position in the whole scrolled area, which has to be shifted by the
        // scroll offset to fit the window. The result holds only until the grid scrolls, and a
        // cell out of view gives a point outside the window.
        wxRect r = grid->CellToRect(row, col);
        wxPoint p;
        grid->CalcScrolledPosition(r.x + r.width / 2, r.y + r.height / 2, &p.x, &p.y);
        return p;
    }
    // GetCellEditor hands out a counted reference, which is given back before returning. The
    // control belongs to the editor, so callers must not delete it. The result is null when the
    // editor's control is not a text control.
    wxTextCtrl* EditorText()
    {
        wxGridCellEditor* editor = grid->GetCellEditor(grid->GetGridCursorRow(), grid->GetGridCursorCol());
        wxTextCtrl* text = wxDynamicCast(editor->GetControl(), wxTextCtrl);
        editor->DecRef();
        return text;
    }

    wxFrame* frame = nullptr;
    CheckedGrid* grid = nullptr;
    wxUIActionSimulator sim;
    // Filled by the handlers bound in SetUp. Tests clear it just before the action of interest and
    // compare the whole list, so order and unexpected extras count.
    std::vector<wxString> events;
    bool vetoChange = false;
};

}  // namespace

// Validation refuses first, to show which moves are held back and which are not, and accepts in
// the last part. The steps share one grid, so each relies on the cursor position left by the one
// before.
TEST_F(InputFixture, FailedValidationKeepsTheCursorOnItsRowWhateverMovesIt)
{
    grid->SetGridCursor(5, 2);
    grid->valid = false;

    // Row 5 lies far enough from both ends that every key here would leave it if allowed, so an
    // unmoved cursor can't be put down to the edge of the grid.
    const struct {
        const char* what;
        int key, modifiers;
    } keys[] = {
        {"Down", WXK_DOWN, wxMOD_NONE},
        {"Up", WXK_UP, wxMOD_NONE},
        {"Page Down", WXK_PAGEDOWN, wxMOD_NONE},
        {"Page Up", WXK_PAGEUP, wxMOD_NONE},
        {"Return", WXK_RETURN, wxMOD_NONE},
        {"keypad Enter", WXK_NUMPAD_ENTER, wxMOD_NONE},
        {"Ctrl+Down", WXK_DOWN, wxMOD_CONTROL},
        {"Ctrl+Up", WXK_UP, wxMOD_CONTROL},
        {"Ctrl+End", WXK_END, wxMOD_CONTROL},
        {"Ctrl+Home", WXK_HOME, wxMOD_CONTROL},
    };
    for (const auto& k : keys) {
        grid->asked.clear();
        Key(k.key, k.modifiers);
        EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(5, 2)) << k.what;
        // The row asked about is the one being left, not the target, and it is asked about once
        // per key.
        EXPECT_EQ(grid->asked, std::vector<int>{5}) << k.what;
    }

    grid->asked.clear();
    grid->SetGridCursor(9, 2);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(5, 2)) << "programmatic move";
    EXPECT_EQ(grid->asked, std::vector<int>{5});

    // The row still fails validation here. That these moves succeed shows that moving within a row
    // does not depend on it.
    grid->SetGridCursor(5, 4);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(5, 4)) << "same row, programmatic";
    Key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(5, 3)) << "Shift+Tab stays in the row";
    Key(WXK_TAB);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(5, 4)) << "Tab stays in the row";

    wxWindow* rowLabels = grid->GetGridRowLabelWindow();
    wxWindow* colLabels = grid->GetGridColLabelWindow();
    // The points are worked out once, before the presses, and stay right because the refused moves
    // leave the grid where it is. Label points combine the middle of the label strip with a cell's
    // coordinate along the other axis: row 3's label uses the y of cell (3, 0).
    const struct {
        const char* what;
        wxWindow* win;
        wxPoint point;
    } presses[] = {
        {"cell of another row", grid->GetGridWindow(), CellPoint(2, 1)},
        {"row label", rowLabels, wxPoint(grid->GetRowLabelSize() / 2, CellPoint(3, 0).y)},
        {"column label", colLabels, wxPoint(CellPoint(0, 1).x, grid->GetColLabelSize() / 2)},
        {"corner", grid->GetGridCornerLabelWindow(), wxPoint(10, 10)},
    };
    for (const auto& p : presses) {
        grid->asked.clear();
        Click(p.win, p.point);
        EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(5, 4)) << p.what;
        // A refused press on a label or the corner must not select the row, column or grid either.
        EXPECT_FALSE(grid->IsSelection()) << p.what;
        EXPECT_EQ(grid->asked, std::vector<int>{5}) << p.what;
    }

    Focus(grid->GetGridWindow());
    Click(grid->GetGridWindow(), CellPoint(5, 1));
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(5, 1)) << "click in the same row";

    // Once the row validates, each move asks exactly once.
    grid->valid = true;
    // The expected row follows from where the previous step landed: Down leaves row 5, the click
    // leaves 6, Ctrl+End leaves 2 and the corner press leaves 39.
    grid->asked.clear();
    Key(WXK_DOWN);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(6, 1));
    EXPECT_EQ(grid->asked, std::vector<int>{5});
    grid->asked.clear();
    Click(grid->GetGridWindow(), CellPoint(2, 3));
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(2, 3));
    EXPECT_EQ(grid->asked, std::vector<int>{6});
    grid->asked.clear();
    Key(WXK_END, wxMOD_CONTROL);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(39, 5));
    EXPECT_EQ(grid->asked, std::vector<int>{2});
    grid->asked.clear();
    Click(grid->GetGridCornerLabelWindow(), wxPoint(10, 10));
    EXPECT_EQ(grid->asked, std::vector<int>{39});
    EXPECT_TRUE(grid->IsInSelection(0, 0));
    EXPECT_TRUE(grid->IsInSelection(39, 5));
}

// A validation that throws (the application's last resort reports it) must
// not leave the grid deaf: the next keys move and validate again.
TEST_F(InputFixture, KeysStillMoveAfterAValidationThrew)
{
    grid->SetGridCursor(5, 2);
    grid->throwOnce = true;
    // The event is handed straight to the grid's handler so that the exception comes back to
    // EXPECT_THROW. Sent through the simulator, it would surface inside the event loop instead.
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DOWN;
    down.SetEventObject(grid);
    EXPECT_THROW(grid->GetEventHandler()->ProcessEvent(down), std::runtime_error);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(5, 2));

    grid->asked.clear();
    Focus(grid->GetGridWindow());
    // The throw has used up throwOnce and valid is still true, so this key asks about row 5 once
    // and then moves.
    Key(WXK_DOWN);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(6, 2));
    EXPECT_EQ(grid->asked, std::vector<int>{5});
    Key(WXK_TAB);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(6, 3));
}

TEST_F(InputFixture, KeysMoveTheCursorByCellBlockAndPage)
{
    for (int r = 10; r < 14; ++r)
        grid->SetCellValue(r, 0, wxString());  // a gap in column 0: rows 10 to 13
    grid->SetGridCursor(3, 0);
    // Each step starts where the last one ended, beginning at (3, 0). Column 0 is filled in rows 0
    // to 9 and from 14 on, so Ctrl+Down stops at 9, the end of the run, then jumps the gap to 14,
    // and Ctrl+Up comes back to 9. A row of -1 means that no exact target is given.
    const struct {
        const char* what;
        int key, modifiers;
        int row, col;
    } steps[] = {
        {"Ctrl+Down inside a run", WXK_DOWN, wxMOD_CONTROL, 9, 0},
        {"Ctrl+Down at the end of a run", WXK_DOWN, wxMOD_CONTROL, 14, 0},
        {"Ctrl+Up at the start of a run", WXK_UP, wxMOD_CONTROL, 9, 0},
        {"Ctrl+Right", WXK_RIGHT, wxMOD_CONTROL, 9, 5},
        {"Left", WXK_LEFT, wxMOD_NONE, 9, 4},
        {"Return", WXK_RETURN, wxMOD_NONE, 10, 4},
        {"Page Down", WXK_PAGEDOWN, wxMOD_NONE, -1, 4},
        {"Ctrl+Home", WXK_HOME, wxMOD_CONTROL, 0, 0},
        {"Up on row 0", WXK_UP, wxMOD_NONE, 0, 0},
    };
    for (const auto& s : steps) {
        // How far a page reaches depends on the window and row heights, so Page Down is only
        // required to move more than five rows.
        int before = grid->GetGridCursorRow();
        Key(s.key, s.modifiers);
        if (s.row >= 0)
            EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(s.row, s.col)) << s.what;
        else
            EXPECT_GT(grid->GetGridCursorRow(), before + 5) << s.what;
    }

    // Shift+Down three times, then releasing Shift: one block, cursor kept.
    grid->SetGridCursor(2, 1);
    events.clear();
    int ranges = 0;
    grid->Bind(wxEVT_GRID_RANGE_SELECT, [&](wxGridRangeSelectEvent& e) {
        if (e.Selecting()) {
            ++ranges;
            // Three steps down from row 2 end at row 5, and the event must cover the whole block
            // at once, not the last step.
            EXPECT_EQ(e.GetTopLeftCoords(), wxGridCellCoords(2, 1));
            EXPECT_EQ(e.GetBottomRightCoords(), wxGridCellCoords(5, 1));
        }
        e.Skip();
    });
    // Shift is held as a key of its own because its release is what is being tested: the range
    // event is expected then, not during the arrow presses.
    sim.KeyDown(WXK_SHIFT);
    for (int i = 0; i < 3; ++i) {
        sim.KeyDown(WXK_DOWN);
        sim.KeyUp(WXK_DOWN);
    }
    Pump(40);
    EXPECT_EQ(ranges, 0);
    sim.KeyUp(WXK_SHIFT);
    Pump(60);
    EXPECT_EQ(ranges, 1);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(2, 1));
    EXPECT_TRUE(grid->IsInSelection(5, 1));
    EXPECT_FALSE(grid->IsInSelection(6, 1));
}

// The drag begins on the cursor cell and passes through the middles of (1, 2), (2, 3) and (3, 4),
// which makes the final block "1,1-3,4". The selection shows while dragging, but the range event
// comes once, on release, and the cursor stays at the starting cell.
TEST_F(InputFixture, DraggingOverCellsSelectsTheBlockOnRelease)
{
    grid->SetGridCursor(1, 1);
    std::vector<wxString> ranges;
    grid->Bind(wxEVT_GRID_RANGE_SELECT, [&](wxGridRangeSelectEvent& e) {
        if (e.Selecting())
            ranges.push_back(wxString::Format("%d,%d-%d,%d", e.GetTopRow(), e.GetLeftCol(),
                                              e.GetBottomRow(), e.GetRightCol()));
        e.Skip();
    });
    wxWindow* cells = grid->GetGridWindow();
    sim.MouseMove(cells->ClientToScreen(CellPoint(1, 1)));
    Pump(20);
    sim.MouseDown();
    Pump(20);
    // Three pixels change nothing.
    sim.MouseMove(cells->ClientToScreen(CellPoint(1, 1) + wxPoint(3, 3)));
    Pump(20);
    EXPECT_FALSE(grid->IsSelection());
    for (int row = 1; row <= 3; ++row) {
        sim.MouseMove(cells->ClientToScreen(CellPoint(row, row + 1)));
        Pump(20);
    }
    EXPECT_TRUE(grid->IsSelection());
    EXPECT_TRUE(ranges.empty());
    sim.MouseUp();
    Pump(60);
    EXPECT_EQ(ranges, std::vector<wxString>{"1,1-3,4"});
    EXPECT_TRUE(grid->IsInSelection(3, 4));
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(1, 1));
    // A press on the cursor cell that turns into a drag must not open its editor.
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
}

TEST_F(InputFixture, ParentSeesKeysFirstAndReadOnlyGridsMoveOnSpace)
{
    grid->SetGridCursor(2, 2);
    bool swallow = true;
    int seen = 0;
    // Not skipping the event ends its processing here, so the cursor stays put although the key
    // was seen. Once skipped, the same key moves the grid's cursor.
    frame->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
        ++seen;
        if (!swallow)
            e.Skip();
    });
    Key(WXK_DOWN);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(2, 2));
    swallow = false;
    Key(WXK_DOWN);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(3, 2));

    // With editing off, Space steps one cell to the right, from (3, 2) to (3, 3), and F2 opens
    // nothing.
    grid->EnableEditing(false);
    Key(WXK_SPACE);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(3, 3));
    Key(WXK_F2);
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
}

TEST_F(InputFixture, AnOpenEditorSurvivesAColumnResize)
{
    grid->SetGridCursor(0, 1);
    Key('q');
    ASSERT_TRUE(grid->IsCellEditControlEnabled());
    wxWindow* colLabels = grid->GetGridColLabelWindow();
    // One pixel inside the right border of column 1, where a press takes hold of the edge.
    wxPoint edge(grid->GetColRight(1) - 1, 10);
    sim.MouseMove(colLabels->ClientToScreen(edge));
    Pump(30);
    sim.MouseDown();
    Pump(20);
    sim.MouseMove(colLabels->ClientToScreen(edge + wxPoint(40, 0)));
    Pump(30);
    sim.MouseUp();
    Pump(60);
    EXPECT_GT(grid->GetColSize(1), 100);
    EXPECT_TRUE(grid->IsCellEditControlEnabled());
    EXPECT_TRUE(grid->IsCellEditControlShown());
    // The typed text is in the table by now even though the editor is still open.
    EXPECT_EQ(grid->GetCellValue(0, 1), "q");
    EXPECT_GE(EditorText()->GetSize().GetWidth(), grid->GetColSize(1) - 4);
}

TEST_F(InputFixture, TypingEditsTheCellAndEscapeOrAVetoRestoresIt)
{
    grid->SetGridCursor(4, 1);
    Key('x');
    ASSERT_TRUE(grid->IsCellEditControlEnabled());
    EXPECT_EQ(EditorText()->GetValue(), "x");
    // Cleared after the editor has opened, so the log covers just the closing. Escape saves
    // nothing, so "hidden" comes without a "change".
    events.clear();
    Key(WXK_ESCAPE);
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    EXPECT_EQ(grid->GetCellValue(4, 1), "4.1");
    EXPECT_EQ(events, std::vector<wxString>{"hidden 4,1"});

    Focus(grid->GetGridWindow());
    Key('y');
    events.clear();
    Key(WXK_RETURN);
    EXPECT_EQ(grid->GetCellValue(4, 1), "y");
    // The order is part of the check. Return reports the change before the editor is hidden, while
    // Tab further down reports hidden first, so a handler can't assume one order for both keys.
    EXPECT_EQ(events, (std::vector<wxString>{"change 4,1", "hidden 4,1"}));
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(5, 1));

    // The row is validated with the typed value already in the table.
    Focus(grid->GetGridWindow());
    Key('z');
    grid->valid = false;
    Key(WXK_RETURN);
    EXPECT_EQ(grid->valueSeen, "z");
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(5, 1));
    // A refused row holds the cursor but does not undo the save: the cell keeps "z".
    EXPECT_EQ(grid->GetCellValue(5, 1), "z");
    // The refusal left the cursor held on this cell, so validation is restored and the editor
    // closed before the veto case starts.
    grid->valid = true;
    grid->DisableCellEditControl();

    Focus(grid->GetGridWindow());
    vetoChange = true;
    Key('w');
    events.clear();
    Key(WXK_TAB);
    EXPECT_EQ(events, (std::vector<wxString>{"hidden 5,1", "change 5,1"}));
    // The vetoed "w" is dropped and the cell returns to "z". The veto concerns the value alone, so
    // Tab still moves the cursor to column 2.
    EXPECT_EQ(grid->GetCellValue(5, 1), "z");
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(5, 2));
}

TEST_F(InputFixture, DraggingAnEdgeBelowTheMinimumGivesTheMinimum)
{
    wxWindow* colLabels = grid->GetGridColLabelWindow();
    wxWindow* rowLabels = grid->GetGridRowLabelWindow();
    const int minWidth = grid->GetColMinimalWidth(1);
    const int minHeight = grid->GetRowMinimalHeight(2);
    // Both targets ask for less than the minimum: the column's edge is pulled to 3 pixels from its
    // left side, and the row's edge to 8 pixels above its own top, which would give a negative
    // height.
    const struct {
        const char* what;
        wxWindow* win;
        wxPoint edge, to;
        const char* event;
    } drags[] = {
        {"column", colLabels, wxPoint(grid->GetColRight(1) - 1, 10),
         wxPoint(grid->GetColLeft(1) + 3, 10), "colsize 1"},
        {"row", rowLabels, wxPoint(10, grid->GetRowBottom(2) - 1),
         wxPoint(10, grid->GetRowTop(2) - 8), "rowsize 2"},
    };
    for (const auto& d : drags) {
        events.clear();
        sim.MouseMove(d.win->ClientToScreen(d.edge));
        Pump(30);
        sim.MouseDown();
        Pump(30);
        for (int step = 1; step <= 4; ++step) {
            // Moves in quarters, so the grid sees a drag and not one jump. Multiplying before
            // dividing makes step 4 land exactly on the target.
            wxPoint p = d.edge + (d.to - d.edge) * step / 4;
            sim.MouseMove(d.win->ClientToScreen(p));
            Pump(30);
        }
        sim.MouseUp();
        Pump(60);
        // Four moves and a release give one size event, not one per move.
        EXPECT_EQ(events, std::vector<wxString>{d.event}) << d.what;
    }
    EXPECT_EQ(grid->GetColSize(1), minWidth);
    EXPECT_EQ(grid->GetRowSize(2), minHeight);

    // A press and release on an edge without moving keeps the width.
    grid->SetColSize(3, 90);
    events.clear();
    sim.MouseMove(colLabels->ClientToScreen(wxPoint(grid->GetColRight(3) - 1, 10)));
    Pump(30);
    sim.MouseClick();
    Pump(60);
    // The size event is sent even though the width stays at 90, so a handler can't take it as
    // proof of a change.
    EXPECT_EQ(events, std::vector<wxString>{"colsize 3"});
    EXPECT_EQ(grid->GetColSize(3), 90);
}

TEST(EzGridWindow, OneClickOpensTheEditorAndTellsItThePoint)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "ez", wxPoint(0, 0), wxSize(500, 400));
    EzGrid* grid = new EzGrid(frame, wxID_ANY, wxDefaultPosition, wxSize(500, 400), 0xc8000000,
                              "ez");
    grid->CreateGrid(500, 3);
    EXPECT_TRUE(grid->DoValidation(0));
    // Sizers see a small best size however many rows the grid holds (a size
    // given at construction still counts as the minimum).
    EzGrid* unsized = new EzGrid(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0xc8000000, "ez");
    unsized->CreateGrid(500, 3);
    EXPECT_EQ(unsized->GetBestSize(), wxSize(100, 80));
    unsized->Destroy();
    EXPECT_GT(grid->GetColLabelSize(), 6);
    EXPECT_EQ(grid->GetDefaultRowSize(), grid->GetColLabelSize() - 2);

    // The starting -1 values show whether the grid wrote anything. The editor carries this array's
    // address as its client data, so the array must last as long as the editor may be opened.
    int point[2] = {-1, -1};
    wxGridCellTextEditor* pointed = new wxGridCellTextEditor;
    pointed->SetClientData(point);
    grid->SetCellEditor(3, 2, pointed);
    frame->Show();
    vz::test::Pump(60);
    grid->GetGridWindow()->SetFocus();
    vz::test::Pump(40);

    wxUIActionSimulator sim;
    auto click = [&](int row, int col) {
        // The scroll offset is left out because the clicked cells are in the first rows of a grid
        // that has not been scrolled. The screen point is returned for comparison with what the
        // editor was told.
        wxRect r = grid->CellToRect(row, col);
        wxPoint screen = grid->GetGridWindow()->ClientToScreen(
            wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        sim.MouseMove(screen);
        vz::test::Pump(20);
        sim.MouseClick();
        vz::test::Pump(80);
        return screen;
    };

    click(2, 1);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(2, 1));
    EXPECT_TRUE(grid->IsCellEditControlEnabled());

    wxPoint screen = click(3, 2);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(3, 2));
    EXPECT_TRUE(grid->IsCellEditControlEnabled());
    EXPECT_NEAR(point[0], screen.x, 1);
    EXPECT_NEAR(point[1], screen.y, 1);

    // A click on a selected cell of the first column leaves the grid
    // without selection; the taken selection object goes with the grid.
    grid->DisableCellEditControl();
    grid->SelectRow(1);
    click(1, 0);
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(1, 0));
    EXPECT_FALSE(grid->IsSelection());
    grid->SelectAll();
    // SelectAll having no effect tells a missing selection object from one that was merely
    // cleared.
    EXPECT_FALSE(grid->IsInSelection(2, 2));

    // A vetoed cursor move opens nothing.
    grid->Bind(wxEVT_GRID_SELECT_CELL, [](wxGridEvent& e) { e.Veto(); });
    click(0, 0);
    // The handler refuses the move to (0, 0), so the cursor stays where the previous click left
    // it.
    EXPECT_EQ(grid->GetGridCursor(), wxGridCellCoords(1, 0));
    EXPECT_FALSE(grid->IsCellEditControlEnabled());

    frame->Destroy();
    vz::test::Pump(20);
}

// A check-box cell of the object editors' grid shows its value while its box
// is open as it does closed, and the cell holds what the box shows at every
// moment: a statement built from the grid while the box is still open (Show
// SQL, Apply) gets the value the user sees. The toolkit stays quiet.
TEST(EzGridWindow, ACheckBoxCellShowsAndHoldsItsValueWhileItsBoxIsOpen)
{
    // Declared first so that it is destroyed last and covers the whole test.
    vz::test::FailOnToolkitComplaints quiet;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "ez", wxPoint(0, 0), wxSize(500, 300));
    EzGrid* grid = new EzGrid(frame, wxID_ANY, wxDefaultPosition, wxSize(500, 300), 0xc8000000, "ez");
    grid->CreateGrid(4, 3);
    grid->SetColSize(1, 60);
    auto* attr = new wxGridCellAttr;
    attr->SetEditor(new wxGridCellBoolEditor);
    attr->SetRenderer(new wxGridCellBoolRenderer);
    attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    grid->SetColAttr(1, attr);
    // Row 2 is the closed, ticked cell to compare with, row 3 stays empty as its unticked
    // counterpart, and row 0 is the one being operated.
    grid->SetCellValue(2, 1, wxGridCellBoolEditor::TrueText());
    std::vector<wxString> changes;
    grid->Bind(wxEVT_GRID_CELL_CHANGE, [&](wxGridEvent& e) {
        // Reads the cell while the event is handled, so the list shows what the table held at that
        // moment.
        changes.push_back(grid->GetCellValue(e.GetRow(), e.GetCol()));
        e.Skip();
    });
    frame->Show();
    frame->Raise();
    vz::test::Pump(80);
    grid->GetGridWindow()->SetFocus();
    vz::test::Pump(40);

    wxSize box;
    {
        wxClientDC dc(grid->GetGridWindow());
        // GetCellAttr and GetRenderer both return counted references, which are given back once
        // the size is known.
        wxGridCellAttr* cellAttr = grid->GetCellAttr(0, 1);
        wxGridCellRenderer* renderer = cellAttr->GetRenderer(grid, 0, 1);
        box = renderer->GetBestSize(*grid, *cellAttr, dc, 0, 1);
        renderer->DecRef();
        cellAttr->DecRef();
    }
    // The dark pixels inside the box of a cell as the grid's window shows
    // it, the open box over the cell included: the tick alone.
    auto tickInk = [&](int row) {
        const wxRect cell = grid->CellToRect(row, 1);
        // Shrinks the box so that its frame isn't counted. With a box 20 wide in a 60 by 24 cell,
        // side is 20 - 6 = 14, and the area read is 12 by 12, starting 6 pixels left of and above
        // the centre.
        const int side = std::min({box.x, cell.width, cell.height}) - 2 - 4;
        const wxPoint centre(cell.x + cell.width / 2, cell.y + cell.height / 2);
        const wxRect inside(centre.x - side / 2 + 1, centre.y - side / 2 + 1, side - 2, side - 2);
        // Carries out any pending repaint now; otherwise the copy could show the cell's earlier
        // state.
        grid->GetGridWindow()->Update();
        wxBitmap bitmap(inside.GetSize());
        {
            // The inner block ends the life of the memory DC, which releases the bitmap before it
            // is converted to an image.
            wxClientDC shown(grid->GetGridWindow());
            wxMemoryDC memory(bitmap);
            memory.Blit(0, 0, inside.width, inside.height, &shown, inside.x, inside.y);
        }
        const wxImage image = bitmap.ConvertToImage();
        int dark = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100)
                    ++dark;
        return dark;
    };
    // Both reference readings must hold before the steps run, since the open box is judged against
    // them; hence ASSERT.
    const int ticked = tickInk(2);
    ASSERT_GT(ticked, 5);
    ASSERT_EQ(tickInk(3), 0);

    wxUIActionSimulator sim;
    const wxRect cell = grid->CellToRect(0, 1);
    const wxPoint middle = grid->GetGridWindow()->ClientToScreen(
        wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    // The steps build on one another. The cell starts empty and every step flips it, which is
    // where the five expected changes come from.
    const struct {
        const char* step;
        std::function<void()> act;
        bool value;
    } steps[] = {
        {"a click opens the box and ticks it", [&] { sim.MouseMove(middle); vz::test::Pump(20); sim.MouseClick(); }, true},
        {"a click on the open box", [&] { sim.MouseClick(); }, false},
        {"the space bar", [&] { sim.Char(' '); }, true},
        {"minus", [&] { sim.Char('-'); }, false},
        // Shift and "=" type "+" on the test server's keyboard.
        {"plus", [&] { sim.Char('=', wxMOD_SHIFT); }, true},
    };
    bool last = false;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        vz::test::Pump(120);
        EXPECT_TRUE(grid->IsCellEditControlShown());
        // An unticked cell holds an empty string, not a text for false.
        EXPECT_EQ(grid->GetCellValue(0, 1), s.value ? wxGridCellBoolEditor::TrueText() : wxString());
        if (s.value != last)
            EXPECT_EQ(changes.size() ? changes.back() : wxString("none"),
                      s.value ? wxGridCellBoolEditor::TrueText() : wxString());
        last = s.value;
        if (s.value)
            EXPECT_NEAR(tickInk(0), ticked, 2) << "the open box shows the tick the closed cell shows";
        else
            EXPECT_EQ(tickInk(0), 0);
    }
    EXPECT_EQ(changes.size(), 5u);
    // Closed, the cell keeps what its box showed last.
    grid->DisableCellEditControl();
    vz::test::Pump(60);
    EXPECT_EQ(grid->GetCellValue(0, 1), wxGridCellBoolEditor::TrueText());
    EXPECT_NEAR(tickInk(0), ticked, 2);
    // The last value was stored while the box was open, so closing it reports no further change.
    EXPECT_EQ(changes.size(), 5u);

    frame->Destroy();
    vz::test::Pump(20);
}
