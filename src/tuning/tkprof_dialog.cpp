/*
 * Lets the user choose trace files and tkprof options, then either copies the command lines or
 * runs them one after another. The controls hold the state: Settings takes a snapshot of them,
 * Commands checks it and builds one argument list per file, and OnOperation copies or runs the
 * lists. The password stays out of those lists and reaches only RunTkprof. Most options are kept
 * between uses in an INI file, read in the constructor and written after a copy or run.
 */
#include "tuning/tkprof_dialog.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include <algorithm>

#include "core/art.h"
#include "core/tool_tabs.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/run_program.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "tuning/dba_host.h"
#include "widgets/menu_tool_bar.h"
#include "widgets/window_fit.h"


// The SMON background process runs on the database server itself, so the machine of its session is
// the server's name.
const char kServerMachineQuery[] =
    "select MACHINE from v$session \nwhere upper(program) like '%(SMON)%' and type ='BACKGROUND'";
const char kTraceParameterQuery[] =
    "select name,value from v$parameter \nwhere name in ( 'user_dump_dest','timed_statistics','max_dump_file_size')\n";

// Both placeholders take the same view name, so PARAMETER looks for V_$PARAMETER and V$PARAMETER.
const char kServerViewVisibleQuery[] =
    "SELECT COUNT(*) FROM SYS.ALL_OBJECTS WHERE OWNER = 'SYS' AND OBJECT_NAME IN ('V_$%s', 'V$%s')";

wxIMPLEMENT_DYNAMIC_CLASS(kxTkprof, wxDialog);

// The Open tool and the "Local File" entry of its pulldown share ID_OPEN and so end in the same
// handler.
wxBEGIN_EVENT_TABLE(kxTkprof, wxDialog)
    EVT_MENU(ID_OPEN, kxTkprof::OpenLocalFile)
    EVT_TOOL(ID_OPEN, kxTkprof::OpenLocalFile)
    EVT_MENU(ID_FTP, kxTkprof::OpenFtp)
wxEND_EVENT_TABLE()

namespace {

wxString T(const char* text)
{
    return wxGetTranslation(text);
}

void Inform(wxWindow* parent, const char* text)
{
    wxMessageBox(T(text), T("Information"), wxOK | wxICON_INFORMATION, parent);
}

wxString Preference(kxDbaProgram program)
{
    return DbaHost().Program(program);
}

// argv as the toolkit wants it: wide texts ending in a null pointer.
struct ArgV {
    // The pointers lead into the object's own copy of the texts, so that copy must not change
    // while they are in use. A copied ArgV would still point into the texts of the first one.
    explicit ArgV(const std::vector<wxString>& argv) : texts(argv)
    {
        for (const wxString& t : texts)
            pointers.push_back(t.wc_str());
        // wxExecute takes no count and finds the end of the arguments by this null pointer.
        pointers.push_back(nullptr);
    }
    std::vector<wxString> texts;
    std::vector<const wchar_t*> pointers;
};

}  // namespace

// Runs one command and waits for it; the caller takes any result but 0 as a failure. With a
// password the program is started here and not through RunProgram, because it needs an environment
// of its own.
long RunTkprof(const std::vector<wxString>& argv, const wxString& password)
{
    if (password.empty()) {
        wxArrayString out, err;
        return RunProgram(argv, out, err);
    }
    if (argv.empty())
        return -1;
    ArgV args(argv);
    wxExecuteEnv env;
    // The map given to wxExecute replaces the child's whole environment. Without this copy the
    // program would start with the password variable alone and lose settings such as PATH.
    wxGetEnvMap(&env.env);
    // Set in the child's map only, so this program's own environment does not change and the
    // argument list stays free of the password.
    env.env["TKPROF_PASSWORD"] = password;
    // Silences the toolkit's own message about a failed start; OnOperation reports the failure
    // with the command line.
    wxLogNull quiet;
    // NOEVENTS keeps the windows from handling input during the wait, so the dialog cannot be used
    // or closed in the middle of a run. The call gives the exit code, or -1 if the program did not
    // start.
    return wxExecute(args.pointers.data(), wxEXEC_SYNC | wxEXEC_NOEVENTS, nullptr, &env);
}

