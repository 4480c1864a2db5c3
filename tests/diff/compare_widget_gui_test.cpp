/*
 * Drives the side-by-side compare window through real windows and checks what a user would see. A
 * test runs the compare engine first, stores its rows and hands the manager to the viewer, which
 * lays them out in two panes padded to the same line count. The panes, the shared scroll bar, the
 * overview bar and the strip for the caret's row then have to agree on one position, whichever of
 * them moved first. Commands and clicks are sent as events, and the event loop is pumped before
 * results that arrive through later events are read.
 */
#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/print.h>

#include <cstdlib>

#include "core/options.h"
#include "diff/compare_widget.h"
#include "editor/print_out.h"
#include "support/default_settings.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"

namespace {

// Against the right text this gives 12 rows: 9 common, 1 changed (ename), 1 added (hiredate) and 1
// deleted (the index). The row numbers checked below depend on this order, so a line inserted in
// either text shifts them.
const char* const kLeftSql =
    "CREATE TABLE emp (\n"
    "  empno    NUMBER(4) NOT NULL,\n"
    "  ename    VARCHAR2(10),\n"
    "  job      VARCHAR2(9),\n"
    "  mgr      NUMBER(4),\n"
    "  sal      NUMBER(7,2),\n"
    "  deptno   NUMBER(2)\n"
    ");\n"
    "\n"
    "CREATE INDEX emp_job ON emp (job);\n"
    "GRANT SELECT ON emp TO app_user;\n";

const char* const kRightSql =
    "CREATE TABLE emp (\n"
    "  empno    NUMBER(4) NOT NULL,\n"
    "  ename    VARCHAR2(20),\n"
    "  job      VARCHAR2(9),\n"
    "  hiredate DATE,\n"
    "  mgr      NUMBER(4),\n"
    "  sal      NUMBER(7,2),\n"
    "  deptno   NUMBER(2)\n"
    ");\n"
    "\n"
    "GRANT SELECT ON emp TO app_user;\n";

// Holds the steps the tests share: compare, show, click, close. The temporary folder belongs to
// the fixture object, so the compared files exist until the test ends.
class CompareViewerTest : public testing::Test {
protected:
    void SetUp() override { vz::test::LoadDefaultSettings(); }

    // A viewer on two files, as the DDL compare dialog opens one.
    CompareWidget* OpenOnFiles(const char* left, const char* right)
    {
        vz::test::WriteFile(m_dir.file("left.sql"), left);
        vz::test::WriteFile(m_dir.file("right.sql"), right);
        auto* cmp = new CmpMgr;
        cmp->m_leftFile = m_dir.file("left.sql");
        cmp->m_rightFile = m_dir.file("right.sql");
        // A value-returning function cannot use ASSERT_TRUE, so a failed compare is reported here
        // and the viewer opens all the same.
        EXPECT_TRUE(cmp->compare(cmpFiles, wxString(), wxString()));
        // The rows must be stored before the viewer is built, because Show only passes the manager
        // on.
        cmp->store_diff();
        return Show(cmp);
    }

    CompareWidget* Show(CmpMgr* cmp)
    {
        // A null manager is allowed and gives an empty viewer. Otherwise the manager has to stay
        // alive while the viewer is open, since tests read it back through GetCmpMgr.
        auto* viewer = new CompareWidget(cmp, nullptr, wxID_ANY, wxDefaultPosition, wxSize(600, 500));
        // This differs from the constructor's size, so the window goes through a real resize
        // before anything is measured.
        viewer->SetSize(wxSize(900, 560));
        vz::test::Pump(200);
        return viewer;
    }

    // Sends the command straight to the viewer's handler, so it has run when this returns. No tool
    // is pressed, so the event by itself does not flip the tool's drawn state.
    static void Click(CompareWidget* viewer, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(viewer);
        viewer->GetEventHandler()->ProcessEvent(event);
    }

