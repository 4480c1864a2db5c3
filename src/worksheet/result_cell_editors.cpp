/*
 * Lets a user edit one cell of a result grid, in a text control or a combo with a button. Opening
 * an editor notes the cell's start value and shows it. Ending a text-based one compares the
 * control's text with that value, writes a real change to the grid's table and asks the table
 * whether it was taken. After a write the start value moves up to the written one. Key filters and
 * validators narrow what can be typed, but for numbers and dates the parse at the end decides what
 * is stored. The button editor writes nothing and posts an event instead.
 */
#include "worksheet/result_cell_editors.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/date_text.h"
#include "db/connection.h"
#include "db/db_host.h"
#include "db/value.h"
#include "worksheet/data_grid_table.h"

wxDEFINE_EVENT(wxEVT_FRDG_COMBO_CLICKED, wxCommandEvent);

using vzgrid::wxGrid;

namespace {

// Null for a missing grid and for a grid with another kind of table, so callers need a fallback
// for both.
kxDataGridTable* ResultTable(wxGrid* grid)
{
    return grid ? dynamic_cast<kxDataGridTable*>(grid->GetTable()) : nullptr;
}

// Whether the table took the last change (a refused row lock leaves the
// cell as it was, and the grid must not report a change).
bool Taken(wxGrid* grid)
{
    // Another kind of table has no way to report a refusal here, so its changes count as taken.
    kxDataGridTable* table = ResultTable(grid);
    return !table || table->lastChangeTaken();
}

// Sets `key` even when the answer is false. The toolkit's codes for arrows and function keys lie
// above the ASCII range and must not be compared with characters.
bool IsAsciiKey(wxKeyEvent& event, int& key)
{
    key = event.GetKeyCode();
    return key > 0 && key < 128;
}

// The printable character a key press types, or 0. The key-down event's
// own character ignores Shift ('=' for '+'); its raw code is the toolkit's
// key symbol, which has it: Latin-1 symbols are their characters, other
// characters are their code point with bit 24 set, the rest are no text.
wxUniChar TypedCharacter(const wxKeyEvent& event)
{
    const wxUint32 symbol = event.GetRawKeyCode();
    wxUint32 code = 0;
    // 0xE9 is taken as it is, 0x010020AC loses bit 24 and becomes 0x20AC (the euro sign), and
    // 0xFF0D, the symbol of Return, fits neither branch and leaves 0.
    if (symbol >= 0x20 && symbol < 0x100 && symbol != 0x7f)
        code = symbol;
    else if ((symbol & 0xff000000) == 0x01000000)
        code = symbol & 0x00ffffff;
    return code >= 0x20 ? wxUniChar(code) : wxUniChar(0u);
}

// `exclude` lists characters to drop from the full set: ".,eE" leaves the digits and the two
// signs. Characters are checked one by one, so "1-2" still passes, and the parse in EndEdit has to
// reject it.
wxTextValidator NumberValidator(const wxString& exclude)
{
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetCharIncludes(wxS("0123456789+-eE.,"));
    if (!exclude.empty()) {
        wxString includes = wxS("0123456789+-eE.,");
        for (wxUniChar c : exclude)
            includes.Replace(wxString(c), wxString());
        validator.SetCharIncludes(includes);
    }
    return validator;
}

}  // namespace

// --- text control and text editor ------------------------------------------

kxGridTextCtrl::kxGridTextCtrl(wxWindow* parent, wxWindowID id, long style)
    : wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, style,
                 wxDefaultValidator, wxS("text"))
{
    Bind(wxEVT_LEFT_DCLICK, &kxGridTextCtrl::OnLeftMouseDbClick, this);
    Bind(wxEVT_KEY_DOWN, &kxGridTextCtrl::OnKeyDown, this);
}

void kxGridTextCtrl::OnKeyDown(wxKeyEvent& event)
{
    // The toolkit's entry deletes its selection before it offers the typed
    // character to the validator: a refused key emptied a cell whose text
    // the editor had opened selected. A character the validator refuses is
    // stopped here, before the entry sees it.
    const wxUniChar typed = TypedCharacter(event);
    auto* validator = dynamic_cast<wxTextValidator*>(GetValidator());
    // Keys held with Ctrl, Alt or Meta pass, since shortcuts such as Ctrl+V type no text, and keys
    // without a character arrive as 0. IsValid returns an error message, so an empty result means
    // that the character is allowed.
    if (validator && typed != 0 && !event.ControlDown() && !event.AltDown() &&
        !event.MetaDown() && !validator->IsValid(wxString(typed)).empty()) {
        if (!wxValidator::IsSilent())
            wxBell();
        return;
    }
    event.Skip();
}

