// The editor interface and the text, number, decimal, check-box and choice
// editors.
#include "grid/grid.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>
#include <wx/numformatter.h>

namespace vzgrid {

namespace {

// "first,second": the second is read only after a valid first.
void ParseIntPair(const wxString& params, int& first, int& second)
{
    long tmp;
    // Without a comma BeforeFirst gives the whole text and AfterFirst an empty one, so "5" sets
    // first to 5 and leaves second as it was. With ",7" the first part does not convert and both
    // keep their values.
    if (params.BeforeFirst(wxT(',')).ToLong(&tmp)) {
        first = int(tmp);
        if (params.AfterFirst(wxT(',')).ToLong(&tmp))
            second = int(tmp);
    }
}

// A key that may start or go into a whole number.
bool IsIntegerKey(int keycode)
{
    // The bound comes first: keys without a character, such as arrows and function keys, have
    // codes above 127 and must not reach the digit test.
    return keycode < 128 && (wxIsdigit(keycode) || keycode == '+' || keycode == '-');
}

}  // namespace

wxGridCellEditor::wxGridCellEditor() : m_control(nullptr), m_attr(nullptr) {}

wxGridCellEditor::~wxGridCellEditor()
{
    Destroy();
}

// Pushes the handler onto a control that must already be there. The Create methods of the derived
// editors therefore set m_control first and call this last; with no control or no handler nothing
// is pushed.
void wxGridCellEditor::Create(wxWindow*, wxWindowID, wxEvtHandler* evtHandler)
{
    if (evtHandler && m_control)
        m_control->PushEventHandler(evtHandler);
}

void wxGridCellEditor::Destroy()
{
    if (m_control) {
        // The pushed handler is ours; the control must not keep it.
        if (m_control->GetEventHandler() != m_control)
            m_control->PopEventHandler(true);
        // Clearing the pointer lets Destroy run again without harm, as it does when the destructor
        // follows an explicit call.
        m_control->Destroy();
        m_control = nullptr;
    }
}

// Lends the control the colours and font of the cell while it is shown and gives it back its own
// when it is hidden. A show with an attribute overwrites the saved looks, so it should be paired
// with a hide before the next one.
void wxGridCellEditor::Show(bool show, wxGridCellAttr* attr)
{
    wxCHECK_RET(m_control, wxT("the editor must be created first"));
    m_control->Show(show);
    if (show) {
        if (attr) {
            m_colFgOld = m_control->GetForegroundColour();
            m_control->SetForegroundColour(attr->GetTextColour());
            m_colBgOld = m_control->GetBackgroundColour();
            m_control->SetBackgroundColour(attr->GetBackgroundColour());
            m_fontOld = m_control->GetFont();
            m_control->SetFont(attr->GetFont());
        }
    } else {
        // A valid saved value means that a show replaced it. After a show without an attribute
        // nothing was saved and the control is left as it is; resetting each value keeps a second
        // hide from restoring it again.
        if (m_colFgOld.IsOk()) {
            m_control->SetForegroundColour(m_colFgOld);
            m_colFgOld = wxNullColour;
        }
        if (m_colBgOld.IsOk()) {
            m_control->SetBackgroundColour(m_colBgOld);
            m_colBgOld = wxNullColour;
        }
        if (m_fontOld.IsOk()) {
            m_control->SetFont(m_fontOld);
            m_fontOld = wxNullFont;
        }
    }
}

void wxGridCellEditor::SetSize(const wxRect& rect)
{
    wxCHECK_RET(m_control, wxT("the editor must be created first"));
    // The flag makes -1 a real coordinate. Without it wxWidgets reads -1 as "leave this value
    // unchanged".
    m_control->SetSize(rect, wxSIZE_ALLOW_MINUS_ONE);
}

// Fills the cell around the control, which may be smaller than the cell, straight onto the window
// that holds it.
void wxGridCellEditor::PaintBackground(const wxRect& rectCell, wxGridCellAttr* attr)
{
    if (!m_control || !attr)
        return;
    wxWindow* parent = m_control->GetParent();
    wxClientDC dc(parent);
    wxGridWindow* gridWindow = wxDynamicCast(parent, wxGridWindow);
    // rectCell is in the grid's scrolled coordinates, so the device context needs the scroll
    // offset before anything is drawn. Without it the fill would land in the wrong place once the
    // grid is scrolled.
    if (gridWindow)
        gridWindow->GetOwner()->PrepareDC(dc);
    dc.SetBrush(wxBrush(attr->GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rectCell);
    m_control->Refresh();
}

void wxGridCellEditor::HandleReturn(wxKeyEvent& event)
{
    event.Skip();
}

bool wxGridCellEditor::IsAcceptedKey(wxKeyEvent& event)
{
    // Exactly one of Control and Command refuses; both or neither go on.
    // Alt is not tested: it types characters on some layouts.
    if (event.ControlDown() != event.MetaDown())
        return false;
    // A character beyond ASCII is text whatever its key code is. Otherwise the key code decides:
    // an arrow or function key has no Unicode character and a code above 127, so it is refused,
    // while a plain "a" (97) passes.
    if (event.GetUnicodeKey() > 127)
        return true;
    return event.GetKeyCode() <= 127;
}

void wxGridCellEditor::StartingKey(wxKeyEvent& event)
{
    event.Skip();
}

void wxGridCellEditor::StartingClick() {}

// ---------------------------------------------------------------------------

wxGridCellTextEditor::wxGridCellTextEditor() : m_maxChars(0) {}

void wxGridCellTextEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler)
{
    m_control = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    // A limit of 0 means that none is set on the control.
    if (m_maxChars != 0)
        Text()->SetMaxLength(m_maxChars);
    wxGridCellEditor::Create(parent, id, evtHandler);
}

void wxGridCellTextEditor::PaintBackground(const wxRect&, wxGridCellAttr*) {}

// Grows the rectangle so that the frame of the control lies outside the cell. A cell at x = 10, 50
// wide, gives x = 8 and width 54, two pixels more on both sides. At x = 1 or 2 the step is one
// pixel, and at x = 0 the left side cannot move, so both added pixels go to the right.
void wxGridCellTextEditor::SetSize(const wxRect& rectOrig)
{
    wxRect rect(rectOrig);
    int dx = rect.x > 2 ? 2 : 1;
    int dy = rect.y > 2 ? 2 : 1;
    rect.x = std::max(0, rect.x - dx);
    rect.y = std::max(0, rect.y - dy);
    rect.width = rectOrig.width + 2 * dx;
    rect.height = rectOrig.height + 2 * dy;
    // A spin control narrower or lower than its entry and buttons together
    // cannot be laid out by the toolkit (which complains): it overlaps the
    // next cells while it is open instead.
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(m_control)) {
        const wxSize least = spin->GetBestSize();
        rect.width = std::max(rect.width, least.x);
        rect.height = std::max(rect.height, least.y);
    }
    wxGridCellEditor::SetSize(rect);
}

