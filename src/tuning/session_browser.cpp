/*
 * Puts the session monitor page together and routes its tool bar, tree and timer events. The tree
 * on one side of the splitter supplies the selected session; each new selection is turned into a
 * key and handed to the detail notebook on the other side. Tools that act on a session read its
 * SID and serial number from the tree, ask for confirmation or settings where needed, and then run
 * on the connection current at that moment. Column choice and widths live in the shared column
 * table, which is loaded from the layout file at construction and written back at destruction.
 */
#include "tuning/session_browser.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/translation.h>
#include <wx/treebase.h>

#include <algorithm>

#include "core/art.h"
#include "core/tool_tabs.h"
#include "db/connection.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "tuning/dba_host.h"
#include "tuning/filter_dialog.h"
#include "tuning/session_columns.h"
#include "tuning/session_detail.h"
#include "tuning/session_filters.h"
#include "tuning/session_trace.h"
#include "tuning/session_trace_dialogs.h"
#include "tuning/session_tree.h"
#include "widgets/database_wait.h"
#include "widgets/menu_tool_bar.h"

wxIMPLEMENT_DYNAMIC_CLASS(kxDbaSession, kxObjectPanel);

namespace {

wxString T(const char* text)
{
    return wxGetTranslation(text);
}

// Modal dialogs are owned by the application's main window when the host has one; otherwise the
// calling panel serves as parent.
wxWindow* DialogParent(wxWindow* fallback)
{
    wxWindow* frame = DbaHost().MainWindow();
    return frame ? frame : fallback;
}

// The condition of a filter entry, kept as the entry's client data.
wxString EntryCondition(wxComboBox* combo, int index)
{
    // A combo box without a selection reports wxNOT_FOUND, which is negative, and reads as no
    // condition.
    if (index < 0)
        return wxString();
    // The checked cast lets an entry that carries no string data read as an empty condition, the
    // same result the <None> entry gives.
    auto* data = dynamic_cast<wxStringClientData*>(combo->GetClientObject(index));
    return data ? data->GetData() : wxString();
}

}  // namespace

// The order of the calls matters. Default filters are seeded before the combo reads them, init()
// creates the widgets that the later calls use, and the saved columns are loaded before the tree
// is told to refresh its query. The virtual init() runs this class's version here, because a
// constructor does not dispatch to classes derived further.
kxDbaSession::kxDbaSession(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name), m_timer(this, ID_TIMER)
{
    // Laid out at the page's size from the start: GTK measures the tool
    // bars' controls in whatever room they get first.
    if (parent)
        SetSize(parent->GetClientSize());
    InitINIFile();
    init();
    PopulateFilterCombo();
    InitColumnsProperty();
    m_tree->RefreshQuery();
    m_tree->SetColumnGroup(GetGroupPos(m_group->GetValue()));

    // Handlers are bound last, so nothing raised while the page is being filled reaches them. Tool
    // events travel up from both tool bars to this panel and are told apart by id, while the combo
    // and check boxes are bound on the controls themselves.
    Bind(wxEVT_TOOL, &kxDbaSession::OnRefresh, this, ID_REFRESH);
    m_filter->Bind(wxEVT_COMBOBOX, &kxDbaSession::OnFilter, this);
    Bind(wxEVT_BUTTON, &kxDbaSession::OnFilterShow, this, ID_FILTER_SHOW);
    m_autoRefresh->Bind(wxEVT_CHECKBOX, &kxDbaSession::OnAutoRefresh, this);
    Bind(wxEVT_TOOL, &kxDbaSession::OnDisconnect, this, ID_DISCONNECT);
    Bind(wxEVT_TOOL, &kxDbaSession::OnKill, this, ID_KILL);
    Bind(wxEVT_TOOL, &kxDbaSession::OnStartTrace, this, ID_TRACE_START);
    Bind(wxEVT_TOOL, &kxDbaSession::OnStopTrace, this, ID_TRACE_STOP);
    m_group->Bind(wxEVT_COMBOBOX, &kxDbaSession::OnGroup, this);
    m_exclude->Bind(wxEVT_CHECKBOX, &kxDbaSession::OnExcludeOsUser, this);
    Bind(wxEVT_TOOL, &kxDbaSession::OnShowColumns, this, ID_COLUMNS);
    Bind(wxEVT_TOOL, &kxDbaSession::OnFlip, this, ID_FLIP);
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &kxDbaSession::OnSessionTreeSelectionChanged, this);
    Bind(wxEVT_TIMER, &kxDbaSession::OnTimer, this, ID_TIMER);
}

