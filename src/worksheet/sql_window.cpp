/*
 * Builds a SQL worksheet: a tool bar, an editor with a message pane below it, a notebook of
 * results under both, and a status bar. Create makes the parts and connects their events; the
 * constructor just calls it. Caret moves and save point changes request a status refresh, and
 * UpdatePos writes the editor's position and state unless a kept snapshot says nothing has
 * changed. Text changes also mark the crash recovery data stale. The destructor undoes this in
 * order: recovery source first, then the running worker, then the queries that no tab took.
 */
#include "worksheet/sql_window.h"
#include "worksheet/sql_grid_panel.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>

#include "core/art.h"
#include "core/frame_host.h"
#include "core/preferences.h"
#include "core/recent_files.h"
#include "core/recover_file.h"
#include "db/query.h"
#include "db/statement_event.h"
#include "editor/text_ctrl.h"
#include "widgets/lazy_status_bar.h"
#include "widgets/menu_tool_bar.h"
#include "worksheet/run_thread.h"

// Lets wxWidgets create the window by its class name; a window made that way still needs a call to
// Create.
wxIMPLEMENT_DYNAMIC_CLASS(kxSqlWindow, kxPanelBase);

// clang-format off
wxBEGIN_EVENT_TABLE(kxSqlWindow, kxPanelBase)
    EVT_MENU(kxSqlWindow::ID_NEW_FILE, kxSqlWindow::NewFile)
    EVT_MENU(kxSqlWindow::ID_OPEN, kxSqlWindow::OnToolOpenClick)
    EVT_MENU(kxSqlWindow::ID_SAVE, kxSqlWindow::OnSave)
    EVT_MENU(kxSqlWindow::ID_PRINT, kxSqlWindow::Printed)
    EVT_MENU(kxSqlWindow::ID_RUN, kxSqlWindow::Execute)
    EVT_MENU(kxSqlWindow::ID_STOP, kxSqlWindow::StopExecute)
    EVT_MENU(kxSqlWindow::ID_EDITABLE, kxSqlWindow::OnToolEditableClick)
    EVT_MENU(kxSqlWindow::ID_STOP_ON_ERROR, kxSqlWindow::StopOnError)
    EVT_MENU(kxSqlWindow::ID_SCAN_DEFINES, kxSqlWindow::ScanDefine)
    EVT_MENU(kxSqlWindow::ID_EXPAND, kxSqlWindow::OnEditorExpand)
    EVT_MENU_RANGE(5051, 5059, kxSqlWindow::OnOpenRecentFile)
    EVT_KX_STATEMENT(kxSqlWindow::OnStatementEvent)
    EVT_UPDATE_UI(kxSqlWindow::ID_SAVE, kxSqlWindow::OnToolButtonUpdateUI)
    EVT_UPDATE_UI(kxSqlWindow::ID_PRINT, kxSqlWindow::OnToolButtonUpdateUI)
wxEND_EVENT_TABLE()
// clang-format on

kxSqlWindow::kxSqlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style)
{
    Create(parent, id, pos, size, style);
}