void wxGridCellTextEditor::BeginEdit(int row, int col, wxGrid* grid)
{
    wxCHECK_RET(m_control, wxT("the editor must be created first"));
    // The text kept here is what EndEdit compares with and what Reset puts back.
    m_startValue = grid->GetTable()->GetValue(row, col);
    DoBeginEdit(m_startValue);
}

void wxGridCellTextEditor::DoBeginEdit(const wxString& startValue)
{
    Text()->SetValue(startValue);
    Text()->SetInsertionPointEnd();
    // A selection of -1, -1 selects the whole text, so that typing replaces the old value.
    Text()->SetSelection(-1, -1);
    Text()->SetFocus();
}

// Writes to the table only when the text differs from the start value, and returns whether it did.
bool wxGridCellTextEditor::EndEdit(int row, int col, wxGrid* grid)
{
    wxCHECK_MSG(m_control, false, wxT("the editor must be created first"));
    bool changed = false;
    wxString value = Text()->GetValue();
    if (value != m_startValue)
        changed = true;
    if (changed)
        grid->GetTable()->SetValue(row, col, value);
    // The grid may end one edit twice (saved before a row is validated,
    // then closed): the second end must not report the change again.
    m_startValue = value;
    return changed;
}

void wxGridCellTextEditor::Reset()
{
    wxCHECK_RET(m_control, wxT("the editor must be created first"));
    DoReset(m_startValue);
}

