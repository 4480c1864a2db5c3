/*
 * Runs a self-drawn button as a small state machine: OnMouse turns mouse events into hover,
 * pressed and toggled flags, and painting reads those flags to choose the bitmap, the one-pixel
 * shift and the frame. OnMouse compares the flags before and after an event, repaints if something
 * reportable changed and then sends the matching events. An open drop state keeps the mouse
 * captured, so that a press outside the button can still reach it and close it. If styles are
 * combined, toggle goes before whole drop-down, and that before the arrow part.
 */
#include "widgets/multi_button.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>

// These are fixed numbers rather than ones drawn from wxNewEventType(), so they have to stay
// distinct from each other.
const wxEventTypeTag<wxCommandEvent> mmEVT_MULTIBUTTON_FIRST(wxEVT_FIRST + 5400);
const wxEventTypeTag<wxCommandEvent> mmEVT_TOGGLE(wxEVT_FIRST + 5401);
const wxEventTypeTag<wxCommandEvent> mmEVT_WHOLEDROP_TOGGLE(wxEVT_FIRST + 5402);
const wxEventTypeTag<wxCommandEvent> mmEVT_DROP_TOGGLE(wxEVT_FIRST + 5403);

namespace {

// Grey dots every other pixel; black is see-through, so a disabled button
// looks greyed over its own picture.
wxBitmap DisabledOverlay()
{
    wxImage image(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool dot = (x + y) % 2 == 0;
            image.SetRGB(x, y, dot ? 192 : 0, dot ? 192 : 0, dot ? 192 : 0);
        }
    // Black becomes the mask. The side of 32 is even, so the dot pattern runs on without a seam
    // when the picture is tiled.
    image.SetMaskColour(0, 0, 0);
    return wxBitmap(image);
}

wxBitmap DropArrow()
{
    // Magenta is the see-through colour. The black rows shrink by one pixel at both ends: x 3 to
    // 9, 4 to 8, 5 to 7, then 6 alone.
    wxImage image(13, 7);
    image.SetRGB(wxRect(0, 0, 13, 7), 255, 0, 255);
    for (int row = 0; row < 4; ++row)
        for (int x = 3 + row; x <= 9 - row; ++x)
            image.SetRGB(x, 2 + row, 0, 0, 0);
    image.SetMaskColour(255, 0, 255);
    return wxBitmap(image);
}

}  // namespace

// The base window gets style 0; the wx border flags stay in m_style with the mmMB ones, because
// this class draws its borders itself.
mmMultiButton::mmMultiButton(wxWindow* parent, int id, const wxString& label,
                             const wxBitmap& bitmap, const wxPoint& pos, const wxSize& size,
                             long style)
    : wxWindow(parent, id, pos, size, 0, "panel"), m_style(style), m_label(label)
{
    m_disabledBitmap = DisabledOverlay();
    // Without a mask the overlay would cover the button's picture with solid black between the
    // dots.
    if (!m_disabledBitmap.GetMask())
        m_disabledBitmap.SetMask(new wxMask(m_disabledBitmap, *wxBLACK));
    m_dropBitmap = DropArrow();
    SetBackgroundColour(wxTheColourDatabase->Find("LIGHT GREY"));
    // wxAutoBufferedPaintDC in OnPaint needs this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_defaultBitmap = m_selectedBitmap = m_focusBitmap = m_toggleBitmap = bitmap;

    Bind(wxEVT_PAINT, &mmMultiButton::OnPaint, this);
    for (wxEventType type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
          wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_ENTER_WINDOW,
          wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
        Bind(wxEventTypeTag<wxMouseEvent>(type), &mmMultiButton::OnMouse, this);
    // wxWidgets expects a window that captures the mouse to handle losing it. The press is dropped
    // without an event, and the toggle and drop states stay as they are.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_pressed = false;
        Refresh();
    });
    FindAndSetSize();
    Refresh();
}

int mmMultiButton::ArrowWidth() const
{
    return m_dropBitmap.GetWidth();
}