// The timer stops first so that no tick arrives during teardown. The child windows still exist
// here, since the wxWindow base destroys them later, so the tree's column widths can still be
// read. A panel made by the default constructor has no tree and saves nothing.
kxDbaSession::~kxDbaSession()
{
    m_timer.Stop();
    if (m_tree)
        WriteGuiINI();
}

void kxDbaSession::init()
{
    // The filter, interval and auto refresh controls are created here and are needed by the
    // constructor as soon as init() returns.
    InitToolBar();
    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
    m_splitter = new wxSplitterWindow(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_3D | wxSP_LIVE_UPDATE);
    // A minimum above zero also keeps the user from dragging the sash to the edge, which would
    // remove a pane and leave the splitter unsplit.
    m_splitter->SetMinimumPaneSize(50);
    CreateTabSessionTopPanel();
    // The sessions' side keeps the width of its tool bar row however the sash
    // moves or the layout flips back: narrower, GTK would be asked to fit the
    // check box that ends the row into less than no width.
    m_topPanel->SetMinSize(wxSize(m_topPanel->GetBestSize().x, -1));
    CreateDetail();
    // 450 pixels, or what the top tool bar needs in this desktop's font: a
    // squeezed tool bar cuts its last controls.
    m_splitter->SplitVertically(m_topPanel, m_detail, std::max(450, m_topPanel->GetBestSize().x + 12));
    m_notebook->AddPage(m_splitter, T("Sessions"), true);
    m_sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    Layout();
}

// Empties the inherited tool bar and fills it with the page's own controls. Realize() has to come
// last, because wxToolBar lays out added or removed tools only then.
void kxDbaSession::InitToolBar()
{
    // Tools are deleted from the end because each deletion shifts the later ones down. With three
    // tools the positions go 2, 1, 0; counting upwards, the old tool 1 would move to 0 after the
    // first step and be passed over.
    for (int pos = static_cast<int>(m_toolBar->GetToolsCount()) - 1; pos >= 0; --pos)
        m_toolBar->DeleteToolByPos(pos);
    m_toolBar->AddTool(ID_REFRESH, T("refresh"), FrameBitmap("refresh", 20), T("Refresh"));
    m_toolBar->AddControl(new wxStaticText(m_toolBar, wxID_ANY, T("Filter:")));
    m_filter = new wxComboBox(m_toolBar, ID_FILTER, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              wxCB_READONLY);
    // Room for the longest default filter name.
    m_filter->SetMinSize(wxSize(std::max(m_filter->GetBestSize().x, GetTextExtent("LOCK AND LOCK BY USER").x + 50),
                                -1));
    m_toolBar->AddControl(m_filter);
    m_toolBar->AddControl(new wxButton(m_toolBar, ID_FILTER_SHOW, "..", wxDefaultPosition, wxSize(25, -1)));
    m_toolBar->AddSeparator();
    m_toolBar->AddControl(new wxStaticText(m_toolBar, wxID_ANY, T("Refresh(Sec)        ")));
    // The range is 0 to 600 seconds and starts at 120. Zero can be entered here; StartTimer raises
    // it to one second.
    m_interval = new wxSpinCtrl(m_toolBar, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 0, 600, 120);
    // GTK draws its buttons inside the width: keep the digits readable.
    m_interval->SetMinSize(wxSize(std::max(60, m_interval->GetBestSize().x), -1));
    m_toolBar->AddControl(m_interval);
    m_autoRefresh = new wxCheckBox(m_toolBar, ID_AUTO_REFRESH, T("Auto refresh"));
    m_autoRefresh->SetMinSize(m_autoRefresh->GetBestSize());
    m_toolBar->AddControl(m_autoRefresh);
    m_toolBar->Realize();
}