void wxGridCellTextEditor::DoReset(const wxString& startValue)
{
    Text()->SetValue(startValue);
    Text()->SetInsertionPointEnd();
}

bool wxGridCellTextEditor::IsAcceptedKey(wxKeyEvent& event)
{
    return wxGridCellEditor::IsAcceptedKey(event);
}

// Applies the key that opened the editor to the control, since the control did not exist or had no
// focus when the key was pressed.
void wxGridCellTextEditor::StartingKey(wxKeyEvent& event)
{
    if (!m_control)
        return;
    wxTextCtrl* tc = Text();
    int ch = event.GetUnicodeKey();
    // Up to 127 the key code is used, which also gives Delete and Backspace. Above that the
    // Unicode character is kept, because key codes in that range stand for special keys.
    if (ch <= 127)
        ch = event.GetKeyCode();
    long pos;
    switch (ch) {
    case WXK_DELETE:
        pos = tc->GetInsertionPoint();
        // At the end of the text there is no character to delete, just as Backspace finds none at
        // position 0.
        if (pos < tc->GetLastPosition())
            tc->Remove(pos, pos + 1);
        break;
    case WXK_BACK:
        pos = tc->GetInsertionPoint();
        if (pos > 0)
            tc->Remove(pos - 1, pos);
        break;
    default:
        tc->WriteText(wxString(wxUniChar(ch)));
        break;
    }
}

void wxGridCellTextEditor::HandleReturn(wxKeyEvent& event)
{
    event.Skip();
}

// Takes the maximum length as text. An empty string removes the limit; a negative number or a text
// that is no number leaves the former one. Create is what applies the limit, so a control that is
// already open does not change.
void wxGridCellTextEditor::SetParameters(const wxString& params)
{
    if (params.empty()) {
        m_maxChars = 0;
        return;
    }
    long tmp;
    if (params.ToLong(&tmp) && tmp >= 0)
        m_maxChars = size_t(tmp);
}

wxString wxGridCellTextEditor::GetValue() const
{
    return m_control ? Text()->GetValue() : wxString();
}

// ---------------------------------------------------------------------------

wxGridCellNumberEditor::wxGridCellNumberEditor(int min, int max)
    : m_min(min), m_max(max), m_valueOld(0), m_validStart(true)
{
}

// Makes one of two kinds of control, depending on HasRange. The other methods ask HasRange again
// before they use the control, so the limits must not change between having and not having a range
// while a control exists.
void wxGridCellNumberEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler)
{
    if (HasRange()) {
        m_control = new wxSpinCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxSP_ARROW_KEYS, m_min, m_max, 0);
        // The base class is called directly here, because the text editor's Create would replace
        // the spin control with a text control.
        wxGridCellEditor::Create(parent, id, evtHandler);
    } else {
        wxGridCellTextEditor::Create(parent, id, evtHandler);
        Text()->SetValidator(wxTextValidator(wxFILTER_NUMERIC));
    }
}

void wxGridCellNumberEditor::BeginEdit(int row, int col, wxGrid* grid)
{
    wxGridTableBase* table = grid->GetTable();
    m_validStart = true;
    // Reads the number directly where the table offers one and parses the cell's text otherwise.
    // An empty text counts as a valid start of 0.
    if (table->CanGetValueAs(row, col, wxT("long"))) {
        m_valueOld = table->GetValueAsLong(row, col);
    } else {
        m_valueOld = 0;
        wxString sValue = table->GetValue(row, col);
        // A text that is no integer gives no start value: the control starts
        // empty and closing it unchanged writes nothing.
        if (!sValue.empty() && !sValue.ToLong(&m_valueOld))
            m_validStart = false;
    }
    if (HasRange()) {
        Spin()->SetValue(int(m_valueOld));
        Spin()->SetFocus();
    } else {
        m_startValue = m_validStart ? wxString::Format(wxT("%ld"), m_valueOld) : wxString();
        DoBeginEdit(m_startValue);
    }
}