// Has to be called at each opening, because one control serves many cells in turn and the double
// click is reported for the cell noted here. The grid is only borrowed.
void kxGridTextCtrl::SetCell(int row, int col, wxGrid* grid)
{
    m_row = row;
    m_col = col;
    m_grid = grid;
}

void kxGridTextCtrl::OnLeftMouseDbClick(wxMouseEvent& event)
{
    if (m_grid) {
        vzgrid::wxGridEvent gridEvent(m_grid->GetId(), vzgrid::wxEVT_GRID_CELL_LEFT_DCLICK, m_grid,
                                      m_row, m_col, -1, -1, true);
        m_grid->GetEventHandler()->ProcessEvent(gridEvent);
    }
    // Skipped so that the control still selects the word under the pointer.
    event.Skip();
}

// Calls the root editor class directly and passes over the text editor's own Create, so that
// m_control stays the kxGridTextCtrl made here.
void kxGridCellTextEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler)
{
    m_control = new kxGridTextCtrl(parent, id);
    // This limit lasts only until an edit opens, when LimitToColumn sets its own.
    if (m_maxChars != 0)
        Text()->SetMaxLength(m_maxChars);
    wxGridCellEditor::Create(parent, id, evtHandler);
}

void kxGridCellTextEditor::LimitToColumn(int col, wxGrid* grid)
{
    // 0 means no limit to the control. It is also passed on when no rule applies, so that the
    // limit of the cell edited before does not stay. A numeric column of precision 5 gets 8
    // characters, enough for "-123.45".
    unsigned long limit = 0;
    kxDataGridTable* table = ResultTable(grid);
    if (table && col >= 0 && col < static_cast<int>(table->columns().size())) {
        const kxQuery::queryDescribe& d = table->columns()[col];
        // Text columns are limited to their size; numbers to their digits,
        // a sign, a point and an exponent.
        if (!d.m_numeric && d.m_placeholderType.StartsWith("char["))
            limit = d.m_size > 0 ? d.m_size : 0;
        else if (d.m_numeric && d.m_precision > 0)
            limit = d.m_precision + 3;
    }
    Text()->SetMaxLength(limit);
}

// The common opening step. The start value must be the very text shown, because the text, decimal
// and date editors detect a change by comparing against it.
void kxGridCellTextEditor::OpenWith(int row, int col, wxGrid* grid, const wxString& start)
{
    m_startValue = start;
    LimitToColumn(col, grid);
    if (auto* text = dynamic_cast<kxGridTextCtrl*>(m_control))
        text->SetCell(row, col, grid);
    DoBeginEdit(m_startValue);
}

bool kxGridCellTextEditor::IsNullCell(int row, int col, wxGrid* grid)
{
    kxDataGridTable* table = ResultTable(grid);
    // With another kind of table an empty text stands for NULL, and StoreNull writes it the same
    // way.
    return table ? table->IsNullValue(row, col) : grid->GetTable()->GetValue(row, col).empty();
}

void kxGridCellTextEditor::StoreNull(int row, int col, wxGrid* grid)
{
    if (kxDataGridTable* table = ResultTable(grid))
        table->SetCellNull(row, col);
    else
        grid->GetTable()->SetValue(row, col, wxString());
}

void kxGridCellTextEditor::BeginEdit(int row, int col, wxGrid* grid)
{
    OpenWith(row, col, grid, grid->GetTable()->GetValue(row, col));
}

bool kxGridCellTextEditor::EndEdit(int row, int col, wxGrid* grid)
{
    const wxString value = Text()->GetValue();
    // False tells the grid that nothing changed, so no write and no row lock follow from merely
    // opening and closing a cell.
    if (value == m_startValue)
        return false;
    grid->GetTable()->SetValue(row, col, value);
    // Moved even if the table refused the change, so a second end of the same edit does not try
    // again.
    m_startValue = value;
    return Taken(grid);
}

