/*
 * Runs a PL/SQL script under the debugger and shows where it stops. Run hands the script's text to
 * the target, synchronises the engine with it and steps until a named unit stops or the run ends;
 * Continue carries on from such a stop. Each stop is shown on a notebook page: page 0 holds the
 * script, later pages hold read-only unit sources opened on demand. Editor lines count from 0 and
 * debugger lines from 1, and a trigger adds a header offset, so lines are converted in both
 * directions. Engine and target come from Debuger() and Debugee(), which can be null.
 */
#include "plsql/debug_manager.h"

#include "objects/session_log.h"

#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

#include "core/art.h"
#include "core/frame_host.h"
#include "core/message_manager.h"
#include "core/settings_access.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/tokens.h"
#include "editor/text_ctrl.h"
#include "objects/frame_access.h"
#include "plsql/debug_access.h"
#include "plsql/debug_session.h"
#include "plsql/debug_target.h"
#include "plsql/debugger_engine.h"
#include "plsql/debugger_rules.h"
#include "plsql/outline_parser.h"

namespace {

// A package's specification and body share one name. Leaving out 'PACKAGE' makes the lookup yield
// the body, which is the source a package's page shows.
const char* const SQLObject =
    "SELECT object_type FROM sys.all_objects  WHERE owner = :owner<CHAR[31]> AND OBJECT_NAME = "
    ":name<CHAR[31]> AND object_type != 'PACKAGE' ";
// The order by line matters: the rows are joined into one text just as they arrive, and line
// numbers in the editor depend on it.
const char* const SQLPLSQLCode =
    "SELECT /*+RULE*/ text  FROM sys.all_source WHERE owner = :owner<CHAR[31]> AND name = "
    ":name<CHAR[31]> AND type = :type<CHAR[13]>  ORDER BY line";

const char* const kSampleScript =
    "-- Created new PL/SQL script - Sample\nDECLARE\n-- Local variables here\ni integer;\nBEGIN\n-- pl/sql code "
    "here\n\tDBMS_OUTPUT.PUT_LINE('Finish Debug PL/SQL');\nEND;\n";

// Bounds the steps of one command: a target that keeps reporting "starting"
// must not hold the window for ever.
constexpr int kMaxSteps = 10000;

void LogError(const wxString& message)
{
    LogSessionError(message);
}

// The queries are written against the all_ views and switched by plain text replacement. A query
// on a further all_ view needs its own Replace here. Without a session the text stays as written.
wxString SqlFor(const char* sql, kxConnection* session)
{
    wxString text(sql);
    if (session && session->UseDbaViews()) {
        text.Replace("all_objects", "dba_objects");
        text.Replace("all_source", "dba_source");
    }
    return text;
}

// Returns one element per source row, or an empty vector when the unit has no such source. Query
// exceptions pass through, so callers catch them. The values stand in the order of the query's
// placeholders: owner, name, type.
std::vector<wxString> ReadSource(kxConnection* session, const wxString& owner, const wxString& name,
                                 const wxString& type)
{
    kxValueList values{kxWValue(owner), kxWValue(name), kxWValue(type)};
    kxQuery q(session, SqlFor(SQLPLSQLCode, session), values);
    std::vector<wxString> lines;
    while (!q.eof())
        lines.push_back(wxString(q.readValue()));
    return lines;
}

// Adds no separator: the rows of the source view bring their own line ends.
wxString Join(const std::vector<wxString>& lines)
{
    wxString text;
    for (const wxString& l : lines)
        text += l;
    return text;
}

wxBitmap ToolBitmap(const wxString& name, const wxArtID& fallback)
{
    wxBitmap bmp = FrameBitmap(name, 20);
    return bmp.IsOk() ? bmp : wxArtProvider::GetBitmap(fallback, wxART_TOOLBAR, wxSize(20, 20));
}

// DBMS_DEBUG's namespace of a unit's breakpoints: stand-alone routines, then
// triggers; package and type bodies otherwise.
int BreakpointNameSpace(COMMOM::ObjectType type)
{
    if (type == COMMOM::OT_PROCEDURE || type == COMMOM::OT_FUNCTION)
        return 1;
    return type == COMMOM::OT_TRIGGER ? 3 : 2;
}

// A breakpoint or step that stopped at a breakpoint whose condition does not
// hold is passed over as if the target were only starting.
void PassOverFalseCondition(kxDebuger* engine, runtime_info& info)
{
    // Reason 3 is the one stop that can carry a condition to test; all others go back to the
    // caller unchanged.
    if (info.reason != 3)
        return;
    const wxString condition = BreakpointCondition(engine->Breakpoints(), info.breakpoint);
    // A breakpoint without a condition keeps its reason and so counts as a real stop.
    if (!condition.empty() && !engine->IsHitBreakpointCondition(condition)) {
        // A pass decided here takes a moment, less than a call waits before
        // it lets the window go on: between passes the window handles its
        // events. A window closed meanwhile ends the command here.
        engine->LetWindowAnswer();
        // Reason 2 sends the callers' step loops round again. If closing was asked for, the reason
        // stays 3, so the loop ends as at an ordinary stop instead of resuming the target.
        if (!engine->CloseAsked())
            info.reason = 2;
    }
}

}  // namespace

