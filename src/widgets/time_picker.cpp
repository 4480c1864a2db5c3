/*
 * Builds a time picker from a text control and a spin button that sit beside a hidden placeholder
 * control in the same parent. Keys, clicks and the arrows all act on the current field:
 * SetTimeField selects it, and SetValue(int) changes m_time and then refreshes the button and the
 * text. Rewriting the text with an event makes OnTextChange queue a TimePickerEvent to the parent.
 * Because the parts are siblings of the placeholder and not its children, moving, showing,
 * enabling, reparenting and destroying are passed on to them by hand.
 */
#include "widgets/time_picker.h"

#include <wx/spinctrl.h>

#include <algorithm>

wxDEFINE_EVENT(wxEVT_TIMEPICKER_CHANGED, TimePickerEvent);

wxIMPLEMENT_DYNAMIC_CLASS(TimePickerCtrl, wxControl);

TimePickerEvent::TimePickerEvent(wxEventType type, wxWindow* window) : wxEvent(0, type)
{
    SetEventObject(window);
}

// ---------------------------------------------------------------------------

TimePickerCtrlText::TimePickerCtrlText(wxWindow* parent, TimePickerCtrl* control,
                                       const wxString& value)
    : wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, 0,
                 wxDefaultValidator, "text"),
      m_control(control)
{
    Bind(wxEVT_CHAR, &TimePickerCtrlText::OnChar, this);
    Bind(wxEVT_LEFT_DOWN, &TimePickerCtrlText::OnLeftDown, this);
}

void TimePickerCtrlText::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    TimePickerCtrl& c = *m_control;
    const wxTimeField field = c.GetTimeField();
    if (key >= '0' && key <= '9') {
        // m_firstDigit is true when the previous key was the first digit of a pair, so this digit
        // completes it. It flips after each digit, even a refused one, so a third digit starts a
        // new value.
        c.SetValue(c.m_time.DigitValue(field, key - '0', m_firstDigit));
        m_firstDigit = !m_firstDigit;
        return;
    }
    switch (key) {
    case 'a':
    case 'A':
        if (field == wxTIME_FIELD_AMPM)
            c.SetValue(1);
        return;
    case 'p':
    case 'P':
        if (field == wxTIME_FIELD_AMPM)
            c.SetValue(2);
        return;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        m_firstDigit = false;
        // Up always means PM in the AM/PM field. Elsewhere there is no wrap-around: at hour 23 the
        // value 24 is out of range and SetField leaves the time as it is.
        c.SetValue(field == wxTIME_FIELD_AMPM ? 2 : c.m_time.FieldValue(field) + 1);
        return;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        m_firstDigit = false;
        c.SetValue(field == wxTIME_FIELD_AMPM ? 1 : c.m_time.FieldValue(field) - 1);
        return;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        m_firstDigit = false;
        // Stops at the hour instead of wrapping. Ending the digit pair matters here, as the next
        // digit belongs to another field.
        c.SetTimeField(field == wxTIME_FIELD_HOUR ? field : wxTimeField(field - 1));
        return;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        m_firstDigit = false;
        c.SetTimeField(field == wxTIME_FIELD_AMPM ? field : wxTimeField(field + 1));
        return;
    default:
        // Typing never changes the text directly.
        return;
    }
}

void TimePickerCtrlText::OnLeftDown(wxMouseEvent& event)
{
    // The picker's own handlers see the click first; if one of them handles it, no field is
    // selected.
    if (m_control->GetEventHandler()->ProcessEvent(event))
        return;
    const wxString text = GetValue();
    // Gives the pixel width of the text up to and including the character at index, or 0 when the
    // separator was not found.
    auto extentTo = [&](int index) {
        int w = 0, h = 0;
        if (index >= 0)
            GetTextExtent(text.Left(size_t(index) + 1), &w, &h);
        return w;
    };
    const int e1 = extentTo(text.Find(':'));
    const int e2 = extentTo(text.Find(':', true));
    // Searched from the end, because a one-digit hour puts another space at the start of the text.
    // For " 9:05:07 PM" the three limits lie after " 9:", " 9:05:" and " 9:05:07 ".
    const int e3 = extentTo(text.Find(' ', true));
    m_firstDigit = false;
    SetFocus();
    const int x = event.GetX();
    wxTimeField field = wxTIME_FIELD_AMPM;
    if (x <= e1)
        field = wxTIME_FIELD_HOUR;
    else if (x < e2)
        field = wxTIME_FIELD_MINUTE;
    else if (x < e3)
        field = wxTIME_FIELD_SECOND;
    m_control->SetTimeField(field);
    // Not skipped: the caret must not move away from the selected field.
}

// ---------------------------------------------------------------------------