// Stores the value if it is a real change. In a text control, text that is not a whole number is
// dropped and the cell keeps its old content. Numbers are compared, not spellings: "012" typed
// over 12 changes nothing.
bool wxGridCellNumberEditor::EndEdit(int row, int col, wxGrid* grid)
{
    long value = 0;
    wxString text;
    if (HasRange()) {
        value = Spin()->GetValue();
        if (value == m_valueOld)
            return false;
        text.Printf(wxT("%ld"), value);
    } else {
        wxString oldText = grid->GetCellValue(row, col);
        text = Text()->GetValue();
        // Clearing a cell that held 12 is a change: a table that takes numbers gets 0, another
        // gets the empty text. If the cell was empty, or its text was no number and so was not
        // shown, an empty control means that nothing was entered.
        if (text.empty()) {
            if (oldText.empty() || !m_validStart)
                return false;
            value = 0;
        } else if (!text.ToLong(&value)) {
            // An empty cell opens showing 0, so 0 equals the start value there. It is still
            // written, because an empty cell and a cell with 0 are different contents.
            return false;
        } else if (m_validStart && value == m_valueOld && !(value == 0 && oldText.empty())) {
            return false;
        }
    }
    wxGridTableBase* table = grid->GetTable();
    if (table->CanSetValueAs(row, col, wxT("long")))
        table->SetValueAsLong(row, col, value);
    else
        table->SetValue(row, col, text);
    // What is stored now is the value a further end of this edit compares with.
    m_validStart = HasRange() || !text.empty();
    m_valueOld = value;
    return true;
}

// Goes back to the value that was read by BeginEdit or last stored by EndEdit. A start that was no
// number goes back to an empty control.
void wxGridCellNumberEditor::Reset()
{
    if (HasRange())
        Spin()->SetValue(int(m_valueOld));
    else
        DoReset(m_validStart ? wxString::Format(wxT("%ld"), m_valueOld) : wxString());
}

bool wxGridCellNumberEditor::IsAcceptedKey(wxKeyEvent& event)
{
    if (!wxGridCellEditor::IsAcceptedKey(event))
        return false;
    return IsIntegerKey(event.GetKeyCode());
}

// Starts the edit with the key that opened it. With a text control digits and signs are typed in;
// a spin control takes digits alone, so a sign that IsAcceptedKey let through is skipped there.
void wxGridCellNumberEditor::StartingKey(wxKeyEvent& event)
{
    int keycode = event.GetKeyCode();
    if (!HasRange()) {
        if (IsIntegerKey(keycode)) {
            wxGridCellTextEditor::StartingKey(event);
            return;
        }
    } else if (keycode < 128 && wxIsdigit(keycode)) {
        // The key gives the first digit: "7" has code 55 and "0" has 48, which makes 7. The cursor
        // then goes behind that digit, so that a following 5 makes 75.
        Spin()->SetValue(keycode - '0');
        Spin()->SetSelection(1, 1);
        return;
    }
    event.Skip();
}

// Reads the limits as "min,max", such as "0,100". An empty string sets both to -1, and a single
// number changes the lower limit alone. This has to happen before Create, which picks the control
// from them.
void wxGridCellNumberEditor::SetParameters(const wxString& params)
{
    if (params.empty()) {
        m_min = m_max = -1;
        return;
    }
    ParseIntPair(params, m_min, m_max);
}

wxString wxGridCellNumberEditor::GetValue() const
{
    if (!m_control)
        return wxString();
    // Formatted as EndEdit formats a spin value, so both give the same text for the same number.
    if (HasRange())
        return wxString::Format(wxT("%ld"), long(Spin()->GetValue()));
    return Text()->GetValue();
}

// ---------------------------------------------------------------------------

wxGridCellFloatEditor::wxGridCellFloatEditor(int width, int precision)
    : m_width(width), m_precision(precision), m_valueOld(0.0), m_validStart(true)
{
}

void wxGridCellFloatEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler)
{
    wxGridCellTextEditor::Create(parent, id, evtHandler);
    Text()->SetValidator(wxTextValidator(wxFILTER_NUMERIC));
}

// Formats m_valueOld with the width and precision of this editor. BeginEdit and Reset both use it,
// so a reset shows the number in the form in which it opened.
wxString wxGridCellFloatEditor::GetString() const
{
    return wxString::Format(GridFloatFormat(m_width, m_precision), m_valueOld);
}

void wxGridCellFloatEditor::BeginEdit(int row, int col, wxGrid* grid)
{
    wxGridTableBase* table = grid->GetTable();
    m_validStart = true;
    if (table->CanGetValueAs(row, col, wxT("double"))) {
        m_valueOld = table->GetValueAsDouble(row, col);
    } else {
        m_valueOld = 0.0;
        wxString sValue = table->GetValue(row, col);
        if (!sValue.empty() && !sValue.ToDouble(&m_valueOld)) {
            // A failed conversion may leave a partly read number behind, for example from "3.5x",
            // so the value is set to zero again.
            m_valueOld = 0.0;
            m_validStart = false;
        }
    }
    m_startValue = m_validStart ? GetString() : wxString();
    DoBeginEdit(m_startValue);
}

// Works on the number rather than its spelling: with 1.5 in the cell, "1.50" is no change. Text
// that does not convert is dropped. Any number typed into an empty cell is stored, even 0, which
// equals the start value there.
bool wxGridCellFloatEditor::EndEdit(int row, int col, wxGrid* grid)
{
    wxString text = Text()->GetValue();
    wxString oldText = grid->GetCellValue(row, col);
    double value = 0.0;
    if (!text.empty()) {
        if (!text.ToDouble(&value))
            return false;
        if (!m_validStart && text == m_startValue)
            return false;
        if (m_validStart && value == m_valueOld && !oldText.empty())
            return false;
    } else {
        // An empty control is a change if the cell had a readable number. The table then gets 0 if
        // it takes numbers, or the empty text if it does not.
        if (oldText.empty() || !m_validStart)
            return false;
        value = 0.0;
    }
    wxGridTableBase* table = grid->GetTable();
    if (table->CanSetValueAs(row, col, wxT("double")))
        table->SetValueAsDouble(row, col, value);
    else
        table->SetValue(row, col, text);
    // Makes the stored value the new start, so that a second end of the same edit finds no
    // difference.
    m_validStart = !text.empty();
    m_valueOld = value;
    m_startValue = text;
    return true;
}

void wxGridCellFloatEditor::Reset()
{
    DoReset(m_validStart ? GetString() : wxString());
}

bool wxGridCellFloatEditor::IsAcceptedKey(wxKeyEvent& event)
{
    if (!wxGridCellEditor::IsAcceptedKey(event))
        return false;
    int keycode = event.GetKeyCode();
    if (keycode >= 128)
        return false;
    // The decimal separator comes from the locale, so with a comma locale the comma is accepted
    // and the point is not.
    wxChar point = wxNumberFormatter::GetDecimalSeparator();
    return wxIsdigit(keycode) || keycode == '+' || keycode == '-' || keycode == 'e' ||
           keycode == 'E' || keycode == int(point);
}

// Takes the same keys as IsAcceptedKey except "e" and "E": a number cannot begin with its
// exponent, so these are skipped.
void wxGridCellFloatEditor::StartingKey(wxKeyEvent& event)
{
    int keycode = event.GetKeyCode();
    wxChar point = wxNumberFormatter::GetDecimalSeparator();
    if (keycode < 128 &&
        (wxIsdigit(keycode) || keycode == '+' || keycode == '-' || keycode == int(point))) {
        wxGridCellTextEditor::StartingKey(event);
        return;
    }
    event.Skip();
}

// Reads "width,precision", such as "10,2". An empty string sets both to -1; a single number
// changes the width and keeps the precision.
void wxGridCellFloatEditor::SetParameters(const wxString& params)
{
    if (params.empty()) {
        m_width = m_precision = -1;
        return;
    }
    ParseIntPair(params, m_width, m_precision);
}

