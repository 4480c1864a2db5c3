/*
 * Builds the viewer's windows, fills two panes from one compare result and keeps the panes, the
 * scroll bar and the overview bar on the same line. The constructor runs Init for the windows and
 * then SetCmpMgr for the contents, and connects the pane updates last. Row j of the result is pane
 * line j - 1, because placeholder lines keep both texts equally long. Tools, the scroll bar, the
 * overview bar and the panes themselves can all move the view; the handlers pass the new line on
 * to the others and keep or drop m_anchor, which next and previous search from.
 */
#include "diff/compare_widget.h"

#include <wx/dcmemory.h>
#include <wx/icon.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>

#include "widgets/free_standing.h"
#include "widgets/keyboard_focus.h"
#include "widgets/window_fit.h"

namespace {

enum class Icon { Window, Down, Up, LineNumbers, WhiteSpace };

// The viewer's pictures, drawn here at 16 x 16 on a masked background.
wxBitmap DrawIcon(Icon icon)
{
    // Pixels left in this colour become transparent through the mask set at the end, so no picture
    // may use it for drawing.
    const wxColour mask(255, 0, 255);
    wxBitmap bitmap(16, 16);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(mask));
        dc.Clear();
        switch (icon) {
        case Icon::Window: {
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(0, 1, 7, 14);
            dc.DrawRectangle(9, 1, 7, 14);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
            dc.DrawRectangle(1, 4, 5, 3);
            dc.SetBrush(wxBrush(wxColour(192, 192, 192)));
            dc.DrawRectangle(10, 4, 5, 3);
            dc.SetBrush(wxBrush(wxColour(0, 255, 255)));
            dc.DrawRectangle(1, 9, 5, 3);
            dc.DrawRectangle(10, 9, 5, 3);
            break;
        }
        case Icon::Down:
        case Icon::Up: {
            // The two arrows mirror each other: down has its shaft from y 1 to 8 and its tip at
            // 15, up has its shaft from 8 to 15 and its tip at 1.
            const bool down = icon == Icon::Down;
            dc.SetPen(wxPen(wxColour(0, 0, 160)));
            dc.SetBrush(wxBrush(wxColour(40, 90, 200)));
            const wxPoint shaft[] = {{6, down ? 1 : 8}, {10, down ? 1 : 8}, {10, down ? 8 : 15},
                                     {6, down ? 8 : 15}};
            dc.DrawPolygon(4, shaft);
            const wxPoint head[] = {{2, down ? 8 : 8}, {14, down ? 8 : 8}, {8, down ? 15 : 1}};
            dc.DrawPolygon(3, head);
            break;
        }
        case Icon::LineNumbers: {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(*wxLIGHT_GREY_BRUSH);
            dc.DrawRectangle(0, 0, 5, 16);
            dc.SetPen(*wxBLACK_PEN);
            for (int y = 2; y < 16; y += 4) {
                dc.DrawLine(1, y, 4, y);
                dc.DrawLine(7, y, 15, y);
            }
            break;
        }
        case Icon::WhiteSpace: {
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxBLACK_BRUSH);
            for (int x = 2; x < 16; x += 4)
                dc.DrawRectangle(x, 4, 2, 2);
            dc.DrawLine(2, 11, 13, 11);
            const wxPoint head[] = {{10, 8}, {14, 11}, {10, 14}};
            dc.DrawPolygon(3, head);
            break;
        }
        }
        // The bitmap must leave the device context before a mask is made from it.
        dc.SelectObject(wxNullBitmap);
    }
    // The bitmap takes over the mask and deletes it.
    bitmap.SetMask(new wxMask(bitmap, mask));
    return bitmap;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CompareWidget, wxFrame)
    EVT_MENU(CompareWidget::ID_NEXT_DIFF, CompareWidget::OnTool)
    EVT_MENU(CompareWidget::ID_PREVIOUS_DIFF, CompareWidget::OnTool)
    EVT_MENU(CompareWidget::ID_LINE_NUMBERS, CompareWidget::OnTool)
    EVT_MENU(CompareWidget::ID_WHITE_SPACE, CompareWidget::OnTool)
    EVT_SCROLL(CompareWidget::CustomScroll)
    EVT_SIDEBAR_LEFT_CLICK(CompareWidget::ID_SIDEBAR, CompareWidget::OnSideBarClicked)
    EVT_SIZE(CompareWidget::OnResize)
wxEND_EVENT_TABLE()

