/*
 * Shows each stop of the debugged run and turns the menus of its two lists into calls on the
 * engine. SetStatusMessage keeps the stop in last_stop, writes the status bar and refills the
 * watch and breakpoint lists from the engine, showing just the entries of the stopped unit. A row
 * carries, as item data, its entry's index in the engine's list; a menu handler goes from selected
 * row to index to engine entry, makes the call and refills the list. Those indices hold only until
 * the engine's list changes, so a refill must follow every add or delete. The handlers fetch
 * Debuger() anew and do nothing when there is none.
 */
#include "plsql/debugger_pane.h"

#include <algorithm>

#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include "db/connection.h"
#include "plsql/debug_access.h"
#include "plsql/debug_dialogs.h"
#include "plsql/debug_session.h"
#include "plsql/debugger_engine.h"
#include "widgets/window_fit.h"

// clang-format off
wxBEGIN_EVENT_TABLE(kxDebuggerPanel, wxPanel)
    EVT_CONTEXT_MENU(kxDebuggerPanel::OnContextMenu)
    EVT_MENU(kxDebuggerPanel::ID_WATCH_ADD, kxDebuggerPanel::WatchAdd)
    EVT_MENU(kxDebuggerPanel::ID_WATCH_DELETE, kxDebuggerPanel::WatchDelete)
    EVT_MENU(kxDebuggerPanel::ID_WATCH_LIST_ALL, kxDebuggerPanel::ListAllWatch)
    EVT_MENU(kxDebuggerPanel::ID_BREAKPOINT_ADD, kxDebuggerPanel::BreakpointAdd)
    EVT_MENU(kxDebuggerPanel::ID_BREAKPOINT_EDIT, kxDebuggerPanel::BreakpointEdit)
    EVT_MENU(kxDebuggerPanel::ID_BREAKPOINT_ENABLE, kxDebuggerPanel::BreakpointEnable)
    EVT_MENU(kxDebuggerPanel::ID_BREAKPOINT_DELETE, kxDebuggerPanel::BreakpointDelete)
    EVT_MENU(kxDebuggerPanel::ID_BREAKPOINT_LIST_ALL, kxDebuggerPanel::ListAllBreakpoint)
wxEND_EVENT_TABLE()
// clang-format on

kxDebuggerPanel::kxDebuggerPanel(wxWindow* parent)
    : wxPanel(parent, 9999, wxDefaultPosition, wxSize(350, 200))
{
    Init();
}

// The engine may outlive this docked pane, so the pane reports its own end here.
kxDebuggerPanel::~kxDebuggerPanel()
{
    ForgetDebuggerPane(this);
}

// Builds the child windows once, from the constructor: the call stack on the left, the notebook
// with the two lists on the right, the status bar below. The other methods use these pointers
// without checking them.
void kxDebuggerPanel::Init()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
    // A minimum above zero also keeps the user from dragging the sash to the edge, which would
    // unsplit the window and hide one side.
    m_splitter->SetMinimumPaneSize(100);

    m_stackPanel = new wxPanel(m_splitter);
    auto* stackSizer = new wxBoxSizer(wxVERTICAL);
    stackSizer->Add(new wxStaticText(m_stackPanel, wxID_ANY, wxGetTranslation("Call Stack:")), 0, wxALL, 2);
    m_stack = new wxTreeCtrl(m_stackPanel, ID_STACK, wxDefaultPosition, wxDefaultSize,
                             wxTR_HIDE_ROOT | wxTR_NO_LINES | wxTR_MULTIPLE | wxTR_NO_BUTTONS);
    // The root is hidden by wxTR_HIDE_ROOT but must exist, because AddStack hangs every line under
    // it.
    m_stack->AddRoot("");
    stackSizer->Add(m_stack, 1, wxEXPAND);
    m_stackPanel->SetSizer(stackSizer);

    m_notebook = new wxNotebook(m_splitter, wxID_ANY);
    // GTK takes a notebook page's size at creation for the least it may
    // have: at a list's default size (400x170) the notebook would ask for
    // more height than the docked pane gives it, and be squeezed below its
    // tabs. The sizers give the pages their real size.
    const wxSize pageSize = FromDIP(wxSize(120, 60));
    m_watches = new wxListCtrl(m_notebook, ID_WATCHES, wxDefaultPosition, pageSize, wxLC_REPORT);
    m_watches->AppendColumn(wxGetTranslation("Expression"), wxLIST_FORMAT_LEFT, 120);
    m_watches->AppendColumn(wxGetTranslation("Value"), wxLIST_FORMAT_LEFT, 200);
    m_breakpoints = new wxListCtrl(m_notebook, ID_BREAKPOINTS, wxDefaultPosition, pageSize, wxLC_REPORT);
    m_breakpoints->AppendColumn(wxGetTranslation("Line#"), wxLIST_FORMAT_RIGHT, 60);
    m_breakpoints->AppendColumn(wxGetTranslation("Condition"), wxLIST_FORMAT_LEFT, 160);
    m_breakpoints->AppendColumn(wxGetTranslation("Status"), wxLIST_FORMAT_LEFT, 70);
    m_notebook->AddPage(m_watches, wxGetTranslation("Watcher"));
    m_notebook->AddPage(m_breakpoints, wxGetTranslation("Breakpoints"));

    m_splitter->SplitVertically(m_stackPanel, m_notebook, 150);
    sizer->Add(m_splitter, 1, wxEXPAND);

    m_status = new wxStatusBar(this, wxID_ANY, 0);
    // A positive width is in pixels, negative ones share what is left by proportion. With 375
    // pixels the fields get about 75, 100 and 200: version, unit, reason.
    const int widths[] = {75, -1, -2};
    m_status->SetFieldsCount(3, widths);
    sizer->Add(m_status, 0, wxEXPAND);
    SetSizer(sizer);
}

