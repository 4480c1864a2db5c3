/*
 * Runs a stored program from a tab window: it reads the entry points and arguments from the
 * catalog, lets the user fill in a parameter grid, and builds an anonymous block that calls the
 * chosen entry. BuildRunEntry turns the selection into m_code, whose parameter rows match the grid
 * rows by index; running, preview, debugging and sending to an editor start from those pieces and
 * the grid's current values. A direct run binds typed texts, dates and timestamps, while the other
 * routes write them as literals. OUT values return through m_binds, which own buffers and handles
 * until ReleaseBinds frees them, or as DBMS_OUTPUT lines. The debugger and profiler are reached
 * through hooks that may be empty.
 */
#include "plsql/run_window.h"

#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/translation.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>

#include "core/art.h"
#include "core/date_text.h"
#include "core/frame_host.h"
#include "core/message_manager.h"
#include "core/options.h"
#include "core/session_notebook.h"
#include "core/tool_tabs.h"
#include "db/connection.h"
#include "db/object_id.h"
#include "db/pending_edits.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "grid/ez_grid.h"
#include "objects/frame_access.h"
#include "objects/open_object.h"
#include "plsql/cursor_viewer.h"
#include "plsql/parameter_file.h"
#include "plsql/snippet_panel.h"
#include "widgets/database_wait.h"
#include "widgets/menu_tool_bar.h"

using COMMOM::kxObjectInfo;
using vzgrid::EzGrid;

// Supplies the run-time class information that OpenRunWindow hands over as CLASSINFO. The macro
// also needs the class to keep a default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(kxPLSQLrun, kxPanelBase);

// The toolbar arrives as one id range, so a new tool's id must lie between ID_OPENDB and
// ID_RUNDEBUG to reach OnTool. The button entry for ID_RESULTS receives the press that
// CursorProperty posts under that id.
wxBEGIN_EVENT_TABLE(kxPLSQLrun, kxPanelBase)
    EVT_TOOL_RANGE(kxPLSQLrun::ID_OPENDB, kxPLSQLrun::ID_RUNDEBUG, kxPLSQLrun::OnTool)
    EVT_MENU(kxPLSQLrun::ID_FRAME_RUN, kxPLSQLrun::OnTool)
    EVT_COMBOBOX(kxPLSQLrun::ID_ENTRY, kxPLSQLrun::OnEntrySelected)
    EVT_NOTEBOOK_PAGE_CHANGED(kxPLSQLrun::ID_NOTEBOOK, kxPLSQLrun::OnTabChanged)
    EVT_UPDATE_UI(kxPLSQLrun::ID_OUTPUT, kxPLSQLrun::OnOutputUpdateUI)
    EVT_CHECKBOX(kxPLSQLrun::ID_PROFILE, kxPLSQLrun::OnProfile)
    EVT_BUTTON(kxPLSQLrun::ID_RESULTS, kxPLSQLrun::OnPropertyGridButtonClick)
wxEND_EVENT_TABLE()

namespace {

// The order is that of the grid columns made in CreateParameterPanel, and EntrySelected loops from
// COL_NAME to COL_TYPE to lock the columns before the value.
enum { COL_NAME, COL_MODE, COL_TYPE, COL_VALUE };

// Returned by reference so that SetDebugRunStarter can replace it; it stays empty until then, and
// RunDebug tests it before the call.
DebugRunStarter& Starter()
{
    // A function-local static is built at the first call, so a registration works even while other
    // static objects are still being set up.
    static DebugRunStarter starter;
    return starter;
}

// May be empty. Calling an empty std::function throws, which is why OnOutputUpdateUI tests it
// first.
std::function<bool()>& DebuggerActive()
{
    static std::function<bool()> query;
    return query;
}

// Each hook inside may be empty on its own, so RunNormal tests checkSetup and openRun separately
// before using them.
RunProfilerHooks& Profiler()
{
    static RunProfilerHooks hooks;
    return hooks;
}

// The time that starts the log lines, in the form 14:05:09.
wxString Now()
{
    return wxDateTime::Now().FormatISOTime();
}

// Asked again for each use instead of being stored, since the current session can change while the
// window is open. Callers must be ready for null.
kxConnection* Session()
{
    return CurrentSession();
}

// A returned cursor: the value "(Cursor..)" with a button that shows its
// rows once.
class CursorProperty : public wxStringProperty {
public:
    // Owns the query until Take hands it out. The property's name and label are both the OUT
    // parameter's name, which is how ShowCursor finds it again.
    CursorProperty(const wxString& name, kxQuery* query, wxWindow* target)
        : wxStringProperty(name, name, _("(Cursor..)")), m_query(query), m_target(target)
    {
    }
    // Frees a cursor nobody opened. After Take the pointer is null and the delete does nothing.
    ~CursorProperty() override { delete m_query; }

    // Moves ownership to the caller. A second call returns null, so a cursor's rows can be fetched
    // once only.
    kxQuery* Take()
    {
        kxQuery* query = m_query;
        m_query = nullptr;
        return query;
    }

    // Turns the editor button into a command event for the run window, with the property's name as
    // its string. Other events go on to the base class.
    bool OnEvent(wxPropertyGrid* grid, wxWindow* primary, wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_BUTTON && m_target) {
            grid->SelectProperty(this);
            wxCommandEvent press(wxEVT_BUTTON, kxPLSQLrun::ID_RESULTS);
            press.SetEventObject(grid);
            press.SetString(GetName());
            // Posted, not handled on the spot, so the grid finishes its own event before a cursor
            // pane opens. AddPendingEvent copies the event, so the local one may go out of scope.
            m_target->GetEventHandler()->AddPendingEvent(press);
            return true;
        }
        return wxStringProperty::OnEvent(grid, primary, event);
    }

private:
    kxQuery* m_query;
    wxWindow* m_target;
};

// The IN values of a run as typed binds; the storage lives until the run
// is over.
class InputBinds {
public:
    // Runs after the statement has been executed, because the object is a local of RunNormal
    // declared before the try block. The raw handles have one owner here, so the object must not
    // be copied.
    ~InputBinds()
    {
        for (OCI_Date* d : m_dates)
            OCI_DateFree(d);
        for (OCI_Timestamp* t : m_stamps)
            OCI_TimestampFree(t);
    }

