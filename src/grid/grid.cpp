// The grid control's structure: its windows, defaults, layout, geometry
// conversions, scrolling, repaint requests and the attribute cache.
#include "grid/grid.h"
#include "grid/grid_text.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>

namespace vzgrid {

namespace {
// Pixel sizes given to a new grid. The label sizes are plain members that CalcWindowSizes reads on
// each layout, so a change to them takes effect only after the next one.
const int kDefaultRowLabelWidth = 82;
const int kDefaultColLabelHeight = 32;
const int kDefaultColWidth = 80;
const int kMinAcceptable = 15;
// Pixels per scroll unit on both axes. MakeCellVisible adds one unit to some targets because
// dividing by it rounds down.
const int kScrollLine = 15;
}  // namespace

// ---------------------------------------------------------------------------
// Child windows

wxBEGIN_EVENT_TABLE(wxGridSubwindow, wxWindow)
    EVT_KEY_DOWN(wxGridSubwindow::OnKeyEvent)
    EVT_KEY_UP(wxGridSubwindow::OnKeyEvent)
    EVT_CHAR(wxGridSubwindow::OnKeyEvent)
wxEND_EVENT_TABLE()

wxGridSubwindow::wxGridSubwindow(wxGrid* owner, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style, const wxString& name)
    : wxWindow(owner, id, pos, size,
               style | wxWANTS_CHARS | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, name),
      m_owner(owner)
{
}

namespace {

// A press on a label gives the keyboard to the cells when the grid has it
// not: the labels take no focus of their own, so a click on a row number
// left the keyboard wherever it was (nowhere, after the grid it was in had
// been replaced), and the keys after it reached no grid. An open cell editor
// keeps it (a column resized while editing).
void TakeKeyboardOnPress(wxGrid* owner, const wxMouseEvent& event)
{
    // Runs before the label press reaches the grid's own mouse handling, so the cells already have
    // the keyboard when that starts.
    wxWindow* cells = owner->GetGridWindow();
    if (!event.ButtonDown() || !cells)
        return;
    // Walks up from the focused window. If the chain reaches the grid, the focus is on the grid or
    // something inside it, such as an editor, and it must stay there.
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (w == owner)
            return;
    cells->SetFocus();
}

}  // namespace

// Offers the event to the grid's handler chain first. Skip is called only when nobody there took
// it, so default processing still runs for an unhandled event but not for a handled one.
void wxGridSubwindow::PassToGrid(wxEvent& event)
{
    if (!m_owner->GetEventHandler()->ProcessEvent(event))
        event.Skip();
}

// The paint handlers of the scrolled windows draw through m_paint, so it has to hear of each
// invalidated area as well as the window. A null rect stands for the whole window.
void wxGridScrolledSubwindow::Refresh(bool eraseBackground, const wxRect* rect)
{
    m_paint.Invalidate(rect);
    wxWindow::Refresh(eraseBackground, rect);
}

// As with Refresh, m_paint is told first and then the window is moved. Calling
// wxWindow::ScrollWindow directly would leave m_paint unaware of the shift.
void wxGridScrolledSubwindow::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    m_paint.Scroll(dx, dy);
    wxWindow::ScrollWindow(dx, dy, rect);
}

// The mouse-event entries below also receive the wheel: an entry of its own
// besides would hand a turn the grid left alone to the grid a second time.

wxBEGIN_EVENT_TABLE(wxGridRowLabelWindow, wxGridScrolledSubwindow)
    EVT_PAINT(wxGridRowLabelWindow::OnPaint)
    EVT_MOUSE_EVENTS(wxGridRowLabelWindow::OnMouseEvent)
wxEND_EVENT_TABLE()

wxGridRowLabelWindow::wxGridRowLabelWindow(wxGrid* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size)
    : wxGridScrolledSubwindow(parent, id, pos, size, 0, wxT("panel"))
{
}

void wxGridRowLabelWindow::OnPaint(wxPaintEvent&)
{
    m_paint.Paint(this, true, [this](wxDC& dc, const wxRegion& reg) {
        // Moves the origin up by the scrolled distance so that labels can be drawn at their
        // unscrolled grid positions. With the view 45 pixels down, a row whose top is at 60
        // appears at 15. The x offset is ignored because row labels do not scroll sideways.
        int x, y;
        m_owner->CalcUnscrolledPosition(0, 0, &x, &y);
        dc.SetDeviceOrigin(0, -y);
        wxArrayInt rows = m_owner->CalcRowLabelsExposed(reg);
        m_owner->DrawRowLabels(dc, rows);
    });
}

void wxGridRowLabelWindow::OnMouseEvent(wxMouseEvent& event)
{
    // Wheel turns go to the grid, which owns the scroll position, and must not reach the label
    // handler as if they were clicks or moves.
    if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        PassToGrid(event);
        return;
    }
    TakeKeyboardOnPress(m_owner, event);
    m_owner->ProcessRowLabelMouseEvent(event);
}

wxBEGIN_EVENT_TABLE(wxGridColLabelWindow, wxGridScrolledSubwindow)
    EVT_PAINT(wxGridColLabelWindow::OnPaint)
    EVT_MOUSE_EVENTS(wxGridColLabelWindow::OnMouseEvent)
wxEND_EVENT_TABLE()

wxGridColLabelWindow::wxGridColLabelWindow(wxGrid* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size)
    : wxGridScrolledSubwindow(parent, id, pos, size, 0, wxT("panel"))
{
}

void wxGridColLabelWindow::OnPaint(wxPaintEvent&)
{
    m_paint.Paint(this, true, [this](wxDC& dc, const wxRegion& reg) {
        // Same idea as for the row labels but along x only. In a right-to-left layout the x axis
        // is mirrored, so the shift has the opposite sign.
        int x, y;
        m_owner->CalcUnscrolledPosition(0, 0, &x, &y);
        if (GetLayoutDirection() == wxLayout_RightToLeft)
            dc.SetDeviceOrigin(x, 0);
        else
            dc.SetDeviceOrigin(-x, 0);
        wxArrayInt cols = m_owner->CalcColLabelsExposed(reg);
        m_owner->DrawColLabels(dc, cols);
    });
}

void wxGridColLabelWindow::OnMouseEvent(wxMouseEvent& event)
{
    if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        PassToGrid(event);
        return;
    }
    TakeKeyboardOnPress(m_owner, event);
    m_owner->ProcessColLabelMouseEvent(event);
}

wxBEGIN_EVENT_TABLE(wxGridCornerLabelWindow, wxGridSubwindow)
    EVT_PAINT(wxGridCornerLabelWindow::OnPaint)
    EVT_MOUSE_EVENTS(wxGridCornerLabelWindow::OnMouseEvent)