void kxDebuggerPanel::SetProbeVersion(const wxString& version)
{
    m_status->SetStatusText("Api v" + version, 0);
}

// Takes over a new stop. last_stop must be set before anything else can ask for a refresh, since
// the menu handlers and the parameterless refreshes work from it and not from info.
void kxDebuggerPanel::SetStatusMessage(runtime_info& info)
{
    last_stop = info;
    m_stopShown = true;
    // Starts from an empty record, so that nothing of the previous stop's template is carried into
    // the next watch added. Only the unit and its owner are filled in.
    watch_template = watch_info();
    watch_template.program = info.program.name;
    watch_template.owner = info.program.owner;
    wxString unit = info.program.name;
    // An anonymous block has no name and gets no suffix; its field stays empty.
    if (!unit.empty()) {
        if (info.program.name_space == 2)
            unit += wxGetTranslation("(Body)");
        else if (info.program.name_space == 3)
            unit += wxGetTranslation("(Trigger)");
    }
    m_status->SetStatusText(unit, 1);
    m_status->SetStatusText(ReasonToString(info.reason), 2);
    RefreshUserWatch(info);
    RefreshBreakpoint(info);
}

// Puts the line on top of those already there, so the frame added last is shown first. Adding A,
// then B gives B above A.
void kxDebuggerPanel::AddStack(const wxString& line)
{
    m_stack->Freeze();
    const wxTreeItemId item = m_stack->PrependItem(m_stack->GetRootItem(), line);
    m_stack->Thaw();
    // Scrolling comes after Thaw, when the tree updates itself again.
    m_stack->EnsureVisible(item);
    FitSplitToTree(m_splitter, m_stack);
}

void kxDebuggerPanel::ClearStack()
{
    // This removes the hidden root as well, so it is added again at once; without it the next
    // AddStack would have no parent to prepend to.
    m_stack->DeleteAllItems();
    m_stack->AddRoot("");
}

// Asks for the name as a local first. Result 3 means that it was not found in the current scope,
// and only then is it looked up as a global of the stopped unit. On any other result the text left
// by GetValue is shown. Gives an empty string when there is no engine.
wxString kxDebuggerPanel::WatchValue(const wxString& name, runtime_info& where)
{
    kxDebuger* engine = Debuger();
    if (!engine)
        return wxString();
    wxString value;
    if (engine->GetValue(name, value) == 3)
        value = engine->GetValueGlobal(name, where);
    return value;
}

