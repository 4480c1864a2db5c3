/*
 * Runs the tab in which a statement is explained and saved plans are browsed. Both routes meet in
 * the same output: OnGenerate writes a plan under a statement id and SelectCell picks an id
 * already saved, and each then has the tree and GenerateXPlanOutput read the rows back by that id.
 * The owner and table fields are shared state, read again through PlanTableName for every
 * statement, so editing them redirects the next action. Plans live in the database while the
 * explained text lives in the history file, and the statement id is the only link between them.
 */
#include "tuning/explain_panel.h"

#include <algorithm>

#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include "core/art.h"
#include "core/tool_tabs.h"
#include "db/connection.h"
#include "db/query.h"
#include "diff/diff_text_ctrl.h"
#include "editor/text_ctrl.h"
#include "grid/grid.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "tuning/dba_host.h"
#include "tuning/plan_tree.h"
#include "widgets/menu_tool_bar.h"
#include "worksheet/data_grid.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/sql_window.h"

// Creation by class name goes through the default constructor, which leaves every control pointer
// null until init() runs.
wxIMPLEMENT_DYNAMIC_CLASS(kxExplainPanel, kxPanelBase);

wxBEGIN_EVENT_TABLE(kxExplainPanel, kxPanelBase)
    EVT_BUTTON(ID_CREATE_TABLE, kxExplainPanel::OnCreateTable)
    EVT_BUTTON(ID_GENERATE, kxExplainPanel::OnGenerate)
    EVT_BUTTON(ID_REFRESH, kxExplainPanel::OnRefresh)
    EVT_BUTTON(ID_DELETE, kxExplainPanel::OnDelete)
    EVT_BUTTON(ID_FLIP, kxExplainPanel::OnFlip)
    EVT_MENU(ID_SAVE, kxExplainPanel::OnSave)
    EVT_MENU(ID_PRINT, kxExplainPanel::OnPrint)
    EVT_COMBOBOX(ID_FORMAT, kxExplainPanel::OnXPlanFormat)
wxEND_EVENT_TABLE()

namespace {

wxString T(const char* text)
{
    return wxGetTranslation(text);
}

}  // namespace

// The order matters: init() creates the controls, InitINI() puts the remembered owner, table and
// split into them, and InitValue() queries the table those fields then name. The false asks for
// the grid's column headings without rows.
kxExplainPanel::kxExplainPanel(wxWindow* parent, int id, const COMMOM::kxObjectInfo& info)
    : kxPanelBase(parent, id, info)
{
    init();
    InitINI();
    InitValue(false);
    m_input->SetSelection(0);
}

// The settings are read from the controls, which still exist here because the base class destroys
// child windows later.
kxExplainPanel::~kxExplainPanel()
{
    WriteINI();
}