CompareWidget::CompareWidget(CmpMgr* mgr, wxWindow* parent, int id, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxFrame(parent, id, "Diff Viewer", pos, size, style, "frame"), m_cmpMgr(mgr)
{
    wxIcon icon;
    icon.CopyFromBitmap(DrawIcon(Icon::Window));
    SetIcon(icon);
    // Creates every child window that the calls below use, so it has to come first.
    Init();
    // Has to run before the panes become read-only, since a read-only wxStyledTextCtrl ignores
    // SetText and AppendText.
    SetCmpMgr();
    // Without an engine the panes stay empty; they are never for editing.
    m_leftPane->SetReadOnly(true);
    m_rightPane->SetReadOnly(true);
    // Connected after the panes are filled, and undone in the destructor with the same arguments.
    // One handler serves both panes and tells them apart by id.
    Bind(wxEVT_STC_UPDATEUI, &CompareWidget::OnTextUpdateUI, this, ID_LEFT_PANE);
    Bind(wxEVT_STC_UPDATEUI, &CompareWidget::OnTextUpdateUI, this, ID_RIGHT_PANE);
    SetMinSize(wxSize(600, 500));
    // The panes come with this margin at width 0; widening it here matches the line number tool,
    // which starts checked.
    m_leftPane->SetMarginWidth(0, LineNumberWidth(m_leftPane));
    m_rightPane->SetMarginWidth(0, LineNumberWidth(m_rightPane));
    // The check tools start as what the panes show.
    m_toolBar->ToggleTool(ID_LINE_NUMBERS, true);
    m_toolBar->ToggleTool(ID_WHITE_SPACE, m_leftPane->GetViewWhiteSpace() != wxSTC_WS_INVISIBLE);
    CentreOnParentWithin(this);
    // The viewer opens from the View Difference dialog, which stays open
    // and modal for the next comparison: it must still scroll and close.
    MakeFreeStanding(this);
    Show();
    // The keyboard goes to the text at once: Page Down and the arrows
    // moved nothing until the text was clicked.
    GiveKeyboard(m_leftPane);
}

CompareWidget::~CompareWidget()
{
    // The panes may still report while they are torn down.
    Unbind(wxEVT_STC_UPDATEUI, &CompareWidget::OnTextUpdateUI, this, ID_LEFT_PANE);
    Unbind(wxEVT_STC_UPDATEUI, &CompareWidget::OnTextUpdateUI, this, ID_RIGHT_PANE);
    // A resize with no idle event after it leaves this handler bound.
    if (m_idleBound)
        Unbind(wxEVT_IDLE, &CompareWidget::OnIdle, this);
    // The overview bar is a child window that the base class destroys after this body has run, so
    // it must let go of the engine before the engine is deleted.
    m_sideBar->SetCmpMgr(nullptr);
    delete m_cmpMgr;
    m_cmpMgr = nullptr;
}

// Gives the width in pixels of five digits in the pane's line number style, enough for line
// numbers up to 99999.
int CompareWidget::LineNumberWidth(DiffTextCtrl* pane)
{
    return pane->TextWidth(wxSTC_STYLE_LINENUMBER, "99999");
}

// Stacks three parts: the tool bar, then a row of overview bar, split panes and scroll bar, then
// the character strip. Only the middle row has a stretch factor, so it takes up the height that a
// larger frame gains.
void CompareWidget::Init()
{
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);

    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT, "toolbar");
    m_toolBar->SetToolBitmapSize(wxSize(20, 20));
    // A control added to a wxToolBar must have that tool bar as its parent.
    m_indicator = new wxIndicatorWidget(m_toolBar, wxID_ANY, "Indicator", wxDefaultPosition,
                                        wxDefaultSize, 0, "wxIndicatorWidget");
    m_toolBar->AddControl(m_indicator);
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_NEXT_DIFF, "down", DrawIcon(Icon::Down), wxNullBitmap, wxITEM_NORMAL,
                       "Find Next Defference", wxEmptyString);
    m_toolBar->AddTool(ID_PREVIOUS_DIFF, "up", DrawIcon(Icon::Up), wxNullBitmap, wxITEM_NORMAL,
                       "Find Previous Defference", wxEmptyString);
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_LINE_NUMBERS, "line", DrawIcon(Icon::LineNumbers), wxNullBitmap,
                       wxITEM_CHECK, "Show line numbers", wxEmptyString);
    m_toolBar->AddTool(ID_WHITE_SPACE, "space", DrawIcon(Icon::WhiteSpace), wxNullBitmap,
                       wxITEM_CHECK, "Show Whitespace or Tabs", wxEmptyString);
    // Tools added above show up only after this call, so it stays behind the last AddTool.
    m_toolBar->Realize();
    frameSizer->Add(m_toolBar, 0, wxEXPAND);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_sideBar = new SideWidget(this, ID_SIDEBAR);
    row->Add(m_sideBar, 0, wxEXPAND);

    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_NOBORDER, "splitter");
    // A minimum above zero also keeps the user from dragging the sash to the edge and so closing a
    // pane.
    m_splitter->SetMinimumPaneSize(50);
    // Width gained or lost by resizing is shared equally between the two panes.
    m_splitter->SetSashGravity(0.5);
    wxWindow* right = CreateRightPanel();
    wxWindow* left = CreateLeftPanel();
    m_splitter->SplitVertically(left, right);
    row->Add(m_splitter, 1, wxEXPAND);

    // The spacers line the scroll bar's track up with the overview bar's
    // drawing area, which keeps 20 pixels free at each end.
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(20);
    m_scrollBar = new wxScrollBar(this, ID_SCROLLBAR, wxDefaultPosition, wxDefaultSize,
                                  wxSB_VERTICAL, wxDefaultValidator, "scrollBar");
    column->Add(m_scrollBar, 1, wxEXPAND);
    column->AddSpacer(20);
    row->Add(column, 0, wxEXPAND);
    frameSizer->Add(row, 1, wxEXPAND);

    m_lineStrip = new StaticTextWidget(this, wxID_ANY);
    frameSizer->Add(m_lineStrip, 0, wxEXPAND | wxALL, 1);
    SetSizer(frameSizer);
    Layout();
}