// Label and bitmap are stacked, so their heights add up while the wider one sets the width. A 16
// by 16 bitmap without label or border, with mmMB_DROPDOWN, gives width 16 + 13 + 8 = 37 and
// height 16 + 4 = 20. With mmMB_NO_AUTOSIZE nothing is measured and m_borderWidth stays 0.
void mmMultiButton::FindAndSetSize()
{
    if (m_style & mmMB_NO_AUTOSIZE)
        return;
    if (m_style & mmMB_NO_BORDER)
        m_borderWidth = 3;
    else if (m_style & (wxRAISED_BORDER | wxSUNKEN_BORDER | wxSIMPLE_BORDER))
        m_borderWidth = 2;
    else
        m_borderWidth = 0;

    int lw = 0, lh = 0, descent = 0;
    if (!m_label.empty()) {
        GetTextExtent(m_label, &lw, &lh, &descent);
    }
    const int bw = m_defaultBitmap.IsOk() ? m_defaultBitmap.GetWidth() : 0;
    const int bh = m_defaultBitmap.IsOk() ? m_defaultBitmap.GetHeight() : 0;
    int width = std::max(lw, (m_style & mmMB_WHOLEDROPDOWN) ? bw + ArrowWidth() : bw);
    int height = lh + bh;
    if (m_style & mmMB_DROPDOWN) {
        height = std::max(height, m_dropBitmap.GetHeight());
        width += ArrowWidth();
    }
    int extraH = 2 * m_margin + m_borderWidth;
    int extraW = extraH + ((m_style & mmMB_DROPDOWN) ? 2 * m_margin : 0);
    if (!m_label.empty() && m_defaultBitmap.IsOk())
        extraH += m_margin;
    // Also the least size, so sizers keep it.
    SetInitialSize(wxSize(width + extraW, height + extraH));
    Layout();
}

void mmMultiButton::SetToggleBitmap(const wxBitmap& bitmap)
{
    m_toggleBitmap = bitmap;
    // A button made without a picture takes the toggle bitmap as its normal one too. The size is
    // not worked out again.
    if (!m_defaultBitmap.IsOk())
        m_defaultBitmap = bitmap;
    Refresh();
}

// Sends no mmEVT_TOGGLE; that event comes from mouse input alone.
void mmMultiButton::SetToggleDown(bool down)
{
    m_toggled = down;
    Refresh();
}

bool mmMultiButton::Enable(bool enable)
{
    const bool changed = wxWindow::Enable(enable);
    Refresh();
    return changed;
}

// The test is needed because a captured mouse also delivers positions outside the window.
bool mmMultiButton::OverButton(const wxPoint& p) const
{
    return wxRect(GetClientSize()).Contains(p);
}

bool mmMultiButton::InArrowArea(const wxPoint& p) const
{
    const wxSize c = GetClientSize();
    // The bounds are exclusive: with width 37, an arrow 13 wide and no border, x from 25 to 36
    // counts as the arrow.
    return p.x > c.GetWidth() - ArrowWidth() - m_borderWidth && p.x < c.GetWidth() &&
           p.y > m_borderWidth && p.y < c.GetHeight() - m_borderWidth;
}

// Asks HasCapture() first, so repeated calls neither capture twice nor release a capture this
// window does not hold, which wxWidgets asserts against.
void mmMultiButton::Capture(bool on)
{
    if (on && !HasCapture())
        CaptureMouse();
    else if (!on && HasCapture())
        ReleaseMouse();
}