// Empty when there is no configuration path. Callers take that as "no script file" and neither
// load nor save one.
wxString DebugScriptPath()
{
    const wxString config = ConfigPath();
    return config.empty() ? wxString() : wxFileName(config + "/Config", "pl_script.sql").GetFullPath();
}

// An existing file is left alone, so the user's last script survives. If the file can't be created
// nothing is reported here; the panel then starts with an empty editor.
void EnsureDebugScript(const wxString& path)
{
    if (path.empty() || wxFileName::FileExists(path))
        return;
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFile file(path, wxFile::write);
    if (file.IsOpened())
        file.Write(wxString::FromUTF8(kSampleScript), wxConvUTF8);
}

// ---------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(kxSourcePanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(kxSourcePanel, wxPanel)
    EVT_KX_STATEMENT(kxSourcePanel::OnStatement)
wxEND_EVENT_TABLE()
// clang-format on

kxSourcePanel::kxSourcePanel() = default;

// The order of the last three calls matters. LoadSource finds the unit's type and, for a trigger,
// its header offset; GenerateParseTree and InitBreakpoints both read them. Callers need to give
// just the name and owner, since the type is looked up.
kxSourcePanel::kxSourcePanel(const COMMOM::kxObjectInfo& info, wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER), m_info(info)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_editor = new TextCtrl(this, ObjectsFrame(), 0, wxID_ANY, false);
    sizer->Add(m_editor, 1, wxEXPAND | wxALL, 2);
    SetSizer(sizer);
    Layout();
    LoadSource();
    GenerateParseTree();
    InitBreakpoints();
}

kxSourcePanel::~kxSourcePanel()
{
    // The job waits for a parse still running, so the tree is free to go.
    m_parse.reset();
    FreeTokenTree(m_root);
}

void kxSourcePanel::LoadSource()
{
    // The debugger's own session is preferred, so the source comes from the database being
    // debugged even if another session is current in the main window.
    kxConnection* session = Debuger() ? Debuger()->Session() : CurrentSession();
    if (!session)
        return;
    try {
        kxValueList values{kxWValue(m_info.owner), kxWValue(m_info.name)};
        kxQuery q(session, SqlFor(SQLObject, session), values);
        wxString type;
        // With several rows the last type wins; with none the type stays empty.
        while (!q.eof())
            type = wxString(q.readValue());
        m_info.type = String2ObjectType(type);
        const std::vector<wxString> lines = ReadSource(session, m_info.owner, m_info.name, type);
        m_offset = m_info.type == COMMOM::OT_TRIGGER ? TriggerHeaderOffset(lines) : 0;
        m_editor->SetText(Join(lines));
        m_editor->EmptyUndoBuffer();
        // Set last, because a read-only editor refuses SetText. The undo buffer is emptied first
        // so that the loaded text is not itself a step to undo.
        m_editor->SetReadOnly(true);
    } catch (const kxConnection::exception& e) {
        LogError(e);
    }
}

