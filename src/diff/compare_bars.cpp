/*
 * Draws three small views of a compare result: a vertical bar of coloured bands, a row of three
 * counts, and a two-row strip for the current line pair. Callers push state in through
 * SetScrollbar, SetCmpMgr, SetNumberLines and SetText; these store it and request a repaint, and
 * the drawing happens in the paint handlers. The bar reads its engine's result while painting,
 * whereas the strip owns an engine and fills it in SetText. Data flows back out only through the
 * bar, whose click becomes a wxSidebarEvent.
 */
#include "diff/compare_bars.h"

#include <wx/dcclient.h>

using diff_layout::kBarMargin;

wxIMPLEMENT_ABSTRACT_CLASS(wxSidebarEvent, wxNotifyEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_SIDEBAR_LEFT_CLICK, wxSidebarEvent);

namespace {

// Shared by the bar's bands and the indicator's boxes, so a colour means the same kind in both.
const wxColour kAdded(0, 255, 0);
const wxColour kDeleted(255, 0, 0);
const wxColour kChanged(0, 255, 255);

// A pane line as the strip shows it: without its line break.
wxString WithoutLineBreak(wxString text)
{
    // Loops because a line may end in more than one break character: "a\r\n" loses the line feed,
    // then the carriage return, and leaves "a".
    while (!text.empty() && (text.Last() == '\n' || text.Last() == '\r'))
        text.RemoveLast();
    return text;
}

}  // namespace

// ---- overview bar ------------------------------------------------------------

wxIMPLEMENT_ABSTRACT_CLASS(SideWidget, wxPanel);

SideWidget::SideWidget(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(20, -1), wxBORDER_NONE, "panel")
{
    // Must be read before the background turns white on the next line; otherwise the margins would
    // be white too.
    m_marginColour = GetBackgroundColour();
    SetBackgroundColour(*wxWHITE);
    SetMinSize(wxSize(20, -1));
    Bind(wxEVT_PAINT, &SideWidget::OnPaint, this);
    Bind(wxEVT_SIZE, &SideWidget::OnSize, this);
    Bind(wxEVT_MOTION, &SideWidget::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &SideWidget::OnMouseDown, this);
}

int SideWidget::GetDrawAreaHeight() const
{
    return diff_layout::BarGeometry::DrawAreaHeight(GetClientSize().GetHeight());
}

void SideWidget::SetScrollbar(int pos, int thumbSize, int range)
{
    m_geo.m_pos = pos;
    m_geo.m_thumbSize = thumbSize;
    m_geo.m_range = range;
    m_geo.CalcThumb(GetDrawAreaHeight());
    m_geo.CalcLineToPos(pos, GetDrawAreaHeight());
    Refresh();
}

// The pointer is kept and read at every paint, so the engine must outlive this window or be
// replaced here first. Null is allowed and leaves just the margins and the frame.
void SideWidget::SetCmpMgr(const CmpMgr* cmp)
{
    m_cmpMgr = cmp;
    Refresh();
}

void SideWidget::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    // Recomputed at paint time because the height may have changed since SetScrollbar. The frame
    // is drawn last so that the bands don't cover it.
    m_geo.Calc(GetDrawAreaHeight());
    DrawTopDownMargin(dc, size.x, size.y);
    if (m_cmpMgr)
        DrawColumns(dc, size.x, size.y);
    DrawScrollBox(dc, size.x);
}

void SideWidget::OnSize(wxSizeEvent& event)
{
    // By default a resize may repaint only the newly exposed part, but the bands scale with the
    // height, so the whole bar has to be redrawn.
    Refresh();
    event.Skip();
}

void SideWidget::OnMouseMove(wxMouseEvent& event)
{
    event.Skip();
}

void SideWidget::OnMouseDown(wxMouseEvent& event)
{
    // The click's y goes into the geometry before the event is built, so the event carries values
    // updated for this click.
    m_geo.CalcPosToLine(event.GetY(), GetDrawAreaHeight());
    m_geo.Calc(GetDrawAreaHeight());
    wxSidebarEvent click(wxEVT_COMMAND_SIDEBAR_LEFT_CLICK, GetId(), m_geo.m_clickLine,
                         m_geo.m_thumbPos);
    click.SetEventObject(this);
    // Handlers run before this call returns, so a SetScrollbar made by one is already in the
    // geometry when the repaint is requested.
    GetEventHandler()->ProcessEvent(click);
    Refresh();
    event.Skip();
}