// --- number editor ---------------------------------------------------------

void kxGridCellNumberEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler)
{
    kxGridCellTextEditor::Create(parent, id, evtHandler);
    // Without a decimal mark and an exponent only whole numbers can be typed.
    Text()->SetValidator(NumberValidator(wxS(".,eE")));
}

void kxGridCellNumberEditor::BeginEdit(int row, int col, wxGrid* grid)
{
    m_startNull = IsNullCell(row, col, grid);
    // NULL also gives 0 here; m_startNull is what tells it from a real zero.
    m_startNumber = m_startNull ? 0 : grid->GetTable()->GetValueAsLong(row, col);
    OpenWith(row, col, grid, m_startNull ? wxString() : wxString::Format("%ld", m_startNumber));
}

bool kxGridCellNumberEditor::EndEdit(int row, int col, wxGrid* grid)
{
    const wxString text = wxString(Text()->GetValue()).Trim(true).Trim(false);
    if (text.empty()) {
        if (m_startNull)
            return false;
        StoreNull(row, col, grid);
    } else {
        wxLongLong_t value = 0;
        // A lone sign or a number beyond 64 bits does not parse. The cell then keeps its value,
        // and the start values stay as they were.
        if (!text.ToLongLong(&value))
            return false;
        // Typing 0 into a NULL cell must count as a change although m_startNumber is 0, hence the
        // test of m_startNull. Numbers are compared and not texts, so "007" over 7 changes
        // nothing.
        if (!m_startNull && value == m_startNumber)
            return false;
        grid->GetTable()->SetValueAsLong(row, col, static_cast<long>(value));
    }
    // The grid may end one edit twice (saved before the row is written, then
    // closed): the second end must find nothing new.
    m_startValue = text;
    m_startNull = text.empty();
    wxLongLong_t stored = 0;
    // An emptied text does not parse and leaves m_startNumber alone; m_startNull is then true and
    // keeps the old number out of the next comparison.
    if (text.ToLongLong(&stored))
        m_startNumber = static_cast<long>(stored);
    return Taken(grid);
}

// Decides which key presses may open the editor from the grid; StartingKey then puts the character
// into the control.
bool kxGridCellNumberEditor::IsAcceptedKey(wxKeyEvent& event)
{
    int key = 0;
    if (!wxGridCellEditor::IsAcceptedKey(event) || !IsAsciiKey(event, key))
        return false;
    return (key >= '0' && key <= '9') || key == '+' || key == '-';
}

// Tests the key again, and skips what is not a digit or a sign so that other handlers can have it.
void kxGridCellNumberEditor::StartingKey(wxKeyEvent& event)
{
    int key = 0;
    if (IsAsciiKey(event, key) && ((key >= '0' && key <= '9') || key == '+' || key == '-'))
        kxGridCellTextEditor::StartingKey(event);
    else
        event.Skip();
}

// --- float editor ----------------------------------------------------------

wxString FloatEditorText(double value)
{
    char buffer[64];
    // 0.1 gives "0.1", where 17 digits would show 0.10000000000000001. 1e15 gives "1e+15", so the
    // validator must let an exponent with its sign through. The longest result is far below 64
    // characters.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return wxString::FromAscii(buffer);
}

void kxGridCellFloatEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler)
{
    kxGridCellTextEditor::Create(parent, id, evtHandler);
    // Nothing is excluded: both decimal marks and the exponent can be typed.
    Text()->SetValidator(NumberValidator(wxString()));
}

void kxGridCellFloatEditor::BeginEdit(int row, int col, wxGrid* grid)
{
    m_startNull = IsNullCell(row, col, grid);
    m_startNumber = m_startNull ? 0 : grid->GetTable()->GetValueAsDouble(row, col);
    OpenWith(row, col, grid, m_startNull ? wxString() : FloatEditorText(m_startNumber));
}