void mmMultiButton::Send(const wxEventType& type)
{
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

// Works in three steps: drop flags the style does not allow, update the flags for this event, then
// report the differences. Returning early from the second step means nothing is repainted or sent.
void mmMultiButton::OnMouse(wxMouseEvent& event)
{
    // Our own hover report passes through here on its way up.
    if (m_reportingHover) {
        event.Skip();
        return;
    }
    m_clicked = false;
    if ((m_style & mmMB_STATIC) || !IsEnabled()) {
        // Cleared without any event, so a toggle set by SetToggleDown() is also lost here on a
        // static or disabled button.
        m_hover = m_toggled = m_wholeDropToggled = m_dropToggled = m_pressed = false;
        event.Skip();
        return;
    }
    // These resets come before the old values are saved below, so clearing a flag the style does
    // not have is never reported as a change.
    if (!(m_style & mmMB_TOGGLE))
        m_toggled = false;
    if (!(m_style & mmMB_WHOLEDROPDOWN))
        m_wholeDropToggled = false;
    if (!(m_style & mmMB_DROPDOWN))
        m_dropToggled = false;

    const bool reportHover = (m_style & (mmMB_AUTODRAW | mmMB_FOCUS)) != 0;
    const bool wasHover = m_hover, wasPressed = m_pressed, wasToggled = m_toggled,
               wasWholeDrop = m_wholeDropToggled, wasDrop = m_dropToggled;
    const wxPoint p = event.GetPosition();
    const bool over = OverButton(p);

    if (event.Entering()) {
        m_hover = true;
    } else if (event.Leaving()) {
        m_pressed = false;
        // While a drop state is open, leaving keeps the hover look and the capture; otherwise the
        // press that should close it from outside would not arrive.
        if (m_dropToggled || m_wholeDropToggled) {
            event.Skip();
            return;
        }
        m_hover = false;
        // A double click counts as a press, since wxWidgets sends it in place of the second
        // button-down of two quick clicks.
        Capture(false);
    } else if (event.LeftDown() || event.LeftDClick()) {
        if (m_style & mmMB_TOGGLE) {
            // Toggle mode flips on release, not here, and never sets m_pressed, so it sends no
            // wxEVT_COMMAND_LEFT_CLICK.
            m_pressed = false;
            Capture(true);
        } else if (m_style & mmMB_WHOLEDROPDOWN) {
            if (over) {
                m_pressed = true;
                m_wholeDropToggled = !m_wholeDropToggled;
                // The capture follows the drop state: the press that opens it takes the mouse, the
                // press that closes it gives it back.
                Capture(m_wholeDropToggled);
            } else {
                m_pressed = false;
                m_wholeDropToggled = false;
                Capture(false);
            }
        } else if (m_style & mmMB_DROPDOWN) {
            if (over && InArrowArea(p)) {
                m_dropToggled = !m_dropToggled;
                Capture(m_dropToggled);
            } else if (over) {
                // A press on the main part leaves an open arrow drop as it is; the release decides
                // what happens to it.
                m_pressed = true;
                Capture(true);
            } else {
                m_pressed = false;
                m_dropToggled = false;
                Capture(false);
            }
        } else {
            m_pressed = true;
            Capture(true);
        }
        if (!over)
            m_hover = false;
    } else if (event.LeftUp()) {
        if (m_style & mmMB_TOGGLE) {
            m_pressed = false;
            m_toggled = !m_toggled;
            Capture(false);
        } else if (m_style & mmMB_WHOLEDROPDOWN) {
            m_pressed = false;
            // The capture outlives the release while the drop state is open.
            if (!m_wholeDropToggled)
                Capture(false);
        } else if (m_style & mmMB_DROPDOWN) {
            m_pressed = false;
            if (over && InArrowArea(p)) {
                if (!m_dropToggled)
                    Capture(false);
            } else {
                // Releasing on the main part while the arrow drop is open just closes the drop. It
                // counts as a click only if the drop was already closed.
                if (over && !m_dropToggled)
                    m_clicked = true;
                m_dropToggled = false;
                Capture(false);
            }
        } else {
            m_pressed = false;
            // Dragging off the button before releasing cancels the click.
            m_clicked = over;
            Capture(false);
        }
        if (!over)
            m_hover = false;
    } else {
        event.Skip();
        return;
    }

    const bool hoverChanged = reportHover && wasHover != m_hover;
    const bool toggleChanged = wasToggled != m_toggled;
    const bool wholeChanged = wasWholeDrop != m_wholeDropToggled;
    const bool dropChanged = wasDrop != m_dropToggled;
    const bool pressChanged = wasPressed != m_pressed;
    // A hover change without mmMB_AUTODRAW or mmMB_FOCUS is kept in m_hover but does not count
    // here, as neither the picture nor the frame depends on it then.
    if (!hoverChanged && !toggleChanged && !wholeChanged && !dropChanged && !pressChanged &&
        !m_clicked) {
        event.Skip();
        return;
    }
    Refresh();
    // Paints at once, so the handlers called below run with the new look already on screen.
    Update();
    if (hoverChanged) {
        // A mouse event of the enter or leave type (handlers of those types
        // expect one), sent on upwards like a command event.
        wxMouseEvent hover(m_hover ? wxEVT_ENTER_WINDOW : wxEVT_LEAVE_WINDOW);
        hover.SetId(GetId());
        hover.SetEventObject(this);
        // Mouse events do not propagate to parents by default. The flag around the call is needed
        // because this window's own OnMouse is bound to the same types and would take the report
        // for real pointer movement.
        hover.ResumePropagation(wxEVENT_PROPAGATE_MAX);
        m_reportingHover = true;
        GetEventHandler()->ProcessEvent(hover);
        m_reportingHover = false;
    }
    if (toggleChanged)
        Send(mmEVT_TOGGLE);
    if (wholeChanged)
        Send(mmEVT_WHOLEDROP_TOGGLE);
    if (dropChanged)
        Send(mmEVT_DROP_TOGGLE);
    // Sent when the press begins and again when it ends. A plain click therefore gives
    // wxEVT_COMMAND_LEFT_CLICK on the press, then the same event followed by wxEVT_BUTTON on the
    // release.
    if (pressChanged)
        Send(wxEVT_COMMAND_LEFT_CLICK);
    if (m_clicked)
        Send(wxEVT_BUTTON);
    event.Skip();
}

// Later tests override earlier ones: toggled wins over pressed, and pressed over hover. A state
// counts only if its style flag is set and its bitmap is valid.
const wxBitmap& mmMultiButton::CurrentBitmap() const
{
    const wxBitmap* bitmap = &m_defaultBitmap;
    if ((m_style & mmMB_FOCUS) && m_hover && m_focusBitmap.IsOk())
        bitmap = &m_focusBitmap;
    if ((m_style & mmMB_SELECT) && m_pressed && m_selectedBitmap.IsOk())
        bitmap = &m_selectedBitmap;
    if ((m_style & mmMB_TOGGLE) && m_toggled && m_toggleBitmap.IsOk())
        bitmap = &m_toggleBitmap;
    return *bitmap;
}

void mmMultiButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // Bitmap and label move by one pixel together to look pushed in. With the arrow drop open they
    // stay put, and the arrow shifts instead.
    int offset = 0;
    if ((m_style & mmMB_AUTODRAW) &&
        ((m_hover && m_pressed) || m_toggled || m_wholeDropToggled) && !m_dropToggled)
        offset = 1;
    RedrawBitmaps(dc, offset);
    RedrawLabel(dc, offset);
    RedrawBorders(dc);
}