wxEND_EVENT_TABLE()

wxGridCornerLabelWindow::wxGridCornerLabelWindow(wxGrid* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size)
    : wxGridSubwindow(parent, id, pos, size, 0, wxT("panel"))
{
}

void wxGridCornerLabelWindow::OnPaint(wxPaintEvent&)
{
    // The corner stays put when the grid scrolls, so it needs neither an origin shift nor the
    // m_paint helper.
    wxPaintDC dc(this);
    m_owner->DrawCornerLabel(dc);
}

void wxGridCornerLabelWindow::OnMouseEvent(wxMouseEvent& event)
{
    if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        PassToGrid(event);
        return;
    }
    TakeKeyboardOnPress(m_owner, event);
    m_owner->ProcessCornerLabelMouseEvent(event);
}

wxBEGIN_EVENT_TABLE(wxGridWindow, wxGridScrolledSubwindow)
    EVT_PAINT(wxGridWindow::OnPaint)
    EVT_MOUSE_EVENTS(wxGridWindow::OnMouseEvent)
    EVT_SET_FOCUS(wxGridWindow::OnFocus)
    EVT_KILL_FOCUS(wxGridWindow::OnFocus)
    EVT_ERASE_BACKGROUND(wxGridWindow::OnEraseBackground)
wxEND_EVENT_TABLE()

wxGridWindow::wxGridWindow(wxGrid* parent, wxGridRowLabelWindow* rowLblWin,
                           wxGridColLabelWindow* colLblWin, wxWindowID id, const wxPoint& pos,
                           const wxSize& size)
    : wxGridScrolledSubwindow(parent, id, pos, size, wxCLIP_CHILDREN, wxT("grid window")),
      m_rowLabelWin(rowLblWin), m_colLabelWin(colLblWin)
{
}

void wxGridWindow::OnPaint(wxPaintEvent&)
{
    m_paint.Paint(this, false, [this](wxDC& dc, const wxRegion& reg) {
        // PrepareDC applies the scroll offset, so everything below draws in unscrolled grid
        // coordinates. The order matters: lines go over the cell backgrounds, and the cursor
        // highlight comes last so that neither cells nor lines cover it.
        m_owner->PrepareDC(dc);
        wxGridCellCoordsArray cells = m_owner->CalcCellsExposed(reg);
        m_owner->DrawGridCellArea(dc, cells);
        m_owner->DrawAllGridLines(dc, reg);
        m_owner->DrawGridSpace(dc);
        m_owner->DrawHighlight(dc, cells);
    });
}

void wxGridWindow::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    // The cell editors live here hidden between edits.
    m_aside.Scroll(this, dx, dy, [&] { wxGridScrolledSubwindow::ScrollWindow(dx, dy, rect); });
    // The labels follow the cells along one axis each: row labels vertically, column labels
    // horizontally. This keeps them aligned no matter who scrolls the cell window, since it is the
    // scroll target set in Create.
    m_rowLabelWin->ScrollWindow(0, dy, rect);
    m_colLabelWin->ScrollWindow(dx, 0, rect);
}

void wxGridWindow::OnMouseEvent(wxMouseEvent& event)
{
    if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        PassToGrid(event);
        return;
    }
    // Takes the focus before the grid handles the press, and only when it is elsewhere, so a click
    // in an already focused grid does not trigger the repaint in OnFocus.
    if (event.ButtonDown(wxMOUSE_BTN_LEFT) && FindFocus() != this)
        SetFocus();
    m_owner->ProcessGridCellMouseEvent(event);
}

void wxGridWindow::OnFocus(wxFocusEvent& event)
{
    // Handles both gaining and losing focus. A selection can cover many cells, so the whole window
    // is repainted; otherwise only the cursor cell needs it.
    if (m_owner->IsSelection()) {
        Refresh();
    } else {
        wxGridCellCoords cursor = m_owner->GetGridCursor();
        if (cursor != wxGridNoCellCoords) {
            wxRect r = m_owner->CellToRect(cursor);
            // CellToRect gives unscrolled coordinates while Refresh wants window ones. The extra
            // two pixels cover a border drawn just outside the cell.
            m_owner->CalcScrolledPosition(r.x, r.y, &r.x, &r.y);
            r.Inflate(2);
            Refresh(false, &r);
        }
    }
    // The grid object itself does not receive the focus, so the event is passed on for handlers
    // attached to it.
    PassToGrid(event);
}

// ---------------------------------------------------------------------------
// Construction

wxBEGIN_EVENT_TABLE(wxGrid, wxScrolledWindow)
    EVT_PAINT(wxGrid::OnPaint)
    EVT_SIZE(wxGrid::OnSize)
    EVT_KEY_DOWN(wxGrid::OnKeyDown)
    EVT_KEY_UP(wxGrid::OnKeyUp)
    EVT_CHAR(wxGrid::OnChar)
    EVT_ERASE_BACKGROUND(wxGrid::OnEraseBackground)
wxEND_EVENT_TABLE()

wxGrid::wxGrid()
    : m_created(false), m_gridWin(nullptr), m_rowLabelWin(nullptr), m_colLabelWin(nullptr),
      m_cornerLabelWin(nullptr), m_table(nullptr), m_ownTable(false), m_selection(nullptr),
      m_defaultCellAttr(nullptr), m_batchCount(0), m_typeRegistry(nullptr),
      m_winCapture(nullptr), m_cellEditCtrlEnabled(false), m_validatedRow(-1),
      m_inValidation(false), m_scrollLineX(kScrollLine),
      m_scrollLineY(kScrollLine)
{
}

// The pointers are nulled before Create because window events can arrive while the grid is still
// being built. Until Create sets a target window the grid is its own target, and OnSize does no
// layout in that state.
wxGrid::wxGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
               const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style | wxWANTS_CHARS, name), m_created(false),
      m_gridWin(nullptr), m_rowLabelWin(nullptr), m_colLabelWin(nullptr),
      m_cornerLabelWin(nullptr), m_table(nullptr), m_ownTable(false), m_selection(nullptr),
      m_defaultCellAttr(nullptr), m_batchCount(0), m_typeRegistry(nullptr),
      m_winCapture(nullptr), m_cellEditCtrlEnabled(false), m_validatedRow(-1),
      m_inValidation(false), m_scrollLineX(kScrollLine),
      m_scrollLineY(kScrollLine)
{
    Create();
    SetInitialSize(size);
}