    // Readies the value under `name`; false with the reason.
    bool Add(const wxString& name, const RunParameter& p, const RunValue& v, wxString& error)
    {
        // The entry joins m_binds only at the end, when its value has been converted. A refused
        // value therefore leaves nothing half made for Apply.
        Bind b;
        b.name = name;
        b.kind = v.kind;
        switch (v.kind) {
        case RunValueKind::Text:
            m_texts.push_back(v.text.ToStdWstring());
            // The pointer stays good through later calls because m_texts is a deque: push_back
            // leaves existing elements in place, where a vector could move them.
            b.text = &m_texts.back();
            break;
        case RunValueKind::Date: {
            // Until it is put in m_dates the handle belongs to this block, so the failure path has
            // to free it itself.
            OCI_Date* date = OCI_DateCreate(nullptr);
            if (!date || !kxConnection::DateFromText(date, v.text)) {
                if (date)
                    OCI_DateFree(date);
                error = wxString::Format(_("The value of %s is not a date in the format %s: %s "
                                           "(for an expression such as SYSDATE write =SYSDATE)"),
                                         p.name, kxConnection::DateTextFormat(), v.text);
                return false;
            }
            m_dates.push_back(date);
            b.date = date;
            break;
        }
        case RunValueKind::Timestamp: {
            // The handle's kind must match the parameter's type: code 32 carries a time zone, 36
            // is the local time zone type, and the other code that gets here is taken as a plain
            // timestamp.
            const unsigned kind = p.code == 32 ? OCI_TIMESTAMP_TZ
                                  : p.code == 36 ? OCI_TIMESTAMP_LTZ
                                                 : OCI_TIMESTAMP;
            // ParseRunValue has read the typed text whole, zone and all.
            OCI_Timestamp* stamp = OCI_TimestampCreate(nullptr, kind);
            if (!stamp || !kxConnection::TimestampFromExactText(stamp, v.text)) {
                if (stamp)
                    OCI_TimestampFree(stamp);
                error = wxString::Format(_("The value of %s is not a timestamp: %s"), p.name, v.text);
                return false;
            }
            m_stamps.push_back(stamp);
            b.stamp = stamp;
            break;
        }
        // Null, expression, literal and number values are written into the block by RunNormal, so
        // there is nothing to bind and this counts as success.
        default:
            return true;
        }
        m_binds.push_back(b);
        return true;
    }

    // Binds them on the prepared statement.
    void Apply(OCI_Statement* stmt)
    {
        for (Bind& b : m_binds) {
            const wxString name = ":" + b.name;
            bool ok = true;
            // OCILIB wants a writable character pointer. Element 0 of an empty string is its
            // terminator, so the address is valid there too, and length 0 makes the library take
            // the string's own length.
            if (b.text)
                ok = OCI_BindString(stmt, name.wc_str(), &(*b.text)[0], 0);
            else if (b.date)
                ok = OCI_BindDate(stmt, name.wc_str(), b.date);
            else if (b.stamp)
                ok = OCI_BindTimestamp(stmt, name.wc_str(), b.stamp);
            if (!ok)
                ThrowException();
        }
    }

private:
    // One of the three pointers is set, according to the kind. They only refer to the storage kept
    // in the containers below.
    struct Bind {
        wxString name;
        RunValueKind kind = RunValueKind::Null;
        std::wstring* text = nullptr;
        OCI_Date* date = nullptr;
        OCI_Timestamp* stamp = nullptr;
    };
    std::vector<Bind> m_binds;
    // A deque, not a vector, because Bind keeps addresses of its elements.
    std::deque<std::wstring> m_texts;
    std::vector<OCI_Date*> m_dates;
    std::vector<OCI_Timestamp*> m_stamps;
};

// Frees what the OUT binds of a run still hold.
void ReleaseBinds(std::vector<t_ListOut>& binds)
{
    for (t_ListOut& out : binds) {
        if (out.mode == "IN")
            continue;
        if (IsRunTextOutCode(out.type) || IsRunNumberCode(out.type) || IsRunBinaryCode(out.type)) {
            delete[] out.value.text;
        } else if (out.type == 5) {
            if (out.value.date)
                OCI_DateFree(out.value.date);
        } else if (out.type == 16) {
            if (out.value.statement)
                OCI_StatementFree(out.value.statement);
        } else if (out.type == 31 || out.type == 32 || out.type == 36) {
            if (out.value.timestamp)
                OCI_TimestampFree(out.value.timestamp);
        }
        // Clearing the pointers is what makes a second call harmless: RunNormal, EntrySelected and
        // the destructor can each release the same binds.
        out.value = {};
    }
}

}  // namespace

// Replaces the earlier starter. The function it holds receives the text of the whole block from
// RunDebug.
void SetDebugRunStarter(DebugRunStarter starter)
{
    Starter() = std::move(starter);
}

void SetDebuggerActiveQuery(std::function<bool()> query)
{
    DebuggerActive() = std::move(query);
}

// Replaces all the hooks at once, so a hook left empty in the argument becomes empty here as well.
void SetRunProfilerHooks(RunProfilerHooks hooks)
{
    Profiler() = std::move(hooks);
}

// Returns wxID_YES without asking when debug information is already there, wxID_CANCEL without a
// session, and otherwise the user's answer. RunDebug stops only on cancel: after a no it goes on
// with the unit as it is. Database errors are left to the caller.
int AskCompile(kxObjectInfo& object)
{
    kxConnection* session = Session();
    if (!session)
        return wxID_CANCEL;
    // The values fill the placeholders by position: owner, name, type. The type text comes from
    // DebugInfoObjectType, since this catalog view is searched under its own wording.
    kxValueList values{kxWValue(object.owner), kxWValue(object.name),
                       kxWValue(DebugInfoObjectType(object))};
    {
        kxQuery query(session,
                      "SELECT 'X' FROM SYS.ALL_PROBE_OBJECTS o\n"
                      "WHERE o.owner = :own<CHAR[31],in> and o.object_name= :name<CHAR[31],in>\n"
                      "AND o.object_type =  :objtype<CHAR[19],in> AND o.DEBUGINFO = 'T'\n",
                      values);
        // One row is enough: it means that the unit has debug information, and the dialog and
        // recompile are skipped. The enclosing braces end this query before any recompile starts.
        if (!query.eof())
            return wxID_YES;
    }
    const wxString sql = DebugCompileStatement(object);
    wxMessageDialog ask(HostWindow(),
                        object.owner + "." + object.name +
                            _(" has not been compiled with debug information.\nRecompile it now ?"),
                        _("Comfimation"), wxYES_NO | wxCANCEL | wxICON_QUESTION);
    const int answer = ask.ShowModal();
    if (answer == wxID_YES)
        database_wait::Execute(HostWindow(), *session, sql);
    return answer;
}

