/*
 * Builds the dialogs that list, edit and delete breakpoints and watches, and the one that
 * evaluates or changes a variable. The list dialogs work on the caller's vectors by reference and
 * store each entry's vector index in its row, so a row leads back to its entry whatever its
 * position. Changes that concern the server go through the engine from Debuger(), which is null
 * while debugging is off, so the handlers that need it check first. New watches pass through
 * AddWatch, which also refreshes the debugger pane.
 */
#include "plsql/debug_dialogs.h"

#include "objects/session_log.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "core/message_manager.h"
#include "db/connection.h"
#include "objects/frame_access.h"
#include "objects/open_object_dialog.h"
#include "plsql/debug_access.h"
#include "plsql/debug_session.h"
#include "plsql/debugger_engine.h"
#include "plsql/debugger_pane.h"
#include "widgets/window_fit.h"

namespace {

wxString T(const char* text)
{
    return wxGetTranslation(text);
}

wxBoxSizer* ListWithButtons(wxDialog* dialog, wxListCtrl* list, wxBoxSizer* buttons)
{
    // SetSizer hands the sizer to the dialog, which deletes it, so callers must not delete the
    // returned pointer.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    dialog->SetSizer(sizer);
    return sizer;
}

// These numbers are the stored scopes, and their order is not that of the radio box, where Spec
// comes before Body. A value outside 0 to 2 gives an empty cell.
wxString ScopeText(int scope)
{
    switch (scope) {
    case 0: return T("Local");
    case 1: return T("Body");
    case 2: return T("Spec");
    default: return wxString();
    }
}

// The unit of a watch as "owner.program"; a watch of an anonymous block has
// neither, and its unit reads empty rather than as a lone dot.
wxString WatchUnitText(const watch_info& w)
{
    if (w.owner.empty() && w.program.empty())
        return wxString();
    return w.owner + "." + w.program;
}

// The scope a choice of the watch dialog's radio box ("Local", "Spec",
// "Body") stands for.
int ScopeOfChoice(int choice)
{
    // Choice 1 is "Spec" and becomes scope 2, which ScopeText shows as "Spec" again; choice 2
    // becomes scope 1, "Body". Storing the choice unchanged would swap the two.
    switch (choice) {
    case 0: return 0;
    case 1: return 2;
    default: return 1;
    }
}

// Accepts a dialog, shown modally or not.
void Finish(wxDialog* dialog)
{
    // EndModal may be called only on a dialog shown with ShowModal. Otherwise just the return code
    // is set, and the dialog is neither hidden nor destroyed here.
    if (dialog->IsModal())
        dialog->EndModal(wxID_OK);
    else
        dialog->SetReturnCode(wxID_OK);
}

}  // namespace