TimePickerCtrlButton::TimePickerCtrlButton(wxWindow* parent, TimePickerCtrl* control)
    : wxSpinButton(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   wxSP_ARROW_KEYS | wxSP_VERTICAL, "wxSpinButton"),
      m_control(control)
{
    Bind(wxEVT_SPIN, &TimePickerCtrlButton::OnSpinButton, this);
}

void TimePickerCtrlButton::OnSpinButton(wxSpinEvent& event)
{
    TimePickerCtrl& c = *m_control;
    if (c.m_text)
        c.m_text->SetFocus();
    // The position is a value of the current field, because SetTimeField keeps the button's range
    // matched to it. The time is updated before the spin event goes out, so a handler of that
    // event already reads the new time.
    c.SetValue(event.GetPosition());
    wxSpinEvent updated(wxEVT_SPINCTRL, c.GetId());
    updated.SetEventObject(&c);
    updated.SetPosition(event.GetPosition());
    c.GetEventHandler()->ProcessEvent(updated);
    event.Skip();
}

// ---------------------------------------------------------------------------

void TimePickerCtrl::Init()
{
    // Null parts mean that Create has not finished; the methods that use the parts test for this.
    m_text = nullptr;
    m_spin = nullptr;
    m_field = wxTIME_FIELD_HOUR;
}

bool TimePickerCtrl::Create(wxWindow* parent, wxWindowID id, const wxString& value,
                            const wxPoint& pos, const wxSize& size, long style, wxDateTime time,
                            const wxString& name)
{
    if (!wxControl::Create(parent, id, wxDefaultPosition, wxDefaultSize, style,
                           wxDefaultValidator, name))
        return false;

    // Created under the same parent as the placeholder, since children of a hidden window would
    // not be visible.
    m_text = new TimePickerCtrlText(parent, this, value);
    m_text->SetSizeHints(-1, -1);
    m_spin = new TimePickerCtrlButton(parent, this);
    m_spin->SetWindowStyle(style | wxSP_VERTICAL | wxSP_ARROW_KEYS);
    m_spin->SetSizeHints(-1, -1);
    // Bound after the text control exists with its first value, so that value is not reported as a
    // change.
    m_text->Bind(wxEVT_TEXT, &TimePickerCtrl::OnTextChange, this);

    wxDateTime start = time;
    // A valid time argument wins over the text, and the text is parsed only without one. If
    // neither gives a time, noon is used.
    if (!start.IsValid() && !value.empty()) {
        wxDateTime parsed = wxDateTime::Today();
        wxString::const_iterator end;
        if (parsed.ParseTime(value, &end))
            start = parsed;
    }
    if (!start.IsValid())
        start = wxDateTime::Today().SetHour(12);
    TakeTime(start);

    int low = 0, high = 0;
    TimeOfDay::FieldRange(m_field, low, high);
    // The range has to be set before the value, or the button could limit the value to its old
    // range.
    m_spin->SetRange(low, high);
    m_spin->SetValue(m_time.FieldValue(m_field));

    // Sizing waits until both parts exist, because the best size is computed from them and
    // DoMoveWindow places them.
    SetInitialSize(size);
    Move(pos);

    // A given text is shown as given (the text part was created with it).
    if (value.empty())
        ShowTime(false);

    // The placeholder keeps reporting itself shown and enabled while its
    // native window stays hidden and disabled, so it never takes input.
    wxControl::Enable(false);
    // The qualified base calls bypass this class's own Enable and Show, which would disable and
    // hide the two parts as well. The flags are then set back by hand because those overrides
    // compare against them to detect a change.
    wxControl::Show(false);
    m_isEnabled = true;
    m_isShown = true;
    return true;
}

TimePickerCtrl::~TimePickerCtrl()
{
    // The parts belong to the parent window, so destroying the picker alone would leave them on
    // screen.
    if (m_text)
        m_text->Destroy();
    if (m_spin)
        m_spin->Destroy();
}

// Keeps the time of day and drops the date. The time must be valid, as it cannot be split into
// parts otherwise.
void TimePickerCtrl::TakeTime(const wxDateTime& time)
{
    const wxDateTime::Tm tm = time.GetTm();
    m_time.hour = tm.hour;
    m_time.minute = tm.min;
    m_time.second = tm.sec;
}

void TimePickerCtrl::SelectFieldChars()
{
    if (!m_text)
        return;
    long from = 0, to = 0;
    TimeOfDay::FieldChars(m_field, from, to);
    // The AM/PM field has no fixed end, since its translated text may have any length.
    if (to < 0)
        to = m_text->GetLastPosition();
    m_text->SetSelection(from, to);
}

void TimePickerCtrl::ShowTime(bool sendEvent)
{
    if (!m_text)
        return;
    const wxString text = FormatTimeText(m_time.hour, m_time.minute, m_time.second);
    // SetValue raises the text event that leads to OnTextChange, whereas ChangeValue replaces the
    // text silently.
    if (sendEvent)
        m_text->SetValue(text);
    else
        m_text->ChangeValue(text);
    // Replacing the text loses the selection, so the current field is marked again.
    SelectFieldChars();
}