// Returns false before making any child when the base panel cannot be created. The order below
// matters: a splitter must exist before the panes it is parent of, and the editor before handlers
// are bound to it.
bool kxSqlWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    m_editable = false;
    m_untitled = true;
    m_fileName.clear();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    BuildToolBar();
    sizer->Add(m_toolBar, 0, wxEXPAND, 0);

    m_outerSplitter = new wxSplitterWindow(this, ID_OUTER_SPLITTER, wxDefaultPosition,
                                           wxSize(99, 99), wxSP_3DSASH | wxSP_LIVE_UPDATE,
                                           "splitter");
    // The results keep room for their tabs, a page's tool bar and a few
    // rows when the window gets shorter (the output pane opening below):
    // squeezed further, the toolkit is asked to fit the tool bar in no height.
    m_outerSplitter->SetMinimumPaneSize(FromDIP(130));
    m_innerSplitter = new wxSplitterWindow(m_outerSplitter, ID_INNER_SPLITTER, wxDefaultPosition,
                                           wxSize(100, 100), wxSP_3D | wxSP_LIVE_UPDATE);
    m_innerSplitter->SetMinimumPaneSize(50);

    auto* frame = FrameHostOf(parent);
    m_editor = new TextCtrl(m_innerSplitter, frame, wxSUNKEN_BORDER | wxCLIP_CHILDREN, wxID_ANY,
                            false);
    m_messages = new wxTextCtrl(m_innerSplitter, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
    m_messages->SetBackgroundColour(*wxLIGHT_GREY);
    m_messages->Bind(wxEVT_LEFT_DCLICK, &kxSqlWindow::OnMessageDoubleClick, this);

    m_results = new wxNotebook(m_outerSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxNB_BOTTOM);
    // With a gravity of 1.0 the editor takes up the whole change when the window is resized, and
    // the message pane keeps its height.
    m_innerSplitter->SetSashGravity(1.0);
    m_innerSplitter->SplitHorizontally(m_editor, m_messages, 0);
    m_outerSplitter->SplitHorizontally(m_innerSplitter, m_results, 0);
    sizer->Add(m_outerSplitter, 1, wxEXPAND | wxALL, 2);

    // Its text changes as the caret moves and as a result's rows come; the
    // toolkit's own status bar paints the whole window at each change, and
    // with it a result tab just added, before GTK has given the tab its place.
    m_statusBar = new LazyStatusBar(this, wxID_ANY, wxSTB_SIZEGRIP);
    // The array must hold as many widths as the field count passes, here six. UpdatePos fills
    // fields 0, 1, 2, 4 and 5 and leaves field 3 alone.
    const int widths[] = {150, 80, 100, 100, 100, 350};
    m_statusBar->SetFieldsCount(6, widths);
    sizer->Add(m_statusBar, 0, wxEXPAND);

    // Unsplitting hides a pane but does not destroy it, so the worksheet opens with the editor
    // alone and both panes can be split in again later.
    m_innerSplitter->Unsplit(m_messages);
    m_outerSplitter->Unsplit(m_results);
    Centre();

    CEventPropagator::registerFor(this);
    Bind(wxEVT_KEY_DOWN, &kxSqlWindow::OnKeyDown, this);
    Bind(wxEVT_IDLE, &kxSqlWindow::OnIdle, this);
    Bind(wxEVT_KX_GRID_SELECT_CHANGED, &kxSqlWindow::GridRowSelectChanged, this);
    Bind(wxEVT_DATAEXPAND_EVENT, &kxSqlWindow::OnDataExpand, this);
    // Skip lets the event travel on to other handlers, which would otherwise never see it.
    m_editor->Bind(wxEVT_STC_UPDATEUI, [this](wxStyledTextEvent& event) {
        m_posRefresh.Request();
        event.Skip();
    });
    auto changed = [this](wxStyledTextEvent& event) {
        recovery::MarkStale();
        event.Skip();
    };
    m_editor->Bind(wxEVT_STC_CHANGE, changed);
    // Saving moves no caret: the "Modified" field follows the save point.
    auto savePoint = [this, changed](wxStyledTextEvent& event) {
        m_posRefresh.Request();
        // This handler also skips the event, so no second Skip is needed here.
        changed(event);
    };
    m_editor->Bind(wxEVT_STC_SAVEPOINTREACHED, savePoint);
    m_editor->Bind(wxEVT_STC_SAVEPOINTLEFT, savePoint);
    // A missing options manager and a setting of zero or less both end in a fetch size of 40.
    m_fetchSize = OptManager ? OptManager->GetValueInt(kxOptions::SQL_EDITOR_FETCH_SIZE) : 40;
    if (m_fetchSize <= 0)
        m_fetchSize = 40;

    // Unsaved text survives a crash: the recovery snapshot asks every
    // worksheet for it.
    m_recoverSource =
        recovery::AddSource([this](RecoverDocument& document) { return FillRecoverDocument(document); });
    Layout();
    // Fills the status fields once at the start, before any caret event has come; the editor and
    // the status bar both exist by now.
    UpdatePos();
    return true;
}