void kxDebuggerPanel::RefreshUserWatch(runtime_info& where)
{
    // The rows go before the engine is looked for, so that without an engine the list ends up
    // empty instead of showing old values.
    m_watches->DeleteAllItems();
    kxDebuger* engine = Debuger();
    if (!engine)
        return;
    for (size_t i = 0; i < engine->watches.size(); ++i) {
        const watch_info& w = engine->watches[i];
        if (w.program != where.program.name || w.owner != where.program.owner)
            continue;
        // Inserting at row 0 shows the newest watch first, so row numbers don't match engine
        // indices. If watches 0 and 2 belong to the unit, row 0 carries index 2 and row 1 carries
        // index 0. This is why the index is stored with the row.
        const long item = m_watches->InsertItem(0, w.name);
        m_watches->SetItemData(item, static_cast<long>(i));
        // Each refill evaluates the expressions anew through the engine, so it costs at least one
        // engine call per row shown.
        m_watches->SetItem(item, 1, WatchValue(w.name, where));
    }
}

void kxDebuggerPanel::RefreshUserWatch()
{
    // A stop in an anonymous block has no unit name, and its watches (those
    // with no unit) must show at once as well as a named unit's do.
    if (m_stopShown)
        RefreshUserWatch(last_stop);
}

// Refills the list with the breakpoints of the given unit, newest on top. Entries numbered -100
// are kept by the engine but not shown. As with the watches, the item data is the index in the
// engine's full list, which also counts the entries skipped here.
void kxDebuggerPanel::RefreshBreakpoint(runtime_info& where)
{
    m_breakpoints->DeleteAllItems();
    kxDebuger* engine = Debuger();
    if (!engine)
        return;
    const std::vector<breakpoint_info>& list = engine->Breakpoints();
    for (size_t i = 0; i < list.size(); ++i) {
        const breakpoint_info& bp = list[i];
        if (bp.name != where.program.name || bp.owner != where.program.owner || bp.number == -100)
            continue;
        const long item = m_breakpoints->InsertItem(0, wxString::Format("%d", bp.line));
        m_breakpoints->SetItemData(item, static_cast<long>(i));
        m_breakpoints->SetItem(item, 1, bp.condition);
        m_breakpoints->SetItem(item, 2, BreakpointStatusToString(bp.status));
    }
}

namespace {

// The item of a report list under a point of the screen, or wxNOT_FOUND. The
// list's own hit test takes the point in its rows' area, below the column
// header: given the control's own coordinates it answered for the row under
// the one clicked, and for none on the last row. The item rectangles are in
// the control's coordinates.
long ListItemAt(wxListCtrl* list, const wxPoint& screen)
{
    const wxPoint point = list->ScreenToClient(screen);
    const int height = list->GetClientSize().y;
    const long count = list->GetItemCount();
    // Starts at the first visible row, with the result held at 0 or more, and stops at the first
    // row that starts below the visible area, so a long list costs no more than its visible rows.
    for (long item = std::max(0L, list->GetTopItem()); item < count; ++item) {
        wxRect rect;
        if (!list->GetItemRect(item, rect) || rect.y >= height)
            break;
        if (rect.Contains(point))
            return item;
    }
    return wxNOT_FOUND;
}

}  // namespace

void kxDebuggerPanel::OnContextMenu(wxContextMenuEvent& event)
{
    // Gives null when the event comes from something other than a list, such as the stack tree;
    // null equals neither list, so the event is passed on.
    auto* source = dynamic_cast<wxListCtrl*>(event.GetEventObject());
    if (source != m_watches && source != m_breakpoints) {
        event.Skip();
        return;
    }
    wxPoint at = event.GetPosition();
    if (at == wxDefaultPosition) {
        // From the keyboard: the menu is for the item that has the cursor,
        // and opens on it.
        long item = source->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        // A focused row that is not selected is passed over for the first selected one, because
        // the menu's commands act on the selection.
        if (item == wxNOT_FOUND || !source->GetItemState(item, wxLIST_STATE_SELECTED))
            item = source->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        // The point lies at half the row's height, so that ShowContextMenu's hit test finds this
        // same row again. With no row to use, the menu opens at the list's corner.
        wxRect rect;
        if (item != wxNOT_FOUND && source->GetItemRect(item, rect))
            at = source->ClientToScreen(wxPoint(rect.x + rect.width / 4, rect.y + rect.height / 2));
        else
            at = source->GetScreenPosition();
    }
    // ShowContextMenu takes the pane's coordinates, not the list's: it pops the menu up on the
    // pane, whose event table has the handlers.
    ShowContextMenu(source->GetId(), ScreenToClient(at));
}