// Returns row positions in ascending order, and an empty vector when nothing is selected. The
// delete handlers rely on this order when they walk the result backwards.
std::vector<long> SelectedListItems(wxListCtrl* list)
{
    std::vector<long> items;
    for (long i = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        items.push_back(i);
    return items;
}

// The watch is stored before the pane is refreshed, so the refresh can already show it. With no
// pane the watch is still kept. Duplicates are not checked here; a caller that wants none must
// look first.
void AddWatch(std::vector<watch_info>& list, const watch_info& watch)
{
    list.push_back(watch);
    if (kxDebuggerPanel* pane = DebuggerPane())
        pane->RefreshUserWatch();
}

// ---------------------------------------------------------------------------

kxBreakpointPanel::kxBreakpointPanel(wxWindow* parent, std::vector<breakpoint_info>& list)
    : wxDialog(parent, wxID_ANY, T("Breakpoint"), wxDefaultPosition, wxSize(450, 250)), m_breakpoints(list)
{
    // The list must exist before Fill runs at the end, and the button ids here must match those in
    // the Bind calls. The breakpoints stay the caller's and must outlive the dialog.
    m_list = new wxListCtrl(this, 6003, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    m_list->AppendColumn(T("Program unit"), wxLIST_FORMAT_LEFT, 160);
    m_list->AppendColumn(T("Line#"), wxLIST_FORMAT_RIGHT, 60);
    m_list->AppendColumn(T("Condition"), wxLIST_FORMAT_LEFT, 120);
    m_list->AppendColumn(T("Status"), wxLIST_FORMAT_LEFT, 70);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* close = new wxButton(this, wxID_CANCEL, T("&Close"));
    close->SetDefault();
    buttons->Add(close, 0, wxALL, 3);
    auto* locate = new wxButton(this, 6000, T("Locate"));
    locate->Hide();
    buttons->Add(locate, 0, wxALL, 3);
    buttons->Add(new wxButton(this, 6001, T("Edit..")), 0, wxALL, 3);
    buttons->Add(new wxButton(this, 6002, T("Delete")), 0, wxALL, 3);
    ListWithButtons(this, m_list, buttons);
    Bind(wxEVT_BUTTON, &kxBreakpointPanel::OnEdit, this, 6001);
    Bind(wxEVT_BUTTON, &kxBreakpointPanel::OnDelete, this, 6002);
    Fill();
}

void kxBreakpointPanel::Fill()
{
    // Starts from an empty list, so it can be called again without doubling the rows.
    m_list->DeleteAllItems();
    for (size_t i = 0; i < m_breakpoints.size(); ++i) {
        const breakpoint_info& bp = m_breakpoints[i];
        // Entries numbered -100 get no row but keep their place in the vector, which is why a
        // row's position cannot serve as the index.
        if (bp.number == -100)
            continue;
        // Each row is inserted at the top, so the list shows the vector in reverse: entries 0, 1
        // and 2 appear as 2, 1 and 0. The item data set next still holds the true index.
        const long item = m_list->InsertItem(0, bp.owner + "." + bp.name);
        m_list->SetItemData(item, static_cast<long>(i));
        m_list->SetItem(item, 1, wxString::Format("%d", bp.line));
        m_list->SetItem(item, 2, bp.condition);
        m_list->SetItem(item, 3, BreakpointStatusToString(bp.status));
    }
}

// Edits only the first selected row. The properties dialog writes into the vector's entry itself,
// so line and condition are changed as soon as it is accepted; a status change is then settled
// with the engine.
void kxBreakpointPanel::OnEdit(wxCommandEvent&)
{
    const std::vector<long> selected = SelectedListItems(m_list);
    if (selected.empty())
        return;
    const long item = selected[0];
    const size_t index = static_cast<size_t>(m_list->GetItemData(item));
    if (index >= m_breakpoints.size())
        return;
    breakpoint_info& entry = m_breakpoints[index];
    // Remembered before the dialog overwrites it, to detect a change and to restore the old value.
    const int status = entry.status;
    kxBreakpointProperties dialog(this, m_breakpoints, entry);
    if (dialog.ShowModal() != wxID_OK)
        return;
    kxDebuger* engine = Debuger();
    // An entry with number 0, or any entry while no engine runs, simply keeps the status chosen in
    // the dialog. The others have it confirmed by the engine.
    if (entry.status != status && entry.number != 0 && engine) {
        const int wanted = entry.status;
        entry.status = status;  // the engine sets it when the server agrees
        try {
            if (wanted == 1)
                engine->EnableBreakpoint(entry.number);
            else
                engine->DisableBreakpoint(entry.number);
        } catch (const kxConnection::exception& e) {
            // A failed call is logged and the entry still holds the status restored above, so the
            // row below shows the old state.
            wxLogError("%s", wxString(e));
        }
    }
    // Reads the status back from the entry instead of using the wanted one, so the row shows what
    // was really set.
    m_list->SetItem(item, 3, BreakpointStatusToString(entry.status));
    m_list->SetItem(item, 2, entry.condition);
}

// Needs an engine as well as a selection; without one the rows stay, because the breakpoints could
// not be cleared.
void kxBreakpointPanel::OnDelete(wxCommandEvent&)
{
    const std::vector<long> selected = SelectedListItems(m_list);
    kxDebuger* engine = Debuger();
    if (selected.empty() || !engine)
        return;
    std::vector<int> numbers;
    // Goes from the last selected row to the first, since deleting a row moves up those below it.
    // With rows 1 and 3 selected, removing 1 first would turn row 3 into row 2.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        // The index has to be read before the row that carries it is deleted.
        const size_t index = static_cast<size_t>(m_list->GetItemData(*it));
        m_list->DeleteItem(*it);
        if (index < m_breakpoints.size())
            numbers.push_back(m_breakpoints[index].number);
    }
    // The numbers are gathered first and passed in one call, so the stored indexes are all used
    // before the engine touches the breakpoints.
    engine->ClearBreakpointNumbers(numbers);
}

// ---------------------------------------------------------------------------

kxWatchesDialog::kxWatchesDialog(wxWindow* parent, std::vector<watch_info>& list)
    : wxDialog(parent, wxID_ANY, T("Watches"), wxDefaultPosition, wxSize(450, 250)), m_watches(list)
{
    // Rows are filled once, here, in the same reversed order as the breakpoint list and with the
    // vector index as item data. The vector is held by reference and must outlive the dialog.
    m_list = new wxListCtrl(this, 6002, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    m_list->AppendColumn(T("Program unit"), wxLIST_FORMAT_LEFT, 160);
    m_list->AppendColumn(T("Expression"), wxLIST_FORMAT_LEFT, 120);
    m_list->AppendColumn(T("Scope"), wxLIST_FORMAT_LEFT, 60);
    m_list->AppendColumn(T("Data Type"), wxLIST_FORMAT_LEFT, 80);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* close = new wxButton(this, wxID_CANCEL, T("&Close"));
    close->SetDefault();
    buttons->Add(close, 0, wxALL, 3);
    auto* edit = new wxButton(this, 6000, T("Edit.."));
    edit->Hide();
    buttons->Add(edit, 0, wxALL, 3);
    buttons->Add(new wxButton(this, 6001, T("Delete")), 0, wxALL, 3);
    ListWithButtons(this, m_list, buttons);
    Bind(wxEVT_BUTTON, &kxWatchesDialog::OnDelete, this, 6001);
    for (size_t i = 0; i < m_watches.size(); ++i) {
        const watch_info& w = m_watches[i];
        const long item = m_list->InsertItem(0, WatchUnitText(w));
        m_list->SetItemData(item, static_cast<long>(i));
        m_list->SetItem(item, 1, w.name);
        m_list->SetItem(item, 2, ScopeText(w.scope));
        m_list->SetItem(item, 3, w.data_type);
    }
}

void kxWatchesDialog::OnDelete(wxCommandEvent&)
{
    const std::vector<long> selected = SelectedListItems(m_list);
    if (selected.empty())
        return;
    // The row indexes refer to the list as it was when the dialog was filled for this deletion.
    // Erasing shifts the entries in m_watches, so names are looked up in this unchanged copy.
    const std::vector<watch_info> copy = m_watches;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const size_t index = static_cast<size_t>(m_list->GetItemData(*it));
        m_list->DeleteItem(*it);
        if (index >= copy.size())
            continue;
        for (auto w = m_watches.begin(); w != m_watches.end(); ++w)
            if (w->name == copy[index].name) {
                // Erasing invalidates the iterator, so the loop must be left at once.
                m_watches.erase(w);
                break;
            }
    }
}

// ---------------------------------------------------------------------------

kxBreakpointProperties::kxBreakpointProperties(wxWindow* parent, std::vector<breakpoint_info>& list,
                                               breakpoint_info& bp)
    : wxDialog(parent, wxID_ANY, T("Breakpoints Properties"), wxDefaultPosition, wxSize(350, 200)),
      m_list(list),
      m_bp(bp)
{
    // Init creates the controls that InitValue fills, so the order is fixed.
    Init();
    InitValue();
}

void kxBreakpointProperties::Init()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, T("Program:")), 0, wxALIGN_CENTER_VERTICAL);
    m_program = new wxComboBox(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    grid->Add(m_program, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, T("Line Number:")), 0, wxALIGN_CENTER_VERTICAL);
    m_line = new wxTextCtrl(this, wxID_ANY);
    grid->Add(m_line, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, T("Condtion:")), 0, wxALIGN_CENTER_VERTICAL);
    m_condition = new wxTextCtrl(this, wxID_ANY);
    m_condition->SetToolTip(T("boolean expression. eg: ename = 'JOHN'"));
    grid->Add(m_condition, 1, wxEXPAND);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 8);
    m_enable = new wxCheckBox(this, wxID_ANY, T("Enable"));
    sizer->Add(m_enable, 0, wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, T("&OK")), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, T("&Cancel")), 0, wxALL, 3);
    sizer->AddStretchSpacer();
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(sizer);
    Bind(wxEVT_BUTTON, &kxBreakpointProperties::OnOKClick, this, wxID_OK);
}