void wxGrid::Create()
{
    m_created = false;
    m_typeRegistry = new wxGridTypeRegistry;
    m_selection = nullptr;
    m_table = nullptr;
    m_ownTable = false;
    m_cellEditCtrlEnabled = false;

    // The default attribute ends the fallback chain, which is why it names itself as its own
    // default. The grid keeps one reference to it until the destructor; GetCellAttr hands out
    // further ones.
    m_defaultCellAttr = new wxGridCellAttr();
    m_defaultCellAttr->SetDefAttr(m_defaultCellAttr);
    m_defaultCellAttr->SetKind(wxGridCellAttr::Default);
    m_defaultCellAttr->SetFont(GetFont());
    m_defaultCellAttr->SetAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    m_defaultCellAttr->SetRenderer(new wxGridCellStringRenderer);
    m_defaultCellAttr->SetEditor(new wxGridCellTextEditor);
    m_defaultCellAttr->SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    m_defaultCellAttr->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));

    m_rows.Reset(0);
    m_cols.Reset(0);
    m_currentCellCoords = wxGridNoCellCoords;
    m_rowLabelWidth = kDefaultRowLabelWidth;
    m_colLabelHeight = kDefaultColLabelHeight;

    // The label windows must exist before the cell window, which takes pointers to them and
    // scrolls them along with itself.
    m_rowLabelWin = new wxGridRowLabelWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    m_colLabelWin = new wxGridColLabelWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    m_cornerLabelWin = new wxGridCornerLabelWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    m_gridWin = new wxGridWindow(this, m_rowLabelWin, m_colLabelWin, wxID_ANY, wxDefaultPosition,
                                 wxDefaultSize);
    // From here on scrolling moves the cell window instead of the whole control, and OnSize starts
    // doing layout. All four child windows therefore have to exist by this line.
    SetTargetWindow(m_gridWin);

    wxColour gfg = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    wxColour gbg = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    wxColour lfg = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    wxColour lbg = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_cornerLabelWin->SetOwnForegroundColour(lfg);
    m_cornerLabelWin->SetOwnBackgroundColour(lbg);
    m_rowLabelWin->SetOwnForegroundColour(lfg);
    m_rowLabelWin->SetOwnBackgroundColour(lbg);
    m_colLabelWin->SetOwnForegroundColour(lfg);
    m_colLabelWin->SetOwnBackgroundColour(lbg);
    m_gridWin->SetOwnForegroundColour(gfg);
    m_gridWin->SetOwnBackgroundColour(gbg);
    // Every paint context asks its window for font and colours; a window
    // without its own asks the theme each time, which costs more than
    // drawing all the labels.
    if (!UseBgCol())
        SetOwnBackgroundColour(GetBackgroundColour());
    if (!UseForegroundColour())
        SetOwnForegroundColour(GetForegroundColour());
    wxFont font = GetFont();
    for (wxWindow* w : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_rowLabelWin),
                        static_cast<wxWindow*>(m_colLabelWin),
                        static_cast<wxWindow*>(m_cornerLabelWin),
                        static_cast<wxWindow*>(m_gridWin)})
        w->SetOwnFont(font);

    // Must stay last: Init reads the row label background and measures text in the cell window, so
    // colours and fonts have to be set already.
    Init();
}

void wxGrid::Init()
{
    m_labelBackgroundColour = m_rowLabelWin->GetBackgroundColour();
    m_labelTextColour = *wxBLACK;
    m_labelFont = GetFont();
    m_labelFont.SetWeight(wxFONTWEIGHT_BOLD);
    m_rowLabelHorizAlign = wxALIGN_CENTRE;
    m_rowLabelVertAlign = wxALIGN_CENTRE;
    m_colLabelHorizAlign = wxALIGN_CENTRE;
    m_colLabelVertAlign = wxALIGN_CENTRE;
    m_colLabelTextOrientation = wxHORIZONTAL;

    m_cols.SetDefaultSizeRaw(kDefaultColWidth);
    m_cols.SetMinAcceptable(kMinAcceptable);
    // Row height follows the font: a character height of 16 gives rows of 20 pixels. Column width
    // has no such natural source and uses a constant.
    m_rows.SetDefaultSizeRaw(m_gridWin->GetCharHeight() + 4);
    m_rows.SetMinAcceptable(kMinAcceptable);
    m_extraWidth = m_extraHeight = 0;
    m_scrollLineX = m_scrollLineY = kScrollLine;

    m_gridLineColour = wxColour(192, 192, 192);
    m_gridLinesEnabled = true;
    m_cellHighlightColour = *wxBLACK;
    m_cellHighlightPenWidth = 2;
    m_cellHighlightROPenWidth = 1;

    m_cursorMode = WXGRID_CURSOR_SELECT_CELL;
    // No window holds the mouse at the start. The destructor relies on this pointer to know
    // whether a capture has to be released.
    m_winCapture = nullptr;
    m_canDragRowSize = m_canDragColSize = m_canDragGridSize = true;
    m_rowResizeCursor = wxCursor(wxCURSOR_SIZENS);
    m_colResizeCursor = wxCursor(wxCURSOR_SIZEWE);
    m_isDragging = false;
    m_startDragPos = wxDefaultPosition;
    m_waitForSlowClick = false;
    m_dragLastPos = -1;
    m_dragRowOrCol = -1;
    m_editable = true;
    m_validatedRow = -1;
    m_inValidation = false;
    m_inOnKeyDown = false;
    m_batchCount = 0;

    // wxGridNoCellCoords marks all three selection corners as unset, as it does for the cursor
    // cell in Create.
    m_selectingTopLeft = wxGridNoCellCoords;
    m_selectingBottomRight = wxGridNoCellCoords;
    m_selectingKeyboard = wxGridNoCellCoords;
    m_selectionBackground = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    m_selectionForeground = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
}

wxGrid::~wxGrid()
{
    // A window must not be destroyed while it holds the mouse capture, which can happen if the
    // grid goes away in the middle of a drag.
    if (m_winCapture && m_winCapture->HasCapture())
        m_winCapture->ReleaseMouse();
    // Done first among the cell-related steps, while the table, the attributes and the child
    // windows are all still usable.
    if (m_created && m_table)
        HideCellEditControl();
    // Makes the grid its own scroll target again, so that the scrolling code no longer refers to
    // the cell window and a late size event does no layout.
    SetTargetWindow(this);
    // The cache holds a reference of its own, and its attribute may point to the default one, so
    // it is released before the default attribute is.
    ClearAttrCache();
    if (m_defaultCellAttr)
        m_defaultCellAttr->DecRef();
    m_defaultCellAttr = nullptr;
    if (m_ownTable) {
        // A table that empties itself as it goes must not make the grid,
        // half destroyed, lay out its scroll bars again.
        if (m_table && m_table->GetView() == this)
            m_table->SetView(nullptr);
        delete m_table;
    } else if (m_table && m_table->GetView() == this) {
        // The table belongs to someone else and outlives the grid, so it must not keep a pointer
        // to it. A table already attached to another view is left alone.
        m_table->SetView(nullptr);
    }
    m_table = nullptr;
    delete m_typeRegistry;
    delete m_selection;
}