kxTkprof::kxTkprof(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size,
                   long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog")
{
    // The controls come first, since all later steps use them. The sort list must be filled before
    // its best size is taken and before ReadIni, which ticks its lines by index.
    CreateWidget();
    for (const SortInfo& info : SortInfos)
        m_sorts->Append(T(info.description));
    // Every sort option readable whole; the dialog grows to hold its pages.
    m_sorts->SetMinSize(m_sorts->GetBestSize());
    GrowToFit(this);
    PopuldateServerInfo();
    ReadIni();
    for (int boxId : {ID_INSERT, ID_RECORD, ID_PRINT, ID_EXPLAIN, ID_USE_TABLE})
        Bind(wxEVT_CHECKBOX, &kxTkprof::OnCheckBoxClicked, this, boxId);
    Bind(wxEVT_MENU, &kxTkprof::OnListFilesRemoved, this, ID_REMOVE);
    Bind(wxEVT_BUTTON, &kxTkprof::OnCurrentUser, this, ID_CURRENT_USER);
    Bind(wxEVT_BUTTON, &kxTkprof::OnOperation, this, ID_COPY);
    Bind(wxEVT_BUTTON, &kxTkprof::OnOperation, this, ID_RUN);
    Bind(wxEVT_FILL_MENU, &kxTkprof::FillOpenPulldown, this, ID_PULLDOWN);
    m_files->Bind(wxEVT_RIGHT_DOWN, &kxTkprof::OnListboxRDown, this);
}

void kxTkprof::CreateWidget()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_book = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
    m_book->AddPage(CreateTracePanel(m_book), T("Trace Files"), true);
    m_book->AddPage(CreateOptionsPanel(m_book), T("Tkprof Options"));
    top->Add(m_book, 1, wxEXPAND | wxALL, 5);
    m_viewOutput = new wxCheckBox(this, wxID_ANY, T("View Output files When Finished"));
    m_viewOutput->SetValue(true);
    top->Add(m_viewOutput, 0, wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, T("&Cancel")), 0, wxALL, 4);
    buttons->Add(new wxButton(this, ID_COPY, T("Copy to Clipboard")), 0, wxALL, 4);
    buttons->Add(new wxButton(this, ID_RUN, T("Run Tkprof")), 0, wxALL, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizer(top);
}