kxPLSQLrun::kxPLSQLrun(wxWindow* parent, int id, kxObjectInfo object)
    : kxPanelBase(parent, id, object)
{
    init();
}

// Covers OUT buffers and handles still held when the window closes.
kxPLSQLrun::~kxPLSQLrun()
{
    ReleaseBinds(m_binds);
}

TextCtrl* kxPLSQLrun::GetEditor()
{
    return m_previewEditor;
}

// Without a message manager the text is dropped. Without a session it is filed under "General", so
// errors met before a connection still show.
void kxPLSQLrun::Log(int kind, const wxString& text) const
{
    kxConnection* session = Session();
    if (msgManager)
        msgManager->AppendMsg(static_cast<Message::MessageType>(kind), text,
                              session ? session->GetDisplayName() : wxString("General"));
}

void kxPLSQLrun::InitToolBar()
{
    m_toolBar = new wxMenuToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTB_FLAT | wxNO_BORDER | wxTB_HORIZONTAL);
    m_toolBar->SetToolBitmapSize(wxSize(24, 24));
    struct Tool {
        int id;
        const char* label;
        const char* icon;
        const char* help;
    };
    const Tool tools[] = {
        {ID_OPENDB, "OpenDb", "opendb", "Open object from DB"},
        {ID_OPEN, "open", "open", "Open"},
        {ID_SAVE, "save", "save", "Save"},
        {ID_RESET, "reset", "refresh", "Reset All Parameters"},
        {ID_SQL, "sql", "sqleditor", "Send PL/SQL block to SQL Editor"},
        {ID_RUN, "Run", "run", "Run"},
    };
    // The table holds plain strings, so they are translated here at run time, not where they are
    // written.
    for (const Tool& t : tools)
        m_toolBar->AddTool(t.id, wxGetTranslation(t.label), FrameBitmap(t.icon, 24),
                           wxGetTranslation(t.help));
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ID_RUNDEBUG, _("RunDebug"), FrameBitmap("debugobject", 24),
                       _("Run on Debug Manger"));
    // Tools added to a wxWidgets toolbar do not appear until Realize has been called, so additions
    // belong above it.
    m_toolBar->Realize();
}