void kxExplainPanel::init()
{
    // Laid out at the notebook's size from the start: at no size at all the
    // notebooks inside would be squeezed below their tabs.
    if (GetParent())
        SetSize(GetParent()->GetClientSize());
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_mainSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, GetClientSize(),
                                          wxSP_3D | wxSP_LIVE_UPDATE);
    m_mainSplitter->SetMinimumPaneSize(100);

    // Input: the statement to explain, and the plans saved so far.
    m_input = new wxNotebook(m_mainSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
    auto* generate = new wxPanel(m_input);
    auto* genSizer = new wxBoxSizer(wxVERTICAL);
    m_sqlEditor = new TextCtrl(generate, ObjectsFrame(), wxBORDER_SUNKEN);
    genSizer->Add(m_sqlEditor, 1, wxEXPAND | wxALL, 5);
    auto* fields = new wxPanel(generate, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    auto* rows = new wxFlexGridSizer(3, 1, 2, 2);
    rows->AddGrowableCol(0);
    const int nameWidth = fields->GetTextExtent("Z").GetWidth() * 30;

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    row1->Add(new wxStaticText(fields, wxID_ANY, T("Stmt Id:   ")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_stmtId = new wxTextCtrl(fields, wxID_ANY);
    row1->Add(m_stmtId, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_overwrite = new wxCheckBox(fields, wxID_ANY, T("Overwrite Previous"));
    m_overwrite->SetValue(true);
    row1->Add(m_overwrite, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    rows->Add(row1, 0, wxEXPAND);

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    row2->Add(new wxStaticText(fields, wxID_ANY, T("Comment:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_comment = new wxTextCtrl(fields, wxID_ANY);
    row2->Add(m_comment, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row2->Add(new wxButton(fields, ID_GENERATE, T("&Generate")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    rows->Add(row2, 0, wxEXPAND);

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    row3->Add(new wxStaticText(fields, wxID_ANY, T("Owner:   ")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_owner = new wxTextCtrl(fields, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(nameWidth, -1));
    m_owner->SetMaxLength(30);
    row3->Add(m_owner, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row3->Add(new wxStaticText(fields, wxID_ANY, T("Name:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_table = new wxTextCtrl(fields, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(nameWidth, -1));
    row3->Add(m_table, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row3->Add(new wxButton(fields, ID_CREATE_TABLE, T("Create Table")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    rows->Add(row3, 0, wxEXPAND);
    fields->SetSizer(rows);
    genSizer->Add(fields, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    generate->SetSizer(genSizer);
    m_input->AddPage(generate, T("Generate Plans"), true);

    auto* browse = new wxPanel(m_input);
    auto* browseSizer = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* flip = new wxBitmapButton(browse, ID_FLIP, FrameBitmap("flip", 16));
    flip->SetToolTip(T("Flip from layout"));
    buttons->Add(flip, 0, wxALL, 3);
    buttons->Add(new wxButton(browse, ID_REFRESH, T("Refresh")), 0, wxALL, 3);
    buttons->Add(new wxButton(browse, ID_DELETE, T("Delete Plan")), 0, wxALL, 3);
    browseSizer->Add(buttons, 0);
    m_browseSplitter = new wxSplitterWindow(browse, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            wxSP_3D | wxSP_LIVE_UPDATE);
    m_browseSplitter->SetMinimumPaneSize(100);
    m_grid = new kxDataGrid(m_browseSplitter, ID_GRID);
    // The grid's event is bound here and not in the event table above, because it comes from the
    // grid's own event class.
    m_grid->Bind(vzgrid::wxEVT_GRID_SELECT_CELL, &kxExplainPanel::SelectCell, this);
    m_sqlViewer = new TextCtrl(m_browseSplitter, ObjectsFrame());
    m_browseSplitter->SplitHorizontally(m_grid, m_sqlViewer);
    browseSizer->Add(m_browseSplitter, 1, wxEXPAND);
    browse->SetSizer(browseSizer);
    m_input->AddPage(browse, T("Browse Saved Plans"));

    // Output: the plan as a tree and as DBMS_XPLAN text.
    m_output = new wxAuiNotebook(m_mainSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_NB_BOTTOM | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
    m_output->SetArtProvider(new wxAuiSimpleTabArt);
    m_tree = new kxPlanTree(m_output, ID_TREE, wxDefaultPosition, wxSize(100, 100), wxTR_HAS_BUTTONS);
    m_output->AddPage(m_tree, T("Default"), true);
    auto* xplanPage = new wxPanel(m_output);
    auto* xplanSizer = new wxBoxSizer(wxVERTICAL);
    m_xplanTools = new wxMenuToolBar(xplanPage, wxID_ANY);
    m_xplanTools->SetToolBitmapSize(wxSize(24, 24));
    m_xplanTools->AddTool(ID_SAVE, T("Save"), FrameBitmap("save", 24), T("Save(Ctrl-S)"));
    m_xplanTools->AddTool(ID_PRINT, T("Print"), FrameBitmap("print", 24), T("Print(Ctrl-P)"));
    m_xplanTools->AddSeparator();
    const wxString formats[] = {T("Basic"), T("Typical"), T("Serial"), T("All")};
    m_format = new wxComboBox(m_xplanTools, ID_FORMAT, formats[1], wxDefaultPosition, wxSize(200, -1), 4,
                              formats, wxCB_READONLY);
    m_xplanTools->AddControl(m_format);
    m_xplanTools->Realize();
    xplanSizer->Add(m_xplanTools, 0, wxEXPAND | wxALL, 1);
    m_xplan = new DiffTextCtrl(xplanPage, wxID_ANY, 0);
    xplanSizer->Add(m_xplan, 1, wxEXPAND);
    xplanPage->SetSizer(xplanSizer);
    m_output->AddPage(xplanPage, T("XPlan"));

    m_mainSplitter->SplitHorizontally(m_input, m_output, 350);
    // In a short window (the output pane open below) 350 pixels would leave
    // the plan two rows: until the user moves the sash, half the height
    // stays for the plan.
    m_placedSash = 350;
    // The sash is moved only while it still stands where this panel last put it; a sash the user
    // dragged no longer matches m_placedSash and is left alone. At height 600, 600 - 350 = 250 is
    // less than 300, so the sash goes to 300; at 800 the plan keeps 450 and the sash stays at 350;
    // at 300 the lower limit of 200 applies.
    m_mainSplitter->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        const int height = event.GetSize().GetHeight();
        if (height <= 200 || m_mainSplitter->GetSashPosition() != m_placedSash)
            return;
        m_placedSash = height - 350 < height / 2 ? std::max(height / 2, 200) : 350;
        m_mainSplitter->SetSashPosition(m_placedSash);
    });
    top->Add(m_mainSplitter, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);

    // These are starting values only; InitINI() may replace both with the remembered ones.
    kxConnection* session = CurrentSession();
    m_owner->SetValue(session ? session->GetUser() : wxString());
    m_table->SetValue("PLAN_TABLE");
}

// Follows the input notebook: page 1 is the saved plans with their viewer, and any other state
// gives the statement editor.
TextCtrl* kxExplainPanel::GetEditor()
{
    if (m_input && m_input->GetSelection() == 1)
        return m_sqlViewer;
    return m_sqlEditor;
}

void kxExplainPanel::SetSQL(const wxString& sql, int caretLine)
{
    m_sqlEditor->SetText(sql);
    m_sqlEditor->GotoLine(std::min(std::max(caretLine, 0), m_sqlEditor->GetLineCount() - 1));
    wxCommandEvent click(wxEVT_BUTTON, ID_GENERATE);
    click.SetEventObject(this);
    GetEventHandler()->ProcessEvent(click);
}

// Names cannot be bound as parameters and are pasted into the SQL text, so every method that
// builds such a statement passes through here first. Both outputs are filled even when the answer
// is false.
bool kxExplainPanel::PlanTableName(wxString& owner, wxString& table) const
{
    owner = m_owner->GetValue();
    table = m_table->GetValue();
    if (IsPlainIdentifier(owner) && IsPlainIdentifier(table))
        return true;
    LogSessionError(wxString::Format(T("Plan table %s.%s: owner and name must be plain names (letters, digits, "
                                       "_, $ and #, beginning with a letter)"),
                                     owner, table));
    return false;
}

// A slash is added only where the folder lacks one: "/conf" gives "/conf/PLAN_HISTORY.INI". With
// no folder set, the bare file name remains.
PlanHistory kxExplainPanel::History() const
{
    wxString folder = DbaHost().Option("ConfigPath");
    if (!folder.empty() && !folder.EndsWith("/"))
        folder += "/";
    return PlanHistory{folder + "PLAN_HISTORY.INI"};
}

// The names are upper-cased because Oracle stores unquoted names that way, so "plan_table" finds
// PLAN_TABLE. An object of any type with that name counts, as long as the session may see it.
// False also stands for no session, a refused name or a logged error.
bool kxExplainPanel::IsPlanTableExists()
{
    wxString owner, table;
    kxConnection* session = CurrentSession();
    if (!session || !PlanTableName(owner, table))
        return false;
    try {
        kxValueList values{kxWValue(owner.Upper()), kxWValue(table.Upper())};
        kxQuery query(session,
                      "SELECT count(*) FROM SYS.ALL_OBJECTS WHERE owner = :owner<char[31]> AND object_name = "
                      ":oname<CHAR[31]>",
                      values);
        return !query.eof() && query.readValue().toInt() > 0;
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    return false;
}

// Failure is only logged, not returned. OnGenerate carries on regardless and is stopped by its
// next statement on the table.
void kxExplainPanel::CreatePlanTable()
{
    wxString owner, table;
    kxConnection* session = CurrentSession();
    if (!session || !PlanTableName(owner, table))
        return;
    try {
        std::vector<kxWValue> none;
        session->execute(CreatePlanTableStatement(owner, table), none);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// Constructing the query is all that happens when `read` is empty, which is how the DELETE is run.
// An exception thrown while `read` takes values is caught here as well, so callers need no handler
// of their own.
bool kxExplainPanel::OnPlanRows(const char* format, const wxString& id, const std::function<void(kxQuery&)>& read)
{
    wxString owner, table;
    kxConnection* session = CurrentSession();
    if (!session || !PlanTableName(owner, table))
        return false;
    try {
        kxValueList values{kxWValue(id)};
        kxQuery query(session, wxString::Format(format, owner, table), values);
        if (read)
            read(query);
        return true;
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    return false;
}

// An error leaves `found` false, so false means "not seen" and not "certainly absent".
bool kxExplainPanel::IsStatementExists(const wxString& id)
{
    bool found = false;
    OnPlanRows("SELECT COUNT(*) FROM %s.%s WHERE STATEMENT_ID = :ID<CHAR[31]>", id,
               [&](kxQuery& query) { found = !query.eof() && query.readValue().toInt() > 0; });
    return found;
}

// True means the statement ran, even if no row had this id; OnGenerate relies on that when the id
// is new.
bool kxExplainPanel::DeletePlanStatement(const wxString& id)
{
    return OnPlanRows("DELETE %s.%s WHERE STATEMENT_ID = :ID<CHAR[31]>", id, nullptr);
}

// Reads the rows already stored under the id and explains nothing anew, so it can be repeated with
// another format. The old text is cleared first, so a failure leaves an empty page and not the
// plan of another statement. The format label is upper-cased for the server: "Typical" is sent as
// "TYPICAL".
void kxExplainPanel::GenerateXPlanOutput(const wxString& id)
{
    m_xplan->ClearAll();
    wxString owner, table;
    kxConnection* session = CurrentSession();
    if (!session || !PlanTableName(owner, table))
        return;
    const wxString sql =
        "SELECT * FROM TABLE(SYS.DBMS_XPLAN.DISPLAY(:tab<char[65]>, :id<char[31]>, :fmt<char[31]>))";
    try {
        kxValueList values{kxWValue(owner + "." + table), kxWValue(id), kxWValue(m_format->GetValue().Upper())};
        kxQuery query(session, sql, values);
        wxString text;
        // Values arrive one by one, across the columns and then on to the next row. The first
        // column is the line of text; the others are read and dropped so that the next turn starts
        // on a new row. With three columns, that is one value kept and two skipped.
        while (!query.eof()) {
            text += wxString(query.readValue()) + "\n";
            for (int c = 1; c < query.columns(); ++c)
                query.readValue();
        }
        m_xplan->AppendText(text);
    } catch (const kxConnection::exception& e) {
        LogSessionInfo(sql);
        LogSessionError(e);
    }
}

// The grid has no table until InitValue() has succeeded once.
void kxExplainPanel::ClearGrid()
{
    if (auto* table = m_grid->getDataGridTable())
        table->Clear();
}

// Builds a new query and grid table on every call, so changed owner and table fields take effect.
// With rows wanted the existence check is skipped, and a missing table shows up as a logged error,
// which suits a list the user asked for.
void kxExplainPanel::InitValue(bool withRows)
{
    wxString owner, table;
    kxConnection* session = CurrentSession();
    if (!session || !PlanTableName(owner, table))
        return;
    // A new tab on a schema without a plan table has nothing to list yet:
    // the question to create one comes with the first plan, not an error.
    if (!withRows && !IsPlanTableExists())
        return;
    try {
        auto* query = new kxQuery(session, SavedPlansQuery(owner, table, withRows));
        auto* gridTable = new kxDataGridTable(query);
        gridTable->SetEditable(false);
        m_grid->SetTable(gridTable, true, vzgrid::wxGrid::wxGridSelectCells);
        m_grid->EnableEditing(false);
        m_grid->fetchData();
        gridTable->setFetchAllRecords(true);
        gridTable->fetchAll();
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// The splitter refuses to split while it is already split, so it is taken apart first. Unsplitting
// hides the pane it removes, hence the two Show() calls. The sash is worked out from the parent's
// width, as this runs from the constructor before the inner splitter has its final size: a parent
// 1000 wide gives 500.
void kxExplainPanel::SplitBrowse(wxSplitMode mode)
{
    if (m_browseSplitter->IsSplit())
        m_browseSplitter->Unsplit();
    m_grid->Show();
    m_sqlViewer->Show();
    int extent = GetParent() ? GetParent()->GetSize().GetWidth() : GetSize().GetWidth();
    if (mode == wxSPLIT_VERTICAL)
        m_browseSplitter->SplitVertically(m_grid, m_sqlViewer, extent / 2);
    else
        m_browseSplitter->SplitHorizontally(m_grid, m_sqlViewer, extent / 2);
}

// An owner missing from the file leaves the session's user, set by init(), in the field. The value
// 2 is wxSPLIT_VERTICAL, as WriteINI() stores the splitter's mode as a number; anything else,
// including the 0 read from a new file, means one pane above the other.
void kxExplainPanel::InitINI()
{
    const PlanHistory history = History();
    const wxString owner = history.ReadSetting("OWNER", wxString());
    if (!owner.empty())
        m_owner->SetValue(owner);
    m_table->SetValue(history.ReadSetting("PLANTABLE", wxString("PLAN_TABLE")));
    SplitBrowse(history.ReadSetting("Browse.Splitter", 0L) == 2 ? wxSPLIT_VERTICAL : wxSPLIT_HORIZONTAL);
}

// A panel made by the default constructor never had its controls created and has nothing to save.
void kxExplainPanel::WriteINI()
{
    if (!m_owner)
        return;
    History().WriteSettings(m_owner->GetValue(), m_table->GetValue(),
                            static_cast<long>(m_browseSplitter->GetSplitMode()));
}

wxString kxExplainPanel::ReadINIHistory(const wxString& id)
{
    return History().Read(id);
}

void kxExplainPanel::WriteINIHistory(const wxString& id, const wxString& sql)
{
    History().Write(id, sql);
}

void kxExplainPanel::DeleteINIHistory(const wxString& id)
{
    History().Delete(id);
}

// The names are checked first because IsPlanTableExists() answers false for a refused name too,
// which would otherwise lead on to CreatePlanTable().
void kxExplainPanel::OnCreateTable(wxCommandEvent&)
{
    wxString owner, table;
    if (!PlanTableName(owner, table))
        return;
    if (IsPlanTableExists()) {
        LogSessionError(wxString::Format(T("Table %s already exists"), table));
        return;
    }
    CreatePlanTable();
}

// Everything that can refuse comes before EXPLAIN PLAN: names, statement, table, then the id. The
// statement is chosen before the table is asked about, so no table is created for a text with
// nothing to explain.
void kxExplainPanel::OnGenerate(wxCommandEvent&)
{
    wxString owner, table;
    kxConnection* session = CurrentSession();
    if (!session || !PlanTableName(owner, table))
        return;
    // A text of several statements reached the server as one, which planned
    // nothing and said nothing.
    const wxString text = m_sqlEditor->GetText();
    wxString why;
    const wxString sql = StatementToExplain(text, m_sqlEditor->GetCurrentLine(), why);
    if (sql.empty()) {
        LogSessionError(why);
        return;
    }
    if (!IsPlanTableExists()) {
        if (wxMessageBox(T("Plan table does not exist. Create It ?"), T("Confirm"), wxYES_NO | wxYES_DEFAULT,
                         this) != wxYES)
            return;
        CreatePlanTable();
    }
    // The generated id is put into the field as well, because OnXPlanFormat() reads it from there
    // to show the same plan again.
    wxString id = m_stmtId->GetValue();
    if (id.empty()) {
        id = TimeStatementId(wxDateTime::Now());
        m_stmtId->SetValue(id);
    }
    // EXPLAIN PLAN adds rows and never replaces any, so two runs under one id would mix their
    // plans. Either the old rows go first or an id in use is refused. A failed delete ends the
    // run, its error already logged.
    if (m_overwrite->GetValue()) {
        if (!DeletePlanStatement(id))
            return;
    } else if (IsStatementExists(id)) {
        LogSessionError(T("This statement ID already exists in this plan table.Please enter a unique statement ID "
                          "or check \"overwrite previous\""));
        return;
    }
    try {
        std::vector<kxWValue> none;
        session->execute(ExplainStatement(id, owner, table, sql), none);
        // The comment goes on the row with ID 0 only, the one row per plan that the list of saved
        // plans selects.
        const wxString comment = m_comment->GetValue();
        if (!comment.empty()) {
            kxValueList values{kxWValue(comment), kxWValue(id)};
            kxQuery update(session,
                           wxString::Format("UPDATE %s.%s SET REMARKS = :remarks<char[81]> WHERE STATEMENT_ID = "
                                            ":id<char[31]> AND ID = 0",
                                            owner, table),
                           values);
        }
        // Reached only if the statements above did not throw, so a failed run leaves the history
        // as it was. The whole editor text is kept, not just the statement picked from it. The
        // list of saved plans is not reloaded here; Refresh does that.
        WriteINIHistory(id, text);
        m_tree->Refresh(id, owner, table);
        GenerateXPlanOutput(id);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void kxExplainPanel::OnRefresh(wxCommandEvent&)
{
    ClearGrid();
    InitValue(true);
}

// The id is taken before the grid is cleared, since it is read from the cell. The history entry is
// removed only after the plan's rows are, so a failed delete keeps plan and SQL together.
void kxExplainPanel::OnDelete(wxCommandEvent&)
{
    const int row = m_grid->GetGridCursorRow();
    if (row < 0 || !m_grid->GetTable() || row >= m_grid->GetNumberRows())
        return;
    const wxString id = m_grid->GetCellValue(row, 0);
    if (wxMessageBox(wxString::Format(T("Delete execution plan for %s ?"), id), T("Confirmation"),
                     wxYES_NO | wxNO_DEFAULT, this) != wxYES)
        return;
    if (!DeletePlanStatement(id))
        return;
    ClearGrid();
    DeleteINIHistory(id);
    InitValue(true);
}

// The event comes before the grid moves its cursor, so the cursor still names the row being left.
// Going from row 2 to row 3 loads row 3's plan, while moving between columns of row 3 loads
// nothing. Without a cursor yet, the first placement is ignored. Skip() lets the grid finish the
// move.
void kxExplainPanel::SelectCell(vzgrid::wxGridEvent& event)
{
    event.Skip();
    const int row = event.GetRow();
    const int cursor = m_grid->GetGridCursorRow();
    if (row < 0 || row == cursor || cursor < 0)
        return;
    wxString owner, table;
    if (!PlanTableName(owner, table))
        return;
    const wxString id = m_grid->GetCellValue(row, 0);
    m_sqlViewer->SetText(ReadINIHistory(id));
    m_tree->Refresh(id, owner, table);
    GenerateXPlanOutput(id);
}

// Turns the split to the other direction. The splitter has to be unsplit in between, and the new
// mode is what WriteINI() later stores.
void kxExplainPanel::OnFlip(wxCommandEvent&)
{
    const wxSplitMode mode = m_browseSplitter->GetSplitMode();
    if (m_browseSplitter->IsSplit())
        m_browseSplitter->Unsplit();
    const int half = m_browseSplitter->GetSize().GetWidth() / 2;
    if (mode == wxSPLIT_VERTICAL)
        m_browseSplitter->SplitHorizontally(m_grid, m_sqlViewer, half);
    else
        m_browseSplitter->SplitVertically(m_grid, m_sqlViewer, half);
}

// The dialog itself asks before replacing a file, and accepting it also changes the program's
// working directory to the chosen folder.
void kxExplainPanel::OnSave(wxCommandEvent&)
{
    wxFileDialog dialog(this, T("Save File As"), DbaHost().Option("Prefs.WorkingDirectory"), wxEmptyString,
                        DbaHost().Option("FileFilter"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() == wxID_OK)
        m_xplan->SaveFile(dialog.GetPath());
}

void kxExplainPanel::OnPrint(wxCommandEvent&)
{
    m_xplan->ShowPrintPreviewDialog();
}

// Shows the current plan again in the new format. Which plan is current depends on the input page:
// the cursor's row among the saved plans, or the id field when generating. The tree does not
// depend on the format and is left as it is. Without an id nothing happens.
void kxExplainPanel::OnXPlanFormat(wxCommandEvent&)
{
    wxString id;
    if (m_input->GetSelection() == 1) {
        const int row = m_grid->GetGridCursorRow();
        // The cursor can be -1, or lie past the rows of a grid that has been emptied.
        if (row >= 0 && m_grid->GetTable() && row < m_grid->GetNumberRows())
            id = m_grid->GetCellValue(row, 0);
    } else {
        id = m_stmtId->GetValue();
    }
    if (!id.empty())
        GenerateXPlanOutput(id);
}

namespace {

// The statement of the selected page: a worksheet's selection or its whole
// text, a stored-code editor's selection only; `caretLine` is the editor's
// caret line counted from the text's first line, so that the tab explains
// the statement the caret is in.
wxString StatementOfSelectedPage(int& caretLine)
{
    caretLine = 0;
    wxWindow* page = DbaHost().SelectedPage();
    TextCtrl* editor = DbaHost().SelectedEditor();
    if (!page || !editor)
        return wxString();
    const bool sheet = wxDynamicCast(page, kxSqlWindow) != nullptr;
    // The stored-code editor is recognised by its class name, the worksheet by its type. Other
    // pages yield no statement, and the tab then opens empty.
    if (!sheet && !(page->GetClassInfo() && wxString(page->GetClassInfo()->GetClassName()) == "kxPLSQLeditor"))
        return wxString();
    const wxString selected = editor->GetSelectedText();
    if (selected.empty() && !sheet)
        return wxString();
    const int first = selected.empty() ? 0 : editor->LineFromPosition(editor->GetSelectionStart());
    caretLine = std::max(0, editor->GetCurrentLine() - first);
    return selected.empty() ? editor->GetText() : selected;
}

}  // namespace

// The statement is fetched before the panel is created, while the page the user came from is still
// the selected one.
void RegisterExplainTab()
{
    RegisterToolTab(6094, [](wxWindow* notebook) -> kxPanelBase* {
        int caretLine = 0;
        const wxString sql = StatementOfSelectedPage(caretLine);
        auto* panel = new kxExplainPanel(notebook, -1, COMMOM::kxObjectInfo());
        // Explaining may ask whether to create the plan table: ask once the
        // tab stands in the notebook at its size, not while it is still
        // unplaced (the toolkit would lay its buttons out in no space).
        if (!sql.empty())
            panel->CallAfter([panel, sql, caretLine] { panel->SetSQL(sql, caretLine); });
        return panel;
    });
}