// Triggers get no outline, and while a parse job exists a further call does nothing. The job fills
// the tree in the background and reports through OnStatement.
void kxSourcePanel::GenerateParseTree()
{
    if (m_info.type == COMMOM::OT_TRIGGER || m_parse)
        return;
    wxString spec = m_editor->GetText();
    wxString body;
    // For a package or type body the editor holds the body, so the matching specification is read
    // from the server. For a stand-alone routine the editor text goes in as the specification and
    // the body stays empty.
    if (m_info.type == COMMOM::OT_PACKAGE_BODY || m_info.type == COMMOM::OT_TYPE_BODY) {
        body = spec;
        kxConnection* session = Debuger() ? Debuger()->Session() : CurrentSession();
        try {
            spec = session ? Join(ReadSource(session, m_info.owner, m_info.name,
                                             m_info.type == COMMOM::OT_PACKAGE_BODY ? "PACKAGE" : "TYPE"))
                           : wxString();
        } catch (const kxConnection::exception& e) {
            LogError(e);
            return;
        }
    }
    // The panel owns the tree while the job works on it. The destructor therefore ends the job
    // before freeing the tree.
    m_root = new Additions::Token();
    m_parse = std::make_unique<OutlineParseJob>(this, m_root, spec, body);
    if (!m_parse->Start()) {
        m_parse.reset();
        LogError(wxGetTranslation("Can't run thread!"));
    }
}

void kxSourcePanel::OnStatement(kxStatementEvent& event)
{
    if (event.GetStatementStatus() == STATEMENT_FINISHED)
        m_parsed = true;
    else if (event.GetStatementStatus() == STATEMENT_ERROR)
        LogError(event.GetMessage());
    // Once set, this flag stays set. It means the parse is over, whether it succeeded or failed,
    // while m_parsed means it succeeded.
    m_parseEnded = m_parseEnded || m_parsed || event.GetStatementStatus() == STATEMENT_ERROR;
}

int kxSourcePanel::EditorLine(int debuggerLine, int nameSpace) const
{
    if (nameSpace == 3 || m_info.type == COMMOM::OT_TRIGGER)
        return debuggerLine - 1 + m_offset;
    return debuggerLine - 1;
}

// Draws the breakpoints the engine already holds for this unit, because they may have been set
// before the page was opened. Later changes arrive through kxDebugPanel::ToggleBreakpoint.
void kxSourcePanel::InitBreakpoints()
{
    kxDebuger* engine = Debuger();
    if (!engine)
        return;
    for (const breakpoint_info& bp : engine->Breakpoints()) {
        if (bp.name != m_info.name || bp.owner != m_info.owner || bp.number == kClearedUnknown)
            continue;
        const bool routine = m_info.type == COMMOM::OT_PROCEDURE || m_info.type == COMMOM::OT_FUNCTION;
        // A stand-alone routine takes breakpoints of any name space; other units take just those
        // of name spaces 2 and 3.
        if (!routine && bp.name_space != 2 && bp.name_space != 3)
            continue;
        const int line = EditorLine(bp.line, bp.name_space);
        // The same pairs of calls draw these states in kxDebugPanel::ToggleBreakpoint. Keep the
        // two places in step, or a page would look different after being reopened.
        m_editor->ToggleBreakpoint(line, true);
        if (bp.status == 4)
            m_editor->ToggleBreakpoint(line, false);
        else
            m_editor->ToggleBreakpoint(line);
    }
}

// ---------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(kxDebugPanel, kxPanelBase);

// clang-format off
wxBEGIN_EVENT_TABLE(kxDebugPanel, kxPanelBase)
    EVT_TOOL_RANGE(kxDebugPanel::ID_RUN, kxDebugPanel::ID_BREAKPOINT, kxDebugPanel::OnTool)
    EVT_UPDATE_UI(kxDebugPanel::ID_BREAKPOINT, kxDebugPanel::OnUpdateBreakpointTool)
    EVT_KX_BREAKPOINT(wxID_ANY, kxDebugPanel::OnBreakpointEvent)
wxEND_EVENT_TABLE()
// clang-format on

kxDebugPanel::kxDebugPanel(wxWindow* parent, int id)
    : kxPanelBase(parent, id, COMMOM::kxObjectInfo())
{
    init();
    // The close event belongs to the notebook that holds this panel, so the handler is bound
    // there. The notebook can outlive the panel, which is why the destructor has to unbind it.
    if (auto* book = wxDynamicCast(parent, wxAuiNotebook))
        book->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &kxDebugPanel::OnSessionPageClose, this);
}