    // First line according to the scroll bar. It cannot pass the last page, so near the end it can
    // be smaller than the caret line.
    static int Top(CompareWidget* viewer) { return viewer->GetScrollBar()->GetThumbPosition(); }

    static void Close(CompareWidget* viewer)
    {
        // Destroy on a top-level window only queues the deletion; pumping lets it happen before
        // the next viewer opens.
        viewer->Destroy();
        vz::test::Pump(50);
    }

    vz::test::TempDir m_dir;
};

}  // namespace

TEST_F(CompareViewerTest, PaneMarkersColourWholeLines)
{
    // Turned off so that the caret line check further down proves the pane does not follow this
    // option.
    Options::AddOption("View.CurrentLine", "false");
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "panes");
    auto* pane = new DiffTextCtrl(frame, wxID_ANY, 0);
    pane->SetText("a\nb\nc\nd\n");
    // MarkerGet returns one bit per marker number. An added line carries two markers, so both bits
    // are expected together.
    const int added = (1 << DiffTextCtrl::MARKER_ADDED_BASE) | (1 << DiffTextCtrl::MARKER_ADDED);
    pane->ToggleSqlRun(0);
    EXPECT_EQ(pane->MarkerGet(0), added);
    pane->ToggleSqlRun(1);
    pane->ToggleSqlError(1);  // the error mark takes the added marks off first
    EXPECT_EQ(pane->MarkerGet(1), 1 << DiffTextCtrl::MARKER_DELETED);
    // Marking an added line as changed must also clear both added bits, leaving a single kind on
    // the line.
    pane->ToggleSqlRun(2);
    pane->ToggleSqlSelect(2);
    EXPECT_EQ(pane->MarkerGet(2), 1 << DiffTextCtrl::MARKER_CHANGED);
    // Called twice on purpose: the second call must leave the placeholder mark in place, not
    // switch it off.
    pane->ToggleDisable(3);
    pane->ToggleDisable(3);
    EXPECT_EQ(pane->MarkerGet(3), 1 << DiffTextCtrl::MARKER_PLACEHOLDER);
    EXPECT_EQ(pane->GetText(), "a\nb\nc\nd\n");

    EXPECT_TRUE(pane->GetCaretLineVisible()) << "shown whatever View.CurrentLine says";
    // A pane on its own has no visible margins; the line numbers checked in the next test appear
    // only inside the viewer.
    EXPECT_EQ(pane->GetMarginWidth(0), 0);
    EXPECT_EQ(pane->GetMarginWidth(1), 0);
    EXPECT_EQ(pane->GetMarginWidth(2), 0);
    EXPECT_EQ(pane->GetLexer(), wxSTC_LEX_SQL);

    // The explain-plan panel prints its plan text through the pane.
    wxString text;
    // Long enough to need a second page, which the page count below relies on.
    for (int i = 1; i <= 200; ++i)
        text += wxString::Format("select %d from dual;\n", i);
    pane->SetText(text);
    frame->Show();
    // The call returns while the preview is still open, so the test has to look for the window
    // among the top-level ones.
    ASSERT_TRUE(pane->ShowPrintPreviewDialog());
    vz::test::Pump(100);
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxPreviewFrame*>(w))
            preview = found;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTitle(), "Print Preview");
    EXPECT_EQ(preview->GetParent(), frame);
    wxPrintPreviewBase* pages = preview->GetControlBar()->GetPrintPreview();
    EXPECT_GE(pages->GetMaxPage(), 2);
    // The pane prints through the editor's printout, page starts and all.
    auto* printout = dynamic_cast<EditorPrintout*>(pages->GetPrintout());
    ASSERT_NE(printout, nullptr);
    // There is one start position per page, and the first page begins at position 0.
    EXPECT_EQ(static_cast<int>(printout->GetPageStarts().size()), pages->GetMaxPage());
    EXPECT_EQ(printout->GetPageStarts().front(), 0);
    // The preview is a child of the frame, so it is taken down first and given time to go before
    // its parent.
    preview->Destroy();
    vz::test::Pump(20);
    frame->Destroy();
    vz::test::Pump(20);
}