void SideWidget::DrawTopDownMargin(wxDC& dc, int width, int height)
{
    dc.SetPen(wxPen(m_marginColour));
    dc.SetBrush(wxBrush(m_marginColour));
    dc.DrawRectangle(0, 0, width, kBarMargin);
    dc.DrawRectangle(0, height - kBarMargin, width, kBarMargin);
}

void SideWidget::DrawColumns(wxDC& dc, int width, int height)
{
    // The left list alone sets the colours. A gap of one left line against three right lines is
    // tagged C, A, A there and shows one changed and two added bands; three against one is C, C, C
    // and shows three changed bands.
    const auto& rows = m_cmpMgr->m_diff.m_left;
    const int n = static_cast<int>(rows.size());
    for (int j = 0; j < n; ++j) {
        const wxColour* colour = nullptr;
        switch (rows[j].kind) {
        case 'A': colour = &kAdded; break;
        case 'D': colour = &kDeleted; break;
        case 'C': colour = &kChanged; break;
        // Continues the row loop, not just the switch: unchanged rows get no band and stay white.
        default: continue;
        }
        const diff_layout::Band band = diff_layout::RowBand(j, n, height);
        dc.SetPen(wxPen(*colour));
        dc.SetBrush(wxBrush(*colour));
        dc.DrawRectangle(0, band.top, width, band.height);
    }
}

void SideWidget::DrawScrollBox(wxDC& dc, int width)
{
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The width is truncated: a 20 pixel bar gives 16.5, so 16. The transparent brush keeps the
    // bands visible inside the frame.
    dc.DrawRectangle(1, m_geo.m_thumbTop, static_cast<int>(width - 3.5f), m_geo.DrawnThumbHeight());
}

// ---- count indicator ---------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(wxIndicatorWidget, wxControl);

wxBEGIN_EVENT_TABLE(wxIndicatorWidget, wxControl)
    EVT_PAINT(wxIndicatorWidget::OnPaint)
    EVT_MOTION(wxIndicatorWidget::OnMouseMove)
wxEND_EVENT_TABLE()

wxIndicatorWidget::wxIndicatorWidget(wxWindow* parent, int id, const wxString& label,
                                     const wxPoint& pos, const wxSize& size, long style,
                                     const wxString& name)
{
    Create(parent, id, label, pos, size, style, name);
}

bool wxIndicatorWidget::Create(wxWindow* parent, int id, const wxString& label, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
{
    m_addedLines = m_deletedLines = m_changedLines = 0;
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE, wxDefaultValidator, name))
        return false;
    SetLabel(label);
    SetToolTip("none");
    SetForegroundColour(*wxBLUE);
    SetInitialSize(DoGetBestSize());
    return true;
}

// The argument order is added, deleted, changed, while the boxes are painted deleted, added,
// changed.
void wxIndicatorWidget::SetNumberLines(int added, int deleted, int changed)
{
    m_addedLines = added;
    m_deletedLines = deleted;
    m_changedLines = changed;
    Refresh();
}

wxSize wxIndicatorWidget::DoGetBestSize() const
{
    // Fits the boxes in OnPaint: the last one ends at 124 + 50 = 174, and their bottom is 2 + 16 =
    // 18.
    return wxSize(176, 18);
}

void wxIndicatorWidget::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    const struct {
        const wxColour& colour;
        int left;
        int count;
    } boxes[] = {{kDeleted, 20, m_deletedLines}, {kAdded, 72, m_addedLines},
                 {kChanged, 124, m_changedLines}};
    for (const auto& box : boxes) {
        dc.SetPen(wxPen(box.colour));
        dc.SetBrush(wxBrush(box.colour));
        dc.DrawRectangle(box.left, 2, 50, 16);
        const wxString text = wxString::Format("%d", box.count);
        // Centres the number in its 50 pixel box: a text 14 pixels wide in the first box starts at
        // 20 + 25 - 7 = 38.
        dc.DrawText(text, box.left + 25 - dc.GetTextExtent(text).x / 2, 2);
    }
}