// Builds the first page: what the server says about its trace settings, the list of trace files
// and the names of the files to write.
wxWindow* kxTkprof::CreateTracePanel(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, T("Server Information"));
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    // The order fixes the indexes of m_server: 0 machine, 1 timed statistics, 2 dump file size, 3
    // dump destination. PopuldateServerInfo writes to them by these numbers.
    const char* labels[] = {"Server running this DB:", "Timed Statistics:", "User Dump File Size:", "User Dump Dest:"};
    for (int i = 0; i < 4; ++i) {
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, T(labels[i])), 0, wxALIGN_CENTER_VERTICAL);
        m_server[i] = new wxTextCtrl(box->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxSize(i == 0 ? 150 : -1, -1), wxTE_READONLY);
        m_server[i]->Disable();
        grid->Add(m_server[i], 1, wxEXPAND);
    }
    box->Add(grid, 0, wxEXPAND | wxALL, 4);
    sizer->Add(box, 0, wxEXPAND | wxALL, 4);
    sizer->Add(new wxStaticText(page, wxID_ANY, T("Define Input and Output Files")), 0, wxALL, 4);

    auto* files = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* inputRow = new wxBoxSizer(wxHORIZONTAL);
    inputRow->Add(new wxStaticText(page, wxID_ANY, T("Input Files:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_openTools = new wxMenuToolBar(page, wxID_ANY);
    m_openTools->SetToolBitmapSize(wxSize(20, 20));
    m_openTools->AddTool(ID_OPEN, T("Open"), FrameBitmap("open", 20), T("Open"));
    m_openTools->AddMenuPulldownTool(ID_PULLDOWN, T("prior forward pages"),
                                     T("View list of pages viewed ahead of the current page."));
    // Realize comes after the last tool, since the tool bar takes up added tools only then.
    m_openTools->Realize();
    inputRow->Add(m_openTools, 0, wxALIGN_CENTER_VERTICAL);
    left->Add(inputRow, 0);
    m_files = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxSize(-1, 120), 0, nullptr,
                            wxLB_SINGLE | wxLB_HSCROLL);
    left->Add(m_files, 1, wxEXPAND | wxTOP, 4);
    files->Add(left, 1, wxEXPAND | wxALL, 4);

    auto* right = new wxFlexGridSizer(2, 4, 4);
    right->Add(new wxStaticText(page, wxID_ANY, T("Output file Extention:")), 0, wxALIGN_CENTER_VERTICAL);
    m_outputExt = new wxTextCtrl(page, wxID_ANY, "out");
    right->Add(m_outputExt, 1, wxEXPAND);
    m_insert = new wxCheckBox(page, ID_INSERT, T("Insert File Extention:"));
    right->Add(m_insert, 0, wxALIGN_CENTER_VERTICAL);
    m_insertExt = new wxTextCtrl(page, wxID_ANY, "_ins.sql");
    m_insertExt->Disable();
    right->Add(m_insertExt, 1, wxEXPAND);
    m_record = new wxCheckBox(page, ID_RECORD, T("Record File Extention:"));
    right->Add(m_record, 0, wxALIGN_CENTER_VERTICAL);
    m_recordExt = new wxTextCtrl(page, wxID_ANY, "_rec.sql");
    m_recordExt->Disable();
    right->Add(m_recordExt, 1, wxEXPAND);
    files->Add(right, 0, wxALL, 4);
    sizer->Add(files, 1, wxEXPAND);
    page->SetSizer(sizer);
    return page;
}

// Builds the second page, with the options on the left and the sort keys on the right. The sort
// list is still empty here; the constructor fills it from SortInfos.
wxWindow* kxTkprof::CreateOptionsPanel(wxWindow* parent)
{
    auto* page = new wxPanel(parent);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);

    auto* required = new wxStaticBoxSizer(wxVERTICAL, page, T("Set required options"));
    wxWindow* box = required->GetStaticBox();
    auto* printRow = new wxBoxSizer(wxHORIZONTAL);
    m_print = new wxCheckBox(box, ID_PRINT, T("List only the first 'integer' SQL statements [print=integer]"));
    printRow->Add(m_print, 0, wxALIGN_CENTER_VERTICAL);
    // Made at its own size: the toolkit lays out a page not shown yet at
    // the size its controls were made with, and a spin control narrower
    // than its text and buttons it cannot lay out.
    m_printNum = new wxSpinCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 0, 10000, 10);
    m_printNum->SetMinSize(wxSize(std::max(80, m_printNum->GetBestSize().x), -1));
    m_printNum->Disable();
    printRow->Add(m_printNum, 0, wxLEFT, 4);
    required->Add(printRow, 0, wxALL, 2);
    m_aggregate = new wxCheckBox(box, wxID_ANY, T("Aggregate multiple users of the same SQL text\n"));
    m_aggregate->SetToolTip(T(" [aggregate=yes|no]"));
    required->Add(m_aggregate, 0, wxALL, 2);
    m_sys = new wxCheckBox(box, wxID_ANY, T("List SQL statement runs as user SYS [sys=yes|no]"));
    required->Add(m_sys, 0, wxALL, 2);
    m_waits = new wxCheckBox(box, wxID_ANY, T("Record summary for any wait events [waits=yes|no]"));
    required->Add(m_waits, 0, wxALL, 2);
    m_explain = new wxCheckBox(box, ID_EXPLAIN, T("Connect to ORACLE and issue EXPLAIN PLAN"));
    auto* explainRow = new wxBoxSizer(wxHORIZONTAL);
    explainRow->Add(m_explain, 0, wxALIGN_CENTER_VERTICAL);
    m_currentUser = new wxButton(box, ID_CURRENT_USER, T("Current User/PW"));
    m_currentUser->Disable();
    explainRow->Add(m_currentUser, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 6);
    required->Add(explainRow, 0, wxALL, 2);
    // Login on the left, the plan table on the right, to fit the dialog.
    auto* login = new wxFlexGridSizer(4, 3, 3);
    login->Add(new wxStaticText(box, wxID_ANY, T("User Name:")), 0, wxALIGN_CENTER_VERTICAL);
    m_user = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1));
    login->Add(m_user);
    login->Add(new wxStaticText(box, wxID_ANY, T("Schema:")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    m_schema = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(110, -1));
    login->Add(m_schema);
    login->Add(new wxStaticText(box, wxID_ANY, T("Password:")), 0, wxALIGN_CENTER_VERTICAL);
    m_password = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1), wxTE_PASSWORD);
    login->Add(m_password);
    login->Add(new wxStaticText(box, wxID_ANY, T("Table:")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    m_table = new wxTextCtrl(box, wxID_ANY, "PLAN_TABLE", wxDefaultPosition, wxSize(110, -1));
    login->Add(m_table);
    login->Add(new wxStaticText(box, wxID_ANY, T("Database:")), 0, wxALIGN_CENTER_VERTICAL);
    m_database = new wxComboBox(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1));
    login->Add(m_database);
    m_useTable = new wxCheckBox(box, ID_USE_TABLE, T("Use this table for Explain Plan"));
    // The empty cell fills the third of the four columns, so the check box lands in the fourth,
    // under the schema and table fields.
    login->AddSpacer(0);
    login->Add(m_useTable, 0, wxALIGN_CENTER_VERTICAL);
    required->Add(login, 0, wxALL, 2);
    // Matches the unticked explain box. That choice is not saved, so the login fields are disabled
    // each time the dialog opens, until the box is ticked.
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_user, m_password, m_database, m_useTable, m_schema, m_table})
        w->Disable();
    sizer->Add(required, 0, wxEXPAND | wxALL, 4);

    auto* sortBox = new wxStaticBoxSizer(wxVERTICAL, page, T("Set of zero or more sort options [sort=]"));
    m_sorts = new wxCheckListBox(sortBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxLB_HSCROLL);
    m_sorts->SetToolTip(T("Not choosing any sort options will result in the file being sorted by execution order "
                          "of the SQL statement"));
    sortBox->Add(m_sorts, 1, wxEXPAND | wxALL, 2);
    sizer->Add(sortBox, 1, wxEXPAND | wxALL, 4);
    page->SetSizer(sizer);
    return page;
}