// ---------------------------------------------------------------------------

// The in-place box of a check-box cell, drawn as the cell's renderer draws
// the cell. The toolkit's check box needs more height than a grid row gives:
// squeezed into the row it drew itself empty whatever its state, and
// complained each time it opened.
class CellCheckBox : public wxControl {
public:
    CellCheckBox(wxWindow* parent, wxWindowID id)
        : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS)
    {
        // With this style the background is not erased before a paint event, which avoids flicker.
        // OnPaint must therefore fill the whole area itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CellCheckBox::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &CellCheckBox::OnClick, this);
        // The second of two quick clicks arrives as a double click and not as another button
        // press. Without this binding it would not switch the box.
        Bind(wxEVT_LEFT_DCLICK, &CellCheckBox::OnClick, this);
        Bind(wxEVT_CHAR, &CellCheckBox::OnChar, this);
        Bind(wxEVT_SET_FOCUS, &CellCheckBox::OnFocus, this);
        Bind(wxEVT_KILL_FOCUS, &CellCheckBox::OnFocus, this);
    }

    bool GetValue() const { return m_value; }
    // Changes the state without telling anyone. BeginEdit and Reset use it to load a value;
    // changes made by the user go through Change.
    void SetValue(bool value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Refresh();
    }
    // A change the user made: shown, then told to the window's handlers.
    void Change(bool value)
    {
        SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, GetId());
        event.SetEventObject(this);
        event.SetInt(value ? 1 : 0);
        // Goes through the window's handler chain, so a handler pushed by Create sees the event
        // before the box does. It is sent even if the value was already set, as with "+" on a
        // checked box.
        GetEventHandler()->ProcessEvent(event);
    }
    // Takes over the alignment, colour and box size of the cell, which OnPaint passes to the
    // renderer's own drawing function. The editor calls it from SetSize, before the box is placed.
    void SetLook(int hAlign, const wxColour& mark, const wxSize& boxSize)
    {
        m_hAlign = hAlign;
        m_mark = mark;
        m_boxSize = boxSize;
        Refresh();
    }

    bool AcceptsFocus() const override { return true; }

protected:
    wxSize DoGetBestSize() const override { return m_boxSize; }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        const wxRect area(GetClientSize());
        dc.SetBrush(wxBrush(GetBackgroundColour()));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(area);
        wxGridCellBoolRenderer::DrawBox(dc, area, m_boxSize, m_hAlign, m_mark, m_value);
        // The dotted frame lies one pixel inside the area and is the sole sign of the focus, which
        // is why OnFocus repaints.
        if (HasFocus()) {
            wxRect focus = area;
            focus.Deflate(1);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(m_mark, 1, wxPENSTYLE_DOT));
            dc.DrawRectangle(focus);
        }
    }
    void OnClick(wxMouseEvent&)
    {
        SetFocus();
        Change(!m_value);
    }
    void OnChar(wxKeyEvent& event)
    {
        switch (event.GetKeyCode()) {
        case WXK_SPACE:
            Change(!m_value);
            break;
        // Plus and minus set a fixed state whatever the box shows, while the space bar switches
        // it. The editor's IsAcceptedKey and StartingKey use the same three keys and must be kept
        // in step with this list.
        case '+':
            Change(true);
            break;
        case '-':
            Change(false);
            break;
        default:
            event.Skip();
        }
    }
    void OnFocus(wxFocusEvent& event)
    {
        Refresh();
        // Skipped so that the toolkit's own focus handling still runs.
        event.Skip();
    }

    bool m_value = false;
    int m_hAlign = wxALIGN_CENTRE;
    wxColour m_mark = *wxBLACK;
    wxSize m_boxSize = wxSize(16, 16);
};

wxGridCellBoolEditor::wxGridCellBoolEditor() : m_startValue(false) {}

CellCheckBox* wxGridCellBoolEditor::CBox() const
{
    // The cast relies on Create, which puts a CellCheckBox and nothing else into m_control.
    return static_cast<CellCheckBox*>(m_control);
}

void wxGridCellBoolEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler)
{
    m_control = new CellCheckBox(parent, id);
    wxGridCellEditor::Create(parent, id, evtHandler);
}

void wxGridCellBoolEditor::SetSize(const wxRect& r)
{
    // The box covers its cell, as the renderer's drawing does.
    int hAlign = wxALIGN_CENTRE, vAlign = wxALIGN_CENTRE;
    wxColour mark = *wxBLACK;
    if (wxGridCellAttr* attr = GetCellAttr()) {
        attr->GetAlignment(&hAlign, &vAlign);
        mark = attr->GetTextColour();
    }
    wxWindow* gridWindow = m_control->GetParent();
    // The control sits in the window that shows the cells, and that window's parent is the grid.
    // If there is no such parent, the window itself is used for measuring.
    wxWindow* grid = gridWindow && gridWindow->GetParent() ? gridWindow->GetParent() : gridWindow;
    CBox()->SetLook(hAlign, mark, wxGridCellBoolRenderer::CheckMarkSize(grid));
    // The rectangle given starts a pixel early, for the text editors' frame.
    wxRect cell = r;
    // Takes back the early pixel at the left and top while keeping the far edges: 8, 20 with size
    // 50 by 18 becomes 9, 21 with size 49 by 17. At 0 the rectangle could not have been moved, so
    // it stays.
    if (cell.x > 0) {
        ++cell.x;
        --cell.width;
    }
    if (cell.y > 0) {
        ++cell.y;
        --cell.height;
    }
    m_control->SetSize(cell);
}

// Unlike the base class this saves no colours or font. The background is set anew on each show and
// the mark colour comes from SetSize, so there is nothing to restore on hiding.
void wxGridCellBoolEditor::Show(bool show, wxGridCellAttr* attr)
{
    m_control->Show(show);
    if (show) {
        wxColour colBg = attr ? attr->GetBackgroundColour() : *wxLIGHT_GREY;
        CBox()->SetBackgroundColour(colBg);
    }
}

void wxGridCellBoolEditor::BeginEdit(int row, int col, wxGrid* grid)
{
    wxGridTableBase* table = grid->GetTable();
    if (table->CanGetValueAs(row, col, wxT("bool"))) {
        m_startValue = table->GetValueAsBool(row, col);
    } else {
        wxString cellval = table->GetValue(row, col);
        if (cellval == FalseText())
            m_startValue = false;
        else if (cellval == TrueText())
            m_startValue = true;
    }
    // Loading the state is no change by the user, so SetValue is used and no check-box event is
    // sent.
    CBox()->SetValue(m_startValue);
    CBox()->SetFocus();
}

bool wxGridCellBoolEditor::EndEdit(int row, int col, wxGrid* grid)
{
    bool value = CBox()->GetValue();
    if (value == m_startValue)
        return false;
    // Moving the start value along makes a second end of the same edit return false.
    m_startValue = value;
    wxGridTableBase* table = grid->GetTable();
    if (table->CanGetValueAs(row, col, wxT("bool")))
        table->SetValueAsBool(row, col, value);
    else
        table->SetValue(row, col, value ? TrueText() : FalseText());
    return true;
}

void wxGridCellBoolEditor::Reset()
{
    CBox()->SetValue(m_startValue);
}

// Lets the click that opens the editor switch the box at once, so the user need not click twice.
// Change is used so that handlers hear of it as of a later click.
void wxGridCellBoolEditor::StartingClick()
{
    CBox()->Change(!CBox()->GetValue());
}

bool wxGridCellBoolEditor::IsAcceptedKey(wxKeyEvent& event)
{
    if (!wxGridCellEditor::IsAcceptedKey(event))
        return false;
    int keycode = event.GetKeyCode();
    return keycode == WXK_SPACE || keycode == '+' || keycode == '-';
}

void wxGridCellBoolEditor::StartingKey(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_SPACE:
        CBox()->Change(!CBox()->GetValue());
        break;
    case '+':
        CBox()->Change(true);
        break;
    case '-':
        CBox()->Change(false);
        break;
    }
}