// ---------------------------------------------------------------------------
// Layout and scrolling

void wxGrid::CalcWindowSizes()
{
    if (!m_cornerLabelWin)
        return;
    // The client size leaves out any visible scroll bars, whereas the full size less the border
    // includes their room. A difference between the two below therefore means that at least one
    // bar is showing.
    int cw, ch;
    GetClientSize(&cw, &ch);

    wxSize border = GetWindowBorderSize();
    wxSize whole = GetSize() - border;
    if (whole != wxSize(cw, ch)) {
        wxSize virt = m_gridWin->GetVirtualSize();
        // For example, with a 400 by 300 control, an 82 by 32 label area and cells of 310 by 260,
        // the room without bars is 318 by 268 and both go. With one 17 pixel bar on the right the
        // width would be 301, and the cells would seem to need a second bar.
        if (whole.x - m_rowLabelWidth >= virt.x && whole.y - m_colLabelHeight >= virt.y) {
            // Everything fits: take the scroll bars away so they do not
            // steal the room they would no longer need.
            SetScrollbars(m_scrollLineX, m_scrollLineY, 0, 0, 0, 0, true);
            // Removing the bars has enlarged the client area, so the size read earlier is out of
            // date.
            GetClientSize(&cw, &ch);
        }
    }

    // The control can be smaller than its labels; a negative size must not reach SetSize. Hidden
    // windows below keep their old size, and the offsets come from the label size members, not
    // from which windows are shown.
    int gw = std::max(0, cw - m_rowLabelWidth);
    int gh = std::max(0, ch - m_colLabelHeight);
    if (m_cornerLabelWin->IsShown())
        m_cornerLabelWin->SetSize(0, 0, m_rowLabelWidth, m_colLabelHeight);
    if (m_colLabelWin->IsShown())
        m_colLabelWin->SetSize(m_rowLabelWidth, 0, gw, m_colLabelHeight);
    if (m_rowLabelWin->IsShown())
        m_rowLabelWin->SetSize(0, m_colLabelHeight, m_rowLabelWidth, gh);
    if (m_gridWin->IsShown())
        m_gridWin->SetSize(m_rowLabelWidth, m_colLabelHeight, gw, gh);
}

// Recomputes the scrollable extent and then the child window layout. It has to run whenever line
// sizes, margins or the control's own size change.
void wxGrid::CalcDimensions()
{
    int w = m_cols.GetTotal() + m_extraWidth;
    int h = m_rows.GetTotal() + m_extraHeight;

    // An open editor can be larger than its cell, so the extent grows to let it be scrolled into
    // view. With a total width of 480, a cell starting at 400 and an editor 150 wide, the width
    // becomes 550.
    if (IsCellEditControlShown()) {
        int r = m_currentCellCoords.GetRow(), c = m_currentCellCoords.GetCol();
        wxGridCellEditor* editor = GetCellEditor(r, c);
        if (editor) {
            wxWindow* ctrl = editor->GetWindow();
            if (ctrl) {
                w = std::max(w, GetColLeft(c) + ctrl->GetSize().x);
                h = std::max(h, GetRowTop(r) + ctrl->GetSize().y);
            }
            // GetCellEditor returns a counted reference, which must be dropped even when the
            // editor has no window yet.
            editor->DecRef();
        }
    }

    int x, y;
    GetViewStart(&x, &y);
    if (x >= w)
        x = std::max(w - 1, 0);
    if (y >= h)
        y = std::max(h - 1, 0);
    // SetScrollbars takes its ranges in scroll units, hence the conversion from pixels. The last
    // argument suppresses the repaint while a batch is open.
    SetScrollbars(m_scrollLineX, m_scrollLineY, GetScrollX(w), GetScrollY(h), x, y,
                  GetBatchCount() != 0);
    CalcWindowSizes();
}

void wxGrid::OnSize(wxSizeEvent& event)
{
    // The target is the grid itself before Create has built the child windows and again during
    // destruction. Layout would then work on missing parts, so it is skipped.
    if (GetTargetWindow() != this)
        CalcDimensions();
    event.Skip();
}

void wxGrid::OnPaint(wxPaintEvent&)
{
    // The child windows do the drawing, but a paint handler still has to create a wxPaintDC; on
    // some platforms the area otherwise stays invalid and the paint event keeps coming back.
    wxPaintDC dc(this);
}

void wxGrid::SetMargins(int extraWidth, int extraHeight)
{
    m_extraWidth = extraWidth;
    m_extraHeight = extraHeight;
    CalcDimensions();
}

// ---------------------------------------------------------------------------
// Geometry

int wxGrid::CoordToRowOrCol(int coord, int defaultDist, int minDist,
                            const std::vector<int>& BorderArray, int nMax, bool clipToMinMax)
{
    if (coord < 0)
        return clipToMinMax && nMax > 0 ? 0 : -1;
    if (defaultDist <= 0)
        defaultDist = 1;
    size_t i_max = coord / defaultDist;
    if (BorderArray.empty()) {
        if (int(i_max) < nMax)
            return int(i_max);
        return clipToMinMax ? nMax - 1 : -1;
    }
    (void)minDist;
    // Never read past the array: the running ends decide with a search.
    size_t n = std::min(BorderArray.size(), size_t(std::max(nMax, 0)));
    if (n == 0)
        return -1;
    // The last entry is the end of the last line and lies just outside it, so a position equal to
    // it already counts as past the end.
    if (coord >= BorderArray[n - 1])
        return clipToMinMax ? int(n) - 1 : -1;
    return int(std::upper_bound(BorderArray.begin(), BorderArray.begin() + n, coord) -
               BorderArray.begin());
}

int wxGrid::XToEdgeOfCol(int x) const
{
    // Reports no edge when resizing by dragging is switched off, so callers need no separate
    // check.
    return m_canDragColSize ? m_cols.PosToEdge(x) : -1;
}

int wxGrid::YToEdgeOfRow(int y) const
{
    return m_canDragRowSize ? m_rows.PosToEdge(y) : -1;
}

void wxGrid::XYToCell(int x, int y, wxGridCellCoords& coords) const
{
    coords = XYToCell(x, y);
}