bool kxGridCellFloatEditor::EndEdit(int row, int col, wxGrid* grid)
{
    const wxString text = wxString(Text()->GetValue()).Trim(true).Trim(false);
    if (text.empty()) {
        if (m_startNull)
            return false;
        StoreNull(row, col, grid);
    } else {
        double value = 0;
        // The user's locale is tried first, then the C locale: with a decimal comma set, "1,5" and
        // "1.5" both give 1.5.
        if (!text.ToDouble(&value) && !text.ToCDouble(&value))
            return false;
        // The exact comparison relies on the start text reading back as the same double, which
        // holds for numbers of up to 15 significant digits. An untouched cell is then seen as
        // unchanged.
        if (!m_startNull && value == m_startNumber)
            return false;
        grid->GetTable()->SetValueAsDouble(row, col, value);
    }
    m_startValue = text;
    m_startNull = text.empty();
    // Parsed in the same order as above, so that a second end compares equal to the number just
    // written.
    if (!text.ToDouble(&m_startNumber))
        text.ToCDouble(&m_startNumber);
    return Taken(grid);
}

bool kxGridCellFloatEditor::IsAcceptedKey(wxKeyEvent& event)
{
    int key = 0;
    if (!wxGridCellEditor::IsAcceptedKey(event) || !IsAsciiKey(event, key))
        return false;
    // The locale's decimal mark is accepted beside the point, so a comma can open the editor where
    // the user writes "1,5".
    const wxString point = wxLocale::GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER);
    return (key >= '0' && key <= '9') || key == '+' || key == '-' || key == 'e' || key == 'E' ||
           (!point.empty() && key == static_cast<int>(point[0].GetValue())) || key == '.';
}

void kxGridCellFloatEditor::StartingKey(wxKeyEvent& event)
{
    int key = 0;
    // An exponent needs digits before it, so 'e' and 'E' are not entered as the first character
    // although IsAcceptedKey lets them pass.
    if (IsAsciiKey(event, key) && key != 'e' && key != 'E' && IsAcceptedKey(event))
        kxGridCellTextEditor::StartingKey(event);
    else
        event.Skip();
}

// --- decimal editor --------------------------------------------------------

void kxGridCellDecimalEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler)
{
    kxGridCellTextEditor::Create(parent, id, evtHandler);
    // The comma is left out because EndEdit reads the number in the C locale, with a point, and
    // passes the text on unchanged.
    Text()->SetValidator(NumberValidator(wxS(",")));
}

bool kxGridCellDecimalEditor::EndEdit(int row, int col, wxGrid* grid)
{
    const wxString text = wxString(Text()->GetValue()).Trim(true).Trim(false);
    // Compared as text, since a double would take two long numbers that differ in the last digit
    // for equal. Writing "1.0" over "1" is therefore a change.
    if (text == m_startValue)
        return false;
    // Only a number goes to the table: the server would refuse anything else
    // only once the row is written.
    double probe = 0;
    // The probe tests the form only and its rounded value is dropped. An empty text skips the test
    // and is written as it is, which clears the cell.
    if (!text.empty() && !text.ToCDouble(&probe))
        return false;
    grid->GetTable()->SetValue(row, col, text);
    m_startValue = text;
    return Taken(grid);
}

bool kxGridCellDecimalEditor::IsAcceptedKey(wxKeyEvent& event)
{
    int key = 0;
    if (!wxGridCellEditor::IsAcceptedKey(event) || !IsAsciiKey(event, key))
        return false;
    return (key >= '0' && key <= '9') || key == '+' || key == '-' || key == '.';
}

// --- date editor -----------------------------------------------------------

bool kxGridCellDateEditor::EndEdit(int row, int col, wxGrid* grid)
{
    wxString text = Text()->GetValue();
    if (text == m_startValue)
        return false;
    const wxDateTime date = kxWValue(text).toDate();
    if (date.IsValid()) {
        // The table reads the text itself: it keeps what the text does not
        // carry (a hidden century, seconds) and shows it in the formats.
        grid->GetTable()->SetValue(row, col, text);
    } else if (!text.empty()) {
        // The date is read in the order of the user's format only: the
        // message names that format, so a text in another order is seen as
        // the cause.
        const auto* table = dynamic_cast<kxDataGridTable*>(grid->GetTable());
        // Without a result table, or with a column outside its list, the message names the plain
        // date format.
        const bool stamp = table && col >= 0 && col < static_cast<int>(table->columns().size()) &&
                           table->columns()[col].m_placeholderType == wxS("timestamp");
        DbHost().AppendMessage(
            0,
            wxString::Format("%s %s \"%s\" is not a date in the format %s.",
                             wxDateTime::Now().FormatISOTime(), wxGetTranslation("Invalid Date."), text,
                             stamp ? kxConnection::TimestampTextFormat() : kxConnection::DateTextFormat()),
            wxS("General"));
        // The refused text becomes the start value, so a second end of the same edit finds no
        // change and does not add the message twice.
        m_startValue = Text()->GetValue();
        return false;
    } else {
        grid->GetTable()->SetValue(row, col, text);
    }
    m_startValue = Text()->GetValue();
    return Taken(grid);
}

