#include "core/row_spin_editor.h"

#include <wx/dcbuffer.h>
#include <wx/propgrid/propgrid.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>
#include <wx/timer.h>
#include <wx/valtext.h>

#include <algorithm>

namespace {

const char* const kName = "RowSpinCtrl";

// Up above, down below, each half of the row's height. A press steps once,
// and again and again while it is held on the same arrow. The steps go out
// as the spin button's events, which the grid hands to the spin editor.
class SpinArrows : public wxWindow {
public:
    SpinArrows(wxWindow* parent, const wxPoint& pos, const wxSize& size)
        : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
          m_repeat(this)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &SpinArrows::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &SpinArrows::OnPress, this);
        Bind(wxEVT_LEFT_DCLICK, &SpinArrows::OnPress, this);
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { Release(); });
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { Release(); });
        Bind(wxEVT_TIMER, &SpinArrows::OnRepeat, this);
    }
    ~SpinArrows() override
    {
        if (HasCapture())
            ReleaseMouse();
    }

    // The value's text field keeps the focus: typing goes on there.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    enum Arrow { None, Up, Down };

    wxRect Half(Arrow arrow) const
    {
        const wxSize size = GetClientSize();
        const int top = size.y / 2;
        return arrow == Up ? wxRect(0, 0, size.x, top) : wxRect(0, top, size.x, size.y - top);
    }
    Arrow At(const wxPoint& point) const
    {
        if (Half(Up).Contains(point))
            return Up;
        return Half(Down).Contains(point) ? Down : None;
    }

    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
        dc.Clear();
        wxRendererNative& renderer = wxRendererNative::Get();
        const wxColour ink =
            wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);
        for (Arrow arrow : {Up, Down}) {
            const wxRect half = Half(arrow);
            renderer.DrawPushButton(this, dc, half,
                                    arrow == m_pressed ? int(wxCONTROL_PRESSED) : 0);
            // A triangle twice as wide as it is high, as large as the half holds.
            const int height = std::max(2, std::min((half.height - 2) / 2, (half.width - 4) / 4));
            const int mid = half.x + half.width / 2;
            const int top = half.y + (half.height - height) / 2;
            wxPoint tip, left, right;
            if (arrow == Up) {
                tip = wxPoint(mid, top);
                left = wxPoint(mid - height, top + height);
                right = wxPoint(mid + height, top + height);
            } else {
                tip = wxPoint(mid, top + height);
                left = wxPoint(mid - height, top);
                right = wxPoint(mid + height, top);
            }
            const wxPoint points[] = {tip, left, right};
            dc.SetPen(wxPen(ink));
            dc.SetBrush(wxBrush(ink));
            dc.DrawPolygon(3, points);
        }
    }

    void OnPress(wxMouseEvent& event)
    {
        const Arrow arrow = At(event.GetPosition());
        if (arrow == None)
            return;
        m_pressed = arrow;
        if (!HasCapture())
            CaptureMouse();
        Refresh();
        Step();
        m_repeat.StartOnce(400);
    }
    void OnRepeat(wxTimerEvent&)
    {
        if (m_pressed == None)
            return;
        // Held but moved off the arrow: wait until it comes back.
        if (At(ScreenToClient(wxGetMousePosition())) == m_pressed)
            Step();
        if (m_pressed != None)
            m_repeat.StartOnce(60);
    }
    void Release()
    {
        m_repeat.Stop();
        if (m_pressed == None)
            return;
        m_pressed = None;
        if (HasCapture())
            ReleaseMouse();
        Refresh();
    }
    void Step()
    {
        wxSpinEvent step(m_pressed == Up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, GetId());
        step.SetEventObject(this);
        GetEventHandler()->ProcessEvent(step);
    }

    wxTimer m_repeat;
    Arrow m_pressed = None;
};

}  // namespace

wxString RowSpinEditor::GetName() const
{
    return kName;
}

wxPGWindowList RowSpinEditor::CreateControls(wxPropertyGrid* grid, wxPGProperty* property,
                                             const wxPoint& pos, const wxSize& size) const
{
    const int margin = 1;
    const int width = std::max(12, size.y);
    const wxSize fieldSize(std::max(1, size.x - width - margin), size.y);
    auto* arrows = new SpinArrows(grid->GetPanel(), wxPoint(pos.x + fieldSize.x + margin, pos.y),
                                  wxSize(width, size.y));
    wxWindow* field =
        wxPGTextCtrlEditor::CreateControls(grid, property, pos, fieldSize).GetPrimary();
    // Numbers only, as in the toolkit's spin editor.
    if (field)
        field->SetValidator(wxTextValidator(wxFILTER_NUMERIC));
    return wxPGWindowList(field, arrows);
}

wxPGEditor* RowSpinEditor::Get()
{
    // The grid keeps its editors by name until the program ends.
    if (wxPGEditor* registered = wxPropertyGridInterface::GetEditorByName(kName))
        return registered;
    return wxPropertyGrid::RegisterEditorClass(new RowSpinEditor);
}