kxDebugPanel::~kxDebugPanel()
{
    if (auto* book = wxDynamicCast(GetParent(), wxAuiNotebook))
        book->Unbind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &kxDebugPanel::OnSessionPageClose, this);
    // Closed by the user, the session was ended before (OnSessionPageClose);
    // a tab that goes with its notebook or the main window ends it here,
    // without handling events in the middle of a destruction.
    if (Debuger())
        StopDebugging(FrameHostOf(this), true);
}

void kxDebugPanel::OnSessionPageClose(wxAuiNotebookEvent& event)
{
    event.Skip();
    auto* book = wxDynamicCast(event.GetEventObject(), wxAuiNotebook);
    // The notebook reports the closing of all its pages here, so events for other pages are let
    // through untouched.
    if (!book || event.GetSelection() < 0 || book->GetPage(event.GetSelection()) != this)
        return;
    if (IsRunning()) {
        wxMessageBox(wxGetTranslation("Debug Manager cannot be closed, Scipt is still executing."),
                     wxGetTranslation("Information"), wxOK | wxCENTRE, this);
        event.Veto();
        return;
    }
    // The tab stays open when the work left in the target is not settled. This has to be decided
    // here, while the close can still be vetoed; the destructor can no longer refuse.
    if (Debuger() && !SettleDebugTargetWork(wxGetTopLevelParent(this))) {
        event.Veto();
        return;
    }
    if (Debuger())
        StopDebugging(FrameHostOf(this));
}

void kxDebugPanel::init()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_FLAT | wxTB_NODIVIDER | wxTB_HORIZONTAL);
    m_toolBar->SetToolBitmapSize(wxSize(20, 20));
    m_toolBar->AddTool(ID_RUN, wxGetTranslation("run"), ToolBitmap("run", wxART_GO_FORWARD),
                       wxGetTranslation("Run"));
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_CONTINUE, wxGetTranslation("Continue"), ToolBitmap("runcontinue", wxART_GO_FORWARD),
                       wxGetTranslation("Continue"));
    m_toolBar->AddTool(ID_CURSOR, wxGetTranslation("Cursor"), ToolBitmap("stepcursor", wxART_GOTO_LAST),
                       wxGetTranslation("Run to Cursor"));
    m_toolBar->AddTool(ID_STEP_OVER, wxGetTranslation("Stepover"), ToolBitmap("stepover", wxART_GO_DOWN),
                       wxGetTranslation("Step Over"));
    m_toolBar->AddTool(ID_STEP_INTO, wxGetTranslation("Step Into"), ToolBitmap("stepinto", wxART_GO_FORWARD),
                       wxGetTranslation("Step Into"));
    m_toolBar->AddTool(ID_STEP_OUT, wxGetTranslation("Stepout"), ToolBitmap("stepout", wxART_GO_BACK),
                       wxGetTranslation("Trace Out"));
    m_toolBar->AddCheckTool(ID_EXCEPTION, wxGetTranslation("exception"), ToolBitmap("stop", wxART_WARNING),
                            wxNullBitmap, wxGetTranslation("Break on Exception"));
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_BREAKPOINT, wxGetTranslation("Breakpoint"), ToolBitmap("breakpoint", wxART_TIP),
                       wxGetTranslation("Toggle Breakpoint"));
    m_toolBar->Realize();
    sizer->Add(m_toolBar, 0, wxEXPAND | wxALL, 1);

    m_notebook = new wxAuiNotebook(this, wxID_ANY);
    auto* page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    m_script = new TextCtrl(page, ObjectsFrame());
    pageSizer->Add(m_script, 1, wxEXPAND | wxALL, 2);
    page->SetSizer(pageSizer);
    m_notebook->AddPage(page, wxGetTranslation("PL/SQL Script"), true);
    sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 2);
    m_notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &kxDebugPanel::OnPageClose, this);

    m_status = new wxStatusBar(this, wxID_ANY, 0);
    const int widths[] = {150, 80, 100, 100, 100, 350};
    m_status->SetFieldsCount(6, widths);
    sizer->Add(m_status, 0, wxEXPAND);
    SetSizer(sizer);
    // A frame crowded by its panes (Output and Debugger under a short
    // window) can leave this tab a strip: the source pages then wait for
    // room instead of being squeezed below what their scroll bars need,
    // which the toolkit cannot lay out.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // At standard scaling, a tab 150 high with a tool bar of 30 and a status bar of 22 leaves
        // 98, so the notebook is hidden; at 152 it is shown again.
        const int rest = event.GetSize().GetHeight() - m_toolBar->GetBestSize().GetHeight() -
                         m_status->GetBestSize().GetHeight();
        const bool room = rest >= FromDIP(100);
        if (m_notebook->IsShown() != room)
            m_notebook->Show(room);
        event.Skip();
    });

    EnableToolBar(true);
    const wxString path = DebugScriptPath();
    EnsureDebugScript(path);
    // The editor saves the script with a byte-order mark (Run saves it); it
    // reads it back the same way, so the mark never reaches the server as
    // text in front of the block.
    if (path.empty() || !m_script->LoadFile(path, false)) {
        m_script->SetText(wxString());
        m_script->EmptyUndoBuffer();
        m_script->SetSavePoint();
    }
    // Must follow EnableToolBar(true), which has just switched Run on.
    if (!Debuger())
        m_toolBar->EnableTool(ID_RUN, false);
}