void mmMultiButton::RedrawBitmaps(wxDC& dc, int offset)
{
    const wxSize c = GetClientSize();
    const bool arrow = (m_style & (mmMB_DROPDOWN | mmMB_WHOLEDROPDOWN)) != 0;
    const int aw = arrow ? ArrowWidth() : 0;
    int lw = 0, lh = 0;
    if (!m_label.empty())
        dc.GetTextExtent(m_label, &lw, &lh);
    const wxBitmap& bitmap = CurrentBitmap();
    if (bitmap.IsOk()) {
        // The bitmap is centred in the space left of the arrow: in a client area of 37 by 20, a 16
        // by 16 bitmap without label lands at x (37 - 13 - 16) / 2 = 4 and y 2.
        const int x = offset + std::max((lw - aw - bitmap.GetWidth()) / 2,
                                        (c.GetWidth() - aw - bitmap.GetWidth()) / 2);
        const int y = offset + (c.GetHeight() - bitmap.GetHeight() - lh) / 2;
        dc.DrawBitmap(bitmap, x, y, true);
    }
    // Drawn over the bitmap but before the arrow and the label, which therefore get no dots.
    if (!IsEnabled()) {
        for (int y = 0; y < c.GetHeight(); y += m_disabledBitmap.GetHeight())
            for (int x = 0; x < c.GetWidth(); x += m_disabledBitmap.GetWidth())
                dc.DrawBitmap(m_disabledBitmap, x, y, true);
    }
    if (arrow)
        dc.DrawBitmap(m_dropBitmap, c.GetWidth() - aw - m_borderWidth + (m_dropToggled ? 1 : 0),
                      (c.GetHeight() - m_dropBitmap.GetHeight()) / 2 + (m_dropToggled ? 1 : 0),
                      true);
}