// Whether the session may read the server's view V$<name>: Oracle's public
// synonym names SYS.V_$<name>, which only users with the right see. A view
// the user may not read leaves its fields empty, with no error line before
// the dialog.
bool kxTkprof::CanReadServerView(kxConnection& session, const wxString& name)
{
    kxQuery query(&session, wxString::Format(kServerViewVisibleQuery, name, name));
    // The count comes back as one row even when nothing matches, so the text "0" means that the
    // view is not visible to this user.
    return !query.eof() && wxString(query.readValue()) != "0";
}

// Fills the server fields as far as the user's rights allow. The two views are tested separately,
// so the parameters can appear while the machine name stays empty.
void kxTkprof::PopuldateServerInfo()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        if (CanReadServerView(*session, "PARAMETER")) {
            kxQuery query(session, kTraceParameterQuery);
            while (!query.eof()) {
                // Name and value are read in the order of the select list; the name then decides
                // the field, so the order of the rows does not matter.
                const wxString name = query.readValue();
                const wxString value = query.readValue();
                if (name == "user_dump_dest")
                    m_server[3]->SetValue(value);
                else if (name == "timed_statistics")
                    m_server[1]->SetValue(value);
                else if (name == "max_dump_file_size")
                    m_server[2]->SetValue(value);
            }
        }
        if (!CanReadServerView(*session, "SESSION"))
            return;
        kxQuery machines(session, kServerMachineQuery);
        // Should several rows come back, the last machine name is the one that stays.
        while (!machines.eof())
            m_server[0]->SetValue(wxString(machines.readValue()));
    } catch (const kxConnection::exception& e) {
        LogSessionError(wxString::Format(T("ERROR : %s"), wxString(e)));
    }
}

wxString kxTkprof::IniPath() const
{
    // A separator is added only where it is missing: "/home/cfg" and "/home/cfg/" both give
    // "/home/cfg/TRACE.INI". An empty option leaves the bare file name.
    wxString folder = DbaHost().Option("ConfigPath");
    if (!folder.empty() && !folder.EndsWith("/"))
        folder += "/";
    return folder + "TRACE.INI";
}