wxString wxGridCellBoolEditor::GetValue() const
{
    // Without a control the result is the text for false.
    return m_control && CBox()->GetValue() ? TrueText() : FalseText();
}

// ---------------------------------------------------------------------------

wxGridCellChoiceEditor::wxGridCellChoiceEditor(size_t count, const wxString choices[],
                                               bool allowOthers)
    : m_allowOthers(allowOthers)
{
    // A null array gives an empty list, whatever the count says.
    for (size_t n = 0; n < count && choices; ++n)
        m_choices.Add(choices[n]);
}

wxGridCellChoiceEditor::wxGridCellChoiceEditor(const wxArrayString& choices, bool allowOthers)
    : m_choices(choices), m_allowOthers(allowOthers)
{
}

// The copy has the same choices and the same rule for other values, but no control: that is made
// by its own Create.
wxGridCellEditor* wxGridCellChoiceEditor::Clone() const
{
    return new wxGridCellChoiceEditor(m_choices, m_allowOthers);
}

void wxGridCellChoiceEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler)
{
    // The two process styles bring Enter and Tab to the control instead of leaving them to dialog
    // navigation. Without other values allowed the box is read-only and takes entries of the list
    // alone.
    m_control = new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               m_choices,
                               wxNO_BORDER | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB |
                                   (m_allowOthers ? 0 : wxCB_READONLY));
    wxGridCellEditor::Create(parent, id, evtHandler);
}

void wxGridCellChoiceEditor::BeginEdit(int row, int col, wxGrid* grid)
{
    wxGridCellEditorEvtHandler* evtHandler = nullptr;
    // The cast gives null if the topmost handler is of another kind, for example the control
    // itself when none was pushed. The focus flag is then left out.
    if (m_control)
        evtHandler = dynamic_cast<wxGridCellEditorEvtHandler*>(m_control->GetEventHandler());
    // Opening the list moves the focus; that must not close the editor.
    if (evtHandler)
        evtHandler->SetInSetFocus(true);

    m_startValue = grid->GetTable()->GetValue(row, col);
    if (m_allowOthers) {
        Combo()->SetValue(m_startValue);
    } else {
        // A read-only box can show list entries alone, so the cell's text is looked up without
        // regard to case. If it is not found the first entry is selected; with an empty list there
        // is nothing to select.
        int pos = wxNOT_FOUND;
        for (size_t n = 0; n < m_choices.GetCount(); ++n)
            if (m_choices[n].IsSameAs(m_startValue, false)) {
                pos = int(n);
                break;
            }
        if (pos == wxNOT_FOUND && !m_choices.IsEmpty())
            pos = 0;
        if (pos != wxNOT_FOUND)
            Combo()->SetSelection(pos);
    }
    Combo()->SetInsertionPointEnd();
    Combo()->SetFocus();
    if (evtHandler)
        evtHandler->SetInSetFocus(false);
}

bool wxGridCellChoiceEditor::EndEdit(int row, int col, wxGrid* grid)
{
    wxString value = Combo()->GetValue();
    if (value == m_startValue)
        return false;
    grid->GetTable()->SetValue(row, col, value);
    m_startValue = value;
    return true;
}

void wxGridCellChoiceEditor::Reset()
{
    Combo()->SetValue(m_startValue);
    Combo()->SetInsertionPointEnd();
}

// Replaces the choices with the parts between commas; an empty string keeps the present list.
// "a,,b" gives "a", an empty choice and "b", while "a," gives just "a", because an empty rest is
// not added. Spaces are kept. An open control keeps the list it was created with.
void wxGridCellChoiceEditor::SetParameters(const wxString& params)
{
    if (params.empty())
        return;
    m_choices.Empty();
    wxString rest = params;
    for (;;) {
        int comma = rest.Find(wxT(','));
        if (comma == wxNOT_FOUND) {
            if (!rest.empty())
                m_choices.Add(rest);
            break;
        }
        m_choices.Add(rest.Left(comma));
        rest = rest.Mid(comma + 1);
    }
}

wxString wxGridCellChoiceEditor::GetValue() const
{
    return m_control ? Combo()->GetValue() : wxString();
}

}  // namespace vzgrid