void mmMultiButton::RedrawLabel(wxDC& dc, int offset)
{
    if (m_label.empty())
        return;
    const wxSize c = GetClientSize();
    const int aw = (m_style & mmMB_DROPDOWN) ? ArrowWidth() : 0;
    int lw = 0, lh = 0;
    dc.SetFont(GetFont());
    dc.GetTextExtent(m_label, &lw, &lh);
    const int x = offset + std::max((c.GetWidth() - aw - lw) / 2, -aw / 2);
    const int y = offset + std::max(0, c.GetHeight() - lh - 2);
    if (IsEnabled()) {
        dc.SetTextForeground(GetForegroundColour());
        dc.DrawText(m_label, x, y);
    } else {
        // The white copy goes first, one pixel right and down, so that the grey text on top looks
        // engraved.
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(m_label, x + 1, y + 1);
        dc.SetTextForeground(wxTheColourDatabase->Find("GREY"));
        dc.DrawText(m_label, x, y);
    }
}

void mmMultiButton::DrawFrame(wxDC& dc, const wxRect& r, bool light)
{
    const wxColour grey = wxTheColourDatabase->Find("GREY");
    const wxColour topLeft = light ? *wxWHITE : grey;
    const wxColour bottomRight = light ? grey : *wxWHITE;
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
    dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetLeft(), r.GetBottom());
    dc.SetPen(wxPen(bottomRight));
    // DrawLine leaves out its end point; the + 1 fills the bottom right corner.
    dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetRight() + 1, r.GetBottom());
    dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom());
}

void mmMultiButton::RedrawBorders(wxDC& dc)
{
    if (m_style & mmMB_NO_BORDER)
        return;
    // With mmMB_AUTODRAW the frame appears under the mouse even if wxNO_BORDER is set; without it,
    // wxNO_BORDER means no frame.
    if ((m_style & mmMB_AUTODRAW) && !m_hover)
        return;
    if (!(m_style & mmMB_AUTODRAW) && (m_style & wxNO_BORDER))
        return;
    const wxSize c = GetClientSize();
    const bool dropPart = (m_style & mmMB_DROPDOWN) != 0;
    // The arrow part gets its own frame, wider than the arrow by the margin: of a width of 37, the
    // main part takes 22 and the arrow part 15.
    const int aw = dropPart ? ArrowWidth() + m_margin : 0;
    const wxRect main(0, 0, c.GetWidth() - aw, c.GetHeight());
    const wxRect arrow(c.GetWidth() - aw, 0, aw, c.GetHeight());
    if (m_style & wxSIMPLE_BORDER) {
        dc.SetPen(wxPen(wxTheColourDatabase->Find("GREY")));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(main);
        if (dropPart)
            dc.DrawRectangle(arrow);
        return;
    }
    const bool down = m_pressed || m_toggled || m_wholeDropToggled;
    const bool sunken = (m_style & wxSUNKEN_BORDER) != 0, raised = (m_style & wxRAISED_BORDER) != 0;
    const bool light =
        !m_dropToggled && ((sunken && !down) || (raised && down) || (!sunken && !raised && down));
    DrawFrame(dc, main, light);
    if (dropPart)
        DrawFrame(dc, arrow, light);
}