// Each entry has its own default, so a missing or incomplete file still gives a usable dialog. The
// defaults repeat those of TkprofSettings and should be changed together with them.
void kxTkprof::ReadIni()
{
    wxFileConfig ini(wxEmptyString, wxEmptyString, IniPath(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    ini.SetPath("/Settings");
    m_outputExt->SetValue(ini.Read("OutputExt", "out"));
    m_insert->SetValue(ini.ReadBool("InsertFile", false));
    m_insertExt->SetValue(ini.Read("InsertExt", "_ins.sql"));
    m_record->SetValue(ini.ReadBool("RecordFile", false));
    m_recordExt->SetValue(ini.Read("RecordExt", "_rec.sql"));
    m_print->SetValue(ini.ReadBool("Print", false));
    m_printNum->SetValue(static_cast<int>(ini.ReadLong("PrintNum", 10)));
    m_aggregate->SetValue(ini.ReadBool("Aggregate", false));
    m_sys->SetValue(ini.ReadBool("Sys", false));
    m_waits->SetValue(ini.ReadBool("Waits", false));
    kxConnection* session = CurrentSession();
    // The connected user is only the default; a schema saved earlier takes precedence.
    m_schema->SetValue(ini.Read("Schema", session ? session->GetUser() : wxString()));
    m_table->SetValue(ini.Read("Table", "PLAN_TABLE"));
    // The saved choices are found by key and not by position, so they survive a new order of
    // SortInfos.
    for (unsigned i = 0; i < 23; ++i)
        m_sorts->Check(i, ini.ReadBool(SortInfos[i].key, false));
    m_viewOutput->SetValue(ini.ReadBool("ViewOutput", true));
}

// Must write the same names that ReadIni reads. User, password, database and the two explain
// choices are left out, so no login data gets into the file.
void kxTkprof::WriteIni()
{
    // The entries go to disk when this object is destroyed at the end of the function.
    wxFileConfig ini(wxEmptyString, wxEmptyString, IniPath(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    ini.SetPath("/Settings");
    ini.Write("OutputExt", m_outputExt->GetValue());
    // Flags are stored as the numbers 1 and 0, the form that ReadBool understands.
    ini.Write("InsertFile", m_insert->GetValue() ? 1L : 0L);
    ini.Write("InsertExt", m_insertExt->GetValue());
    ini.Write("RecordFile", m_record->GetValue() ? 1L : 0L);
    ini.Write("RecordExt", m_recordExt->GetValue());
    ini.Write("Print", m_print->GetValue() ? 1L : 0L);
    ini.Write("PrintNum", static_cast<long>(m_printNum->GetValue()));
    ini.Write("Aggregate", m_aggregate->GetValue() ? 1L : 0L);
    ini.Write("Sys", m_sys->GetValue() ? 1L : 0L);
    ini.Write("Waits", m_waits->GetValue() ? 1L : 0L);
    ini.Write("Schema", m_schema->GetValue());
    ini.Write("Table", m_table->GetValue());
    for (unsigned i = 0; i < 23; ++i)
        ini.Write(SortInfos[i].key, m_sorts->IsChecked(i) ? 1L : 0L);
    ini.Write("ViewOutput", m_viewOutput->GetValue() ? 1L : 0L);
}

// Copies the controls into a plain structure, so the checks and the command building need no
// windows. Fields are copied even when their box is off; the builders look at the flags.
TkprofSettings kxTkprof::Settings() const
{
    TkprofSettings s;
    s.outputExt = m_outputExt->GetValue();
    s.insertFile = m_insert->GetValue();
    s.insertExt = m_insertExt->GetValue();
    s.recordFile = m_record->GetValue();
    s.recordExt = m_recordExt->GetValue();
    s.print = m_print->GetValue();
    s.printNum = m_printNum->GetValue();
    s.aggregate = m_aggregate->GetValue();
    s.sys = m_sys->GetValue();
    s.waits = m_waits->GetValue();
    s.explain = m_explain->GetValue();
    s.user = m_user->GetValue();
    s.database = m_database->GetValue();
    s.useTable = m_useTable->GetValue();
    s.schema = m_schema->GetValue();
    s.table = m_table->GetValue();
    // The vector starts with 23 entries, so each index of this loop exists in it.
    for (unsigned i = 0; i < 23; ++i)
        s.sorts[i] = m_sorts->IsChecked(i);
    return s;
}

wxString kxTkprof::BuildOptions()
{
    return BuildOptionsText(Settings());
}

// Ticking explain opens the login fields, but schema and table also need the use-table box. When
// explain goes off, all of them are disabled and keep their content.
void kxTkprof::EnableExplainFields()
{
    const bool on = m_explain->GetValue();
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_currentUser, m_user, m_password, m_database, m_useTable})
        w->Enable(on);
    m_schema->Enable(on && m_useTable->GetValue());
    m_table->Enable(on && m_useTable->GetValue());
}

void kxTkprof::OnCheckBoxClicked(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_INSERT:
        m_insertExt->Enable(m_insert->GetValue());
        break;
    case ID_RECORD:
        m_recordExt->Enable(m_record->GetValue());
        break;
    case ID_PRINT:
        m_printNum->Enable(m_print->GetValue());
        break;
    case ID_EXPLAIN:
        EnableExplainFields();
        break;
    case ID_USE_TABLE:
        // The explain box need not be tested: while it is off this box is disabled and cannot be
        // clicked.
        m_schema->Enable(m_useTable->GetValue());
        m_table->Enable(m_useTable->GetValue());
        break;
    }
}

// Copies the login of the current session over whatever was typed. Without a session the fields
// keep their content.
void kxTkprof::OnCurrentUser(wxCommandEvent&)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    m_user->SetValue(session->GetUser());
    m_password->SetValue(session->GetPassword());
    m_database->SetValue(session->GetConnectString());
}