void TimePickerCtrl::SetValue(wxDateTime time)
{
    TakeTime(time);
    if (m_spin)
        m_spin->SetValue(m_time.FieldValue(m_field));
    ShowTime(true);
}

// Same as SetValue, except that the parent gets no change event.
void TimePickerCtrl::ChangeValue(wxDateTime time)
{
    TakeTime(time);
    if (m_spin)
        m_spin->SetValue(m_time.FieldValue(m_field));
    ShowTime(false);
}

// Takes the number in the terms of the current field: with AM/PM selected, 2 turns hour 3 into 15.
// A refused number leaves the time alone, but the text is still rewritten from it.
void TimePickerCtrl::SetValue(int value)
{
    if (m_time.SetField(m_field, value) && m_spin)
        m_spin->SetValue(m_time.FieldValue(m_field));
    ShowTime(true);
}

bool TimePickerCtrl::SetTimeField(wxTimeField field)
{
    if (field < wxTIME_FIELD_HOUR || field > wxTIME_FIELD_AMPM)
        return false;
    m_field = field;
    if (m_spin) {
        int low = 0, high = 0;
        TimeOfDay::FieldRange(field, low, high);
        // Range first, then value: moving from the hour to AM/PM at 15:00 sets the range 1 .. 2
        // and then the value 2.
        m_spin->SetRange(low, high);
        m_spin->SetValue(m_time.FieldValue(field));
    }
    SelectFieldChars();
    return true;
}

int TimePickerCtrl::GetHour(bool twentyFour) const
{
    if (twentyFour)
        return m_time.hour;
    // Hour 0 gives 12 and hour 15 gives 3; the caller needs the 24-hour form to tell morning from
    // afternoon.
    const int h = m_time.hour % 12;
    return h == 0 ? 12 : h;
}

// The date is today's at the moment of the call, not the date of a time set earlier.
wxDateTime TimePickerCtrl::GetTime() const
{
    return wxDateTime::Today().SetHour(m_time.hour).SetMinute(m_time.minute).SetSecond(m_time.second);
}

bool TimePickerCtrl::Enable(bool enable)
{
    // Returns false when nothing changes. The placeholder itself is not enabled; only the flag and
    // the two parts follow.
    if (m_isEnabled == enable)
        return false;
    m_isEnabled = enable;
    if (m_text)
        m_text->Enable(enable);
    if (m_spin)
        m_spin->Enable(enable);
    return true;
}

bool TimePickerCtrl::Show(bool show)
{
    if (m_isShown == show)
        return false;
    // Only the flag and the parts change; showing the placeholder's native window would put it in
    // the way of the parts.
    m_isShown = show;
    if (m_text)
        m_text->Show(show);
    if (m_spin)
        m_spin->Show(show);
    return true;
}

bool TimePickerCtrl::Reparent(wxWindowBase* parent)
{
    if (!wxControl::Reparent(parent))
        return false;
    // The parts must follow to the new parent, or they would stay behind in the old window.
    if (m_text)
        m_text->Reparent(parent);
    if (m_spin)
        m_spin->Reparent(parent);
    return true;
}

void TimePickerCtrl::DoMoveWindow(int x, int y, int width, int height)
{
    wxControl::DoMoveWindow(x, y, width, height);
    // The toolkit may move the control while it is still being created, before the parts exist.
    if (!m_text || !m_spin)
        return;
    // The toolkit's spin button cannot be lower than its two arrows.
    const wxSize spin = m_spin->GetBestSize();
    // Coordinates are relative to the parent, as for the placeholder. With width 120 and a button
    // 16 wide, the text gets 104 and the button starts at x + 106, leaving a gap of 2.
    m_text->SetSize(x, y, width - spin.GetWidth(), height);
    m_spin->SetSize(x + width - spin.GetWidth() + 2, y, spin.GetWidth(), std::max(height, spin.GetHeight()));
}

wxSize TimePickerCtrl::DoGetBestSize() const
{
    if (!m_text || !m_spin)
        return wxControl::DoGetBestSize();
    const wxSize text = m_text->GetBestSize(), spin = m_spin->GetBestSize();
    // Adds the same 2 pixel gap that DoMoveWindow leaves between the parts.
    return wxSize(spin.GetWidth() + text.GetWidth() + 2, std::max(text.GetHeight(), spin.GetHeight()));
}

void TimePickerCtrl::OnTextChange(wxCommandEvent& event)
{
    // Queued, not handled at once, so the parent's handler runs after the current update has
    // finished and may change the picker itself. The event carries the parent, not the picker, as
    // its object.
    if (wxWindow* parent = GetParent())
        wxQueueEvent(parent, new TimePickerEvent(wxEVT_TIMEPICKER_CHANGED, parent));
    event.Skip();
}