// Makes a title above a text pane and hands both back through the reference parameters, which are
// the frame's own members. The panel is the parent of both and the splitter the parent of the
// panel, so wxWidgets destroys them with the frame.
wxWindow* CompareWidget::CreatePanel(int paneId, wxStaticText*& title, DiffTextCtrl*& pane)
{
    auto* panel = new wxPanel(m_splitter);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Without wxST_NO_AUTORESIZE the title would change its own size when SetCmpMgr gives it a
    // file name.
    title = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxBORDER_STATIC | wxST_NO_AUTORESIZE, "staticText");
    sizer->Add(title, 0, wxEXPAND);
    pane = new DiffTextCtrl(panel, paneId, 0);
    // The frame's single scroll bar moves both panes, so neither shows its own.
    pane->SetUseVerticalScrollBar(false);
    sizer->Add(pane, 1, wxEXPAND);
    panel->SetSizer(sizer);
    return panel;
}

wxWindow* CompareWidget::CreateLeftPanel()
{
    return CreatePanel(ID_LEFT_PANE, m_leftTitle, m_leftPane);
}

wxWindow* CompareWidget::CreateRightPanel()
{
    return CreatePanel(ID_RIGHT_PANE, m_rightTitle, m_rightPane);
}

// Shows either the rows or the engine's error, then updates what depends on them. Without an
// engine it returns at once and leaves titles and counts untouched.
void CompareWidget::SetCmpMgr()
{
    if (!m_cmpMgr)
        return;
    m_leftTitle->SetLabel(m_cmpMgr->m_leftFile);
    m_rightTitle->SetLabel(m_cmpMgr->m_rightFile);
    if (!m_cmpMgr->LastError().empty())
        ShowRefusal(m_cmpMgr->LastError());
    else
        LoadDiffFile();
    // The counts are made by LoadDiffFile or zeroed by ShowRefusal, so this has to follow them.
    m_indicator->SetNumberLines(m_cmpMgr->m_added, m_cmpMgr->m_deleted, m_cmpMgr->m_changed);
    // The range is the pane's line count, which is known only once the text is in.
    SetScrollbar(0, m_leftPane->LinesOnScreen(), m_leftPane->GetLineCount());
    m_sideBar->SetCmpMgr(m_cmpMgr);
}

// A compare the engine refused has no rows; say why in both panes rather
// than leave them empty as if the texts were empty.
void CompareWidget::ShowRefusal(const wxString& message)
{
    m_cmpMgr->m_added = m_cmpMgr->m_deleted = m_cmpMgr->m_changed = 0;
    m_leftPane->SetText(message);
    m_rightPane->SetText(message);
}