wxGridCellCoords wxGrid::XYToCell(int x, int y) const
{
    int row = YToRow(y);
    int col = XToCol(x);
    // A position beyond the last row or column yields no cell, even if the other coordinate is
    // valid.
    if (row == -1 || col == -1)
        return wxGridNoCellCoords;
    return wxGridCellCoords(row, col);
}

wxRect wxGrid::CellToRect(int row, int col) const
{
    // An invalid cell keeps this rectangle, but with grid lines on the subtraction at the end
    // turns its size into -2 by -2. Callers that test for an invalid cell have to accept both
    // forms.
    wxRect rect(-1, -1, -1, -1);
    if (row >= 0 && row < GetNumberRows() && col >= 0 && col < GetNumberCols()) {
        int cellRows = 1, cellCols = 1;
        rect.width = rect.height = 0;
        GetCellSize(row, col, &cellRows, &cellCols);
        // Sizes of zero or less mark a cell covered by a larger one and give the offset to it. If
        // cell (2,1) spans 2 rows and 3 columns, cell (3,3) reports -1 and -2, which leads back to
        // (2,1). The result is then the whole spanning cell.
        if (cellRows <= 0 || cellCols <= 0) {
            row += cellRows;
            col += cellCols;
            GetCellSize(row, col, &cellRows, &cellCols);
        }
        rect.x = GetColLeft(col);
        rect.y = GetRowTop(row);
        for (int i = col; i < col + cellCols; ++i)
            rect.width += GetColWidth(i);
        for (int j = row; j < row + cellRows; ++j)
            rect.height += GetRowHeight(j);
    }
    // The last pixel on the right and bottom belongs to the grid line, so an 80 pixel column gives
    // a width of 79.
    if (m_gridLinesEnabled) {
        rect.width -= 1;
        rect.height -= 1;
    }
    return rect;
}

wxRect wxGrid::BlockToDeviceRect(const wxGridCellCoords& topLeft,
                                 const wxGridCellCoords& bottomRight) const
{
    wxRect rect(wxGridNoCellRect);
    // Both forms of an invalid rectangle are tested, because the form depends on whether grid
    // lines are shown. An invalid first corner contributes an empty rectangle, while an invalid
    // second corner ends the call.
    wxRect cellRect = CellToRect(topLeft);
    if (cellRect != wxGridNoCellRect && cellRect != wxRect(-1, -1, -2, -2))
        rect = cellRect;
    else
        rect = wxRect(0, 0, 0, 0);
    cellRect = CellToRect(bottomRight);
    if (cellRect == wxGridNoCellRect || cellRect == wxRect(-1, -1, -2, -2))
        return wxGridNoCellRect;
    rect = rect.Union(cellRect);

    int left = rect.GetLeft(), top = rect.GetTop();
    int right = rect.GetRight(), bottom = rect.GetBottom();
    int leftCol = topLeft.GetCol(), topRow = topLeft.GetRow();
    int rightCol = bottomRight.GetCol(), bottomRow = bottomRight.GetRow();
    if (right < left) {
        std::swap(left, right);
        std::swap(leftCol, rightCol);
    }
    if (bottom < top) {
        std::swap(top, bottom);
        std::swap(topRow, bottomRow);
    }
    // The corners may be given in either order, but the visible range below needs ascending
    // indexes: (5,3) to (2,1) becomes rows 2 to 5 and columns 1 to 3.
    if (leftCol > rightCol)
        std::swap(leftCol, rightCol);
    if (topRow > bottomRow)
        std::swap(topRow, bottomRow);

    int cw, ch;
    m_gridWin->GetClientSize(&cw, &ch);
    int x0, y0, x1, y1;
    // Limits the work to the part of the block on screen, so that selecting whole columns of a
    // long table costs no more than a screenful of cells. The lookups clip, so a view extending
    // past the last line still gives a valid index.
    CalcUnscrolledPosition(0, 0, &x0, &y0);
    CalcUnscrolledPosition(cw, ch, &x1, &y1);
    int visTop = std::max(topRow, YToRow(y0, true));
    int visBottom = std::min(bottomRow, YToRow(y1, true));
    int visLeft = std::max(leftCol, XToCol(x0, true));
    int visRight = std::min(rightCol, XToCol(x1, true));
    // Only border cells of the visible part can reach beyond the block.
    auto grow = [&](int j, int i) {
        // CellToRect returns the full spanning cell, so a cell on the border of the block can push
        // the edges outwards. Cells without any area are ignored.
        wxRect r = CellToRect(j, i);
        if (r.width <= 0 && r.height <= 0)
            return;
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width - 1);
        bottom = std::max(bottom, r.y + r.height - 1);
    };
    if (visTop <= visBottom && visLeft <= visRight) {
        for (int i = visLeft; i <= visRight; ++i) {
            grow(visTop, i);
            if (visBottom != visTop)
                grow(visBottom, i);
        }
        // The corner cells were handled in the loop above, so this one covers only the rows
        // between them. The inner tests avoid measuring the same cell twice when the block is one
        // row or column thick.
        for (int j = visTop + 1; j < visBottom; ++j) {
            grow(j, visLeft);
            if (visRight != visLeft)
                grow(j, visRight);
        }
    }

    CalcScrolledPosition(left, top, &left, &top);
    CalcScrolledPosition(right, bottom, &right, &bottom);
    // A valid block scrolled out of view gives an empty rectangle at 0,0, which is distinct from
    // wxGridNoCellRect returned for an invalid corner.
    if (right < 0 || bottom < 0 || left > cw || top > ch)
        return wxRect(0, 0, 0, 0);
    return wxRect(wxPoint(std::max(0, left), std::max(0, top)),
                  wxPoint(std::min(cw, right), std::min(ch, bottom)));
}

bool wxGrid::IsVisible(int row, int col, bool wholeCellVisible) const
{
    if (row < 0 || col < 0 || row >= GetNumberRows() || col >= GetNumberCols())
        return false;
    wxRect r = CellToRect(row, col);
    int left, top, right, bottom;
    CalcScrolledPosition(r.GetLeft(), r.GetTop(), &left, &top);
    CalcScrolledPosition(r.GetRight(), r.GetBottom(), &right, &bottom);
    int cw, ch;
    m_gridWin->GetClientSize(&cw, &ch);
    if (wholeCellVisible)
        return left >= 0 && right <= cw && top >= 0 && bottom <= ch;
    return ((left >= 0 && left < cw) || (right > 0 && right <= cw)) &&
           ((top >= 0 && top < ch) || (bottom > 0 && bottom <= ch));
}