void kxBreakpointProperties::InitValue()
{
    // The combo box is read-only and gets this single entry, so the unit of a breakpoint can be
    // seen but not changed.
    m_program->Append(m_bp.owner + "." + m_bp.name);
    m_program->SetSelection(0);
    // A known line is shown and locked; only an entry without a positive line lets the user type
    // one.
    if (m_bp.line > 0) {
        m_line->SetValue(wxString::Format("%d", m_bp.line));
        m_line->Disable();
    }
    // Status 4 is the disabled state. Every other status ticks the box, and accepting the dialog
    // then stores 1.
    m_enable->SetValue(m_bp.status != 4);
    m_condition->SetValue(m_bp.condition);
}

void kxBreakpointProperties::OnOKClick(wxCommandEvent&)
{
    long line = 0;
    // Spaces around the number are ignored, so " 12 " gives 12. Text that is not wholly a number,
    // such as "12a", leaves the line as it was, and the dialog still closes.
    if (m_line->GetValue().Trim().Trim(false).ToLong(&line))
        m_bp.line = static_cast<int>(line);
    // Writes straight into the caller's entry. Nothing is sent to the server here; the breakpoint
    // list compares the status afterwards and calls the engine.
    m_bp.status = m_enable->GetValue() ? 1 : 4;
    m_bp.condition = m_condition->GetValue();
    Finish(this);
}