// The editor the user is looking at: the active source page's, or the script's when no source page
// is selected.
TextCtrl* kxDebugPanel::GetEditor()
{
    if (kxSourcePanel* source = GetActiveSourcePanel())
        return source->GetEditor();
    return m_script;
}

kxSourcePanel* kxDebugPanel::GetActiveSourcePanel() const
{
    const int sel = m_notebook->GetSelection();
    // Index 0 is the script's page and a negative index means no selection; neither is a source
    // page.
    return sel > 0 ? wxDynamicCast(m_notebook->GetPage(sel), kxSourcePanel) : nullptr;
}

void kxDebugPanel::UpdatePos()
{
    TextCtrl* editor = GetEditor();
    if (!editor)
        return;
    // The editor counts lines and columns from 0, so a caret at the very start is shown as 1:1.
    const int pos = editor->GetCurrentPos();
    m_status->SetStatusText(wxString::Format(" %d:%d", editor->LineFromPosition(pos) + 1, editor->GetColumn(pos) + 1),
                            0);
    m_status->SetStatusText(wxString::Format("Lines: %d", editor->GetLineCount()), 1);
    m_status->SetStatusText(editor->GetOvertype() ? "Overwrite" : "Insert", 5);
}

// Run and the stepping tools exclude each other: Run works while idle, the others while a target
// is stopped. The loop relies on the tool ids from ID_CONTINUE to ID_STEP_OUT being consecutive.
void kxDebugPanel::EnableToolBar(bool idle)
{
    m_toolBar->EnableTool(ID_RUN, idle);
    for (int id = ID_CONTINUE; id <= ID_STEP_OUT; ++id)
        m_toolBar->EnableTool(id, !idle);
    SetDebuggerStopped(!idle);
}

// Holds the tools off for as long as a command runs and restores them in the destructor, so early
// returns need no clean-up of their own. The starting state is what comes back unless the command
// changes "after" on its way.
kxDebugPanel::ToolsWhileWaiting::ToolsWhileWaiting(kxDebugPanel* panel, bool idle)
    : after(idle ? Idle : Stopped), m_panel(panel)
{
    for (int id = ID_RUN; id <= ID_STEP_OUT; ++id)
        m_panel->m_toolBar->EnableTool(id, false);
    SetDebuggerStopped(false);
}

kxDebugPanel::ToolsWhileWaiting::~ToolsWhileWaiting()
{
    m_panel->EnableToolBar(after == Idle);
}

bool kxDebugPanel::IsRunning() const
{
    return Debugee() && Debugee()->IsSQLExists();
}

// Only name space 3, the triggers, has an offset. It is read from the unit's open page, so the
// result is 0 until SyncEditorWithSource has opened that page.
int kxDebugPanel::GetTabBeginLine(runtime_info& info) const
{
    if (info.program.name_space != 3)
        return 0;
    for (size_t i = 1; i < m_notebook->GetPageCount(); ++i)
        if (auto* source = wxDynamicCast(m_notebook->GetPage(i), kxSourcePanel))
            if (source->GetInfo().name == info.program.name && source->GetInfo().owner == info.program.owner)
                return source->GetOffset();
    return 0;
}