// --- button editor ---------------------------------------------------------

wxButtonCombo::wxButtonCombo(wxWindow* parent, int id, const wxString& value, const wxPoint& pos,
                             const wxSize& size, long style, const wxValidator& validator,
                             const wxString& name)
    : wxComboCtrl(parent, id, value, pos, size, style | wxCC_STD_BUTTON, validator, name)
{
    wxBitmap bitmap(12, 16);
    {
        // The inner block ends the memory DC before the mask is built, as a bitmap should not be
        // used elsewhere while it is selected into a DC.
        wxMemoryDC dc(bitmap);
        const wxColour magenta(255, 0, 255);
        dc.SetBackground(wxBrush(magenta));
        dc.Clear();
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        const wxSize extent = dc.GetTextExtent(wxS("..."));
        // Centres the dots: an extent of 8 by 14 is drawn at (2, 1). A wider text gets a negative
        // offset and is cut on both sides.
        dc.DrawText(wxS("..."), (12 - extent.x) / 2, (16 - extent.y) / 2);
    }
    // Magenta pixels become transparent, so just the dots lie over the button face. The bitmap
    // takes ownership of the mask.
    bitmap.SetMask(new wxMask(bitmap, wxColour(255, 0, 255)));
    SetButtonBitmaps(bitmap, true);
}

// Replaces the popup of the base class. The event is queued, so its handler runs after the click
// has been dealt with and may close this editor. It carries the parent's id, with the combo as its
// object, and the queue takes ownership of it.
void wxButtonCombo::OnButtonClick()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    auto* event = new wxCommandEvent(wxEVT_FRDG_COMBO_CLICKED, parent->GetId());
    event->SetEventObject(this);
    parent->GetEventHandler()->QueueEvent(event);
}

void kxGridCellButtonEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler)
{
    // No text to type or paste into: the cell would drop it when it closes.
    m_control = new wxButtonCombo(parent, id, wxString(), wxDefaultPosition, wxDefaultSize,
                                  wxBORDER_NONE | wxCB_READONLY, wxDefaultValidator,
                                  wxS("comboBox"));
    wxGridCellEditor::Create(parent, id, evtHandler);
}

void kxGridCellButtonEditor::SetSize(const wxRect& rectOrig)
{
    wxRect rect(rectOrig);
    // Grows the control over the cell's border, by 1 pixel a side next to the grid's edge and by 2
    // elsewhere. A cell at (0, 25) of 80 by 20 gives x 0, y 23, width 82 and height 24.
    const int dx = rect.x < 3 ? 1 : 2;
    const int dy = rect.y < 3 ? 1 : 2;
    rect.x = std::max(0, rect.x - dx);
    rect.y = std::max(0, rect.y - dy);
    rect.width = rectOrig.width + 2 * dx;
    rect.height = rectOrig.height + 2 * dy;
    wxGridCellEditor::SetSize(rect);
}

void kxGridCellButtonEditor::BeginEdit(int row, int col, wxGrid* grid)
{
    m_startValue = grid->GetTable()->GetValue(row, col);
    Reset();
    Combo()->SetFocus();
}

bool kxGridCellButtonEditor::EndEdit(int, int, wxGrid*)
{
    // The grid is told of no change here, whatever the combo shows.
    return false;
}

// Used at opening as well as for cancelling, so m_startValue must be set before it is called.
void kxGridCellButtonEditor::Reset()
{
    Combo()->SetValue(m_startValue);
    Combo()->SetInsertionPointEnd();
}

wxString kxGridCellButtonEditor::GetValue() const
{
    // Before Create there is no control to ask, and the answer is an empty text.
    return m_control ? Combo()->GetValue() : wxString();
}