// ---------------------------------------------------------------------------

kxWatchProperties::kxWatchProperties(wxWindow* parent, std::vector<watch_info>& list, watch_info& preset)
    : wxDialog(parent, wxID_ANY, T("Watch Properties"), wxDefaultPosition, wxSize(400, 280)),
      m_list(list),
      m_preset(preset)
{
    // The fields are created first, then filled from the preset.
    Init();
    InitValue();
}

void kxWatchProperties::Init()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 5, 5);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, T("Variable:")), 0, wxALIGN_CENTER_VERTICAL);
    m_variable = new wxTextCtrl(this, wxID_ANY);
    grid->Add(m_variable, 1, wxEXPAND);
    // The grid has three columns, and this empty cell fills the place that Browse takes in the
    // next row; without it the following label would move up.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, T("Program &Unit:")), 0, wxALIGN_CENTER_VERTICAL);
    m_program = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    grid->Add(m_program, 1, wxEXPAND);
    grid->Add(new wxButton(this, 6000, T("&Browse")), 0);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 8);
    const wxString scopes[] = {T("&Local"), T("&Spec"), T("&Body")};
    m_scope = new wxRadioBox(this, wxID_ANY, T("Scope:"), wxDefaultPosition, wxDefaultSize, 3, scopes, 3,
                             wxRA_SPECIFY_COLS);
    // Choice 2 is "Body", which ScopeOfChoice turns into scope 1.
    m_scope->SetSelection(2);
    sizer->Add(m_scope, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(new wxStaticText(this, wxID_ANY, T("Data Type:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    const wxString types[] = {"Unknown", "String", "Number", "Date", "Boolean"};
    m_type = new wxComboBox(this, wxID_ANY, "Unknown", wxDefaultPosition, wxDefaultSize, 5, types, wxCB_READONLY);
    m_type->SetSelection(0);
    typeRow->Add(m_type, 0, wxRIGHT, 10);
    m_array = new wxCheckBox(this, wxID_ANY, T("Array"));
    typeRow->Add(m_array, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(typeRow, 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, T("&Ok")), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, T("&Cancel")), 0, wxALL, 3);
    sizer->AddStretchSpacer();
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(sizer);
    Bind(wxEVT_BUTTON, &kxWatchProperties::OnOKClick, this, wxID_OK);
    Bind(wxEVT_BUTTON, &kxWatchProperties::OnBrowse, this, 6000);
}

void kxWatchProperties::InitValue()
{
    // Only the name and the unit are shown. The owner has no field and stays in m_preset until OK.
    m_variable->SetValue(m_preset.name);
    m_program->SetValue(m_preset.program);
}

// Picks another unit through the engine's session. With no engine, or when the chooser is
// cancelled, the owner and the unit stay as they were.
void kxWatchProperties::OnBrowse(wxCommandEvent&)
{
    kxDebuger* engine = Debuger();
    if (!engine)
        return;
    kxOpenDb chooser(engine->Session(), COMMOM::OT_NONE, GetParent(), USEBY_PROGRAM, wxID_ANY, T("Select Object"),
                     wxDefaultPosition, wxSize(650, 450), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (chooser.ShowModal() != wxID_OK)
        return;
    // The owner goes into the preset and the name into the field, and OnOKClick joins them again;
    // changing one without the other would watch a unit under the wrong owner.
    m_preset.owner = chooser.m_info.owner;
    m_program->SetValue(chooser.m_info.name);
}

void kxWatchProperties::OnOKClick(wxCommandEvent&)
{
    // Builds a new record and appends it to the caller's list, so accepting the dialog adds a
    // watch and does not edit an existing one.
    watch_info w;
    w.owner = m_preset.owner;
    w.program = m_program->GetValue();
    w.name = m_variable->GetValue();
    w.scope = ScopeOfChoice(m_scope->GetSelection());
    w.data_type = m_type->GetValue();
    AddWatch(m_list, w);
    Finish(this);
}

// ---------------------------------------------------------------------------

wxString AssignmentStatement(const wxString& variable, const wxString& value)
{
    // A quote inside a PL/SQL string literal is written twice. For the variable v_name and the
    // value O'Neil the result is v_name := 'O''Neil'; and without the doubling the literal would
    // end after the O. The value is sent as a string whatever the variable's type, which leaves
    // the conversion to the server.
    wxString quoted = value;
    quoted.Replace("'", "''");
    return variable + " := '" + quoted + "';";
}

kxEvaluateDlg::kxEvaluateDlg(wxWindow* parent, const wxString& variable)
    : wxDialog(parent, wxID_ANY, T("Evaluate/Modify variable"), wxDefaultPosition, wxSize(291, 363))
{
    // The name must be in its field before GetVariableValue reads it, so the dialog opens with the
    // result already shown.
    Init();
    m_variable->SetValue(variable);
    GetVariableValue();
}

void kxEvaluateDlg::Init()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this);
    // The controls are children of the static box, not of the dialog, because they are laid out
    // inside it.
    wxWindow* in = box->GetStaticBox();
    box->Add(new wxStaticText(in, wxID_ANY, T("Variable:")), 0, wxTOP, 3);
    m_variable = new wxTextCtrl(in, wxID_ANY);
    box->Add(m_variable, 0, wxEXPAND);
    box->Add(new wxStaticText(in, wxID_ANY, T("Result:")), 0, wxTOP, 6);
    m_result = new wxTextCtrl(in, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    box->Add(m_result, 1, wxEXPAND);
    box->Add(new wxStaticText(in, wxID_ANY, T("New Value:")), 0, wxTOP, 6);
    m_newValue = new wxTextCtrl(in, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    box->Add(m_newValue, 1, wxEXPAND);
    sizer->Add(box, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, 6000, T("Get Value")), 0, wxALL, 2);
    buttons->Add(new wxButton(this, 6001, T("Modify")), 0, wxALL, 2);
    buttons->Add(new wxButton(this, 6002, T("Watch")), 0, wxALL, 2);
    auto* close = new wxButton(this, wxID_CANCEL, T("Close"));
    close->SetDefault();
    buttons->Add(close, 0, wxALL, 2);
    sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 3);
    SetSizer(sizer);
    // Its four buttons need more than the width it is made with.
    GrowToFit(this);
    Bind(wxEVT_BUTTON, &kxEvaluateDlg::OnGetValue, this, 6000);
    Bind(wxEVT_BUTTON, &kxEvaluateDlg::OnModify, this, 6001);
    Bind(wxEVT_BUTTON, &kxEvaluateDlg::OnWatch, this, 6002);
}

// Asks for the variable at the current place first. When that answers 3, it tries again as a
// global of the unit where the debugger last stopped, and shows whatever that returns. Without an
// engine the result field is left untouched.
void kxEvaluateDlg::GetVariableValue()
{
    kxDebuger* engine = Debuger();
    if (!engine)
        return;
    const wxString name = m_variable->GetValue();
    wxString value;
    if (engine->GetValue(name, value) == 3) {
        runtime_info where = engine->LastStop();
        value = engine->GetValueGlobal(name, where);
    }
    m_result->SetValue(value);
}

void kxEvaluateDlg::OnModify(wxCommandEvent&)
{
    kxDebuger* engine = Debuger();
    if (!engine)
        return;
    // The assignment is run in the debugged program, and any code but 0 is logged as text. The
    // result field is not read again, so Get Value is needed to see the new value.
    const int ret = engine->SetValue(AssignmentStatement(m_variable->GetValue(), m_newValue->GetValue()));
    if (ret != 0)
        LogSessionError(ErrorToString(ret));
}

void kxEvaluateDlg::OnWatch(wxCommandEvent&)
{
    kxDebuger* engine = Debuger();
    wxString name = m_variable->GetValue();
    // Spaces are trimmed from both ends, so that " v_total " and "v_total" count as the same watch
    // and a blank name adds nothing.
    name.Trim(true).Trim(false);
    if (!engine || name.empty())
        return;
    // The watch belongs to the unit of the last stop, as the dialog has no field for a unit.
    const program_info& unit = engine->LastStop().program;
    for (const watch_info& w : engine->watches)
        if (w.name == name && w.program == unit.name && w.owner == unit.owner)
            return;  // watched already
    watch_info w;
    w.name = name;
    w.program = unit.name;
    w.owner = unit.owner;
    // Scope 0 is "Local", and the type starts as "Unknown", the first choice in the watch
    // properties dialog.
    w.scope = 0;
    w.data_type = "Unknown";
    AddWatch(engine->watches, w);
}