void kxDebugPanel::OnTool(wxCommandEvent& event)
{
    // The exception tool does nothing when clicked: it is a check box whose state Continue reads
    // when the next command starts.
    if (event.GetId() == ID_RUN)
        Run();
    else if (event.GetId() == ID_BREAKPOINT)
        ToggleBreakpoint();
    else if (event.GetId() != ID_EXCEPTION)
        Continue(event.GetId());
}

void kxDebugPanel::OnUpdateBreakpointTool(wxUpdateUIEvent& event)
{
    kxDebuger* engine = Debuger();
    kxConnection* current = CurrentSession();
    // Breakpoints can be toggled only while the current session has the same display name as the
    // one being debugged.
    event.Enable(engine && current && engine->Session()->GetDisplayName() == current->GetDisplayName());
}

void kxDebugPanel::Run()
{
    kxDebuger* engine = Debuger();
    kxDebugee* target = Debugee();
    if (!engine || !target) {
        wxMessageBox(wxGetTranslation("Debugger is not start up. Check the priveleges!"),
                     wxGetTranslation("Information"), wxOK | wxCENTRE, this);
        return;
    }
    wxString text = m_script->GetText();
    text.Trim(true);
    // Trim changes the string itself, so this test also cuts blank lines from the top of the text.
    if (text.Trim(false).empty()) {
        wxMessageBox(wxGetTranslation("Enter your PL/SQL Code.."), wxGetTranslation("Information"),
                     wxOK | wxCENTRE, this);
        return;
    }
    if (engine->Busy())
        return;
    text = m_script->GetText();
    text.Trim(true);
    // A run that has just ended may still be coming back from the server.
    if (!engine->IsTargetRunning())
        target->WaitIdle(1000);
    // If the earlier run is still not over after the wait, nothing is started.
    if (target->IsSQLExists() || engine->IsTargetRunning())
        return;
    if (m_script->GetModify() && !DebugScriptPath().empty()) {
        m_script->SaveFile(DebugScriptPath());
        m_script->SetSavePoint();
    }
    // The target gets its text first; Sync below then waits for it to report to the debugger.
    target->SetSQL(text);
    // The window answers while the target runs; no second command starts.
    ToolsWhileWaiting waiting(this, true);
    engine->ForgetCloseAsked();
    runtime_info info;
    try {
        const int reason = engine->Sync();
        // The guard above puts the tools back to idle on this and the other early returns.
        if (reason < 0)
            return;
        if (reason == 25) {
            // Ended before it reached the debugger (the block failed at once).
            info.reason = reason;
            DebugWindowState(false);
            engine->ShowRuntimeResult(0, info, GetTabBeginLine(info));
            return;
        }
    } catch (const kxConnection::exception& e) {
        LogError(e);
        return;
    }
    // Steps until something can be shown. Reason 2 means go round again, whether the target was
    // just starting or a false condition was passed over; reason 25 ends the run.
    for (int n = 0; n < kMaxSteps; ++n) {
        const int result = engine->ContinueExecution(kBreakRunStart, info);
        if (result != 0)
            return;
        PassOverFalseCondition(engine, info);
        if (info.reason == 2)
            continue;
        if (info.reason == 25) {
            DebugWindowState(false);
            engine->ShowRuntimeResult(0, info, GetTabBeginLine(info));
            return;
        }
        // A stop in the script's own block has no program name and is not shown: the loop resumes
        // until a named unit stops, the run ends or kMaxSteps is reached.
        if (!info.program.name.empty()) {
            DebugWindowState(true);
            // The page has to be open before GetTabBeginLine can find a trigger's offset in it.
            SyncEditorWithSource(info);
            engine->ShowRuntimeResult(0, info, GetTabBeginLine(info));
            // The target now waits inside a unit, so the guard must enable the stepping tools
            // instead of Run.
            waiting.after = ToolsWhileWaiting::Stopped;
            return;
        }
    }
}