// Works in two passes: the first builds both texts, the second colours lines and counts
// differences. The colours have to wait because a marker can only be set on a line that exists.
void CompareWidget::LoadDiffFile()
{
    // Holds back repainting while text and markers go in; each Freeze needs its Thaw at the end.
    m_leftPane->Freeze();
    m_rightPane->Freeze();
    // The second pass counts up from here, so counts left from before must not be added to.
    m_cmpMgr->m_added = m_cmpMgr->m_deleted = m_cmpMgr->m_changed = 0;
    const auto& left = m_cmpMgr->m_diff.m_left;
    const auto& right = m_cmpMgr->m_diff.m_right;

    // One append per pane: appending row by row costs a redraw each on
    // texts of thousands of lines.
    wxString leftText, rightText;
    // Row 0 goes through here too, and the second pass relies on it adding no line feed: one more
    // line there would shift every colour by a line.
    for (size_t j = 0; j < left.size() && j < right.size(); ++j) {
        switch (left[j].kind) {
        case 'A':
            leftText += '\n';
            rightText += right[j].text;
            break;
        case 'D':
            leftText += left[j].text;
            rightText += '\n';
            break;
        default:
            leftText += left[j].text;
            rightText += right[j].text;
            break;
        }
    }
    m_leftPane->AppendText(leftText);
    m_rightPane->AppendText(rightText);

    for (size_t j = 1; j < left.size() && j < right.size(); ++j) {
        const int line = static_cast<int>(j) - 1;
        switch (left[j].kind) {
        case 'A':
            m_leftPane->ToggleDisable(line);
            m_rightPane->ToggleSqlRun(line);
            ++m_cmpMgr->m_added;
            break;
        case 'D':
            m_leftPane->ToggleSqlError(line);
            m_rightPane->ToggleDisable(line);
            ++m_cmpMgr->m_deleted;
            break;
        case 'C':
            m_leftPane->ToggleSqlSelect(line);
            m_rightPane->ToggleSqlSelect(line);
            ++m_cmpMgr->m_changed;
            break;
        default:
            break;
        }
    }
    m_leftPane->Thaw();
    m_rightPane->Thaw();
}

// Moves both bars but not the panes. The page size equals the thumb, so a page step scrolls by
// what is visible. The scroll bar stops at range - thumb, while the overview bar gets `pos` as
// asked: with range 100 and thumb 30, position 90 leaves the scroll bar at 70.
void CompareWidget::SetScrollbar(int pos, int thumb, int range)
{
    m_scrollBar->SetScrollbar(pos, thumb, range, thumb, true);
    m_sideBar->SetScrollbar(pos, m_scrollBar->GetThumbSize(), range);
}

void CompareWidget::GotoNextDifference()
{
    if (m_cmpMgr)
        GotoDifference(diff_layout::NextDifference(
            m_cmpMgr->m_diff.m_left, m_anchor.StartLine(m_scrollBar->GetThumbPosition())));
}

void CompareWidget::GotoPreviousDifference()
{
    if (m_cmpMgr)
        GotoDifference(diff_layout::PreviousDifference(
            m_cmpMgr->m_diff.m_left, m_anchor.StartLine(m_scrollBar->GetThumbPosition())));
}

// Both panes and the bars go to `line`; -1 (no such difference) stays put.
void CompareWidget::GotoDifference(int line)
{
    if (line < 0)
        return;
    // GotoLine also moves the caret, and the pane's update event then brings the strip to the new
    // row through OnTextUpdateUI.
    m_leftPane->GotoLine(line);
    m_rightPane->GotoLine(line);
    SetScrollbar(line, m_leftPane->LinesOnScreen(), m_leftPane->GetLineCount());
    // Read back after SetScrollbar, since the thumb may have settled above `line`; StartLine
    // compares against this value.
    m_anchor.Went(line, m_scrollBar->GetThumbPosition());
}

void CompareWidget::OnTool(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_NEXT_DIFF:
        GotoNextDifference();
        break;
    case ID_PREVIOUS_DIFF:
        GotoPreviousDifference();
        break;
    case ID_LINE_NUMBERS:
        // A width of 0 means hidden. Each pane flips by its own state, and the width is measured
        // anew when the numbers come back.
        for (DiffTextCtrl* pane : {m_leftPane, m_rightPane})
            pane->SetMarginWidth(0, pane->GetMarginWidth(0) != 0 ? 0 : LineNumberWidth(pane));
        break;
    case ID_WHITE_SPACE:
        for (DiffTextCtrl* pane : {m_leftPane, m_rightPane})
            pane->SetViewWhiteSpace(pane->GetViewWhiteSpace() == wxSTC_WS_INVISIBLE
                                        ? wxSTC_WS_VISIBLEALWAYS
                                        : wxSTC_WS_INVISIBLE);
        break;
    default:
        event.Skip();
        break;
    }
}