void wxGrid::MakeCellVisible(int row, int col)
{
    if (row < 0 || row >= GetNumberRows() || col < 0 || col >= GetNumberCols())
        return;
    wxRect r = CellToRect(row, col);
    int left, top, right, bottom;
    CalcScrolledPosition(r.GetLeft(), r.GetTop(), &left, &top);
    CalcScrolledPosition(r.GetRight(), r.GetBottom(), &right, &bottom);
    int cw, ch;
    m_gridWin->GetClientSize(&cw, &ch);

    int xpos = -1, ypos = -1;
    // A cell above the view is aligned with the top edge. The test for the bottom edge comes
    // second, so a cell sticking out on both sides shows its top.
    if (top < 0) {
        ypos = r.GetTop();
    } else if (bottom > ch) {
        // Walks upwards adding rows while they fit, so that the cell ends up near the bottom. With
        // a view 100 high, rows of 20 and a cell top at 200, the height starts at 19 and four rows
        // bring it to 99, leaving the target at 120.
        int h = r.GetHeight();
        ypos = r.GetTop();
        for (int i = row - 1; i >= 0; --i) {
            int rowHeight = GetRowHeight(i);
            if (h + rowHeight > ch)
                break;
            h += rowHeight;
            ypos -= rowHeight;
        }
        // The later division rounds down, which could leave the bottom of the cell hidden, so one
        // unit is added. The target 120 becomes 135, or 9 units of 15, and the cell then shows
        // from 65 on.
        ypos += m_scrollLineY;
    }

    // A cell at least as wide as the view cannot fit, so its left edge takes precedence.
    if (left < 0 || (right - left) >= cw) {
        xpos = r.GetLeft();
    } else if (right > cw) {
        int x0, y0;
        CalcUnscrolledPosition(0, 0, &x0, &y0);
        // Moves only by the missing part plus one unit against rounding. From 30 with 40 pixels
        // missing the target is 85, which rounds down to 75 and still covers the 70 needed.
        xpos = x0 + (right - cw) + m_scrollLineX;
    }

    if (xpos != -1 || ypos != -1) {
        if (xpos != -1)
            xpos /= m_scrollLineX;
        if (ypos != -1)
            ypos /= m_scrollLineY;
        // An axis left at -1 is not scrolled.
        Scroll(xpos, ypos);
        AdjustScrollbars();
    }
}

// ---------------------------------------------------------------------------
// Repainting

void wxGrid::Refresh(bool eraseb, const wxRect* rect)
{
    // Requests made during a batch are dropped, not queued, so whoever closes the batch is
    // responsible for the repaint.
    if (GetBatchCount() != 0)
        return;
    wxScrolledWindow::Refresh(eraseb, rect);
    // The base class can ask for a repaint before Create has made the child windows.
    if (!m_gridWin || !m_cornerLabelWin)
        return;
    if (!rect) {
        m_cornerLabelWin->Refresh(eraseb);
        m_colLabelWin->Refresh(eraseb);
        m_rowLabelWin->Refresh(eraseb);
        m_gridWin->Refresh(eraseb);
        return;
    }
    // Splits a rectangle in grid coordinates among the four windows, each with its own origin.
    // With labels 82 by 32, the rectangle (60,20) of 100 by 50 gives the corner (60,20) 22 by 12,
    // the column labels (0,20) 78 by 12, the row labels (60,0) 22 by 38 and the cells (0,0) 78 by
    // 38. Parts without area are skipped below.
    int L = m_rowLabelWidth, H = m_colLabelHeight;
    int x = rect->x, y = rect->y;
    int labelW = std::min(rect->width, L - x);
    int labelH = std::min(rect->height, H - y);
    int cx, cwidth, cy, cheight;
    if (x > L) {
        cx = x - L;
        cwidth = rect->width;
    } else {
        cx = 0;
        cwidth = rect->width - (L - x);
    }
    if (y > H) {
        cy = y - H;
        cheight = rect->height;
    } else {
        cy = 0;
        cheight = rect->height - (H - y);
    }
    if (labelW > 0 && labelH > 0) {
        wxRect r(x, y, labelW, labelH);
        m_cornerLabelWin->Refresh(eraseb, &r);
    }
    if (cwidth > 0 && labelH > 0) {
        wxRect r(cx, y, cwidth, labelH);
        m_colLabelWin->Refresh(eraseb, &r);
    }
    if (labelW > 0 && cheight > 0) {
        wxRect r(x, cy, labelW, cheight);
        m_rowLabelWin->Refresh(eraseb, &r);
    }
    if (cwidth > 0 && cheight > 0) {
        wxRect r(cx, cy, cwidth, cheight);
        m_gridWin->Refresh(eraseb, &r);
    }
}

void wxGrid::ForceRefresh()
{
    // Opens and closes an empty batch to reach the refresh path of EndBatch. Within an outer batch
    // the count stays above zero, so Refresh still does nothing.
    BeginBatch();
    EndBatch();
}

bool wxGrid::Enable(bool enable)
{
    // The base class returns false when the state did not change, and then no repaint is needed.
    if (!wxScrolledWindow::Enable(enable))
        return false;
    if (m_gridWin)
        m_gridWin->Refresh();
    return true;
}

void wxGrid::RefreshCell(const wxGridCellCoords& c)
{
    if (GetBatchCount())
        return;
    wxRect r = CellToRect(c);
    // Refresh takes window coordinates, so the scroll offset is applied first. The margin takes in
    // a highlight drawn over the cell's edges.
    CalcScrolledPosition(r.x, r.y, &r.x, &r.y);
    r.Inflate(2);
    m_gridWin->Refresh(false, &r);
}

// ---------------------------------------------------------------------------
// Attributes

void wxGrid::ClearAttrCache()
{
    // Row -1 marks the cache as empty. It must be called after any change to the table's
    // attributes, or lookups would go on returning the old one.
    if (m_attrCache.row != -1) {
        if (m_attrCache.attr)
            m_attrCache.attr->DecRef();
        m_attrCache.attr = nullptr;
        m_attrCache.row = -1;
        m_attrCache.col = -1;
    }
}

// Keeps a single entry, which suits callers asking for several properties of the same cell in a
// row. The cache takes a reference of its own, and the caller keeps the one it had.
void wxGrid::CacheAttr(int row, int col, wxGridCellAttr* attr) const
{
    if (m_attrCache.attr)
        m_attrCache.attr->DecRef();
    m_attrCache.row = row;
    m_attrCache.col = col;
    m_attrCache.attr = attr;
    if (attr)
        attr->IncRef();
}

bool wxGrid::LookupAttr(int row, int col, wxGridCellAttr** attr) const
{
    if (row == m_attrCache.row && col == m_attrCache.col) {
        *attr = m_attrCache.attr;
        // A hit gives the caller a new reference on top of the cache's, just as the table does on
        // a miss, so callers release both the same way.
        if (*attr)
            (*attr)->IncRef();
        return true;
    }
    return false;
}