// Opens the menu of one list at a point in the pane's coordinates. ID_WATCHES selects the watches,
// any other id the breakpoints. Commands that need a row are greyed when the point is on none;
// adding and listing stay available.
void kxDebuggerPanel::ShowContextMenu(int list_id, const wxPoint& at)
{
    wxListCtrl* list = list_id == ID_WATCHES ? m_watches : m_breakpoints;
    const long hit = ListItemAt(list, ClientToScreen(at));
    const bool onItem = hit != wxNOT_FOUND;
    wxMenu menu;
    if (list_id == ID_WATCHES) {
        menu.Append(ID_WATCH_ADD, wxGetTranslation("Add.."));
        menu.Append(ID_WATCH_DELETE, wxGetTranslation("Delete"))->Enable(onItem);
        menu.AppendSeparator();
        menu.Append(ID_WATCH_LIST_ALL, wxGetTranslation("List All watches"));
    } else {
        menu.Append(ID_BREAKPOINT_ADD, wxGetTranslation("Add.."));
        wxMenuItem* enable = menu.AppendCheckItem(ID_BREAKPOINT_ENABLE, wxGetTranslation("Enable"));
        enable->Enable(onItem);
        if (onItem && Debuger()) {
            const size_t index = static_cast<size_t>(m_breakpoints->GetItemData(hit));
            const auto& list = Debuger()->Breakpoints();
            // The engine's list may have become shorter since the rows were filled, so the stored
            // index is checked before use.
            if (index < list.size())
                enable->Check(list[index].status == 1);
        }
        menu.Append(ID_BREAKPOINT_EDIT, wxGetTranslation("Edit.."))->Enable(onItem);
        menu.Append(ID_BREAKPOINT_DELETE, wxGetTranslation("Delete"))->Enable(onItem);
        menu.AppendSeparator();
        menu.Append(ID_BREAKPOINT_LIST_ALL, wxGetTranslation("List All breakpoints"));
    }
    PopupMenu(&menu, at);
}

void kxDebuggerPanel::WatchAdd(wxCommandEvent&)
{
    kxDebuger* engine = Debuger();
    if (!engine)
        return;
    kxWatchProperties dialog(wxGetTopLevelParent(this), engine->watches, watch_template);
    // The dialog appends the watch and has the watcher list refreshed, which
    // shows it (once) when it belongs to the stopped unit or block.
    dialog.ShowModal();
}

void kxDebuggerPanel::WatchDelete(wxCommandEvent&)
{
    kxDebuger* engine = Debuger();
    const std::vector<long> selected = SelectedListItems(m_watches);
    if (!engine || selected.empty())
        return;
    // The row data index the list as it was before this command, while each erase shifts the live
    // one. With watches A, B, C and the rows of A and C selected, erasing A moves C from index 1 +
    // 1 to 1, but copy[2] still names C.
    const std::vector<watch_info> copy = engine->watches;
    // Goes backwards through the selection: deleting a row moves up the rows below it, and the row
    // numbers still to be handled must stay right.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const size_t index = static_cast<size_t>(m_watches->GetItemData(*it));
        m_watches->DeleteItem(*it);
        if (index >= copy.size())
            continue;
        for (auto w = engine->watches.begin(); w != engine->watches.end(); ++w)
            if (w->name == copy[index].name) {
                engine->watches.erase(w);
                break;
            }
    }
    // The remaining rows still carry their old indices; the refill gives them the current ones.
    RefreshUserWatch(last_stop);
}

void kxDebuggerPanel::ListAllWatch(wxCommandEvent&)
{
    if (kxDebuger* engine = Debuger())
        engine->ShowWatches();
}