kxSqlWindow::~kxSqlWindow()
{
    // The source's callback holds a pointer to this window, so it must be gone before the window
    // is.
    if (m_recoverSource)
        recovery::RemoveSource(m_recoverSource);
    // The worker uses the session and posts to this window: it ends first.
    StopAndWait();
    // The result tabs own the queries they show; queries no tab took are ours.
    for (kxQuery* query : m_resultList)
        delete query;
    m_resultList.clear();
    // The history must let go of the pulldown menu while the menu still exists. The child windows
    // are destroyed only after this body, so the button can still be found; any link in the chain
    // may be missing, hence the nested tests.
    if (auto* frame = FrameHostOf(this))
        if (FileHistory* history = frame->GetFileHistory())
            if (wxMenuButton* button = dynamic_cast<wxMenuButton*>(FindWindow(ID_OPEN_PULLDOWN)))
                if (button->GetMenu())
                    history->ForgetMenu(button->GetMenu());
}

void kxSqlWindow::init()
{
    // Only clears the pointer; the connection itself is neither closed nor deleted here.
    m_connection = nullptr;
}

void kxSqlWindow::BuildToolBar()
{
    m_toolBar = new wxMenuToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTB_FLAT | wxTB_HORIZONTAL | wxNO_BORDER);
    m_toolBar->SetToolBitmapSize(wxSize(20, 20));
    // The helper translates label and help text, so the calls below pass them untranslated.
    auto add = [this](int id, const char* label, const char* image, const char* help,
                      wxItemKind kind = wxITEM_NORMAL) {
        // The toolkit greys a disabled tool's picture itself.
        m_toolBar->AddTool(id, wxGetTranslation(label),
                           FrameBitmapBundle(image, wxART_TOOLBAR, wxSize(20, 20)), wxBitmapBundle(),
                           kind, wxGetTranslation(help));
    };
    add(ID_NEW_FILE, "New File", "new", "New File");
    add(ID_OPEN, "Open", "open", "Open");
    m_toolBar->AddMenuPulldownTool(ID_OPEN_PULLDOWN, wxEmptyString, wxEmptyString);
    add(ID_SAVE, "Save", "save", "Save");
    add(ID_PRINT, "Print", "print", "Print");
    m_toolBar->AddSeparator();
    add(ID_STOP_ON_ERROR, "StopError", "stoperror", "Stop On Error(OFF)", wxITEM_CHECK);
    add(ID_EDITABLE, "Upadateable", "editable", "Editable(OFF)", wxITEM_CHECK);
    add(ID_SCAN_DEFINES, "Scan Defines", "define", "Scan Defines(OFF)", wxITEM_CHECK);
    m_toolBar->AddSeparator();
    add(ID_RUN, "Run)", "runred", "Run(Ctrl-R)");
    add(ID_STOP, "Stop", "stop", "Stop");
    m_toolBar->AddSeparator();
    // An empty text of fixed width serves as a gap before the expand tool.
    m_toolBar->AddControl(new wxStaticText(m_toolBar, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                           wxSize(100, -1), wxST_NO_AUTORESIZE));
    add(ID_EXPAND, "expand", "gridexpand", "Expand SQL Pane");
    // Realize has to follow the last added tool, or the tools would not show. Stop and Expand
    // start out disabled.
    m_toolBar->Realize();
    m_toolBar->EnableTool(ID_STOP, false);
    m_toolBar->EnableTool(ID_EXPAND, false);
    m_toolBar->Bind(wxEVT_FILL_MENU, &kxSqlWindow::FillOpenPulldown, this, ID_OPEN_PULLDOWN);
}