// Returns a counted reference that the caller has to release, falling back to the grid's default
// attribute so that the getters below need no null test. Cells for which the table has nothing are
// not cached and ask it again each time.
wxGridCellAttr* wxGrid::GetCellAttr(int row, int col) const
{
    wxGridCellAttr* attr = nullptr;
    // Negative rows stay away from the cache, whose empty state is itself row -1 and would look
    // like a hit.
    if (row >= 0) {
        if (!LookupAttr(row, col, &attr)) {
            attr = m_table ? m_table->GetAttr(row, col, wxGridCellAttr::Any) : nullptr;
            if (attr)
                CacheAttr(row, col, attr);
        }
    }
    if (attr) {
        // Attributes can be made without a default, as in SetColFormatCustom, so it is attached on
        // every lookup. Properties they do not set are then taken from the grid.
        attr->SetDefAttr(m_defaultCellAttr);
    } else {
        attr = m_defaultCellAttr;
        attr->IncRef();
    }
    return attr;
}

bool wxGrid::CanHaveAttributes() const
{
    return m_table && m_table->CanHaveAttributes();
}

wxGridCellAttr* wxGrid::GetOrCreateCellAttr(int row, int col) const
{
    if (!CanHaveAttributes())
        return nullptr;
    // Asks for the cell's own attribute only. Accepting one that came from the row or column would
    // make a change to this cell show in all the others sharing it.
    wxGridCellAttr* attr = m_table->GetAttr(row, col, wxGridCellAttr::Cell);
    if (!attr) {
        attr = new wxGridCellAttr(m_defaultCellAttr);
        // A new attribute starts with one reference. SetAttr hands that one to the table, and this
        // second one goes to the caller, who releases it as with an attribute found in the table.
        attr->IncRef();
        m_table->SetAttr(attr, row, col);
    }
    return attr;
}

// The caller gives up its reference in either case: the table takes it over, or it is dropped here
// when attributes cannot be stored. The same holds for the row and column versions.
void wxGrid::SetAttr(int row, int col, wxGridCellAttr* attr)
{
    if (CanHaveAttributes()) {
        m_table->SetAttr(attr, row, col);
        ClearAttrCache();
    } else if (attr) {
        attr->DecRef();
    }
}

void wxGrid::SetRowAttr(int row, wxGridCellAttr* attr)
{
    if (CanHaveAttributes()) {
        m_table->SetRowAttr(attr, row);
        // A row attribute can change the result for the cached cell without being that cell's own,
        // so the cache is cleared whichever row was set.
        ClearAttrCache();
    } else if (attr) {
        attr->DecRef();
    }
}

void wxGrid::SetColAttr(int col, wxGridCellAttr* attr)
{
    if (CanHaveAttributes()) {
        m_table->SetColAttr(attr, col);
        ClearAttrCache();
    } else if (attr) {
        attr->DecRef();
    }
}

void wxGrid::SetColFormatCustom(int col, const wxString& typeName)
{
    wxGridCellAttr* attr = nullptr;
    // Starts from the column's existing attribute, if there is one, so that settings such as
    // colours and alignment survive. Only the renderer and the editor are replaced.
    if (m_table)
        attr = m_table->GetAttr(-1, col, wxGridCellAttr::Col);
    if (!attr)
        attr = new wxGridCellAttr;
    wxGridCellRenderer* renderer = GetDefaultRendererForType(typeName);
    attr->SetRenderer(renderer);
    wxGridCellEditor* editor = GetDefaultEditorForType(typeName);
    attr->SetEditor(editor);
    // Passes on the reference obtained above; there is nothing left to release here.
    SetColAttr(col, attr);
}

void wxGrid::SetColFormatBool(int col) { SetColFormatCustom(col, wxT("bool")); }
void wxGrid::SetColFormatNumber(int col) { SetColFormatCustom(col, wxT("long")); }

void wxGrid::SetColFormatFloat(int col, int width, int precision)
{
    wxString typeName = wxT("double");
    // Missing parts are left blank but the comma stays, so the position tells them apart: 8 and 2
    // give "double:8,2", only a precision of 2 gives "double:,2", and only a width of 8 gives
    // "double:8,".
    if (width != -1 || precision != -1) {
        typeName << wxT(':');
        if (width != -1)
            typeName << width;
        typeName << wxT(',');
        if (precision != -1)
            typeName << precision;
    }
    SetColFormatCustom(col, typeName);
}

wxColour wxGrid::GetDefaultCellBackgroundColour() const { return m_defaultCellAttr->GetBackgroundColour(); }
wxColour wxGrid::GetDefaultCellTextColour() const { return m_defaultCellAttr->GetTextColour(); }
wxFont wxGrid::GetDefaultCellFont() const { return m_defaultCellAttr->GetFont(); }
void wxGrid::GetDefaultCellAlignment(int* horiz, int* vert) const { m_defaultCellAttr->GetAlignment(horiz, vert); }
// The default setters change the one attribute that others fall back to, so they affect each cell
// that does not set the property itself. The cache may stay as it is because it refers to the same
// object. None of them repaints.
void wxGrid::SetDefaultCellBackgroundColour(const wxColour& c) { m_defaultCellAttr->SetBackgroundColour(c); }
void wxGrid::SetDefaultCellTextColour(const wxColour& c) { m_defaultCellAttr->SetTextColour(c); }
void wxGrid::SetDefaultCellFont(const wxFont& font) { m_defaultCellAttr->SetFont(font); }
void wxGrid::SetDefaultCellAlignment(int horiz, int vert) { m_defaultCellAttr->SetAlignment(horiz, vert); }
void wxGrid::SetDefaultRenderer(wxGridCellRenderer* renderer) { m_defaultCellAttr->SetRenderer(renderer); }
void wxGrid::SetDefaultEditor(wxGridCellEditor* editor) { m_defaultCellAttr->SetEditor(editor); }

wxGridCellRenderer* wxGrid::GetDefaultRenderer() const
{
    // No grid or cell is passed, since the default attribute is asked for what it holds itself.
    return m_defaultCellAttr->GetRenderer(nullptr, 0, 0);
}

wxGridCellEditor* wxGrid::GetDefaultEditor() const
{
    return m_defaultCellAttr->GetEditor(nullptr, 0, 0);
}

wxColour wxGrid::GetCellBackgroundColour(int row, int col) const
{
    wxGridCellAttr* attr = GetCellAttr(row, col);
    // The value is copied before the reference is released, since that may destroy the attribute.
    // The getters below follow the same order.
    wxColour colour = attr->GetBackgroundColour();
    attr->DecRef();
    return colour;
}