void kxDebuggerPanel::BreakpointAdd(wxCommandEvent&)
{
    kxDebuger* engine = Debuger();
    if (!engine)
        return;
    // The new breakpoint starts in the stopped unit and enabled (status 1); the dialog works on
    // this local record, and the engine's list is untouched until the server call.
    breakpoint_info bp;
    bp.name = last_stop.program.name;
    bp.owner = last_stop.program.owner;
    bp.name_space = last_stop.program.name_space;
    bp.status = 1;
    std::vector<breakpoint_info> list = engine->Breakpoints();
    kxBreakpointProperties dialog(wxGetTopLevelParent(this), list, bp);
    if (dialog.ShowModal() != wxID_OK)
        return;
    try {
        // Zero means that the breakpoint was set. Its entry is then taken to be the last in the
        // engine's list, so nothing may change that list between this call and the lines below.
        if (engine->SetBreakpoint(bp.name_space, bp.name, bp.owner, bp.line) == 0) {
            const size_t last = engine->Breakpoints().size() - 1;
            engine->SetCondition(last, bp.condition);
            // Status 4 is disabled. A breakpoint is set first and disabled after, since disabling
            // goes by the number that the new entry holds.
            if (bp.status == 4)
                engine->DisableBreakpoint(engine->Breakpoints()[last].number);
        }
    } catch (const kxConnection::exception& e) {
        wxLogError("%s", wxString(e));
    }
    RefreshBreakpoint(last_stop);
}

void kxDebuggerPanel::BreakpointEdit(wxCommandEvent&)
{
    kxDebuger* engine = Debuger();
    const std::vector<long> selected = SelectedListItems(m_breakpoints);
    if (!engine || selected.empty())
        return;
    // Points into the engine's own vector, so it is good only while no breakpoint is added or
    // removed. When several rows are selected, just the first is edited.
    breakpoint_info* entry = engine->EditableBreakpoint(static_cast<size_t>(m_breakpoints->GetItemData(selected[0])));
    if (!entry)
        return;
    // Remembered before the dialog runs, because the dialog writes straight into the entry and the
    // old status would be lost.
    const int status = entry->status;
    std::vector<breakpoint_info> list = engine->Breakpoints();
    kxBreakpointProperties dialog(wxGetTopLevelParent(this), list, *entry);
    if (dialog.ShowModal() != wxID_OK)
        return;
    try {
        if (entry->status != status) {
            // Number and wanted status are copied out before the entry is put back, so the engine
            // call does not depend on what the entry holds by then.
            const int number = entry->number;
            const int wanted = entry->status;
            entry->status = status;  // the engine sets it when the server agrees
            if (wanted == 1)
                engine->EnableBreakpoint(number);
            else
                engine->DisableBreakpoint(number);
        }
    } catch (const kxConnection::exception& e) {
        wxLogError("%s", wxString(e));
    }
    RefreshBreakpoint(last_stop);
}

void kxDebuggerPanel::BreakpointEnable(wxCommandEvent& event)
{
    kxDebuger* engine = Debuger();
    const std::vector<long> selected = SelectedListItems(m_breakpoints);
    if (!engine || selected.empty())
        return;
    const size_t index = static_cast<size_t>(m_breakpoints->GetItemData(selected[0]));
    if (index >= engine->Breakpoints().size())
        return;
    const int number = engine->Breakpoints()[index].number;
    try {
        // For a check item the event carries the state after the click, so a checked event is a
        // request to enable.
        const int ret = event.IsChecked() ? engine->EnableBreakpoint(number) : engine->DisableBreakpoint(number);
        if (ret == 0)
            RefreshBreakpoint(last_stop);
    } catch (const kxConnection::exception& e) {
        wxLogError("%s", wxString(e));
    }
}

void kxDebuggerPanel::BreakpointDelete(wxCommandEvent&)
{
    kxDebuger* engine = Debuger();
    const std::vector<long> selected = SelectedListItems(m_breakpoints);
    if (!engine || selected.empty())
        return;
    // All numbers are collected before any breakpoint is cleared. Clearing in the loop could shift
    // the engine's list and make the indices of the remaining rows point at other entries.
    std::vector<int> numbers;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const size_t index = static_cast<size_t>(m_breakpoints->GetItemData(*it));
        m_breakpoints->DeleteItem(*it);
        if (index < engine->Breakpoints().size())
            numbers.push_back(engine->Breakpoints()[index].number);
    }
    engine->ClearBreakpointNumbers(numbers);
    // Refilled from the engine whatever the outcome, so a breakpoint that could not be cleared and
    // is still in its list shows up again.
    RefreshBreakpoint(last_stop);
}

void kxDebuggerPanel::ListAllBreakpoint(wxCommandEvent&)
{
    if (kxDebuger* engine = Debuger())
        engine->ShowBreakpoints();
}