void kxTkprof::OpenLocalFile(wxCommandEvent&)
{
    const wxString folder = DbaHost().Option("Prefs.TraceDirectory");
    wxFileDialog dialog(this, T("Open File(s)"), folder, wxEmptyString,
                        T("Trace files (*.trc)|*.trc|All files (*.*)|*.*"),
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxArrayString paths;
    dialog.GetPaths(paths);
    // The chosen files are added to those already listed. A file chosen twice is listed twice and
    // gets two commands.
    for (const wxString& path : paths)
        m_files->Append(path);
    // The option is written only when the user ended in another folder, which spares a save for
    // each use.
    if (dialog.GetDirectory() != folder)
        DbaHost().SaveOption("Prefs.TraceDirectory", dialog.GetDirectory());
}

void kxTkprof::FillOpenPulldown(wxCommandEvent& event)
{
    auto* menu = static_cast<wxMenu*>(event.GetClientData());
    // The menu is filled on its first opening only; without the count test the two entries would
    // be added again each time.
    if (!menu || menu->GetMenuItemCount() > 0)
        return;
    menu->Append(ID_OPEN, T("Local File"));
    menu->Append(ID_FTP, T("Ftp Client"));
}

// Only starts the configured FTP client. A file fetched with it still has to be added to the list
// through Open.
void kxTkprof::OpenFtp(wxCommandEvent&)
{
    const wxString program = Preference(kxDbaProgram::FtpClient);
    if (program.empty()) {
        Inform(this, "In order to using Ftp Client, the exe must setup.\nGoto Menu View->Options, Choose Ftp Client");
        return;
    }
    if (!StartProgram({program}))
        wxLogError(T("Execution of '%s' failed."), program);
}

void kxTkprof::OnListboxRDown(wxMouseEvent& event)
{
    event.Skip();
    // The menu appears only over an entry; a click in the empty part of the list opens nothing.
    const int hit = m_files->HitTest(event.GetPosition());
    if (hit == wxNOT_FOUND)
        return;
    wxMenu menu;
    menu.Append(ID_REMOVE, T("Remove"));
    PopupMenu(&menu, m_files->GetPosition() + event.GetPosition());
}

void kxTkprof::OnListFilesRemoved(wxCommandEvent&)
{
    const int selected = m_files->GetSelection();
    if (selected != wxNOT_FOUND)
        m_files->Delete(selected);
}

// Gives one argument list per trace file, or no list at all when something is missing. The user
// has then already been told, so the caller just stops.
std::vector<std::vector<wxString>> kxTkprof::Commands(bool run)
{
    if (m_files->GetCount() == 0) {
        Inform(this, "Please select the Trace files");
        return {};
    }
    // Taken once and used for all files, so the commands differ only in their file names.
    const TkprofSettings settings = Settings();
    const wxString problem = CheckTkprofSettings(settings);
    if (!problem.empty()) {
        wxMessageBox(problem, T("Information"), wxOK | wxICON_INFORMATION, this);
        return {};
    }
    wxString program = Preference(kxDbaProgram::Tkprof);
    if (program.empty()) {
        // A run needs the configured program. Text for the clipboard does not, and falls back to
        // the plain name "tkprof".
        if (run) {
            Inform(this, "In order to using TKProf, the exe must setup.\nGoto Menu View->Options, Choose Oracle "
                         "Tkprof EXE");
            return {};
        }
        program = "tkprof";
    }
    // Asked before anything runs, so that a missing editor does not show up only after the work is
    // done. It applies to copying as well while the view box is ticked.
    if (m_viewOutput->GetValue() && Preference(kxDbaProgram::TextEditor).empty()) {
        Inform(this, "In order to view TKProf output, the Text Editor must setup.\nGoto Menu View->Options, Choose "
                     "Text Editor");
        return {};
    }
    std::vector<std::vector<wxString>> commands;
    for (unsigned i = 0; i < m_files->GetCount(); ++i)
        commands.push_back(TkprofCommand(program, m_files->GetString(i), settings));
    return commands;
}

void kxTkprof::OnOperation(wxCommandEvent& event)
{
    const bool run = event.GetId() == ID_RUN;
    const auto commands = Commands(run);
    if (commands.empty())
        return;
    if (!run) {
        m_copied.clear();
        // One command per line. The password is not part of argv, so it does not get into the
        // clipboard text.
        for (const auto& argv : commands)
            m_copied += CommandLineText(argv) + "\n";
        const bool opened = wxTheClipboard->Open();
        if (!opened)
            wxMessageBox(T("Cannot open clipboard"), T("Error"), wxOK | wxICON_WARNING, this);
        if (opened) {
            // The clipboard takes over the data object, so it is not deleted here.
            if (!wxTheClipboard->SetData(new wxTextDataObject(m_copied)))
                wxMessageBox(T("Cannot write to clipboard"), T("Error"), wxOK | wxICON_WARNING, this);
            // Close belongs to a successful Open only, and is reached even if SetData failed.
            wxTheClipboard->Close();
        }
    } else {
        wxString password;
        // A password is used only for explain; otherwise it stays empty and RunTkprof takes its
        // plain way. Trailing blanks are cut, so a password of blanks counts as none.
        if (m_explain->GetValue()) {
            password = m_password->GetValue();
            password.Trim(true);
        }
        const wxString viewer = Preference(kxDbaProgram::TextEditor);
        wxBusyCursor busy;
        // Each run ends before the next begins. A failure is logged and the loop goes on, so one
        // bad trace file does not stop the others.
        for (const auto& argv : commands) {
            if (RunTkprof(argv, password) != 0)
                wxLogError(T("Execution of '%s' failed."), CommandLineText(argv));
            // argv[2] is the output file, by the order of the arguments in TkprofCommand.
            if (m_viewOutput->GetValue() && !StartProgram({viewer, argv[2]}))
                wxLogError(T("Execution of '%s' failed."), CommandLineText({viewer, argv[2]}));
        }
    }
    // Reached after a copy or a run, even if a command failed. Cancel and a refused check leave
    // the saved settings as they were.
    WriteIni();
}

// Ties the dialog to frame command 6099. It lives only for the length of the call, so each opening
// starts from the saved settings and an empty file list.
void RegisterTkprofCommand()
{
    RegisterFrameCommand(6099, [](wxWindow* frame) {
        kxTkprof dialog(frame, -1, T("Tkprof Shell"), wxDefaultPosition, wxSize(671, 510),
                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        dialog.ShowModal();
    });
}