wxColour wxGrid::GetCellTextColour(int row, int col) const
{
    wxGridCellAttr* attr = GetCellAttr(row, col);
    wxColour colour = attr->GetTextColour();
    attr->DecRef();
    return colour;
}

wxFont wxGrid::GetCellFont(int row, int col) const
{
    wxGridCellAttr* attr = GetCellAttr(row, col);
    wxFont font = attr->GetFont();
    attr->DecRef();
    return font;
}

void wxGrid::GetCellAlignment(int row, int col, int* horiz, int* vert) const
{
    wxGridCellAttr* attr = GetCellAttr(row, col);
    attr->GetAlignment(horiz, vert);
    attr->DecRef();
}

bool wxGrid::GetCellOverflow(int row, int col) const
{
    wxGridCellAttr* attr = GetCellAttr(row, col);
    bool allow = attr->GetOverflow();
    attr->DecRef();
    return allow;
}

// Sizes of zero or less are offsets to the cell covering this one; CellToRect relies on that.
void wxGrid::GetCellSize(int row, int col, int* num_rows, int* num_cols) const
{
    wxGridCellAttr* attr = GetCellAttr(row, col);
    attr->GetSize(num_rows, num_cols);
    attr->DecRef();
}

void wxGrid::SetCellBackgroundColour(int row, int col, const wxColour& colour)
{
    // Without a table that can hold attributes the call does nothing. No repaint is requested, so
    // callers that need one must ask for it.
    if (wxGridCellAttr* attr = GetOrCreateCellAttr(row, col)) {
        attr->SetBackgroundColour(colour);
        attr->DecRef();
    }
}

void wxGrid::SetCellTextColour(int row, int col, const wxColour& colour)
{
    if (wxGridCellAttr* attr = GetOrCreateCellAttr(row, col)) {
        attr->SetTextColour(colour);
        attr->DecRef();
    }
}

void wxGrid::SetCellFont(int row, int col, const wxFont& font)
{
    if (wxGridCellAttr* attr = GetOrCreateCellAttr(row, col)) {
        attr->SetFont(font);
        attr->DecRef();
    }
}

void wxGrid::SetCellAlignment(int row, int col, int horiz, int vert)
{
    if (wxGridCellAttr* attr = GetOrCreateCellAttr(row, col)) {
        attr->SetAlignment(horiz, vert);
        attr->DecRef();
    }
}

void wxGrid::SetCellOverflow(int row, int col, bool allow)
{
    if (wxGridCellAttr* attr = GetOrCreateCellAttr(row, col)) {
        attr->SetOverflow(allow);
        attr->DecRef();
    }
}

void wxGrid::SetCellRenderer(int row, int col, wxGridCellRenderer* renderer)
{
    if (wxGridCellAttr* attr = GetOrCreateCellAttr(row, col)) {
        // The attribute takes over the caller's reference to the renderer, so the caller must not
        // release it as well.
        attr->SetRenderer(renderer);
        attr->DecRef();
    } else if (renderer) {
        renderer->DecRef();  // nowhere to keep it: do not leak the reference
    }
}

void wxGrid::SetCellEditor(int row, int col, wxGridCellEditor* editor)
{
    if (wxGridCellAttr* attr = GetOrCreateCellAttr(row, col)) {
        attr->SetEditor(editor);
        attr->DecRef();
    } else if (editor) {
        // Same rule as for renderers: the reference is consumed even if there is nowhere to store
        // the editor.
        editor->DecRef();
    }
}

wxGridCellRenderer* wxGrid::GetCellRenderer(int row, int col) const
{
    wxGridCellAttr* attr = GetCellAttr(row, col);
    // The renderer carries a reference of its own, so it remains valid after the attribute is
    // released, and the caller has to drop it. GetCellEditor works the same way.
    wxGridCellRenderer* renderer = attr->GetRenderer(this, row, col);
    attr->DecRef();
    return renderer;
}

wxGridCellEditor* wxGrid::GetCellEditor(int row, int col) const
{
    wxGridCellAttr* attr = GetCellAttr(row, col);
    wxGridCellEditor* editor = attr->GetEditor(this, row, col);
    attr->DecRef();
    return editor;
}

wxString wxGrid::GetCellValue(int row, int col) const
{
    return m_table ? m_table->GetValue(row, col) : wxString();
}

// ---------------------------------------------------------------------------
// Data types

void wxGrid::RegisterDataType(const wxString& typeName, wxGridCellRenderer* renderer,
                              wxGridCellEditor* editor)
{
    m_typeRegistry->RegisterDataType(typeName, renderer, editor);
}

wxGridCellEditor* wxGrid::GetDefaultEditorForCell(int row, int col) const
{
    if (!m_table)
        return nullptr;
    // The table decides the type cell by cell, so two cells of one column can get different
    // editors.
    return GetDefaultEditorForType(m_table->GetTypeName(row, col));
}

wxGridCellRenderer* wxGrid::GetDefaultRendererForCell(int row, int col) const
{
    if (!m_table)
        return nullptr;
    return GetDefaultRendererForType(m_table->GetTypeName(row, col));
}

wxGridCellEditor* wxGrid::GetDefaultEditorForType(const wxString& typeName) const
{
    // Names can carry parameters, like the "double:8,2" built by SetColFormatFloat, so a plain
    // search for the registered name would not be enough. An unknown type gives null.
    int index = m_typeRegistry->FindOrCloneDataType(typeName);
    return index == wxNOT_FOUND ? nullptr : m_typeRegistry->GetEditor(index);
}

wxGridCellRenderer* wxGrid::GetDefaultRendererForType(const wxString& typeName) const
{
    int index = m_typeRegistry->FindOrCloneDataType(typeName);
    return index == wxNOT_FOUND ? nullptr : m_typeRegistry->GetRenderer(index);
}

}  // namespace vzgrid

// These macros let wxWidgets create the classes by name through their default constructors; a grid
// made that way has null pointers until Create is called. They stand outside the namespace, hence
// the qualified names.
wxIMPLEMENT_DYNAMIC_CLASS(vzgrid::wxGridRowLabelWindow, wxWindow);
wxIMPLEMENT_DYNAMIC_CLASS(vzgrid::wxGridColLabelWindow, wxWindow);
wxIMPLEMENT_DYNAMIC_CLASS(vzgrid::wxGridCornerLabelWindow, wxWindow);
wxIMPLEMENT_DYNAMIC_CLASS(vzgrid::wxGridWindow, wxWindow);
wxIMPLEMENT_DYNAMIC_CLASS(vzgrid::wxGrid, wxScrolledWindow);