void kxDebugPanel::Continue(int tool)
{
    kxDebuger* engine = Debuger();
    // Stepping needs a running target that is not already carrying out a command; otherwise the
    // click is ignored.
    if (!engine || engine->Busy() || !engine->IsTargetRunning())
        return;
    int flags = 0;
    switch (tool) {
    case ID_CONTINUE: flags = kBreakNone; break;
    case ID_CURSOR: flags = kBreakAnyCall; break;
    case ID_STEP_OVER: flags = kBreakNextLine; break;
    case ID_STEP_INTO: flags = kBreakAnyCall; break;
    case ID_STEP_OUT: flags = kBreakAnyReturn; break;
    default: return;
    }
    // Breaking on exceptions comes on top of the chosen tool's own flag, so it works with all five
    // commands.
    if (m_toolBar->GetToolState(ID_EXCEPTION))
        flags += kBreakException;
    // The window answers while the target runs; no second command starts.
    ToolsWhileWaiting waiting(this, false);
    engine->ForgetCloseAsked();
    runtime_info info;
    int result = 0;
    if (tool == ID_CURSOR) {
        program_info target;
        if (kxSourcePanel* source = GetActiveSourcePanel()) {
            target.name = source->GetInfo().name;
            target.owner = source->GetInfo().owner;
            target.name_space = BreakpointNameSpace(source->GetInfo().type);
            target.line = source->GetEditor()->GetCurrentLine() + 1 -
                          (source->GetInfo().type == COMMOM::OT_TRIGGER ? source->GetOffset() : 0);
        } else {
            // The script's page: a line of the anonymous block being run
            // (no name, the cursor namespace).
            target.name_space = 0;
            target.line = m_script->GetCurrentLine() + 1;
        }
        for (int n = 0; n < kMaxSteps; ++n) {
            result = engine->ContinueToCursor(flags, info, target);
            if (result != 0)
                break;
            PassOverFalseCondition(engine, info);
            if (info.reason != 2)
                break;
        }
    } else {
        // Only reason 2 repeats the command, with the same flags; an error or any other reason
        // ends the loop.
        for (int n = 0; n < kMaxSteps; ++n) {
            result = engine->ContinueExecution(flags, info);
            if (result != 0)
                break;
            PassOverFalseCondition(engine, info);
            if (info.reason != 2)
                break;
        }
    }
    if (result == 0 && info.reason == 25) {
        // Without this the guard would run after EndOfRun and switch the tools back to the stopped
        // state.
        waiting.after = ToolsWhileWaiting::Idle;
        EndOfRun(result, info);
        return;
    }
    // A failed command comes here too; its non-zero result is passed on to ShowRuntimeResult.
    // Showing the source comes first because GetTabBeginLine looks for the open page.
    SyncEditorWithSource(info);
    engine->ShowRuntimeResult(result, info, GetTabBeginLine(info));
    DebugWindowState(true);
}

void kxDebugPanel::EndOfRun(int result, runtime_info& info)
{
    kxDebuger* engine = Debuger();
    EnableToolBar(true);
    RemoveAllRunMarks();
    m_notebook->SetSelection(0);
    kxConnection* session = engine->Session();
    // A target that has ended comes back from the server a moment later;
    // synchronising with one that is only finishing would wait for a stop
    // that never comes, up to the whole timeout.
    if (Debugee())
        Debugee()->WaitIdle(1000);
    // If the statement is still outstanding after the wait on a server later than version 11, the
    // engine synchronises once more and lets the target run on without breaks.
    if (session->GetVersion() > 11 && Debugee() && Debugee()->IsSQLExists()) {
        try {
            if (engine->Sync() >= 0)
                engine->ContinueExecution(kBreakNone, info);
        } catch (const kxConnection::exception& e) {
            LogError(e);
        }
    }
    DebugWindowState(false);
    engine->ShowRuntimeResult(result, info, GetTabBeginLine(info));
}

void kxDebugPanel::RemoveAllRunMarks()
{
    m_script->RemoveSqlRunMarks();
    for (size_t i = 1; i < m_notebook->GetPageCount(); ++i)
        if (auto* source = wxDynamicCast(m_notebook->GetPage(i), kxSourcePanel))
            source->GetEditor()->RemoveSqlRunMarks();
}