void kxDbaSession::CreateTabSessionTopPanel()
{
    m_topPanel = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* bar = m_topBar = new wxMenuToolBar(m_topPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTB_HORIZONTAL | wxTB_FLAT | wxNO_BORDER);
    bar->SetToolBitmapSize(wxSize(20, 20));
    bar->AddTool(ID_FLIP, T("flip"), FrameBitmap("gridexpand", 20), T("Flip from layout"));
    bar->AddSeparator();
    bar->AddTool(ID_DISCONNECT, T("disconnect"), FrameBitmap("disconnect", 20), T("Disconnect sessions"));
    bar->AddTool(ID_KILL, T("kill"), FrameBitmap("sessionkill", 20), T("Kill Session"));
    bar->AddTool(ID_TRACE_START, T("trcstart"), FrameBitmap("tracestart", 20), T("Start trace for selected session"));
    bar->AddTool(ID_TRACE_STOP, T("trcstop"), FrameBitmap("tracestop", 20), T("Stop trace for selected session"));
    bar->AddSeparator();
    bar->AddControl(new wxStaticText(bar, wxID_ANY, T("Group By:")));
    m_group = new wxComboBox(bar, ID_GROUP, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    // Entries are appended in the order of GroupInfos(), without sorting, because OnGroup uses the
    // selected index to look up the group in that same list.
    for (const GroupInfo& group : GroupInfos())
        m_group->Append(T(group.caption.utf8_str()));
    m_group->SetStringSelection(T("Program"));
    m_group->SetMinSize(wxSize(std::max(m_group->GetBestSize().x, GetTextExtent("Machine").x + 50), -1));
    bar->AddControl(m_group);
    bar->AddTool(ID_COLUMNS, T("visible"), FrameBitmap("column", 20), T("Visible Columns"));
    bar->Realize();
    // The check box ends the tool bar's row beside it: inside a GTK tool bar
    // it is measured into a sliver and warns.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(bar, 0, wxALIGN_CENTER_VERTICAL);
    m_exclude = new wxCheckBox(m_topPanel, ID_EXCLUDE, T("Execule SYSTEM OS User"));
    // SetValue raises no event, and the tree does not exist yet, so this tick is not passed on.
    // The tree's own starting state has to agree with it.
    m_exclude->SetValue(true);
    row->Add(m_exclude, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    sizer->Add(row, 0, wxEXPAND);
    m_tree = new MyTreeListCtrl(m_topPanel, ID_TREE, wxDefaultPosition, wxSize(100, 100),
                                wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_FULL_ROW_HIGHLIGHT | wxTR_SINGLE);
    sizer->Add(m_tree, 1, wxEXPAND | wxALL, 5);
    m_topPanel->SetSizer(sizer);
}

void kxDbaSession::CreateDetail()
{
    // Its queries go to the session current at each moment, as the tree's do.
    m_detail = new kxDbaSesDetail(m_splitter, nullptr, wxID_ANY,
                                  wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_TAB_SPLIT);
}

// Builds the key from the selected row and gives it to the detail before asking the visible page
// to reload, so the reload already works with the new session.
void kxDbaSession::RefreshDetail()
{
    // The tree hands over the row's identifiers as fetched; the detail binds
    // them, so none of them is ever pasted into its statements.
    SessionKey key;
    int sid = 0;
    int serial = 0;
    // The two numbers serve only as a test that a session row is selected; the key takes the row's
    // text values instead. Without such a row the key stays default constructed and is still
    // passed on, replacing the previous session's key.
    if (m_tree->GetSidSerial(sid, serial)) {
        key.sid = m_tree->GetSelectedValue("SID");
        key.serial = m_tree->GetSelectedValue("SERIAL#");
        key.paddr = m_tree->GetSelectedValue("PADDR");
    }
    m_detail->SetSelectedSession(key);
    m_detail->RefreshPageDetail();
}

void kxDbaSession::InitINIFile()
{
    if (HasSessionLayout(SessionGuiFile()))
        return;
    // Only a file that never had filters gets the defaults: the user's own
    // stay whatever the layout file says.
    SeedSessionFilters(SessionFilterFile());
}

// Rebuilds the list from the filter file and selects the first entry. Each entry carries its
// condition as client data, which the combo box owns and frees on Clear(). <None> carries an empty
// string, so OnFilter needs no special case for it.
void kxDbaSession::PopulateFilterCombo()
{
    m_filter->Clear();
    m_filter->Append(T("<None>"), new wxStringClientData(wxString()));
    for (const SessionFilter& filter : ReadSessionFilters(SessionFilterFile()))
        m_filter->Append(filter.name, new wxStringClientData(filter.expression));
    m_filter->SetSelection(0);
}

// Applies the saved layout. A negative mode means that none was saved, and then the built-in
// columns and the side by side split made by init() stay as they are.
void kxDbaSession::InitColumnsProperty()
{
    const int mode = LoadSessionLayout(SessionGuiFile());
    if (mode < 0)
        return;
    // The parent's size is used when there is one. Only the orientation is stored, so the sash
    // goes to the middle: a parent 900 pixels wide puts it at 450, and 50 is the floor, equal to
    // the minimum pane size.
    wxWindow* area = GetParent() ? GetParent() : this;
    // Unsplit() hides the pane it removes, so both panes are shown again before the new split.
    m_splitter->Unsplit();
    m_topPanel->Show();
    m_detail->Show();
    if (mode == wxSPLIT_VERTICAL)
        m_splitter->SplitVertically(m_topPanel, m_detail, std::max(area->GetSize().x / 2, 50));
    else
        m_splitter->SplitHorizontally(m_topPanel, m_detail, std::max(area->GetSize().y / 2, 50));
}

// Copies the widths the user has set from the tree into the shared column table, then saves the
// whole table. Columns the tree does not currently have keep the width already stored, and a
// header that matches no table entry is skipped.
void kxDbaSession::WriteGuiINI()
{
    std::vector<ColInfo>& columns = ColInfos();
    for (int column = 0; column < m_tree->GetColumnCount(); ++column) {
        const int pos = GetColumnPos(m_tree->GetColumnText(column));
        if (pos >= 0)
            columns[pos].width = m_tree->GetColumnWidth(column);
    }
    SaveSessionLayout(SessionGuiFile(), m_splitter->IsSplit() ? m_splitter->GetSplitMode() : wxSPLIT_HORIZONTAL);
}

void kxDbaSession::RefreshSession()
{
    m_tree->RefreshData();
}

void kxDbaSession::OnRefresh(wxCommandEvent&)
{
    m_tree->RefreshData();
}

void kxDbaSession::OnFilter(wxCommandEvent&)
{
    m_tree->SetFilterWhereClause(EntryCondition(m_filter, m_filter->GetSelection()));
}

// The list is read again only if the dialog reports a change, so that closing it untouched keeps
// the current selection.
void kxDbaSession::OnFilterShow(wxCommandEvent&)
{
    FilterDlg dialog(DialogParent(this), wxID_ANY, T("Session Browser Filter"));
    dialog.ShowModal();
    if (dialog.changed)
        PopulateFilterCombo();
}

// Starts a single shot, not a repeating timer; OnTimer starts the next one after its refresh, so
// ticks cannot pile up behind a slow query. The interval is read at each start, so a changed value
// counts from the next one. A value of 0 gives 1000 ms, and 120 gives 120000 ms.
void kxDbaSession::StartTimer()
{
    // A zero interval would spin the GUI thread: a second is the shortest.
    m_timer.StartOnce(std::max(m_interval->GetValue(), 1) * 1000);
}

void kxDbaSession::OnAutoRefresh(wxCommandEvent&)
{
    if (m_autoRefresh->GetValue())
        StartTimer();
    else
        m_timer.Stop();
}

// Refreshes only while this page is the one in front, so that a hidden page sends no queries. The
// timer is started again even when the page was hidden, which lets refreshing resume once the user
// returns to it. Clearing the check box ends the chain.
void kxDbaSession::OnTimer(wxTimerEvent&)
{
    if (auto* book = dynamic_cast<wxAuiNotebook*>(GetParent())) {
        const int page = book->GetSelection();
        if (page != wxNOT_FOUND && book->GetPage(page) == this)
            m_tree->RefreshData();
    } else if (auto* other = dynamic_cast<wxBookCtrlBase*>(GetParent())) {
        if (other->GetCurrentPage() == this)
            m_tree->RefreshData();
    }
    if (m_autoRefresh->GetValue())
        StartTimer();
}

// Does nothing without a current connection. A database error is logged and not passed on, so
// callers cannot tell whether the statement succeeded, and the tree is not reloaded here.
void kxDbaSession::RunSessionStatement(const wxString& sql)
{
    kxConnection* con = CurrentSession();
    if (!con)
        return;
    try {
        // Killing a session waits for it to roll back its work.
        database_wait::Execute(this, *con, sql);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// The SID and serial number are read before the dialog opens. Timer refreshes can still run behind
// a modal dialog, so the statement applies to the session that was selected when the user clicked,
// whatever the tree shows by then.
void kxDbaSession::OnDisconnect(wxCommandEvent&)
{
    int sid = 0;
    int serial = 0;
    if (!m_tree->GetSidSerial(sid, serial))
        return;
    SesKillDlg dialog(DialogParent(this), wxID_ANY, T("Confirm Disconnect Selected session ?"));
    if (dialog.ShowModal() != wxID_OK)
        return;
    RunSessionStatement(DisconnectSessionStatement(sid, serial, dialog.m_postTransaction->GetValue(),
                                                   dialog.m_immediate->GetValue()));
}

void kxDbaSession::OnKill(wxCommandEvent&)
{
    int sid = 0;
    int serial = 0;
    if (!m_tree->GetSidSerial(sid, serial))
        return;
    SesKillDlg dialog(DialogParent(this), wxID_ANY, T("Confirm Kill Selected session ?"));
    // The dialog is shared with disconnecting, but Oracle's KILL SESSION has no POST_TRANSACTION
    // option, so that box is hidden and the dialog is fitted again to what remains.
    dialog.m_postTransaction->Hide();
    dialog.GetSizer()->SetSizeHints(&dialog);
    if (dialog.ShowModal() != wxID_OK)
        return;
    RunSessionStatement(KillSessionStatement(sid, serial, dialog.m_immediate->GetValue()));
}

void kxDbaSession::OnStartTrace(wxCommandEvent&)
{
    int sid = 0;
    int serial = 0;
    if (!m_tree->GetSidSerial(sid, serial))
        return;
    TraceDlg dialog(DialogParent(this), wxID_ANY, wxString::Format(T("Start Trace: (SID=%d,SERIAL#=%d)"), sid, serial));
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The connection is fetched after the dialog closes, because the current session may have
    // changed or gone while it was open.
    kxConnection* con = CurrentSession();
    if (!con)
        return;
    try {
        StartSessionTrace(*con, sid, serial, dialog.GetSettings());
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void kxDbaSession::OnStopTrace(wxCommandEvent&)
{
    int sid = 0;
    int serial = 0;
    if (!m_tree->GetSidSerial(sid, serial))
        return;
    kxConnection* con = CurrentSession();
    if (!con)
        return;
    try {
        StopSessionTrace(*con, sid, serial);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void kxDbaSession::OnGroup(wxCommandEvent&)
{
    const int selection = m_group->GetSelection();
    const std::vector<GroupInfo>& groups = GroupInfos();
    // The captions may be translated: the position names the grouping.
    if (selection >= 0 && selection < static_cast<int>(groups.size()))
        m_tree->SetColumnGroup(groups[selection].column);
}

void kxDbaSession::OnExcludeOsUser(wxCommandEvent&)
{
    m_tree->SetExecutedOsUser(m_exclude->GetValue());
}

// The dialog writes to the shared column table only on OK, so Cancel leaves table and tree alone.
// After a change the tree's columns are rebuilt first and the rows loaded second, so that the rows
// fill the new set of columns.
void kxDbaSession::OnShowColumns(wxCommandEvent&)
{
    VisibleColumnsDlg dialog(DialogParent(this), wxID_ANY, T("Session Columns"));
    if (dialog.ShowModal() == wxID_OK && dialog.IsChanged()) {
        m_tree->RecreateTree();
        m_tree->RefreshData();
    }
}

// The split mode is read before Unsplit(), since it decides the new orientation. The splitter must
// be unsplit before it can be split the other way, and the sash then goes to the middle: at a
// height of 600 it lands at 300.
void kxDbaSession::OnFlip(wxCommandEvent&)
{
    const wxSplitMode was = m_splitter->GetSplitMode();
    m_splitter->Unsplit();
    m_topPanel->Show();
    m_detail->Show();
    if (was == wxSPLIT_VERTICAL)
        m_splitter->SplitHorizontally(m_topPanel, m_detail, m_splitter->GetSize().y / 2);
    else
        m_splitter->SplitVertically(m_topPanel, m_detail, m_splitter->GetSize().x / 2);
}

void kxDbaSession::OnSessionTreeSelectionChanged(wxTreeEvent& event)
{
    RefreshDetail();
    // Skipping lets other handlers of the selection event run as well.
    event.Skip();
}

VisibleColumnsDlg::VisibleColumnsDlg(wxWindow* parent, int id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_list = new wxCheckListBox(this, 6000, wxDefaultPosition, wxSize(200, 250), 0, nullptr, wxLB_SINGLE);
    const std::vector<ColInfo>& columns = ColInfos();
    // Entries follow the order of the column table, so a list index is also a column position;
    // ApplyChecks relies on that. Check() raises no event, so filling the list does not count as a
    // change.
    for (size_t i = 0; i < columns.size(); ++i) {
        m_list->Append(columns[i].name);
        m_list->Check(static_cast<unsigned>(i), columns[i].visible);
    }
    top->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(new wxButton(this, wxID_CANCEL, T("&Cancel")), 0, wxALL, 5);
    row->Add(new wxButton(this, wxID_OK, T("&OK")), 0, wxALL, 5);
    row->Add(10, 5);
    top->Add(row, 0, wxEXPAND);
    SetSizerAndFit(top);
    Centre();
    m_list->Bind(wxEVT_CHECKLISTBOX, &VisibleColumnsDlg::OnListToggled, this);
    Bind(wxEVT_BUTTON, &VisibleColumnsDlg::OnOk, this, wxID_OK);
}

// Any toggle counts as a change, even one that is undone afterwards; the ticks are not compared
// with the stored state.
void VisibleColumnsDlg::OnListToggled(wxCommandEvent&)
{
    m_changed = true;
}

void VisibleColumnsDlg::ApplyChecks()
{
    if (!m_changed)
        return;
    std::vector<ColInfo>& columns = ColInfos();
    for (size_t i = 0; i < columns.size() && i < m_list->GetCount(); ++i)
        columns[i].visible = m_list->IsChecked(static_cast<unsigned>(i));
}

// This handler takes the place of wxDialog's own OK handling, so it has to end the modal loop
// itself. The ticks are applied first, and the caller then finds the column table up to date.
void VisibleColumnsDlg::OnOk(wxCommandEvent&)
{
    ApplyChecks();
    EndModal(wxID_OK);
}

void RegisterSessionBrowser()
{
    // The host is asked for its notebook each time the command runs, and without one nothing
    // opens. The notebook is the page's parent, and OnTimer inspects that parent to find out
    // whether the page is in front.
    RegisterFrameCommand(6090, [](wxWindow*) {
        wxWindow* notebook = DbaHost().SessionNotebook();
        if (!notebook)
            return;
        COMMOM::kxObjectInfo info;
        DbaHost().AddSessionPage(new kxDbaSession(notebook, wxID_ANY, info, "SessionManager"), info);
    });
}