wxWindow* kxPLSQLrun::CreateParameterPanel()
{
    auto* panel = new wxPanel(m_notebook, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, _("Parameters"));
    m_paramGrid = new EzGrid(box->GetStaticBox(), ID_PARAMS, wxDefaultPosition, wxSize(500, 200),
                             wxWANTS_CHARS, "grid");
    // Starts without rows; EntrySelected adds one for each parameter. The labels and widths below
    // follow the COL_ order.
    m_paramGrid->CreateGrid(0, 4);
    const char* const labels[] = {"Name", "Mode", "Type", "Value"};
    const int widths[] = {150, 45, 150, 150};
    for (int c = 0; c < 4; ++c) {
        m_paramGrid->SetColLabelValue(c, wxGetTranslation(labels[c]));
        m_paramGrid->SetColSize(c, widths[c]);
    }
    m_paramGrid->SetColLabelSize(20);
    m_paramGrid->SetDefaultRowSize(20);
    m_paramGrid->SetRowLabelSize(0);
    m_paramGrid->EnableGridLines(false);
    box->Add(m_paramGrid, 1, wxGROW | wxALL, 2);
    box->Add(new wxStaticText(box->GetStaticBox(), wxID_STATIC,
                              _("Values are passed as typed data. Start a value with = to "
                                "enter a PL/SQL expression (=SYSDATE); == passes a leading =.")),
             0, wxALL, 4);
    sizer->Add(box, 1, wxGROW | wxALL, 5);

    m_outputCheck = new wxCheckBox(panel, ID_OUTPUT,
                                   _("Direct value of OUT parameters to DBMS_OUTPUT"));
    sizer->Add(m_outputCheck, 0, wxALL, 5);
    auto* commit = new wxBoxSizer(wxHORIZONTAL);
    commit->Add(new wxStaticText(panel, wxID_STATIC, _("Commit Changes")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The position is passed on as commitChoice, where 0 is none, 1 COMMIT and 2 ROLLBACK, so
    // these entries must keep their order.
    const wxString choices[] = {_("Neither COMMIT nor ROLLBACK after Code execution"),
                                _("Issue COMMIT after code execution"),
                                _("Issue ROLLBACK after code execution")};
    m_commitChoice = new wxComboBox(panel, wxID_ANY, choices[0], wxDefaultPosition, wxDefaultSize,
                                    3, choices, wxCB_READONLY);
    m_commitChoice->SetSelection(0);
    commit->Add(m_commitChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(commit, 0, wxGROW);
    panel->SetSizer(sizer);
    return panel;
}

wxWindow* kxPLSQLrun::CreateProfilingPanel()
{
    auto* panel = new wxPanel(m_notebook, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(panel, wxID_STATIC,
                                _("Please specify if you wish to create a profiling run.\nYou can "
                                  "analyze the data in the PL/SQL Profiler Tool.")),
               0, wxALL, 5);
    m_profileCheck = new wxCheckBox(panel, ID_PROFILE, _("Enable Profiling"));
    sizer->Add(m_profileCheck, 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_commentLabel = new wxStaticText(panel, wxID_STATIC, _("Run Comment:"));
    row->Add(m_commentLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Seeds the number in the default run comment. RunNormal later finds the profiler run by this
    // comment, so a fresh number helps to keep runs apart.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The remainder is taken before the addition: 0 to 899998 becomes 100000 to 999998, so the
    // number has six digits.
    m_commentText = new wxTextCtrl(panel, wxID_ANY,
                                   _("Run #") + wxString::Format("%d", std::rand() % 899999 + 100000));
    row->Add(m_commentText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(row, 0, wxGROW);
    // Matches the unticked box; OnProfile switches both controls together from then on.
    m_commentLabel->Enable(false);
    m_commentText->Enable(false);
    panel->SetSizer(sizer);
    return panel;
}

wxWindow* kxPLSQLrun::CreateCodePreviewPanel()
{
    m_previewEditor = new TextCtrl(m_notebook, ObjectsFrame(), wxSUNKEN_BORDER | wxCLIP_CHILDREN);
    return m_previewEditor;
}

// Builds the panel but adds no page. It stays hidden as the notebook's child until the first run
// that returns values through binds, when RunNormal adds it as the fourth page.
void kxPLSQLrun::CreateResultPanel()
{
    m_resultPanel = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(m_resultPanel, wxID_STATIC, _("Execution Completed"));
    label->SetFont(wxFont(wxFontInfo(10).Bold()));
    sizer->Add(label, 0, wxALL, 5);
    m_resultGrid = new wxPropertyGrid(m_resultPanel, ID_RESULTS, wxDefaultPosition, wxDefaultSize,
                                      wxPG_HIDE_MARGIN | wxPG_STATIC_SPLITTER);
    m_resultGrid->SetSplitterPosition(180);
    m_resultGrid->SetCellBackgroundColour(wxColour(241, 239, 226));
    m_resultGrid->SetLineColour(wxColour(212, 208, 200));
    m_resultGrid->SetMarginColour(*wxWHITE);
    m_resultGrid->SetCaptionBackgroundColour(*wxWHITE);
    m_resultGrid->SetCellTextColour(*wxBLACK);
    sizer->Add(m_resultGrid, 1, wxGROW | wxALL, 5);
    m_resultPanel->SetSizer(sizer);
    m_resultPanel->Hide();
}

// The order matters: the controls must exist before InitValue fills the combo and before
// EntrySelected reads the output check box and writes to the grid.
void kxPLSQLrun::init()
{
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    InitToolBar();
    m_mainSizer->Add(m_toolBar, 0, wxGROW | wxALL, 1);

    m_entrySizer = new wxBoxSizer(wxHORIZONTAL);
    m_entrySizer->Add(new wxStaticText(this, wxID_STATIC, _("Entry Point:")), 0,
                      wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_entryCombo = new wxComboBox(this, ID_ENTRY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                  nullptr, wxCB_READONLY);
    m_entrySizer->Add(m_entryCombo, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_mainSizer->Add(m_entrySizer, 0, wxGROW);

    // Sized from the start: GTK complains about a notebook laid out at 0 x 0.
    m_notebook = new wxNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxSize(500, 350));
    m_notebook->AddPage(CreateParameterPanel(), _("Parameters"));
    m_notebook->AddPage(CreateProfilingPanel(), _("Profiling"));
    m_notebook->AddPage(CreateCodePreviewPanel(), _("Code Preview"));
    CreateResultPanel();
    m_mainSizer->Add(m_notebook, 1, wxGROW | wxALL, 5);
    SetSizer(m_mainSizer);

    // A failed catalog query is logged and the window still opens. The combo is filled as
    // InitValue's last step, so it is empty after such a failure.
    try {
        InitValue();
    } catch (const kxConnection::exception& e) {
        Log(Message::Error, Now() + " " + e);
    }
    // With no entry points the object's own name stands in the combo, and BlockOptions passes that
    // text on as entryText.
    if (m_entryCombo->IsListEmpty())
        m_entryCombo->Append(m_object.name);
    m_entryCombo->SetSelection(0);
    EntrySelected(0);
}

// Finds the object's id, then reads its entry points and then all their arguments. Without a
// session, or when the object is not found, both lists stay empty.
void kxPLSQLrun::InitValue()
{
    kxConnection* session = Session();
    if (!session)
        return;
    // Looked up under the specification for a package body.
    {
        kxValueList values{kxWValue(m_object.owner), kxWValue(m_object.name),
                           kxWValue(ObjectIdTypeText(m_object.type))};
        // As text: numbers beyond an int must not wrap.
        wxString sql = ObjectIdStatement(session->UseDbaViews());
        // The replacement depends on the statement's text beginning its column list exactly this
        // way. With TO_CHAR an id such as 3000000000, too large for a 32-bit int, arrives as
        // digits and is parsed as a long long.
        sql.Replace("SELECT OBJECT_ID", "SELECT TO_CHAR(OBJECT_ID)");
        kxQuery query(session, sql, values);
        long long id = -1;
        if (query.eof() || !wxString(query.readValue()).ToLongLong(&id))
            id = -1;
        m_objectId = id;
    }
    if (m_objectId < 0) {
        Log(Message::Error, wxString::Format(_("%s %s.%s not found"), Now(), m_object.owner,
                                             m_object.name));
        return;
    }
    {
        // The id is bound as a double, which holds whole numbers up to 2 to the power 53 exactly.
        kxValueList values{kxWValue(static_cast<double>(m_objectId))};
        // An argument at position 0 is a function's return value. Positions 0, 1, 2 sum to 1 and
        // give entry_type 1; positions 1, 2 sum to 0 and give 0, a procedure. Grouping by overload
        // gives each overload its own entry.
        kxQuery query(session,
                      "select object_name,overload,decode(sum(decode(position,0,1,0)),0,0,1) "
                      "entry_type\nfrom all_arguments where object_id = :ID<double,in> group by "
                      "object_name,overload\norder by object_name,overload",
                      values);
        while (!query.eof()) {
            RunEntry e;
            e.objectName = query.readValue();
            e.overload = query.readValue();
            e.hasReturn = query.readValue().toInt() == 1;
            m_entries.push_back(e);
        }
    }
    {
        kxValueList values{kxWValue(static_cast<double>(m_objectId))};
        kxQuery query(
            session,
            "SELECT object_name,argument_name,position,sequence,data_level,\n"
            "overload,in_out,data_length,data_precision,data_scale,\n"
            "type_owner,type_name,type_subname,data_type\n"
            "FROM ALL_ARGUMENTS WHERE object_id = :ID<double,in>\nORDER BY OBJECT_NAME,SEQUENCE",
            values);
        while (!query.eof()) {
            // Each readValue moves on to the next column, so these assignments must keep the order
            // of the select list.
            RunArgument a;
            a.objectName = query.readValue();
            a.argumentName = query.readValue();
            a.position = query.readValue().toInt();
            a.sequence = query.readValue().toInt();
            a.dataLevel = query.readValue().toInt();
            a.overload = query.readValue();
            a.inOut = query.readValue();
            a.dataLength = query.readValue().toInt();
            a.dataPrecision = query.readValue().toInt();
            a.dataScale = query.readValue().toInt();
            a.typeOwner = query.readValue();
            a.typeName = query.readValue();
            a.typeSubname = query.readValue();
            a.dataType = query.readValue();
            a.code = RunTypeCode(a.dataType);
            // The row's place in m_arguments, which holds the arguments of all entries in name and
            // sequence order.
            a.index = static_cast<int>(m_arguments.size());
            m_arguments.push_back(a);
        }
    }
    InitComboEntrys();
}

// Appends in the order of m_entries, so a combo selection can be used directly as an index into
// that list. Sorting the combo would break this.
void kxPLSQLrun::InitComboEntrys()
{
    for (const RunEntry& e : m_entries)
        m_entryCombo->Append(RunEntryText(e, m_arguments));
}

// The session user stays empty without a session.
RunTarget kxPLSQLrun::Target() const
{
    RunTarget t;
    t.object = m_object;
    if (kxConnection* session = Session())
        t.sessionUser = session->GetUser();
    return t;
}

// Read from the controls at each call, so the preview and the run use the settings of that moment.
RunBlockOptions kxPLSQLrun::BlockOptions() const
{
    RunBlockOptions o;
    o.hasEntries = HasEntries();
    o.profile = m_profileCheck->GetValue();
    o.profileComment = m_commentText->GetValue();
    o.commitChoice = m_commitChoice->GetSelection();
    o.entryText = m_entryCombo->GetValue();
    return o;
}

// Text in an open cell editor is not yet in the grid. It is stored first and the editor closed
// after, so that code reading the cells sees what the user typed last.
void kxPLSQLrun::EndCellEdit()
{
    if (m_paramGrid->IsCellEditControlEnabled()) {
        m_paramGrid->SaveEditControlValue();
        m_paramGrid->DisableCellEditControl();
    }
}

// Discards everything of the former selection, then builds the new entry's pieces and rows. An
// index out of range, such as -1 for no selection, leaves the grid empty.
void kxPLSQLrun::EntrySelected(int entry)
{
    // Must come before the clear below: the list's elements do not free their buffers and handles
    // themselves.
    ReleaseBinds(m_binds);
    m_dbmsOutput.clear();
    m_bindOutput.clear();
    m_binds.clear();
    m_code = RunEntryCode();
    if (m_paramGrid->GetNumberRows() > 0)
        m_paramGrid->DeleteRows(0, m_paramGrid->GetNumberRows());
    if (m_entries.empty() || entry < 0 || entry >= static_cast<int>(m_entries.size()))
        return;

    // The last argument asks for bind output when the DBMS_OUTPUT box is unticked. Ticking the box
    // does not rebuild m_code, so RunNormal calls this method again.
    m_code = BuildRunEntry(Target(), m_entries[entry], m_arguments, !m_outputCheck->GetValue());
    m_callText = m_code.callText;
    m_dbmsOutput = m_code.dbmsOutput;
    m_bindOutput = m_code.bindOutput;
    m_binds = m_code.binds;
    m_paramGrid->AppendRows(static_cast<int>(m_code.parameters.size()));
    for (size_t i = 0; i < m_code.parameters.size(); ++i) {
        const RunParameter& p = m_code.parameters[i];
        const int row = static_cast<int>(i);
        m_paramGrid->SetCellValue(row, COL_NAME, p.name);
        m_paramGrid->SetCellValue(row, COL_MODE, p.mode);
        m_paramGrid->SetCellValue(row, COL_TYPE, p.typeText);
        m_paramGrid->SetCellValue(row, COL_VALUE, p.value);
        for (int c = COL_NAME; c <= COL_TYPE; ++c)
            m_paramGrid->SetReadOnly(row, c, true);
        m_paramGrid->SetReadOnly(row, COL_VALUE, !p.editable);
    }
    // Comes last, since the rows must exist to be found by name. Values from the entry's default
    // parameter file replace the initial ones.
    ReadParameters(wxString());
}

// Combines the stored type and mode of each parameter with the text now in the grid. Row i belongs
// to parameter i, and the loop stops at the shorter of the two.
std::vector<RunParameter> kxPLSQLrun::GridParameters() const
{
    std::vector<RunParameter> rows = m_code.parameters;
    for (size_t i = 0; i < rows.size() && static_cast<int>(i) < m_paramGrid->GetNumberRows(); ++i)
        rows[i].value = m_paramGrid->GetCellValue(static_cast<int>(i), COL_VALUE);
    return rows;
}

// Builds the block as text for preview, editor or debugger, with values as literals; sqlType 0
// reports OUT values through DBMS_OUTPUT, other values through binds. A refused value does not
// stop it: the reason goes in front as a comment line.
wxString kxPLSQLrun::BuildPLSQLstring(int sqlType)
{
    EndCellEdit();
    std::vector<wxString> names, replacements;
    wxString problems;
    for (const RunParameter& p : GridParameters()) {
        // An OUT parameter takes no value, so its name is not offered for replacement.
        if (p.mode != "IN" && p.mode != "IN/OUT")
            continue;
        RunValue value;
        wxString error;
        names.push_back(p.name);
        if (ParseRunValue(p, p.value, value, error)) {
            replacements.push_back(RunValueLiteral(value, p.code));
        } else {
            // Puts the placeholder back as it was. A refused value for P_DAY leaves <P_DAY>
            // visible in the call, and the two lists keep equal length.
            replacements.push_back("<" + p.name + ">");
            problems += "-- " + error + "\n";
        }
    }
    const wxString call = SubstituteRunPlaceholders(m_callText, names, replacements);
    return problems + BuildRunBlock(Target(), m_code, call, sqlType == 0, BlockOptions());
}

// Saves the parameters, rebuilds the entry, binds the values, executes and shows the results.
// Errors found before execution are logged and return early; database errors during it are caught,
// and the cleanup at the end still runs.
void kxPLSQLrun::RunNormal()
{
    EndCellEdit();
    // The typed values, kept across the rebuild below whatever the file holds.
    ParameterValues typed;
    for (int r = 0; r < m_paramGrid->GetNumberRows(); ++r)
        typed.emplace_back(m_paramGrid->GetCellValue(r, COL_NAME),
                           m_paramGrid->GetCellValue(r, COL_VALUE));
    // The result is not tested: a failed save is logged by SaveParameters and the run goes on.
    SaveParameters(wxString());
    // A missing hook lets the run continue; one that returns false cancels it before the database
    // is touched here.
    if (m_profileCheck->GetValue() && Profiler().checkSetup && !Profiler().checkSetup())
        return;
    // Rebuilds the output lines and binds for the present state of the DBMS_OUTPUT box. It also
    // reloads the default file, so the typed values are put back right after.
    EntrySelected(m_entryCombo->GetSelection());
    for (const auto& [name, value] : typed)
        SetParameterValue(name, value);

    kxConnection* session = Session();
    if (!session)
        return;
    // The COMMIT after the code keeps the edits waiting in the session's
    // grids too: they are written first, and a refused one stops the run.
    wxString refusal;
    if (BlockOptions().commitChoice == 1 && !pending_edits::WriteAll(*session, &refusal)) {
        Log(Message::Error,
            wxString::Format(_("%s Not executed: an edited row of the session could not be "
                               "written: %s"),
                             Now(), refusal));
        return;
    }
    const bool dbms = m_outputCheck->GetValue();
    if (dbms) {
        if (!session->GetServerOutput()) {
            if (kxFrameHost* frame = ObjectsFrame())
                frame->DoEnableServerOutput(true);
            else
                session->SetServerOutput(true);
        }
        // Four pages means the results page from an earlier run is present. RemovePage does not
        // destroy the window, so it is hidden here and can be added again later.
        if (m_notebook->GetPageCount() == 4) {
            m_notebook->RemovePage(3);
            m_resultPanel->Hide();
        }
    }

    // Values the user typed go in as bind variables; only "=" expressions,
    // checked keywords and checked numbers are written into the block. A
    // number is read from its literal exactly, with every digit, whatever
    // the session's decimal character; bound, it would pass through a
    // double (15 digits) or the session's number format.
    InputBinds inputs;
    std::vector<wxString> names, replacements;
    int n = 0;
    for (const RunParameter& p : GridParameters()) {
        if (p.mode != "IN" && p.mode != "IN/OUT")
            continue;
        RunValue value;
        wxString error;
        if (!ParseRunValue(p, p.value, value, error)) {
            Log(Message::Error, Now() + " " + error);
            return;
        }
        names.push_back(p.name);
        // The counter rises for each input parameter, bound or not. A text, a number and a date
        // give :i_1, a literal and :i_3; the gap does no harm because binding is by name.
        const wxString bind = wxString::Format("i_%d", ++n);
        switch (value.kind) {
        case RunValueKind::Text: case RunValueKind::Date: case RunValueKind::Timestamp:
            // The name is stored without the colon, which Apply adds; the block text gets it in
            // the replacement below.
            if (!inputs.Add(bind, p, value, error)) {
                Log(Message::Error, Now() + " " + error);
                return;
            }
            replacements.push_back(":" + bind);
            break;
        default:
            replacements.push_back(RunValueLiteral(value, p.code));
            break;
        }
    }
    const wxString call = SubstituteRunPlaceholders(m_callText, names, replacements);
    const wxString block = BuildRunBlock(Target(), m_code, call, dbms, BlockOptions());

    try {
        Log(Message::Information, wxString::Format(_("%s Start Executing PL/SQL block ..."), Now()));
        // Deletes the properties of the last run, and with them any cursor queries that were never
        // opened.
        m_resultGrid->Clear();
        ReleaseBinds(m_binds);
        // The unit may wait for rows another session holds. Parse, binds and
        // the call go on one thread: each thread has its own statement.
        database_wait::Run(this, *session, [&] {
            session->parse(block);
            // Binds attach to the parsed statement, so this has to stand between parse and
            // execute.
            inputs.Apply(session->GetStatement());
            session->execute(m_binds);
        });
        for (t_ListOut& out : m_binds) {
            if (out.mode == "IN")
                continue;
            wxString text;
            const unsigned code = out.type;
            if (code == 14 || code == 28)
                continue;
            if (out.null && code != 16) {
                // NULL shows as nothing, never as the 0 or year-1 date the
                // variable holds; the handles are freed with the binds.
            } else if (IsRunNumberCode(code)) {
                text = out.value.text ? DecimalDisplayText(out.value.text) : wxString();
            } else if (code == 5) {
                // The handle is freed and cleared before the success test, so an exception neither
                // leaks it nor lets ReleaseBinds free it again.
                int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
                const bool ok = OCI_DateGetDateTime(out.value.date, &y, &mo, &d, &h, &mi, &s);
                OCI_DateFree(out.value.date);
                out.value.date = nullptr;
                if (!ok)
                    ThrowException();
                // OCILIB counts months from 1 and the display function from 0: March arrives as 3
                // and is passed as 2.
                text = PasteDateTime(y, mo - 1, d, h, mi, s);
            } else if (code == 16) {
                OCI_Statement* cursor = out.value.statement;
                // Cleared because the cursor now goes to the query, which the property owns.
                // Otherwise ReleaseBinds would free the statement while its rows are still to be
                // shown.
                out.value.statement = nullptr;
                m_resultGrid->Append(new CursorProperty(out.name, new kxQuery(session, cursor), this));
                // Adds the button whose press reaches CursorProperty::OnEvent.
                m_resultGrid->SetPropertyEditor(out.name, wxPGEditor_TextCtrlAndButton);
                continue;
            } else if (code == 31 || code == 32 || code == 36) {
                OCI_Timestamp* stamp = out.value.timestamp;
                out.value.timestamp = nullptr;
                // Frees the timestamp when the branch ends, also if the conversion to text throws.
                // The bind's pointer was cleared first, so there is no second free.
                struct Free {
                    OCI_Timestamp* t;
                    ~Free() { OCI_TimestampFree(t); }
                } release{stamp};
                text = kxConnection::TimeStampToText(stamp);
            } else if (IsRunTextOutCode(code) || IsRunBinaryCode(code)) {
                text = out.value.text ? wxString(out.value.text) : wxString();
            } else {
                // The remaining codes hold their value as an integer.
                text = wxString::Format("%d", out.value.i);
            }
            m_resultGrid->Append(new wxStringProperty(out.name, out.name, text));
        }
        if (!dbms) {
            // Shown before it becomes a page: GTK lays out no hidden page.
            m_resultPanel->Show();
            // The panel is added once and selected when added; later runs find it already there at
            // index 3.
            if (m_notebook->GetPageCount() == 3)
                m_notebook->AddPage(m_resultPanel, _("Results"), true);
            else
                m_notebook->SetSelection(3);
            // Only now does the grid have the width the splitter is set in.
            m_resultPanel->Layout();
            m_resultGrid->SetSplitterPosition(180);
        }
        if (m_profileCheck->GetValue()) {
            kxValueList values{kxWValue(m_commentText->GetValue())};
            // The block does not hand back its run number, so it is looked up by comment; the
            // highest one is the newest if a comment was used again.
            kxQuery query(session,
                          "select MAX(RUNID) from PLSQL_PROFILER_RUNS WHERE RUN_COMMENT = "
                          ":comm<CHAR[1000]>",
                          values);
            if (!query.eof()) {
                const kxWValue run = query.readValue();
                // MAX returns one row even when nothing matches, with null in it, so the null test
                // and not the end of the query tells whether a run was recorded.
                if (!run.isNull() && Profiler().openRun)
                    Profiler().openRun(run.toInt());
                else if (!run.isNull())
                    Log(Message::Information,
                        wxString::Format(_("%s Profiler run %d recorded; the profiler browser is "
                                           "not part of this build."),
                                         Now(), run.toInt()));
            }
        }
    } catch (const kxConnection::exception& e) {
        Log(Message::Error, Now() + " " + e);
    }
    // Reached after success and after a caught error alike, so values left unread by an exception
    // are freed here.
    ReleaseBinds(m_binds);
    // What the run wrote with DBMS_OUTPUT belongs to this run, also when
    // its values came back as binds.
    if (dbms || session->GetServerOutput())
        session->PollServerOutput();
    Log(Message::Information, wxString::Format(_("%s End Executing PL/SQL block"), Now()));
}

// Uses the DBMS_OUTPUT form whatever the check box says. The block is built and checked first, so
// a refused value is reported before any question about recompiling.
void kxPLSQLrun::RunDebug()
{
    const wxString block = BuildPLSQLstring(0);
    // BuildPLSQLstring puts refused values in front as "-- reason" lines. The first line without
    // its three leading characters is the reason to log, so "-- bad date" becomes "bad date".
    if (block.StartsWith("--")) {
        Log(Message::Error, Now() + " " + block.BeforeFirst('\n').Mid(3));
        return;
    }
    try {
        if (AskCompile(m_object) == wxID_CANCEL)
            return;
    } catch (const kxConnection::exception& e) {
        Log(Message::Error, Now() + " " + e);
        return;
    }
    if (!Starter()) {
        Log(Message::Information,
            wxString::Format(_("%s The PL/SQL debugger is not part of this build yet."), Now()));
        return;
    }
    Starter()(block);
}

// Uses the same text as the preview, with the output form set by the check box. Without an open
// tab it does nothing.
void kxPLSQLrun::SendSQL()
{
    const wxString block = BuildPLSQLstring(m_outputCheck->GetValue() ? 0 : 1);
    kxFrameHost* frame = ObjectsFrame();
    kxSessionNotebook* tab = frame ? frame->currentTab() : nullptr;
    if (!tab)
        return;
    tab->AddNewEditor(wxString(), wxString());
    // The frame's panel is asked for after the new editor is added, so that the text goes to the
    // new sheet. A panel of another class, or one without an editor, is left alone.
    if (kxPanelBase* sheet = dynamic_cast<kxPanelBase*>(frame->Panel()))
        if (TextCtrl* editor = sheet->GetEditor())
            editor->SetText(block);
}

// The path depends on the object's name and the routine's name, not on the overload, so overloads
// of one routine share a file. Without a valid selection the object's name serves for both.
wxString kxPLSQLrun::DefaultParameterPath() const
{
    const wxString entry = HasEntries() && m_entryCombo->GetSelection() >= 0 &&
                                   m_entryCombo->GetSelection() < static_cast<int>(m_entries.size())
                               ? m_entries[m_entryCombo->GetSelection()].objectName
                               : m_object.name;
    return DefaultParameterFile(Options::GetOption("ConfigPath"), m_object.name, entry);
}

// An empty path means the entry's default file. A failure is logged here and returned as false, so
// callers need not report it again.
bool kxPLSQLrun::SaveParameters(const wxString& path)
{
    EndCellEdit();
    ParameterSet set{m_object.owner, m_object.name, m_entryCombo->GetValue(), {}};
    for (int r = 0; r < m_paramGrid->GetNumberRows(); ++r)
        set.values.emplace_back(m_paramGrid->GetCellValue(r, COL_NAME),
                                m_paramGrid->GetCellValue(r, COL_VALUE));
    const wxString target = path.empty() ? DefaultParameterPath() : path;
    wxString error;
    if (WriteParameterSet(target, set, error))
        return true;
    Log(Message::Error, wxString::Format(_("%s The parameters were not saved to %s: %s"), Now(),
                                         target, error));
    return false;
}

// An empty path means the default file. A file that cannot be read changes nothing and is not
// reported, and names in it that the grid lacks are passed over.
void kxPLSQLrun::ReadParameters(const wxString& path)
{
    if (!HasEntries())
        return;
    ParameterValues values;
    if (!ReadParameterSet(path.empty() ? DefaultParameterPath() : path, values))
        return;
    for (const auto& [name, value] : values)
        SetParameterValue(name, value);
}

// Empties the values without restoring the initial ones. The open editor is closed first, or it
// could later write its old text back into a cleared cell.
void kxPLSQLrun::ResetParameters()
{
    EndCellEdit();
    for (int r = 0; r < m_paramGrid->GetNumberRows(); ++r)
        m_paramGrid->SetCellValue(r, COL_VALUE, wxString());
}

// Compares names exactly, including case, and sets each row that matches. False means that no row
// has the name.
bool kxPLSQLrun::SetParameterValue(const wxString& name, const wxString& value)
{
    bool found = false;
    for (int r = 0; r < m_paramGrid->GetNumberRows(); ++r) {
        if (m_paramGrid->GetCellValue(r, COL_NAME) == name) {
            m_paramGrid->SetCellValue(r, COL_VALUE, value);
            found = true;
        }
    }
    return found;
}

// Returns the first match. An empty result can mean an unknown name as well as an empty value.
wxString kxPLSQLrun::GetParameterValue(const wxString& name) const
{
    for (int r = 0; r < m_paramGrid->GetNumberRows(); ++r)
        if (m_paramGrid->GetCellValue(r, COL_NAME) == name)
            return m_paramGrid->GetCellValue(r, COL_VALUE);
    return wxString();
}

// Gives the text as displayed, so a cursor yields its caption and not its rows. The result is
// empty for an unknown name.
wxString kxPLSQLrun::ResultValue(const wxString& name) const
{
    wxPGProperty* p = m_resultGrid->GetPropertyByName(name);
    return p ? p->GetValueAsString() : wxString();
}

void kxPLSQLrun::Open()
{
    wxFileDialog dialog(this, _("Open File(s)"), Options::GetOption("Prefs.WorkingDirectory"),
                        wxString(), Options::GetOption("FileFilter"),
                        wxFD_OPEN | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() == wxID_OK)
        ReadParameters(dialog.GetPath());
}

// Proposes the object's name in lower case, passed through ParameterFileNamePart, with the
// extension .par.
void kxPLSQLrun::Save()
{
    wxFileDialog dialog(this, _("Save File As"), Options::GetOption("Prefs.WorkingDirectory"),
                        ParameterFileNamePart(m_object.name.Lower()) + ".par",
                        Options::GetOption("FileFilter"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() == wxID_OK)
        SaveParameters(dialog.GetPath());
}

// Toolbar and frame menu commands share this handler. Database errors not dealt with further down
// are logged here and do not escape into the event loop.
void kxPLSQLrun::OnTool(wxCommandEvent& event)
{
    try {
        switch (event.GetId()) {
        case ID_OPEN: Open(); break;
        case ID_SAVE: Save(); break;
        case ID_RESET: ResetParameters(); break;
        case ID_SQL: SendSQL(); break;
        case ID_RUN: case ID_FRAME_RUN: RunNormal(); break;
        case ID_RUNDEBUG: RunDebug(); break;
        default: break;  // "Open object from DB" does nothing
        }
    } catch (const kxConnection::exception& e) {
        Log(Message::Error, Now() + " " + e);
    }
}

// Returns to the parameter page first, so the user sees the new entry's rows.
void kxPLSQLrun::OnEntrySelected(wxCommandEvent& event)
{
    m_notebook->SetSelection(0);
    EntrySelected(event.GetSelection());
}

// Skip lets the notebook carry on with its own handling. Page 2 is the code preview by the order
// of AddPage in init, and its text is made anew on each visit, replacing what was there.
void kxPLSQLrun::OnTabChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (event.GetSelection() == 2 && m_previewEditor)
        m_previewEditor->SetText(BuildPLSQLstring(m_outputCheck->GetValue() ? 0 : 1));
}

// While the debugger is active the box is held ticked and locked. Afterwards it is only unlocked;
// the tick remains until the user removes it.
void kxPLSQLrun::OnOutputUpdateUI(wxUpdateUIEvent& event)
{
    if (DebuggerActive() && DebuggerActive()()) {
        event.Check(true);
        event.Enable(false);
    } else {
        event.Enable(true);
    }
}

void kxPLSQLrun::OnProfile(wxCommandEvent& event)
{
    m_commentLabel->Enable(event.IsChecked());
    m_commentText->Enable(event.IsChecked());
}

// Opens a returned cursor by its parameter name. A name that is unknown, or that belongs to an
// ordinary value, is ignored, as is a cursor already taken.
void kxPLSQLrun::ShowCursor(const wxString& name)
{
    auto* p = dynamic_cast<CursorProperty*>(m_resultGrid->GetPropertyByName(name));
    if (!p)
        return;
    kxQuery* query = p->Take();
    if (!query)
        return;
    try {
        ShowCursorPane(ObjectsFrame(), name, query);
    } catch (const kxConnection::exception& e) {
        Log(Message::Error, Now() + " " + e);
    }
    // Take made this method the owner, so the query is deleted after the pane has been shown and
    // also after a logged database error.
    delete query;
}

// The press posted by CursorProperty carries the name; for one without it the selected property is
// used.
void kxPLSQLrun::OnPropertyGridButtonClick(wxCommandEvent& event)
{
    wxString name = event.GetString();
    if (name.empty())
        if (wxPGProperty* selected = m_resultGrid->GetSelection())
            name = selected->GetName();
    ShowCursor(name);
}

// Does nothing more if the object already has a run window on the tab, or if there is no tab to
// put one in.
void OpenRunWindow(const kxObjectInfo& object)
{
    if (IsOpenedOnTab(CLASSINFO(kxPLSQLrun), object))
        return;
    kxFrameHost* frame = ObjectsFrame();
    kxSessionNotebook* tab = frame ? frame->currentTab() : nullptr;
    if (!tab)
        return;
    tab->AddNewEditor(new kxPLSQLrun(tab, -1, object));
}

// Makes OpenRunWindow the function that program runs go through, and registers the snippet pane
// along with it.
void RegisterRunWindow()
{
    RegisterProgramRunner(&OpenRunWindow);
    RegisterSnippetPane();
}