void CompareWidget::CustomScroll(wxScrollEvent& event)
{
    // The event table entry takes scroll events from any control that reach the frame, so those of
    // other controls are passed on.
    if (event.GetEventObject() != m_scrollBar) {
        event.Skip();
        return;
    }
    // The user has picked a new place, so the next search must start from the thumb.
    m_anchor.Forget();
    const int line = std::min(event.GetPosition(), m_leftPane->GetLineCount());
    m_leftPane->SetFirstVisibleLine(line);
    m_rightPane->SetFirstVisibleLine(line);
    m_sideBar->SetScrollbar(event.GetPosition(), m_scrollBar->GetThumbSize(),
                            m_scrollBar->GetRange());
}

// The strip shows row `line` of both panes, unless that is the empty line
// after the last row.
void CompareWidget::ShowRow(int line)
{
    // The caller has to make sure that m_cmpMgr is set. `line` is tested for being negative before
    // the cast, because -1 as size_t plus 2 would wrap round to 1 and pass the bound. A refused
    // compare has no rows and changes nothing here.
    const auto& right = m_cmpMgr->m_diff.m_right;
    if (line >= 0 && static_cast<size_t>(line) + 2 < right.size())
        m_lineStrip->SetText(m_leftPane->GetLine(line), m_rightPane->GetLine(line),
                             right[line + 1].kind);
}

void CompareWidget::OnSideBarClicked(wxSidebarEvent& event)
{
    if (m_cmpMgr) {
        m_anchor.Forget();
        const int line = event.m_line;
        m_leftPane->SetFirstVisibleLine(line);
        m_rightPane->SetFirstVisibleLine(line);
        // Range and page size stay as they are, so moving the thumb is enough. The overview bar
        // sent this event and is not told again.
        m_scrollBar->SetThumbPosition(line);
        const auto& right = m_cmpMgr->m_diff.m_right;
        // The strip gets the clicked line, whose kind is in row line + 1; the bound keeps that
        // index inside the rows.
        if (line >= 0 && static_cast<size_t>(line) + 1 < right.size())
            m_lineStrip->SetText(m_leftPane->GetLine(line), m_rightPane->GetLine(line),
                                 right[line + 1].kind);
    }
    event.Skip();
}

void CompareWidget::OnResize(wxSizeEvent& event)
{
    // Several size events can come before the next idle one. The flag keeps the handler bound
    // once, because OnIdle unbinds it once.
    if (!m_idleBound) {
        Bind(wxEVT_IDLE, &CompareWidget::OnIdle, this);
        m_idleBound = true;
    }
    // The frame's default handling, which lays out the sizers, still has to run.
    event.Skip();
}

// Once the new layout is in place the panes know how many lines they show:
// the scroll bar's thumb and the overview bar's frame follow that.
void CompareWidget::OnIdle(wxIdleEvent& event)
{
    // Runs once per resize: left bound, it would set the bars again at every idle moment.
    Unbind(wxEVT_IDLE, &CompareWidget::OnIdle, this);
    m_idleBound = false;
    if (m_cmpMgr && m_leftPane)
        SetScrollbar(m_scrollBar->GetThumbPosition(), m_leftPane->LinesOnScreen(),
                     m_leftPane->GetLineCount());
    else if (m_sideBar)
        m_sideBar->SetScrollbar(m_scrollBar->GetThumbPosition(), m_scrollBar->GetThumbSize(),
                                m_scrollBar->GetRange());
    event.Skip();
}

// Keeps the panes level when one scrolls by itself, by keyboard or mouse wheel, and has the strip
// follow the caret of the pane that reported.
void CompareWidget::OnTextUpdateUI(wxStyledTextEvent& event)
{
    // Stands first so that the early returns below pass the event on as well.
    event.Skip();
    if (!m_cmpMgr)
        return;
    DiffTextCtrl* sender = event.GetId() == ID_LEFT_PANE ? m_leftPane : m_rightPane;
    DiffTextCtrl* other = sender == m_leftPane ? m_rightPane : m_leftPane;
    if (!sender || !other)
        return;
    const int first = sender->GetFirstVisibleLine();
    // This test also ends the exchange: moving the other pane makes it report in turn, and it then
    // finds both on the same line.
    if (first != other->GetFirstVisibleLine()) {
        // The view moved without GotoDifference, so the remembered line no longer says where the
        // reader is.
        m_anchor.Forget();
        other->SetFirstVisibleLine(first);
        SetScrollbar(first, sender->LinesOnScreen(), sender->GetLineCount());
    }
    ShowRow(sender->GetCurrentLine());
}
