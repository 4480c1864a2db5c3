#pragma once
// A time of day in 12-hour form: a text field showing "h:mm:ss AM" and a
// spin button. The user picks a field (hours, minutes, seconds, AM/PM) by
// clicking into the text or with Left and Right, and changes it by typing
// digits, with Up and Down, the A and P keys, or the spin button.
//
// The control window itself only reserves the rectangle: its two parts are
// children of the control's parent, moved and sized over that rectangle,
// and the control never takes input itself.
#include <wx/control.h>
#include <wx/datetime.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "widgets/time_fields.h"

class TimePickerCtrl;

// Posted to the control's parent whenever the shown text changes.
class TimePickerEvent : public wxEvent {
public:
    TimePickerEvent(wxEventType type = wxEVT_NULL, wxWindow* window = nullptr);
    wxEvent* Clone() const override { return new TimePickerEvent(*this); }
};

wxDECLARE_EVENT(wxEVT_TIMEPICKER_CHANGED, TimePickerEvent);

class TimePickerCtrlText : public wxTextCtrl {
public:
    TimePickerCtrlText(wxWindow* parent, TimePickerCtrl* control, const wxString& value);

    void ClearFirstDigit() { m_firstDigit = false; }

private:
    void OnChar(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    TimePickerCtrl* m_control;
    bool m_firstDigit = false;
};

class TimePickerCtrlButton : public wxSpinButton {
public:
    TimePickerCtrlButton(wxWindow* parent, TimePickerCtrl* control);

private:
    void OnSpinButton(wxSpinEvent& event);

    TimePickerCtrl* m_control;
};

class TimePickerCtrl : public wxControl {
public:
    TimePickerCtrl() { Init(); }
    TimePickerCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = 0, wxDateTime time = wxDefaultDateTime,
                   const wxString& name = "TimePickerCtrl")
    {
        Init();
        Create(parent, id, value, pos, size, style, time, name);
    }
    ~TimePickerCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                const wxSize& size, long style, wxDateTime time, const wxString& name);

    // Takes the time of day of `time` and shows it (with a text-change event).
    void SetValue(wxDateTime time);
    // The same without a text-change event.
    void ChangeValue(wxDateTime time);
    // Sets the selected field from a number (see TimeOfDay::SetField) and
    // shows the time again.
    void SetValue(int value);
    bool SetTimeField(wxTimeField field);
    wxTimeField GetTimeField() const { return m_field; }

    int GetHour(bool twentyFour) const;
    int GetMinute() const { return m_time.minute; }
    int GetSecond() const { return m_time.second; }
    bool pmQ() const { return m_time.pm(); }
    // The time shown, on the current day.
    wxDateTime GetTime() const;

    bool Enable(bool enable = true) override;
    bool Show(bool show = true) override;
    bool Reparent(wxWindowBase* parent) override;

    TimePickerCtrlText* GetTextPart() const { return m_text; }
    TimePickerCtrlButton* GetSpinPart() const { return m_spin; }

protected:
    void Init();
    void DoMoveWindow(int x, int y, int width, int height) override;
    wxSize DoGetBestSize() const override;

private:
    friend class TimePickerCtrlText;
    friend class TimePickerCtrlButton;

    void TakeTime(const wxDateTime& time);
    void ShowTime(bool sendEvent);
    void SelectFieldChars();
    void OnTextChange(wxCommandEvent& event);

    TimeOfDay m_time;
    wxTimeField m_field = wxTIME_FIELD_HOUR;
    wxWeakRef<TimePickerCtrlText> m_text;
    wxWeakRef<TimePickerCtrlButton> m_spin;

    wxDECLARE_DYNAMIC_CLASS(TimePickerCtrl);
};