// Brings the page of the stopped unit to the front and marks the line. Old marks are removed
// first, so just one line in the notebook is shown as current.
void kxDebugPanel::SyncEditorWithSource(runtime_info& info)
{
    kxDebuger* engine = Debuger();
    RemoveAllRunMarks();
    kxSourcePanel* found = nullptr;
    for (size_t i = 1; i < m_notebook->GetPageCount(); ++i)
        if (auto* source = wxDynamicCast(m_notebook->GetPage(i), kxSourcePanel))
            if (source->GetInfo().name == info.program.name && source->GetInfo().owner == info.program.owner) {
                m_notebook->SetSelection(i);
                found = source;
                break;
            }
    // No page shows this unit yet. Name and owner are enough, as the new page looks up the type
    // and loads the source itself.
    if (!found && !info.program.name.empty()) {
        COMMOM::kxObjectInfo unit;
        unit.name = info.program.name;
        unit.owner = info.program.owner;
        found = new kxSourcePanel(unit, m_notebook, wxID_ANY);
        m_notebook->AddPage(found, unit.name, true);
    }
    // No name means the script's own block. It has no outline, so the engine's parse tree is
    // cleared. Returning here also guarantees that "found" is set below.
    if (info.program.name.empty()) {
        m_notebook->SetSelection(0);
        if (info.line > 0) {
            m_script->ToggleSqlRun(info.line - 1);
            m_script->GotoLine(info.line - 1);
        }
        if (engine)
            engine->SetParseTree(nullptr);
        return;
    }
    const int line = found->EditorLine(info.line, info.program.name_space);
    found->GetEditor()->ToggleSqlRun(line);
    found->GetEditor()->GotoLine(line);
    if (engine)
        engine->SetParseTree(found->GetRoot());
}

// Sets or clears a breakpoint at the caret of the active source page; on the script's page it does
// nothing. The markers are not changed here: OnBreakpointEvent updates them when a breakpoint
// event arrives.
void kxDebugPanel::ToggleBreakpoint()
{
    kxSourcePanel* source = GetActiveSourcePanel();
    kxDebuger* engine = Debuger();
    if (!source || !engine)
        return;
    if (engine->Busy()) {
        wxBell();
        return;
    }
    const COMMOM::kxObjectInfo& unit = source->GetInfo();
    const int c = source->GetEditor()->GetCurrentLine();
    const bool trigger = unit.type == COMMOM::OT_TRIGGER;
    const int nameSpace = BreakpointNameSpace(unit.type);
    const int line = c + 1 - (trigger ? source->GetOffset() : 0);
    try {
        // A disabled breakpoint counts as present, so toggling it clears it instead of enabling
        // it.
        if (source->GetEditor()->HasBreakpoint(c) || source->GetEditor()->HasBreakpointDisable(c)) {
            breakpoint_info bp;
            bp.name = unit.name;
            bp.owner = unit.owner;
            bp.line = line;
            engine->ClearBreakpoint(bp);
        } else {
            engine->SetBreakpoint(nameSpace, unit.name, unit.owner, line);
        }
    } catch (const kxConnection::exception& e) {
        LogError(e);
    }
}

void kxDebugPanel::OnBreakpointEvent(kxBreakpointEvent& event)
{
    breakpoint_info bp = event.GetBreakpointInfo();
    ToggleBreakpoint(bp);
}

// Redraws the marker of one breakpoint on its unit's open page. A unit without a page needs
// nothing, since InitBreakpoints draws its markers when the page is created.
void kxDebugPanel::ToggleBreakpoint(breakpoint_info& bp)
{
    for (size_t i = 1; i < m_notebook->GetPageCount(); ++i) {
        auto* source = wxDynamicCast(m_notebook->GetPage(i), kxSourcePanel);
        if (!source || source->GetInfo().name != bp.name || source->GetInfo().owner != bp.owner)
            continue;
        TextCtrl* editor = source->GetEditor();
        const int line = bp.line - 1 + (source->GetInfo().type == COMMOM::OT_TRIGGER ? source->GetOffset() : 0);
        // Status 0 makes the first call alone. Statuses 1 and 2 follow it with the plain call and
        // status 4 with the "false" one; any other status leaves the marker as it is.
        switch (bp.status) {
        case 0:
            editor->ToggleBreakpoint(line, true);
            break;
        case 1:
        case 2:
            editor->ToggleBreakpoint(line, true);
            editor->ToggleBreakpoint(line);
            break;
        case 4:
            editor->ToggleBreakpoint(line, true);
            editor->ToggleBreakpoint(line, false);
            break;
        default:
            break;
        }
    }
}

void kxDebugPanel::OnPageClose(wxAuiNotebookEvent& event)
{
    // The script page stays; a source tab closes like any other page (its
    // outline parse, if still running, reports to a receiver that outlives it).
    if (event.GetSelection() == 0)
        event.Veto();
    else
        event.Skip();
}