TEST_F(CompareViewerTest, ShowsTwoSqlFilesColouredByKind)
{
    CompareWidget* viewer = OpenOnFiles(kLeftSql, kRightSql);
    EXPECT_EQ(viewer->GetTitle(), "Diff Viewer");
    EXPECT_EQ(viewer->GetLeftTitle()->GetLabel(), m_dir.file("left.sql"));
    EXPECT_EQ(viewer->GetRightTitle()->GetLabel(), m_dir.file("right.sql"));

    DiffTextCtrl* left = viewer->GetLeftPane();
    DiffTextCtrl* right = viewer->GetRightPane();
    EXPECT_TRUE(left->GetReadOnly());
    EXPECT_TRUE(right->GetReadOnly());
    // Stops the test if the panes differ in length, because every row check below reads the same
    // line number on both sides.
    ASSERT_EQ(left->GetLineCount(), right->GetLineCount());

    // Rows: ename changed, hiredate added, the index deleted.
    EXPECT_EQ(left->GetLine(2), "  ename    VARCHAR2(10),\n");
    EXPECT_EQ(right->GetLine(2), "  ename    VARCHAR2(20),\n");
    // A line missing on one side is filled with an empty line, which keeps the following rows
    // level.
    EXPECT_EQ(left->GetLine(4), "\n");
    EXPECT_EQ(right->GetLine(4), "  hiredate DATE,\n");
    EXPECT_EQ(left->GetLine(10), "CREATE INDEX emp_job ON emp (job);\n");
    EXPECT_EQ(right->GetLine(10), "\n");

    const int changed = 1 << DiffTextCtrl::MARKER_CHANGED;
    const int added = (1 << DiffTextCtrl::MARKER_ADDED_BASE) | (1 << DiffTextCtrl::MARKER_ADDED);
    const int deleted = 1 << DiffTextCtrl::MARKER_DELETED;
    const int placeholder = 1 << DiffTextCtrl::MARKER_PLACEHOLDER;
    EXPECT_EQ(left->MarkerGet(2), changed);
    EXPECT_EQ(right->MarkerGet(2), changed);
    EXPECT_EQ(left->MarkerGet(4), placeholder);
    EXPECT_EQ(right->MarkerGet(4), added);
    EXPECT_EQ(left->MarkerGet(10), deleted);
    EXPECT_EQ(right->MarkerGet(10), placeholder);
    EXPECT_EQ(left->MarkerGet(0), 0);
    EXPECT_EQ(right->MarkerGet(11), 0);

    EXPECT_EQ(viewer->GetIndicator()->GetAddedLines(), 1);
    EXPECT_EQ(viewer->GetIndicator()->GetDeletedLines(), 1);
    EXPECT_EQ(viewer->GetIndicator()->GetChangedLines(), 1);
    EXPECT_EQ(viewer->GetCmpMgr()->m_added, 1);
    // The range is the pane's line count, so it includes the empty line after the last row: 12
    // rows give 13.
    EXPECT_EQ(viewer->GetScrollBar()->GetRange(), left->GetLineCount());
    EXPECT_EQ(viewer->GetSideBar()->Geometry().m_range, left->GetLineCount());
    EXPECT_EQ(viewer->GetSideBar()->GetSize().x, 20);

    // Line numbers show from the start; the tool hides them, then shows them.
    const int width = left->TextWidth(wxSTC_STYLE_LINENUMBER, "99999");
    // The margin is as wide as five digits in the line number style, whatever the length of the
    // text.
    EXPECT_EQ(left->GetMarginWidth(0), width);
    EXPECT_TRUE(viewer->GetCompareToolBar()->GetToolState(CompareWidget::ID_LINE_NUMBERS));
    Click(viewer, CompareWidget::ID_LINE_NUMBERS);
    EXPECT_EQ(left->GetMarginWidth(0), 0);
    EXPECT_EQ(right->GetMarginWidth(0), 0);
    Click(viewer, CompareWidget::ID_LINE_NUMBERS);
    EXPECT_EQ(right->GetMarginWidth(0), width);
    // Remembered instead of assuming a mode, since the test only needs the second click to undo
    // the first.
    const int space = left->GetViewWhiteSpace();
    Click(viewer, CompareWidget::ID_WHITE_SPACE);
    EXPECT_NE(left->GetViewWhiteSpace(), space);
    Click(viewer, CompareWidget::ID_WHITE_SPACE);
    EXPECT_EQ(left->GetViewWhiteSpace(), space);

    // The strip compares the caret's row character by character.
    left->GotoLine(2);
    // The strip follows the caret through events, so it is read only after the loop has run.
    vz::test::Pump(100);
    EXPECT_EQ(viewer->GetLineStrip()->GetKind(), wxChar('C'));
    EXPECT_EQ(viewer->GetLineStrip()->GetRightText(), "  ename    VARCHAR2(20),\n");
    // On the empty line after the last row it keeps what it showed.
    left->GotoLine(left->GetLineCount() - 1);
    vz::test::Pump(100);
    EXPECT_EQ(viewer->GetLineStrip()->GetKind(), wxChar('C'));
    left->GotoLine(4);
    vz::test::Pump(100);
    EXPECT_EQ(viewer->GetLineStrip()->GetKind(), wxChar('A'));

    // The strip shows the changed ename row for the picture.
    left->GotoLine(2);
    vz::test::Pump(100);
    // The PNG handler is needed both to save the picture and to load it again below.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    const char* dir = std::getenv("VZ_BINARY_DIR");
    const wxString shot = wxString(dir ? dir : ".") + "/compare_viewer.png";
    ASSERT_TRUE(vz::test::SaveScreenshot(viewer, shot));

    // The overview bar draws each row's band in the row's colour.
    wxImage image(shot, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    SideWidget* bar = viewer->GetSideBar();
    const wxPoint origin = bar->GetPosition();
    const int rows = static_cast<int>(viewer->GetCmpMgr()->m_diff.m_left.size());
    auto bandColour = [&](int row) {
        // Samples the middle of the band, 8 pixels into the 20 pixel wide bar, to keep clear of
        // the edges. Adding the bar's position turns its own pixels into those of the picture.
        const diff_layout::Band band = diff_layout::RowBand(row, rows, bar->GetClientSize().y);
        const int y = origin.y + band.top + band.height / 2;
        return wxColour(image.GetRed(origin.x + 8, y), image.GetGreen(origin.x + 8, y),
                        image.GetBlue(origin.x + 8, y));
    };
    EXPECT_EQ(bandColour(3), wxColour(0, 255, 255));   // ename changed
    EXPECT_EQ(bandColour(5), wxColour(0, 255, 0));     // hiredate added
    EXPECT_EQ(bandColour(11), wxColour(255, 0, 0));    // the index deleted
    EXPECT_EQ(bandColour(7), wxColour(255, 255, 255)); // a common row
    Close(viewer);
}

TEST_F(CompareViewerTest, NextAndPreviousDifferenceStopAtTheEnds)
{
    // 80 lines with differences on pane lines 5, 6 (changed), 40 (deleted)
    // and 78 (added, within the last page, where the scroll bar cannot go).
    wxString leftText, rightText;
    for (int i = 0; i < 80; ++i) {
        const wxString line = wxString::Format("select %d from dual;\n", i);
        if (i == 5 || i == 6) {
            leftText += line;
            rightText += wxString::Format("select %d from emp;\n", i);
        } else if (i == 40) {
            leftText += line;
        } else {
            leftText += line;
            rightText += line;
        }
        if (i == 77)
            rightText += "commit;\n";
    }
    auto* cmp = new CmpMgr;
    // No files are read for a string compare; these names only stand in for the paths.
    cmp->m_leftFile = "left text";
    cmp->m_rightFile = "right text";
    cmp->compare(cmpStrings, leftText, rightText);
    cmp->store_diff();
    CompareWidget* viewer = Show(cmp);
    DiffTextCtrl* left = viewer->GetLeftPane();
    ASSERT_EQ(viewer->GetCmpMgr()->m_diff.m_left[79].kind, wxChar('A'));

    // Nothing above the first difference.
    Click(viewer, CompareWidget::ID_PREVIOUS_DIFF);
    EXPECT_EQ(Top(viewer), 0);

    std::vector<int> visited;
    // Six clicks for four differences, so the last two show that the search stays put and does not
    // wrap round.
    for (int i = 0; i < 6; ++i) {
        Click(viewer, CompareWidget::ID_NEXT_DIFF);
        vz::test::Pump(20);
        // Records the caret, not the scroll bar, which cannot reach 78.
        visited.push_back(left->GetCurrentLine());
        EXPECT_EQ(viewer->GetRightPane()->GetCurrentLine(), left->GetCurrentLine());
    }
    // Rows 5 and 6 in turn, then 40 and 78; past the last one nothing moves.
    EXPECT_EQ(visited, (std::vector<int>{5, 6, 40, 78, 78, 78}));
    EXPECT_LT(Top(viewer), 78) << "the scroll bar stops at its last page";

    visited.clear();
    for (int i = 0; i < 4; ++i) {
        Click(viewer, CompareWidget::ID_PREVIOUS_DIFF);
        vz::test::Pump(20);
        visited.push_back(left->GetCurrentLine());
    }
    // From 6 the search starts at line 4: row 5 right above is passed over.
    EXPECT_EQ(visited, (std::vector<int>{40, 6, 6, 6}));
    Close(viewer);

    // Two identical texts: nothing coloured, zero counts, tools do nothing.
    CompareWidget* same = OpenOnFiles(kLeftSql, kLeftSql);
    EXPECT_EQ(same->GetIndicator()->GetChangedLines(), 0);
    EXPECT_EQ(same->GetIndicator()->GetAddedLines() + same->GetIndicator()->GetDeletedLines(), 0);
    for (int line = 0; line < same->GetLeftPane()->GetLineCount(); ++line)
        EXPECT_EQ(same->GetLeftPane()->MarkerGet(line), 0) << line;
    Click(same, CompareWidget::ID_NEXT_DIFF);
    Click(same, CompareWidget::ID_PREVIOUS_DIFF);
    EXPECT_EQ(same->GetLeftPane()->GetCurrentLine(), 0);
    EXPECT_EQ(Top(same), 0);
    Close(same);
}

TEST_F(CompareViewerTest, ScrollingMovesBothPanesAndTheOverviewBar)
{
    wxString leftText, rightText;
    for (int i = 0; i < 300; ++i) {
        leftText += wxString::Format("line %d\n", i);
        rightText += wxString::Format(i % 50 == 7 ? "LINE %d\n" : "line %d\n", i);
    }
    auto* cmp = new CmpMgr;
    cmp->compare(cmpStrings, leftText, rightText);
    cmp->store_diff();
    CompareWidget* viewer = Show(cmp);
    DiffTextCtrl* left = viewer->GetLeftPane();
    DiffTextCtrl* right = viewer->GetRightPane();
    EXPECT_EQ(viewer->GetScrollBar()->GetThumbSize(), left->LinesOnScreen())
        << "the thumb follows the laid-out pane";

    // The shared scroll bar.
    wxScrollEvent scroll(wxEVT_SCROLL_THUMBTRACK, CompareWidget::ID_SCROLLBAR, 120, wxVERTICAL);
    scroll.SetEventObject(viewer->GetScrollBar());
    // Setting the thumb from code sends no event, so the position is set first and the matching
    // scroll event is sent by hand.
    viewer->GetScrollBar()->SetThumbPosition(120);
    viewer->GetScrollBar()->GetEventHandler()->ProcessEvent(scroll);
    EXPECT_EQ(left->GetFirstVisibleLine(), 120);
    EXPECT_EQ(right->GetFirstVisibleLine(), 120);
    EXPECT_EQ(viewer->GetSideBar()->Geometry().m_pos, 120);

    // One pane scrolled by itself pulls the other and both bars along.
    right->SetFirstVisibleLine(200);
    // The other pane and the bars follow through the scrolled pane's own events, which need the
    // loop to run.
    vz::test::Pump(100);
    EXPECT_EQ(left->GetFirstVisibleLine(), 200);
    EXPECT_EQ(Top(viewer), 200);
    EXPECT_EQ(viewer->GetSideBar()->Geometry().m_pos, 200);

    // A click in the overview bar's top margin goes to line 0.
    SideWidget* bar = viewer->GetSideBar();
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetId(bar->GetId());
    down.SetEventObject(bar);
    down.m_x = 5;
    // The top margin is 20 pixels high, so 3 lies above the drawn rows.
    down.m_y = 3;
    bar->GetEventHandler()->ProcessEvent(down);
    vz::test::Pump(50);
    EXPECT_EQ(left->GetFirstVisibleLine(), 0);
    EXPECT_EQ(right->GetFirstVisibleLine(), 0);
    EXPECT_EQ(Top(viewer), 0);
    EXPECT_EQ(viewer->GetLineStrip()->GetKind(), wxChar('N'));

    // A click half way down shows the middle of the text.
    down.m_y = 20 + bar->GetDrawAreaHeight() / 2;
    bar->GetEventHandler()->ProcessEvent(down);
    vz::test::Pump(50);
    EXPECT_NEAR(left->GetFirstVisibleLine(), 150, 3);
    EXPECT_EQ(right->GetFirstVisibleLine(), left->GetFirstVisibleLine());
    Close(viewer);
}

// A compare the engine refuses leaves no rows: the panes say why. A viewer
// without an engine stays empty and still answers its tools.
TEST_F(CompareViewerTest, RefusedOrMissingCompare)
{
    // The two texts differ by one final line, so it is not the number of differences that makes
    // the engine refuse.
    wxString big;
    for (int i = 0; i < 50000; ++i)
        big << "x" << i << "\n";
    auto* cmp = new CmpMgr;
    EXPECT_FALSE(cmp->compare(cmpStrings, big, big + "y\n"));
    // Storing after a refused compare must be harmless and must keep the error text.
    cmp->store_diff();
    ASSERT_FALSE(cmp->LastError().empty());
    const wxString reason = cmp->LastError();
    CompareWidget* viewer = Show(cmp);
    EXPECT_EQ(viewer->GetLeftPane()->GetText(), reason);
    EXPECT_EQ(viewer->GetRightPane()->GetText(), reason);
    EXPECT_EQ(viewer->GetIndicator()->GetChangedLines(), 0);
    // With no rows to search, the click only has to return without failing.
    Click(viewer, CompareWidget::ID_NEXT_DIFF);
    Close(viewer);

    CompareWidget* empty = Show(nullptr);
    EXPECT_EQ(empty->GetLeftPane()->GetText(), "");
    EXPECT_TRUE(empty->GetLeftPane()->GetReadOnly());
    Click(empty, CompareWidget::ID_NEXT_DIFF);
    Click(empty, CompareWidget::ID_PREVIOUS_DIFF);
    Click(empty, CompareWidget::ID_LINE_NUMBERS);
    // One click on the line number tool leaves the margin at 0, as it does in a viewer with rows.
    EXPECT_EQ(empty->GetLeftPane()->GetMarginWidth(0), 0);
    Close(empty);
}