// Sets the flag and the button together. Toggling a tool from code sends no menu event, so
// OnToolEditableClick does not run and flip the flag back.
void kxSqlWindow::SetEditable(bool editable)
{
    m_editable = editable;
    m_toolBar->ToggleTool(ID_EDITABLE, editable);
}

// The toolkit has already switched the check tool when its click arrives, so the state read here
// is the new one: switching on "Editable" gives "Editable(ON)".
void kxSqlWindow::ToggleHelp(int id, const wxString& text)
{
    const bool on = m_toolBar->GetToolState(id);
    m_toolBar->SetToolShortHelp(id, wxString::Format("%s(%s)", text, on ? "ON" : "OFF"));
}

void kxSqlWindow::OnToolEditableClick(wxCommandEvent&)
{
    // The flag is flipped, not read from the tool, so both must start out equal; SetEditable keeps
    // them so.
    m_editable = !m_editable;
    ToggleHelp(ID_EDITABLE, "Editable");
}

void kxSqlWindow::StopOnError(wxCommandEvent&)
{
    // No member is set here; the tool's own checked state is the setting.
    ToggleHelp(ID_STOP_ON_ERROR, "Stop On Error");
}

void kxSqlWindow::ScanDefine(wxCommandEvent&)
{
    ToggleHelp(ID_SCAN_DEFINES, "Scan Defines");
}

// One handler serves two tools: Print needs some text, Save needs a change since the last save
// point.
void kxSqlWindow::OnToolButtonUpdateUI(wxUpdateUIEvent& event)
{
    if (event.GetId() == ID_PRINT)
        event.Enable(m_editor->HasText());
    else if (event.GetId() == ID_SAVE)
        event.Enable(m_editor->GetModify());
    event.Skip();
}

// Gathers the values UpdatePos depends on, so that comparing two of them tells whether its text
// would differ.
kxSqlWindow::EditorStatus kxSqlWindow::CurrentEditorStatus() const
{
    EditorStatus status;
    status.pos = m_editor->GetCurrentPos();
    status.lines = m_editor->GetLineCount();
    status.top = m_editor->GetFirstVisibleLine();
    status.modified = m_editor->GetModify();
    status.overtype = m_editor->GetOvertype();
    return status;
}

void kxSqlWindow::UpdatePos()
{
    if (!m_statusBar || !m_editor)
        return;
    // While the editor is exactly as in the snapshot, the status text is left as it stands. With a
    // snapshot at position 120, moving the caret to 121 makes the two differ; the snapshot is then
    // dropped and the editor's own text is written, on this and later calls.
    if (m_statusAtResult && *m_statusAtResult == CurrentEditorStatus())
        return;
    m_statusAtResult.reset();
    const int pos = m_editor->GetCurrentPos();
    const int line = m_editor->LineFromPosition(pos);
    // The editor counts lines and columns from 0, so a caret at the very start shows as 1:1.
    m_statusBar->SetStatusText(
        wxString::Format(" %i:%i", line + 1, m_editor->GetColumn(pos) + 1), 0);
    m_statusBar->SetStatusText(wxString::Format("Lines: %i", m_editor->GetLineCount()), 1);
    m_statusBar->SetStatusText(wxString::Format("Top Lines: %i", m_editor->GetFirstVisibleLine()),
                               2);
    // Field 4 gets an empty string when nothing is modified, which clears an earlier "Modified".
    m_statusBar->SetStatusText(m_editor->GetModify() ? wxGetTranslation("Modified") : wxString(), 4);
    m_statusBar->SetStatusText(m_editor->GetOvertype() ? wxGetTranslation("Overwrite")
                                                       : wxGetTranslation("Insert"),
                               5);
}

void kxSqlWindow::OnKeyDown(wxKeyEvent& event)
{
    // The modifiers must be Ctrl alone, so Ctrl+Shift+R does not run anything. The key is passed
    // on in either case.
    if (event.GetKeyCode() == 'R' && event.GetModifiers() == wxMOD_CONTROL)
        Executing();
    event.Skip();
}