void wxIndicatorWidget::OnMouseMove(wxMouseEvent& event)
{
    const wxString tip = diff_layout::IndicatorTipAt(event.GetX());
    // Where no tip applies, the previous one stays.
    if (!tip.empty())
        SetToolTip(tip);
    event.Skip();
}

// ---- character strip ---------------------------------------------------------

StaticTextWidget::StaticTextWidget(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(-1, 40), wxBORDER_SUNKEN, "panel"),
      m_charCmp(new CmpMgr)
{
    // With blanks ignored, a space and a tab would both be reduced to nothing and count as equal
    // characters.
    m_charCmp->m_ignoreBlanks = false;
    SetMinSize(wxSize(-1, 40));
    SetForegroundColour(wxTheColourDatabase->Find("BLUE"));
    Bind(wxEVT_PAINT, &StaticTextWidget::OnPaint, this);
    Bind(wxEVT_SIZE, &StaticTextWidget::OnSize, this);
}

void StaticTextWidget::SetText(const wxString& left, const wxString& right, wxChar kind)
{
    m_leftText = left;
    m_rightText = right;
    m_kind = kind;
    if (kind == 'C') {
        // Two single lines of a few hundred characters at most: far below
        // the size the engine refuses, so its result is always there.
        m_charCmp->compare(SplitwxStringToLine(WithoutLineBreak(left)),
                           SplitwxStringToLine(WithoutLineBreak(right)));
        // Appends to the result lists, which the compare above has just cleared; a second call
        // would double the rows. For other kinds the old result remains, but OnPaint doesn't read
        // it.
        m_charCmp->store_diff();
    }
    Refresh();
}

void StaticTextWidget::OnSize(wxSizeEvent& event)
{
    Refresh();
    event.Skip();
}

void StaticTextWidget::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(GetFont());
    const wxSize size = GetClientSize();
    const int c = dc.GetCharHeight();
    // Two halves with a 3 pixel groove between them. With a height of 40 and characters 14 high,
    // half is 18, top is 2, and the rows start at 2 and 23.
    const int half = (size.y - 3) / 2;
    const int top = (half - c) / 2;
    const int rowY[2] = {top, half + top + 3};
    const int x0 = 22;
    const wxColour blue(0, 0, 255), red(255, 0, 0);
    auto draw = [&](int row, int x, const wxString& text, const wxColour& colour) {
        dc.SetTextForeground(colour);
        dc.DrawText(text, x0 + x, rowY[row]);
    };

    switch (m_kind) {
    case 'N':
        draw(0, 0, WithoutLineBreak(m_leftText), blue);
        draw(1, 0, WithoutLineBreak(m_rightText), blue);
        break;
    case 'A':
        draw(1, 0, WithoutLineBreak(m_rightText), red);
        break;
    case 'D':
        draw(0, 0, WithoutLineBreak(m_leftText), red);
        break;
    case 'C':
        // Runs are measured with this device context, so the font must be set before this point or
        // the x positions won't match the drawn text.
        for (const auto& run : diff_layout::CharacterRuns(
                 *m_charCmp, [&](const wxString& t) { return dc.GetTextExtent(t).x; }))
            draw(run.row, run.x, run.text, run.differs ? red : blue);
        break;
    default:
        break;
    }
    DrawOutline(dc, size.x, size.y);
}

void StaticTextWidget::DrawOutline(wxDC& dc, int width, int height)
{
    // Must stay the same formula as half in OnPaint, or the groove would run through a text row.
    const int groove = (height - 3) / 2;
    dc.SetPen(*wxLIGHT_GREY_PEN);
    dc.SetBrush(*wxLIGHT_GREY_BRUSH);
    dc.DrawRectangle(20, groove, width - 20, 3);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(20, groove, width, groove);
    dc.DrawLine(20, groove, 20, groove + 3);
    dc.SetPen(*wxGREY_PEN);
    dc.DrawLine(20, groove + 2, width, groove + 2);
    dc.DrawLine(width - 1, groove, width - 1, groove + 3);
    const wxColour background = GetBackgroundColour();
    dc.SetPen(wxPen(background));
    dc.SetBrush(wxBrush(background));
    // Covers the left 20 pixels, which were cleared to white; the text starts at 22 and is not
    // touched.
    dc.DrawRectangle(0, 0, 20, height);
}
