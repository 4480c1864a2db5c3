/*
 * Runs the editor for one table, either a new one (m_info.status is 1) or one read from the
 * catalog. The constructor builds the widgets, then LoadSource lays out the pages through
 * InitCreateNew or fills them through LoadTable. Edits are tracked beside the column grid:
 * m_rowKeys has one key per row, m_lobStorage finds a row's dialog by that key, and m_columnEdits
 * and m_columnLoaded cover the loaded rows, which come first. StatementInput gathers widgets and
 * marks into one structure, which InputProblem checks and GetSQLs turns into statements. The lists
 * and the Data page load when they are shown.
 */
#include "objects/table_panel.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/valtext.h>

#include "core/art.h"
#include "core/frame_host.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "db/query.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "objects/external_table_page.h"
#include "objects/frame_access.h"
#include "objects/iot_page.h"
#include "objects/object_list.h"
#include "objects/open_object.h"
#include "objects/panel_parts.h"
#include "objects/partition_page.h"
#include "objects/storage_panel.h"
#include "objects/table_cluster_page.h"
#include "objects/table_object_page.h"
#include "widgets/chooser_box.h"
#include "widgets/database_wait.h"
#include "widgets/menu_tool_bar.h"
#include "widgets/tree_combo_editor.h"
#include "worksheet/sql_grid_panel.h"
#include "worksheet/table_filter_dialog.h"

using namespace vzgrid;

wxIMPLEMENT_DYNAMIC_CLASS(kxTablePanel, kxObjectPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(kxTablePanel, kxObjectPanel)
    EVT_TEXT(kxTablePanel::ID_COMMENT, kxTablePanel::OnComment)
    EVT_CHECKBOX(kxTablePanel::ID_CACHE, kxTablePanel::OnCacheMonitorChanged)
    EVT_CHECKBOX(kxTablePanel::ID_MONITOR, kxTablePanel::OnCacheMonitorChanged)
    EVT_COMBOBOX(kxTablePanel::ID_PARALLEL, kxTablePanel::OnParallelChanged)
    EVT_TEXT(kxTablePanel::ID_PARALLEL, kxTablePanel::OnParallelChanged)
    EVT_MENU(kxTablePanel::ID_INSERT, kxTablePanel::InsertRecord)
    EVT_MENU(kxTablePanel::ID_DELETE, kxTablePanel::DeleteRecord)
    EVT_MENU(kxTablePanel::ID_INSERT_CURSOR, kxTablePanel::InsertCursor)
    EVT_MENU(kxTablePanel::ID_LOB_STORAGE, kxTablePanel::OpenLobStorage)
    EVT_NOTEBOOK_PAGE_CHANGED(kxTablePanel::ID_NOTEBOOK, kxTablePanel::OnPageChanged)
    EVT_COMMAND(wxID_ANY, wxEVT_KX_OBJECTNAME_CHANGED, kxTablePanel::OnObjectTableChanged)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Indexed by the COL_ constants, as is kColumnWidths, so a new column needs an entry at the same
// position in both. The texts are translated where the grid gets its labels.
const char* const kColumnLabels[COL_COUNT] = {"Name",     "Type",    "Length", "Scale",
                                              "Not Null", "Default", "Comment"};
// Length and Not Null a little wider than their labels need at the
// desktop's usual font.
const int kColumnWidths[COL_COUNT] = {150, 150, 60, 50, 65, 125, 250};

// Time without the date, put in front of the logged messages.
wxString TimeOfDay()
{
    return wxDateTime::Now().FormatISOTime();
}

// A name as a quoted identifier, exactly as stored.
wxString Quoted(const wxString& name)
{
    // A quote inside the name has to be doubled, or it would end the identifier early: a"b becomes
    // "a""b".
    wxString doubled = name;
    doubled.Replace("\"", "\"\"");
    return "\"" + doubled + "\"";
}

// Compares the whole type text regardless of case, so "clob" matches, while a type with an owner
// in front does not.
bool IsLobType(const wxString& type)
{
    const wxString upper = type.Upper();
    return upper == "BLOB" || upper == "CLOB" || upper == "NCLOB";
}

// The pages that list the table's own objects, in page order.
const char* const kListTitles[4] = {"Constraints", "Indexes", "Triggers", "Dependencies"};
// Entry i belongs to title i above. The arrays of list members in BuildObjectLists and LoadTable
// follow the same order, so all four have to change together.
const ListType kListKinds[4] = {LIST_CONSTRAINTS, LIST_INDEXES, LIST_TRIGGERS, LIST_DEPENDENCIES};

}  // namespace

// wxIMPLEMENT_DYNAMIC_CLASS creates objects without arguments and needs this constructor. It calls
// neither init nor LoadSource.
kxTablePanel::kxTablePanel() = default;

kxTablePanel::kxTablePanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, int organization,
                           int partitionType, bool objectTable, int temporary,
                           const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name),
      m_organization(organization),
      m_partitionType(partitionType),
      m_objectTable(objectTable),
      m_temporary(temporary)
{
    // Called with the class name because virtual dispatch does not reach a derived class during
    // construction. It has to run before LoadSource, which fills the widgets created here.
    kxTablePanel::init();
    LoadSource();
}

kxTablePanel::~kxTablePanel()
{
    // The dialogs are created with HostWindow() as their parent, so they do not go away with this
    // panel's child windows and have to be destroyed here.
    ClearLobStorage();
}

// Files the message under the session's display name. Without a session the message is dropped,
// whereas LogInternal writes to "General" and needs none.
void kxTablePanel::LogError(const wxString& message) const
{
    kxConnection* session = CurrentSession();
    if (msgManager && session)
        msgManager->AppendMsg(Message::Error, message, session->GetDisplayName());
}

void kxTablePanel::LogInternal(const wxString& message) const
{
    if (msgManager)
        msgManager->AppendMsg(
            Message::Error, wxString::Format(_("%s Internal error - %s"), TimeOfDay(), message),
            "General");
}

// Creates the widgets that every kind of table has. The pages become children of m_notebook but
// are not added to it yet, because their choice and order depend on the kind of table;
// InitCreateNew or LoadTable does that through AddPage.
void kxTablePanel::init()
{
    wxAcceleratorEntry keys[2];
    // The keys send the same ids as the tool bar's tools, so a key press and a click end in the
    // same handlers of the event table.
    keys[0].Set(wxACCEL_CTRL, WXK_INSERT, ID_INSERT);
    keys[1].Set(wxACCEL_CTRL, WXK_DELETE, ID_DELETE);
    SetAcceleratorTable(wxAcceleratorTable(2, keys));

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(new wxStaticText(this, wxID_STATIC, _("Table:")), 0,
                wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // FillHeader gives this box a single entry. StatementInput takes the table's name from it and
    // falls back to m_info.name if it is empty.
    m_tableCombo = new ChooserBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(240, -1), 0,
                                  nullptr, wxCB_READONLY);
    m_tableCombo->SetMinSize(wxSize(240, -1));
    header->Add(m_tableCombo, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_tempLabel = new wxStaticText(this, wxID_STATIC, wxString());
    header->Add(m_tempLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_sizer->Add(header, 0, wxALL, 5);

    // Sized from the start: GTK draws a notebook narrower than its tabs badly.
    m_notebook = new wxNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxSize(640, 420), wxNB_TOP);
    m_columnPage = CreateColumnPanel();
    CreateStoragePanel();
    m_comment = new wxTextCtrl(m_notebook, ID_COMMENT, wxString(), wxDefaultPosition,
                               wxDefaultSize, wxTE_MULTILINE);
    BuildObjectLists();
    m_sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    CreateStatusBar();
}

void kxTablePanel::BuildObjectLists()
{
    // Addresses of the members, so that the loop can store each new list in its own member. The
    // lists stay hidden until AddPage shows them.
    kxListCtrl** lists[4] = {&m_constraintList, &m_indexList, &m_triggerList, &m_dependencyList};
    for (int i = 0; i < 4; ++i) {
        *lists[i] = new kxListCtrl(kListKinds[i], m_notebook, wxID_ANY);
        (*lists[i])->Hide();
    }
}

wxPanel* kxTablePanel::CreateColumnPanel()
{
    auto* page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxSUNKEN_BORDER, "panel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_columnToolBar = new wxToolBar(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTB_HORIZONTAL | wxTB_FLAT | wxNO_BORDER, "panel");
    m_columnToolBar->SetToolBitmapSize(wxSize(22, 22));
    m_columnToolBar->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const wxSize size(22, 22);
    m_columnToolBar->AddTool(ID_INSERT, _("insert"),
                             wxArtProvider::GetBitmap(wxART_PLUS, wxART_TOOLBAR, size),
                             _("Add Column (Ctrl-Ins)"));
    m_columnToolBar->AddTool(ID_DELETE, _("delete"),
                             wxArtProvider::GetBitmap(wxART_MINUS, wxART_TOOLBAR, size),
                             _("Drop/Delete Column (Ctrl-Del)"));
    m_columnToolBar->AddTool(ID_INSERT_CURSOR, _("InsCursor"),
                             wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_TOOLBAR, size),
                             _("Insert Column at Cursor"));
    m_columnToolBar->AddTool(ID_LOB_STORAGE, _("openstorage"), FrameBitmap("storage", 22),
                             _("Open Column Storage.."));
    m_columnToolBar->Realize();
    sizer->Add(m_columnToolBar, 0, wxEXPAND);

    m_columnGrid = new EzGrid(page, ID_GRID, wxDefaultPosition, wxSize(200, 150),
                              wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER, "panel");
    m_columnGrid->SetDefaultColSize(50);
    m_columnGrid->SetDefaultRowSize(20);
    m_columnGrid->SetColLabelSize(20);
    m_columnGrid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_columnGrid->SetRowLabelSize(0);
    // Starts without rows. The columns have to exist before the loop below can label them, size
    // them and give them attributes.
    m_columnGrid->CreateGrid(0, COL_COUNT);
    for (int col = 0; col < COL_COUNT; ++col) {
        m_columnGrid->SetColLabelValue(col, wxGetTranslation(kColumnLabels[col]));
        m_columnGrid->SetColSize(col, kColumnWidths[col]);
        // Each column gets its own attribute object. Name, Default and Comment reach the default
        // branch and keep the grid's standard editor and renderer.
        auto* attr = new wxGridCellAttr;
        switch (col) {
        case COL_TYPE:
            attr->SetEditor(new TreeComboEditor);
            break;
        case COL_LENGTH:
            // The range limits what is typed into the cell. Values that the load writes with
            // SetCellValue do not pass through this editor.
            attr->SetEditor(new wxGridCellNumberEditor(0, 32000));
            attr->SetRenderer(new wxGridCellNumberRenderer);
            break;
        case COL_SCALE:
            attr->SetEditor(new wxGridCellNumberEditor(0, 127));
            attr->SetRenderer(new wxGridCellNumberRenderer);
            break;
        case COL_NOT_NULL:
            attr->SetEditor(new wxGridCellBoolEditor);
            attr->SetRenderer(new wxGridCellBoolRenderer);
            attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
            break;
        default:
            break;
        }
        m_columnGrid->SetColAttr(col, attr);
    }
    // A changed cell updates the edit marks and the locks of its row; a selected cell decides
    // which of the column tools can be used.
    m_columnGrid->Bind(wxEVT_GRID_CELL_CHANGE, &kxTablePanel::OnCellValueChanged, this);
    m_columnGrid->Bind(wxEVT_GRID_SELECT_CELL, &kxTablePanel::OnSelectCell, this);
    sizer->Add(m_columnGrid, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(sizer);
    return page;
}

void kxTablePanel::CreateStoragePanel()
{
    m_storagePage = new kxStoragePanel(m_notebook, ID_STORAGE, 0);
    auto* advance = new wxStaticBoxSizer(wxHORIZONTAL, m_storagePage, _("Advance"));
    advance->Add(new wxStaticText(m_storagePage, wxID_STATIC, _("Paralle")), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 5);
    wxArrayString choices;
    choices.Add(_("Default"));
    choices.Add(_("Yes"));
    choices.Add(_("No"));
    // The validator lets digits be typed, for a fixed degree; the words are there to be picked
    // from the list.
    m_parallel = new wxComboBox(m_storagePage, ID_PARALLEL, _("Default"), wxDefaultPosition,
                                wxSize(100, -1), choices, 0, wxTextValidator(wxFILTER_DIGITS));
    advance->Add(m_parallel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_cache = new wxCheckBox(m_storagePage, ID_CACHE, _("Cache"));
    advance->Add(m_cache, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_monitoring = new wxCheckBox(m_storagePage, ID_MONITOR, _("Monitor"));
    advance->Add(m_monitoring, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // The storage panel already has a sizer of its own, and the box goes below what that holds.
    // The sizer handed back is the one already set, so the second argument of SetSizer is false to
    // keep it from being deleted.
    wxSizer* sizer = m_storagePage->GetSizer();
    sizer->Add(advance, 0, wxEXPAND | wxALL, 5);
    m_storagePage->SetSizer(sizer, false);
    m_storagePage->Hide();
}

// Shows the page first, since several pages are kept hidden while they are outside the notebook.
// The last argument asks not to select the page, so a caller that wants one in front has to select
// it itself.
void kxTablePanel::AddPage(wxWindow* page, const wxString& title)
{
    page->Show();
    m_notebook->AddPage(AtBestSize(page), title, false);
}

void kxTablePanel::FillHeader(const wxString& icon)
{
    m_tableCombo->Clear();
    m_tableCombo->Append(m_info.name, FrameBitmap(icon, 16));
    // Without a selection the box would have no value, and StatementInput reads the table's name
    // from it.
    m_tableCombo->SetSelection(0);
}

// Lays out a table that does not exist yet: it picks the icon, turns off the options this kind
// does not take and adds the pages in the kind's order. An m_organization of 1 is index-organized,
// 2 is in a cluster and 3 is external; other values get the pages of an ordinary table.
void kxTablePanel::InitCreateNew()
{
    wxString icon;
    const bool partitioned = m_partitionType != 0;
    // The object table is tested first, so it gets one of its own icons or a partition icon
    // whatever the organization. For example, organization 1 with a partition type of 2 gives
    // "tableptiot" in either branch.
    if (m_objectTable) {
        if (m_organization == 1)
            icon = partitioned ? "tableptiot" : "tableobjiot";
        else if (partitioned)
            icon = "partition";
        else
            icon = m_temporary ? "tableobjtemp" : "tableobj";
    } else if (m_organization == 3) {
        icon = "tableext";
    } else if (m_organization == 1) {
        icon = partitioned ? "tableptiot" : "tableiot";
    } else {
        icon = partitioned ? "partition" : (m_temporary ? "tabletemp" : "table");
    }
    if (m_organization == 1 && !partitioned)
        m_cache->Disable();
    FillHeader(icon);
    if (!m_objectTable && m_organization == 2) {
        m_storagePage->EnableControls(false);
        m_parallel->Disable();
        m_cache->Disable();
    }
    // A failure here costs only the default values: it is logged, and the pages are still laid
    // out.
    try {
        m_storagePage->InitialDict();
    } catch (const std::exception&) {
        LogInternal(wxString::Format(_("The defaults of user %s are not in the dictionary."),
                                     CurrentSession() ? CurrentSession()->GetUser() : wxString()));
    }
    // A temporary table gets no storage clause, parallel degree or monitoring from the user; Cache
    // is not touched here.
    if (m_temporary > 0) {
        m_storagePage->EnableControls(false);
        m_parallel->Disable();
        m_monitoring->Disable();
    }
    if (m_objectTable) {
        // The names are empty because there is no object table in the catalog to read from yet.
        m_objectPage = new kxTableObjectPanel(m_organization == 1, wxString(), wxString(),
                                              wxString(), wxString(), wxString(), m_notebook, -1,
                                              wxDefaultPosition, wxSize(524, 414));
        AddPage(m_objectPage, _("Object"));
        // The grid has no rows at this point, so the call just turns off the column tools. The
        // rows come from FillTypeColumns once an object type is chosen.
        SetObjectTableColumnsReadOnly();
    }
    // Shared by three of the cases below, each of which puts the partition page last before
    // Comment. A partition type of 0 or less adds none, and the cluster case does not ask for one.
    const auto addPartitioning = [this] {
        if (m_partitionType <= 0)
            return;
        m_partitionPage =
            new kxPartitionPanel(m_columnGrid, m_notebook, -1, m_info, m_partitionType);
        AddPage(m_partitionPage, _("Partitioning"));
    };
    switch (m_organization) {
    case 1:
        AddPage(m_columnPage, _("Columns"));
        AddPage(m_storagePage, _("Addition Properties"));
        m_iotPage = new kxIndexOrganizePanel(m_notebook, ID_STORAGE, this);
        AddPage(m_iotPage, _("Index-Organized"));
        addPartitioning();
        break;
    case 2:
        m_clusterPage = new kxTableClusterPanel(m_notebook, -1, this);
        m_clusterPage->Initialize();
        m_storagePage->EnableControls(false);
        m_parallel->Disable();
        m_cache->Disable();
        AddPage(m_clusterPage, _("Cluster"));
        AddPage(m_columnPage, _("Columns"));
        AddPage(m_storagePage, _("Addition Properties"));
        break;
    case 3:
        AddPage(m_columnPage, _("Columns"));
        // The external page takes the place of the storage page, which stays hidden.
        // StatementInput still asks the hidden page for its SQL, and InputProblem still checks its
        // values.
        m_externalPage = new kxExternalPanel(m_info, m_notebook, ID_STORAGE, wxDefaultPosition,
                                             wxSize(615, 395));
        AddPage(m_externalPage, _("Addition Properties"));
        addPartitioning();
        break;
    default:
        AddPage(m_columnPage, _("Columns"));
        AddPage(m_storagePage, _("Addition Properties"));
        addPartitioning();
        break;
    }
    AddPage(m_comment, _("Comment"));
}

// Locks Type, Length and Scale in the rows the grid has at this moment and gives them the colour
// of the labels. Rows added later are not covered. OnSelectCell can turn the storage tool on again
// for a LOB column.
void kxTablePanel::SetObjectTableColumnsReadOnly()
{
    m_columnGrid->BeginBatch();
    const wxColour label = m_columnGrid->GetLabelBackgroundColour();
    for (int row = 0; row < m_columnGrid->GetNumberRows(); ++row)
        for (int col : {COL_TYPE, COL_LENGTH, COL_SCALE}) {
            m_columnGrid->SetCellBackgroundColour(row, col, label);
            m_columnGrid->SetReadOnly(row, col);
        }
    m_columnGrid->EndBatch();
    for (int tool : {ID_INSERT, ID_DELETE, ID_INSERT_CURSOR, ID_LOB_STORAGE})
        m_columnToolBar->EnableTool(tool, false);
}

int kxTablePanel::AppendColumnRow()
{
    m_columnGrid->AppendRows(1);
    // m_rowKeys has to keep one entry per grid row at the same index. Keys count up and are not
    // handed out twice, so a LOB dialog stays with its column when rows shift: after row 0 goes,
    // keys 1, 2, 3 become 2, 3.
    m_rowKeys.push_back(++m_nextRowKey);
    return m_columnGrid->GetNumberRows() - 1;
}

// Replaces all rows with the attributes of an object type, in the order the type declares them.
// Without a session the old rows stay.
void kxTablePanel::FillTypeColumns(const wxString& owner, const wxString& type)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    m_columnGrid->BeginBatch();
    // Goes through RemoveRow, not a plain DeleteRows, so that each row's key and LOB dialog go
    // with it. Working from the end leaves the indexes of the remaining rows unchanged.
    while (m_columnGrid->GetNumberRows() > 0)
        RemoveRow(m_columnGrid->GetNumberRows() - 1);
    const wxColour label = m_columnGrid->GetLabelBackgroundColour();
    try {
        wxString sql = "SELECT attr_name,attr_type_owner,attr_type_name,length,precision,scale "
                       "FROM SYS.ALL_TYPE_ATTRS WHERE OWNER = :f1<CHAR[31]> AND TYPE_NAME = "
                       ":f2<CHAR[31]> order by attr_no";
        // The two views differ here only in name, so the column list and the binds stay the same.
        if (session->UseDbaViews())
            sql.Replace("SYS.ALL_TYPE_ATTRS", "SYS.DBA_TYPE_ATTRS");
        kxValueList binds{kxWValue(owner), kxWValue(type)};
        kxQuery query(session, sql, binds);
        while (!query.eof()) {
            // readValue hands out the fields one after another, so the six reads have to follow
            // the select list, and each has to take place even where its value may not be used.
            const wxString name = query.readValue();
            const wxString typeOwner = query.readValue();
            const wxString typeName = query.readValue();
            const wxString length = query.readValue();
            const int precision = query.readValue().toInt();
            const wxString scale = query.readValue();
            const int row = AppendColumnRow();
            m_columnGrid->SetCellValue(row, COL_NAME, name);
            // A type that has an owner is shown with it, as in HR.ADDRESS; a built-in type has
            // none and stands alone.
            m_columnGrid->SetCellValue(row, COL_TYPE,
                                       typeOwner.empty() ? typeName : typeOwner + "." + typeName);
            // A precision of 10 with scale 2 shows 10 under Length and 2 under Scale. Without a
            // positive precision, Length takes the attribute's length and Scale is left empty.
            if (precision <= 0) {
                m_columnGrid->SetCellValue(row, COL_LENGTH, length);
            } else {
                m_columnGrid->SetCellValue(row, COL_LENGTH, wxString::Format("%d", precision));
                m_columnGrid->SetCellValue(row, COL_SCALE, scale);
            }
            for (int col : {COL_NAME, COL_TYPE, COL_LENGTH, COL_SCALE}) {
                m_columnGrid->SetCellBackgroundColour(row, col, label);
                m_columnGrid->SetReadOnly(row, col);
            }
            SetColumnsReadOnly(row);
        }
    } catch (const kxConnection::exception& e) {
        LogError(wxString::Format("%s %s", TimeOfDay(), wxString(e)));
    }
    // Stands after the try block so that it also runs when a database error was logged; the grid
    // would otherwise stay in its batch and not repaint.
    m_columnGrid->EndBatch();
}

void kxTablePanel::OnObjectTableChanged(wxCommandEvent& event)
{
    const wxString text = event.GetString();
    // Splits at the first dot: HR.PERSON gives owner HR and type PERSON. A text without a dot is
    // taken as the owner, with an empty type.
    FillTypeColumns(text.BeforeFirst('.'), text.AfterFirst('.'));
}

// Finds out with up to two counts whether the table is external (m_organization 3) or an object
// table. Index-organized tables are not recognised here and leave with 0; LoadTable sets them to 1
// from the table's own type.
void kxTablePanel::SetOrganize(const wxString& owner, const wxString& name)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        wxString sql = "SELECT COUNT(*) FROM SYS.ALL_EXTERNAL_TABLES WHERE OWNER = :own<CHAR[31> "
                       "AND TABLE_NAME = :tname<CHAR[31> ";
        if (session->UseDbaViews())
            sql.Replace("SYS.ALL_EXTERNAL_TABLES", "SYS.DBA_EXTERNAL_TABLES");
        kxValueList binds{kxWValue(owner), kxWValue(name)};
        kxQuery external(session, sql, binds);
        // A COUNT returns a single row, so the loop runs once: reading its one value brings the
        // query to its end.
        while (!external.eof())
            m_organization = external.readValue().toInt() > 0 ? 3 : 0;
        // An external table skips the second count, and m_objectTable then keeps the value it had.
        if (m_organization == 0) {
            sql = "SELECT COUNT(*) FROM SYS.ALL_OBJECT_TABLES WHERE OWNER = :own<CHAR[31> AND "
                  "TABLE_NAME = :tname<CHAR[31> ";
            if (session->UseDbaViews())
                sql.Replace("SYS.ALL_OBJECT_TABLES", "SYS.DBA_OBJECT_TABLES");
            kxQuery object(session, sql, binds);
            while (!object.eof())
                m_objectTable = object.readValue().toInt() > 0;
        }
    } catch (const kxConnection::exception& e) {
        LogError(wxString::Format("%s %s", TimeOfDay(), wxString(e)));
    }
}

// Returns an empty string if the table has no primary key. It needs a session, which LoadKindPages
// has checked before the call, and leaves database errors to that caller's handler.
wxString kxTablePanel::GetPrimaryKeyConstraint()
{
    kxValueList binds{kxWValue(m_info.owner), kxWValue(m_info.name)};
    kxQuery query(CurrentSession(),
                  wxString("SELECT CONSTRAINT_NAME FROM SYS.ALL_CONSTRAINTS\nWHERE OWNER = "
                           ":owner<CHAR[31]> AND TABLE_NAME = :table_name<CHAR[31]> AND "
                           "CONSTRAINT_TYPE = 'P'"),
                  binds);
    if (!query.eof())
        return query.readValue();
    return wxString();
}

void kxTablePanel::ClearLobStorage()
{
    // Destroy is the wx way to get rid of a top-level window. The map still holds the pointers
    // afterwards and has to be emptied before anyone looks up a row's dialog.
    for (auto& entry : m_lobStorage)
        entry.second->Destroy();
    m_lobStorage.clear();
}

void kxTablePanel::LoadSource()
{
    // Filling the pages can raise storage events, which must not mark the table as changed. The
    // handler is therefore taken off during the load, and a load from the catalog binds it again
    // in its last line. The first time there is nothing to remove, which Unbind reports without
    // harm.
    Unbind(wxEVT_STORAGE_EVENT, &kxTablePanel::OnStorageEvent, this, ID_STORAGE);
    m_columnEdits.clear();
    m_columnLoaded.clear();
    kxConnection* session = CurrentSession();
    // Status 1 is a table not created yet: there is nothing to read, and the empty m_columnEdits
    // makes every row count as new.
    if (m_info.status == 1) {
        InitCreateNew();
        m_cacheChanged = m_monitoringChanged = m_parallelChanged = false;
        return;
    }
    // What the last load's dialogs held was applied or discarded: a column's
    // dialog is filled from the catalog again when next opened.
    ClearLobStorage();
    if (!session)
        return;
    // Has to come before the loader, because LoadTables is told whether this is an object table.
    SetOrganize(m_info.owner, m_info.name);
    // Makes the Data page query again when it is next shown. LoadTable takes this back if that
    // page has to keep an edited row.
    m_reloadData = true;
    try {
        OraMetaDict::Loader loader(*session, session->m_dictionary);
        // The loader puts the table into the session's dictionary, from which it is then looked
        // up. The reference points into that dictionary and is not a copy.
        loader.LoadTables(m_info.owner.utf8_str(), m_info.name.utf8_str(), m_objectTable);
        const OraMetaDict::Table& table =
            session->m_dictionary->LookupTable(m_info.owner.utf8_str(), m_info.name.utf8_str());
        LoadTable(table);
    } catch (const OraMetaDict::XNotFound&) {
        LogError(wxString::Format(_("Internal error: Table does not exists[%s]"), m_info.name));
    } catch (const kxConnection::exception& e) {
        LogError(wxString::Format("%s %s", TimeOfDay(), wxString(e)));
    } catch (const std::exception& e) {
        LogInternal(e.what());
    }
    // Whatever happened above, the notebook is usable.
    while (m_notebook->IsFrozen())
        m_notebook->Thaw();
    // Reset after the widgets are filled, so that an event raised by the filling does not count as
    // a change by the user.
    m_cacheChanged = m_monitoringChanged = m_parallelChanged = false;
    Bind(wxEVT_STORAGE_EVENT, &kxTablePanel::OnStorageEvent, this, ID_STORAGE);
}

// Refills the widgets from the dictionary entry, then lists the pages this table should have and
// compares that with the notebook. Pages already in place stay, and just the Data page or the
// differing tail is replaced. The order counts: the columns are filled before the copies and the
// kind pages that are taken from them.
void kxTablePanel::LoadTable(const OraMetaDict::Table& table)
{
    const bool iot = table.m_nTableType == 2;
    const bool temporary = table.m_nTableType == 1;
    wxString icon;
    if (m_objectTable) {
        icon = table.m_bPartitioned ? (iot ? "tableptiot" : "partition")
                                    : (iot ? "tableobjiot" : (temporary ? "tableobjtemp" : "tableobj"));
    } else if (m_organization == 3) {
        icon = "tableext";
    } else if (table.m_bPartitioned) {
        icon = iot ? "tableptiot" : "partition";
    } else {
        icon = iot ? "tableiot" : (temporary ? "tabletemp" : "table");
    }
    if (iot) {
        // SetOrganize left 0 for an index-organized table; the code from here on relies on 1.
        m_organization = 1;
        if (!(m_objectTable && table.m_bPartitioned))
            m_cache->Disable();
    }
    m_tempLabel->SetLabel(!temporary ? wxString()
                                     : table.m_nDuration == 1 ? _("temporary transaction")
                                                              : _("temporary session"));
    FillHeader(icon);

    m_storagePage->m_tablespace->Clear();
    m_storagePage->AssignStorage(const_cast<OraMetaDict::Table&>(table));
    if (temporary) {
        m_storagePage->EnableControls(false);
        m_parallel->Disable();
        m_monitoring->Disable();
    }
    m_cache->SetValue(table.m_bCache);
    // Degree "1" is shown as No and "DEFAULT" as Default, while another one such as "4" stands as
    // it is. ChangeValue sends no text event, so showing the degree does not run
    // OnParallelChanged.
    const wxString degree = table.m_strDegree;
    m_parallel->ChangeValue(degree == "1" ? _("No") : degree == "DEFAULT" ? _("Default") : degree);
    m_comment->ChangeValue(table.m_strComments);
    // Clears the control's modified flag, which StatementInput later reads to tell whether the
    // comment was changed.
    m_comment->DiscardEdits();

    FillColumns(table);
    m_columnToolBar->EnableTool(ID_INSERT_CURSOR, false);
    m_columnToolBar->EnableTool(ID_LOB_STORAGE, false);
    // INI_DATA stands for a cell the user has not changed. Each loaded column starts with a full
    // row of it; rows added later have no entry, and that is how they are told apart.
    TableColumnRow untouched;
    untouched.fill(INI_DATA);
    m_columnEdits.assign(static_cast<size_t>(m_columnGrid->GetNumberRows()), untouched);
    // Copied from the grid and not from the table, because SetColumnsReadOnly may have blanked
    // cells. A DATE column comes with a length of 7 but shows none, and OnCellValueChanged has to
    // compare with what is shown.
    m_columnLoaded.assign(m_columnEdits.size(), TableColumnRow());
    for (size_t row = 0; row < m_columnLoaded.size(); ++row)
        for (int col = 0; col < COL_COUNT; ++col)
            m_columnLoaded[row][col] = m_columnGrid->GetCellValue(static_cast<int>(row), col);

    kxListCtrl* lists[4] = {m_constraintList, m_indexList, m_triggerList, m_dependencyList};
    for (kxListCtrl* list : lists)
        list->ClearItems();  // a reload shows them as they are now
    // Has to run before the list of pages is made, since it creates the cluster, object, external,
    // index and partition pages.
    LoadKindPages(table);
    std::vector<std::pair<wxWindow*, wxString>> pages;
    if (!table.m_strClusterName.empty() && m_clusterPage)
        pages.emplace_back(m_clusterPage, _("Cluster"));
    if (m_objectTable && m_objectPage)
        pages.emplace_back(m_objectPage, _("Object"));
    pages.emplace_back(m_columnPage, _("Columns"));
    if (m_organization == 3 && m_externalPage) {
        pages.emplace_back(m_externalPage, _("Addition Properties"));
        // The storage page is a child of the notebook without being one of its pages here, so it
        // must not be left visible.
        m_storagePage->Hide();
    } else {
        pages.emplace_back(m_storagePage, _("Addition Properties"));
    }
    if (iot && m_iotPage)
        pages.emplace_back(m_iotPage, _("Index-Organized"));
    if (table.m_bPartitioned && m_partitionPage)
        pages.emplace_back(m_partitionPage, _("Partitioning"));
    pages.emplace_back(m_comment, _("Comment"));
    // Remembers the slot of the Data page, because the panel in it may be replaced further down.
    const size_t dataAt = pages.size();
    pages.emplace_back(m_dataPanel, _("Data"));
    for (int i = 0; i < 4; ++i)
        pages.emplace_back(lists[i], wxGetTranslation(kListTitles[i]));
    // True if the notebook already shows these very windows in this order. The first load fails
    // for lack of a Data panel, and so does the reload of a partitioned table, whose old partition
    // page LoadKindPages has taken out.
    bool same = m_dataPanel && m_notebook->GetPageCount() == pages.size();
    for (size_t i = 0; same && i < pages.size(); ++i)
        same = m_notebook->GetPage(i) == pages[i].first;

    kxSqlGridPanel* previous = m_dataPanel;
    // An edited row the database refuses keeps its page, rows and values.
    const bool keepData =
        previous && !previous->WriteEditBefore(_("The Data page keeps the rows it shows."));
    // Clearing m_reloadData keeps OnPageChanged from running a query over the unsaved row. With
    // previous set to null, the code below has nothing to destroy.
    if (keepData) {
        m_reloadData = false;
        previous = nullptr;
    } else {
        // The new panel gets its rows from LoadDataPage the next time the page is shown while
        // m_reloadData is set.
        m_dataPanel = new kxSqlGridPanel(m_notebook, nullptr, wxID_ANY, true);
        m_dataPanel->Bind(wxEVT_FILTER_EVENT, &kxTablePanel::OnFilter, this);
    }
    // All pages stay as they are, but a list in view was emptied above and has to be filled again.
    if (same && keepData) {
        if (auto* list = dynamic_cast<kxListCtrl*>(m_notebook->GetCurrentPage()))
            list->Refresh(m_info, false);
        return;
    }
    if (same) {
        // Only the Data page is new: taking every page out and back in would
        // have GTK draw the tabs in between.
        const int selected = m_notebook->GetSelection();
        // The new panel goes in at dataAt and pushes the old one to dataAt + 1, where it is taken
        // out. RemovePage does not delete the window, so it is destroyed separately. previous
        // cannot be null here: same needs an old panel, and keepData is false.
        m_notebook->InsertPage(dataAt, m_dataPanel, _("Data"), false);
        m_notebook->RemovePage(dataAt + 1);
        previous->Destroy();
        m_notebook->SetSelection(selected < 0 ? 0 : selected);
        // A list still in view was emptied above and is shown again at once.
        if (auto* list = dynamic_cast<kxListCtrl*>(m_notebook->GetCurrentPage()))
            list->Refresh(m_info, false);
        return;
    }
    // The slot was filled before the panel was replaced, so it holds the old pointer, or null on
    // the first load.
    pages[dataAt].first = m_dataPanel;
    // Pages already in place stay (a created table keeps its first ones).
    size_t keep = 0;
    // Counts the leading pages that already match. A plain table just created shows Columns,
    // Addition Properties and Comment, which are also the first three wanted, so keep ends at 3
    // and just Data and the four lists are added.
    while (keep < m_notebook->GetPageCount() && keep < pages.size() &&
           m_notebook->GetPage(keep) == pages[keep].first)
        ++keep;
    // With the first page in front, the removal from the end reaches the selected page last.
    if (keep == 0 && m_notebook->GetPageCount() > 0)
        m_notebook->SetSelection(0);
    // RemovePage detaches a page without deleting it, so the same window can be added again below.
    while (m_notebook->GetPageCount() > keep)
        m_notebook->RemovePage(m_notebook->GetPageCount() - 1);
    // The old Data panel is out of the notebook by now: the new panel in its slot stops the count
    // above at that page at the latest, so the old one was in the removed tail.
    if (previous)
        previous->Destroy();
    for (size_t i = keep; i < pages.size(); ++i)
        AddPage(pages[i].first, pages[i].second);
    m_notebook->SetSelection(0);
}

// Creates the pages that belong to the table's kind when they are first needed and refills them on
// later loads; the partition page is built anew each time. It adds nothing to the notebook, which
// LoadTable does afterwards. The column grid must be filled already, because the overflow choices
// come from it.
void kxTablePanel::LoadKindPages(const OraMetaDict::Table& table)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    const bool iot = table.m_nTableType == 2;
    OraMetaDict::Loader loader(*session, session->m_dictionary);
    if (!table.m_strClusterName.empty()) {
        if (!m_clusterPage)
            m_clusterPage = new kxTableClusterPanel(m_notebook, -1, this);
        try {
            // The cluster has to be loaded into the dictionary before it can be looked up there.
            // If it is still not found, that is logged and the page is not filled from this load.
            loader.LoadClusters(table.m_strClusterOwner.utf8_str(),
                                table.m_strClusterName.utf8_str(), false);
            const OraMetaDict::Cluster& cluster = session->m_dictionary->LookupCluster(
                table.m_strClusterOwner.utf8_str(), table.m_strClusterName.utf8_str());
            m_clusterPage->AssignCluster(table, cluster);
        } catch (const OraMetaDict::XNotFound&) {
            LogInternal(wxString::Format(_("Cluster %s.%s is not in the dictionary."),
                                         table.m_strClusterOwner, table.m_strClusterName));
        }
    }
    if (m_objectTable) {
        if (m_objectPage)
            m_objectPage->LoadSource(m_info.owner, m_info.name, table.m_strObjectIdType,
                                     table.m_strTableTypeOwner, table.m_strTableType);
        else
            m_objectPage = new kxTableObjectPanel(
                iot, m_info.owner, m_info.name, table.m_strObjectIdType, table.m_strTableTypeOwner,
                table.m_strTableType, m_notebook, -1, wxDefaultPosition, wxSize(524, 414));
        // FillColumns has just made new rows without these locks, so they are set again on each
        // load.
        SetObjectTableColumnsReadOnly();
    }
    if (m_organization == 3) {
        // Read again on every load: after Compile the page shows the table
        // the catalog has now, and its marks start from there.
        if (!m_externalPage)
            m_externalPage = new kxExternalPanel(m_info, m_notebook, ID_STORAGE, wxDefaultPosition,
                                                 wxSize(615, 395));
        else
            m_externalPage->LoadSource(m_info);
        m_externalPage->SetParallel(table.m_strDegree);
    }
    if (iot) {
        if (!m_iotPage)
            m_iotPage = new kxIndexOrganizePanel(m_notebook, ID_STORAGE, this);
        // The storage shown on this page is that of the overflow segment; the table's own goes to
        // m_storagePage.
        m_iotPage->AssignStorage(const_cast<OraMetaDict::StorageExt&>(table.m_IOTOverflow));
        m_iotPage->m_pctThreshold->ChangeValue(wxString::Format("%i", table.m_nIOTPctThreshold));
        m_iotPage->m_overflowColumn->Clear();
        // The entries follow the rows of the column grid, so entry 0 is the first column.
        for (int row = 0; row < m_columnGrid->GetNumberRows(); ++row)
            m_iotPage->m_overflowColumn->Append(m_columnGrid->GetCellValue(row, COL_NAME));
        // The column number counts from 1 and the list from 0: 3 selects entry 2. With 0, or a
        // number beyond the list, nothing is selected.
        if (table.m_nIOTIncludeColumn > 0 &&
            table.m_nIOTIncludeColumn <= static_cast<int>(m_iotPage->m_overflowColumn->GetCount()))
            m_iotPage->m_overflowColumn->SetSelection(table.m_nIOTIncludeColumn - 1);
        try {
            const wxString pk = GetPrimaryKeyConstraint();
            if (!pk.empty()) {
                // The index is looked up under the name of the primary key constraint.
                loader.LoadIndexes(m_info.owner.utf8_str(), pk.utf8_str(), false);
                OraMetaDict::Index& index =
                    session->m_dictionary->LookupIndex(m_info.owner.utf8_str(), pk.utf8_str());
                // The rows of an index-organized table live in its primary key index, so the
                // index's storage replaces what LoadTable put on the storage page. A partitioned
                // table keeps what LoadTable assigned.
                if (!table.m_bPartitioned)
                    m_storagePage->AssignIndex(index);
                m_iotPage->m_indexName->ChangeValue(pk);
                // The key's compression is the table's.
                if (index.m_bCompress)
                    m_iotPage->m_compress->ChangeValue(_("Yes"));
                vzgrid::EzGrid* keys = m_iotPage->m_keyGrid;
                // The key columns of the last load go first, or a reload would list them twice.
                if (keys->GetNumberRows() > 0)
                    keys->DeleteRows(0, keys->GetNumberRows());
                for (const auto& column : index.m_mapColumns) {
                    keys->AppendRows(1);
                    keys->SetCellValue(keys->GetNumberRows() - 1, 0, column.second);
                    keys->SetReadOnly(keys->GetNumberRows() - 1, 0);
                }
            }
        } catch (const OraMetaDict::XNotFound&) {
            // The key stays as it was shown.
        } catch (const kxConnection::exception& e) {
            LogError(wxString::Format("%s %s", TimeOfDay(), wxString(e)));
        }
    }
    if (table.m_bPartitioned) {
        if (m_partitionPage) {
            // The old page has to leave the notebook before it is destroyed, so that the notebook
            // does not keep a pointer to a dead window.
            const int at = m_notebook->FindPage(m_partitionPage);
            if (at != wxNOT_FOUND)
                m_notebook->RemovePage(at);
            m_partitionPage->Destroy();
        }
        m_partitionPage = new kxPartitionPanel(m_columnGrid, m_notebook, -1, m_info, 1);
        m_partitionPage->Assign(const_cast<OraMetaDict::Table&>(table));
    }
}

// Rebuilds the rows from the dictionary and gives each a new key. The old keys can be dropped
// without RemoveRow because LoadSource has already destroyed the LOB dialogs that were found by
// them.
void kxTablePanel::FillColumns(const OraMetaDict::Table& table)
{
    m_columnGrid->BeginBatch();
    if (m_columnGrid->GetNumberRows() > 0)
        m_columnGrid->DeleteRows(0, m_columnGrid->GetNumberRows());
    m_rowKeys.clear();
    const wxColour label = m_columnGrid->GetLabelBackgroundColour();
    for (const auto& entry : table.m_mapColumns) {
        const OraMetaDict::TabColumn& column = *entry.second;
        m_columnGrid->AppendRows(1);
        m_rowKeys.push_back(++m_nextRowKey);
        const int row = m_columnGrid->GetNumberRows() - 1;
        m_columnGrid->SetCellValue(row, COL_NAME, column.m_strColumnName);
        m_columnGrid->SetCellBackgroundColour(row, COL_NAME, label);
        // More than a lock: IsLoadedName takes a read-only name to mean that the column is already
        // there and not a row the user added.
        m_columnGrid->SetReadOnly(row, COL_NAME);
        m_columnGrid->SetCellValue(row, COL_TYPE, column.m_strDataType);
        // NUMBER(10,2) shows 10 and 2, while VARCHAR2(30), which has no precision, shows its data
        // length 30 and leaves Scale empty.
        if (column.m_nDataPrecision >= 1) {
            m_columnGrid->SetCellValue(row, COL_LENGTH, wxString::Format("%d", column.m_nDataPrecision));
            m_columnGrid->SetCellValue(row, COL_SCALE, wxString::Format("%d", column.m_nDataScale));
        } else {
            m_columnGrid->SetCellValue(row, COL_LENGTH, wxString::Format("%d", column.m_nDataLength));
        }
        // "1" is a ticked box and an empty text an unticked one; OnCellValueChanged relies on the
        // "1".
        m_columnGrid->SetCellValue(row, COL_NOT_NULL, column.m_bNullable ? "" : "1");
        m_columnGrid->SetCellValue(row, COL_DEFAULT, column.m_strDataDefault);
        m_columnGrid->SetCellValue(row, COL_COMMENT, column.m_strComments);
        // Comes last because it reads Type, Length and Scale and may blank the latter two.
        SetColumnsReadOnly(row);
    }
    m_columnGrid->EndBatch();
}

// Opens or locks Length and Scale to suit the row's type and blanks what the type does not use. It
// reads the Type cell, so the type has to be written before the call.
void kxTablePanel::SetColumnsReadOnly(int row)
{
    const wxString type = m_columnGrid->GetCellValue(row, COL_TYPE).Upper();
    if (type == "NUMBER" || type == "FLOAT" || type == "UROWID") {
        // A NUMBER declared without precision comes with its data length 22 and no scale, and is
        // shown without a length. A NUMBER(22,0) has "0" under Scale and keeps its 22.
        if (m_columnGrid->GetCellValue(row, COL_LENGTH) == "22" &&
            m_columnGrid->GetCellValue(row, COL_SCALE).empty())
            m_columnGrid->SetCellValue(row, COL_LENGTH, wxString());
        m_columnGrid->SetReadOnly(row, COL_LENGTH, false);
        m_columnGrid->SetReadOnly(row, COL_SCALE, false);
    } else if (type == "VARCHAR2" || type == "CHAR" || type == "NVARCHAR2" || type == "NCHAR" ||
               type == "RAW") {
        // Character and RAW types take a length but no scale.
        m_columnGrid->SetReadOnly(row, COL_LENGTH, false);
        m_columnGrid->SetCellValue(row, COL_SCALE, wxString());
        m_columnGrid->SetReadOnly(row, COL_SCALE, true);
    } else {
        // The remaining types, such as DATE, CLOB or an object type, take neither. The match is on
        // the whole text, so a type written with its precision inside also ends up here.
        m_columnGrid->SetCellValue(row, COL_LENGTH, wxString());
        m_columnGrid->SetReadOnly(row, COL_LENGTH, true);
        m_columnGrid->SetCellValue(row, COL_SCALE, wxString());
        m_columnGrid->SetReadOnly(row, COL_SCALE, true);
    }
}

// Tells a column that came with the table from a row the user added, by the lock on its name.
// InsertRow leaves the name open.
bool kxTablePanel::IsLoadedName(int row) const
{
    return m_columnGrid->IsReadOnly(row, COL_NAME);
}

// Puts a new row at index at, which may be 0 up to the number of rows; the row that was there
// moves down.
void kxTablePanel::InsertRow(int at)
{
    // The typed text is saved while its row still has its old index.
    if (m_columnGrid->IsCellEditControlEnabled())
        m_columnGrid->SaveEditControlValue();
    m_columnGrid->InsertRows(at, 1);
    // Inserted at the same index as the grid row, so the rows below keep their own keys and with
    // them their LOB dialogs.
    m_rowKeys.insert(m_rowKeys.begin() + at, ++m_nextRowKey);
    m_columnGrid->SetCellValue(at, COL_TYPE, "VARCHAR2");
    m_columnGrid->SetCellValue(at, COL_LENGTH, "20");
    m_columnGrid->SetGridCursor(at, COL_NAME);
    m_columnGrid->MakeCellVisible(at, COL_NAME);
    SetColumnsReadOnly(at);
}

void kxTablePanel::InsertRecord(wxCommandEvent&)
{
    InsertRow(m_columnGrid->GetNumberRows());
    // The command's new row takes the keyboard: a tool click leaves it
    // where it was, and the name typed next went nowhere.
    m_columnGrid->SetFocus();
}

void kxTablePanel::InsertCursor(wxCommandEvent&)
{
    const int row = m_columnGrid->GetGridCursorRow();
    // The new row takes the cursor row's place and pushes that one down. Without a cursor row it
    // goes to the end.
    InsertRow(row < 0 ? m_columnGrid->GetNumberRows() : row);
    m_columnGrid->SetFocus();
}

// Takes out a row together with its key and LOB dialog. The edit marks are left alone;
// DeleteRecord erases those for a loaded column.
void kxTablePanel::RemoveRow(int row)
{
    // Looked up first, because the key is gone once the row is erased from m_rowKeys.
    auto dialog = m_lobStorage.find(m_rowKeys[row]);
    if (dialog != m_lobStorage.end()) {
        dialog->second->Destroy();
        m_lobStorage.erase(dialog);
    }
    m_rowKeys.erase(m_rowKeys.begin() + row);
    m_columnGrid->DeleteRows(row, 1);
}

void kxTablePanel::DeleteRecord(wxCommandEvent&)
{
    const int rows = m_columnGrid->GetNumberRows();
    // The last remaining column cannot be deleted.
    if (rows < 2)
        return;
    int row = m_columnGrid->GetGridCursorRow();
    if (row < 0 || row >= rows)
        return;
    if (m_columnGrid->IsCellEditControlEnabled())
        m_columnGrid->HideCellEditControl();
    // A new clustered table's key columns come with the cluster.
    if (m_info.status == 1 && IsLoadedName(row))
        return;
    // A row added by the user exists just in the grid and simply goes. A loaded column is dropped
    // on the server at once, after a question, and does not wait for Compile.
    if (!IsLoadedName(row)) {
        RemoveRow(row);
    } else {
        const wxString column = m_columnGrid->GetCellValue(row, COL_NAME);
        wxMessageDialog ask(this,
                            wxString::Format(_("Dropping column \"%s\". Dropping a Column may take "
                                               "several minutes to complete.\nAre you sure you "
                                               "wnat to continue?"),
                                             column),
                            _("Confirmation"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (ask.ShowModal() == wxID_YES) {
            try {
                kxConnection* session = CurrentSession();
                if (!session)
                    throw NotConnectedException();
                database_wait::Execute(
                    this, *session,
                    wxString::Format("ALTER TABLE %s.%s Drop column %s cascade constraints",
                                     SqlName(m_info.owner), SqlName(m_info.name), SqlName(column)));
            } catch (const kxConnection::exception& e) {
                // After a refused drop the row, its key and its marks stay as they were.
                LogError(e);
                return;
            }
            // The marks are found by row index, so the dropped row's entry has to go from both
            // vectors. If row 1 of 4 goes, the marks of rows 2 and 3 become those of 1 and 2.
            if (static_cast<size_t>(row) < m_columnEdits.size())
                m_columnEdits.erase(m_columnEdits.begin() + row);
            if (static_cast<size_t>(row) < m_columnLoaded.size())
                m_columnLoaded.erase(m_columnLoaded.begin() + row);
            // The Data page still shows the dropped column and has to query again.
            m_reloadData = true;
            RemoveRow(row);
        }
    }
    // rows is the count from before the removal: of 4 rows, deleting row 3 puts the cursor on row
    // 2.
    if (row == rows - 1)
        row = rows - 2;
    m_columnGrid->SetGridCursor(row, COL_NAME);
}

// Returns null for a row out of range and for a column whose dialog was not opened since the last
// load. It creates nothing; OpenLobStorage does that.
kxStorageDlg* kxTablePanel::LobStorageOf(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_rowKeys.size())
        return nullptr;
    auto found = m_lobStorage.find(m_rowKeys[row]);
    return found == m_lobStorage.end() ? nullptr : found->second;
}

void kxTablePanel::OpenLobStorage(wxCommandEvent&)
{
    const int row = m_columnGrid->GetGridCursorRow();
    if (row < 0 || static_cast<size_t>(row) >= m_rowKeys.size())
        return;
    kxStorageDlg* dialog = LobStorageOf(row);
    if (!dialog) {
        const wxString column = m_columnGrid->GetCellValue(row, COL_NAME);
        dialog = new kxStorageDlg(1, HostWindow(), -1,
                                  wxString::Format(_("LOB Storage for %s"), column),
                                  wxDefaultPosition, wxSize(450, 300),
                                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        // Stored before it is filled, so that the dialog stays even if reading the values fails.
        m_lobStorage[m_rowKeys[row]] = dialog;
        try {
            // Rows below the size of m_columnEdits were loaded and have a LOB in the catalog. With
            // 3 loaded columns, row 3 is new and starts from the defaults.
            if (static_cast<size_t>(row) < m_columnEdits.size())
                dialog->m_storagePanel->AssignLob(m_info.owner, m_info.name, column);
            else
                dialog->m_storagePanel->InitialDict();
        } catch (const kxConnection::exception& e) {
            // Shown with what could be read; a user without the DBA views
            // still sees the LOB's own values.
            LogError(wxString::Format("%s %s", TimeOfDay(), wxString(e)));
        } catch (const std::exception& e) {
            LogInternal(e.what());
        }
    }
    // Closing a modal dialog hides it and does not destroy it, so StatementInput can read the
    // values from it later.
    dialog->ShowModal();
}

void kxTablePanel::OnCellValueChanged(wxGridEvent& event)
{
    event.Skip();
    if (event.GetEventObject() != m_columnGrid)
        return;
    const int row = event.GetRow();
    const int col = event.GetCol();
    if (row < 0 || col < 0 || col >= COL_COUNT)
        return;
    // Only loaded rows have marks. A new row is taken whole from its cells when the statements are
    // made.
    if (static_cast<size_t>(row) < m_columnEdits.size()) {
        const wxString value = m_columnGrid->GetCellValue(row, col);
        // A box ticked and unticked again, or a text typed back as it was,
        // leaves the column as loaded: no MODIFY for it.
        const bool loaded =
            static_cast<size_t>(row) < m_columnLoaded.size() &&
            (col == COL_NOT_NULL ? (value == "1") == (m_columnLoaded[row][col] == "1")
                                 : value == m_columnLoaded[row][col]);
        // Not Null is compared as ticked or not, because an unticked box may hold an empty text or
        // another value such as "0". Going back to the loaded value restores INI_DATA, as if the
        // cell had not been touched.
        m_columnEdits[row][col] = loaded ? wxString(INI_DATA) : value;
    }
    if (col == COL_TYPE)
        SetColumnsReadOnly(row);
    ValueChanged();
}

void kxTablePanel::OnSelectCell(wxGridEvent& event)
{
    event.Skip();
    if (event.GetEventObject() != m_columnGrid)
        return;
    const int row = event.GetRow();
    if (row < 0 || row >= m_columnGrid->GetNumberRows())
        return;
    // The tool is off on loaded rows because a row inserted among them would shift them against
    // m_columnEdits and m_columnLoaded, which are found by row index. An object table keeps it off
    // throughout.
    if (!m_objectTable)
        m_columnToolBar->EnableTool(ID_INSERT_CURSOR, !IsLoadedName(row));
    m_columnToolBar->EnableTool(ID_LOB_STORAGE,
                                IsLobType(m_columnGrid->GetCellValue(row, COL_TYPE)));
}

void kxTablePanel::OnCacheMonitorChanged(wxCommandEvent& event)
{
    // The flags are set without a look at the value, so a box ticked and unticked again still
    // counts as changed.
    if (event.GetId() == ID_CACHE)
        m_cacheChanged = true;
    else
        m_monitoringChanged = true;
    ValueChanged();
}

// Picking from the list and typing both end here. Running twice for one choice does no harm, since
// the flag is merely set again.
void kxTablePanel::OnParallelChanged(wxCommandEvent&)
{
    m_parallelChanged = true;
    ValueChanged();
}

// Needs no flag of its own, as the text control remembers whether it was modified.
void kxTablePanel::OnComment(wxCommandEvent&)
{
    ValueChanged();
}

// The storage, index-organized and external pages are all created with ID_STORAGE, so one binding
// covers their events.
void kxTablePanel::OnStorageEvent(wxCommandEvent&)
{
    ValueChanged();
}

void kxTablePanel::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    const int page = event.GetSelection();
    // The selection can be -1 when the notebook has no page in front.
    if (page < 0 || static_cast<size_t>(page) >= m_notebook->GetPageCount())
        return;
    wxWindow* shown = m_notebook->GetPage(page);
    for (kxListCtrl* list : {m_constraintList, m_indexList, m_triggerList, m_dependencyList}) {
        if (shown == list) {
            // Loads on the first showing only, or again after a failed load.
            list->Refresh(m_info, false);
            return;
        }
    }
    // The rows are fetched when the page is first shown after a load, not during the load itself.
    if (shown == m_dataPanel && m_reloadData)
        LoadDataPage();
    // The columns of a new table may have changed on the Columns page in the meantime. For an
    // existing table LoadKindPages has filled the choices.
    if (shown == m_iotPage && m_info.status == 1)
        m_iotPage->RefreshOverflowColumns();
}

void kxTablePanel::LoadDataPage()
{
    kxConnection* session = CurrentSession();
    if (!m_dataPanel || !session)
        return;
    // The ROWID identifies the row to write back. An external table is queried without it and
    // shown read-only.
    const bool editable = m_organization != 3;
    // For EMP owned by HR this gives: Select t.*,t.ROWID FROM "HR"."EMP" t.
    const wxString sql =
        wxString::Format(editable ? "Select t.*,t.ROWID FROM %s.%s t" : "Select t.* FROM %s.%s t",
                         Quoted(m_info.owner), Quoted(m_info.name));
    const wxString saved = kxTableFilterDlg::ReadInit(m_info.owner, m_info.name, session);
    try {
        // The saved filter is appended as the tail of the statement. If the database refuses it,
        // the page falls back to all rows in the handler below.
        auto* query = new kxQuery(session, saved.empty() ? sql : sql + " " + saved);
        m_dataPanel->SetQuery(query, editable);
        m_dataPanel->ToggleFilter(!saved.empty());
    } catch (const kxConnection::exception&) {
        m_dataPanel->SetSQL(sql, editable, session);
    }
    // Cleared after the fallback as well, so that switching pages does not run the query again.
    m_reloadData = false;
}

void kxTablePanel::OnFilter(wxCommandEvent&)
{
    kxConnection* session = CurrentSession();
    if (!m_dataPanel || !session)
        return;
    // The filter runs the query again: an edited row is written first.
    if (!m_dataPanel->WriteEditBefore(_("The filter was not opened.")))
        return;
    kxTableFilterDlg dialog(m_info.owner, m_info.name, m_dataPanel->GetQuery(), HostWindow(), -1,
                            _("Table Sort/Filter"), wxDefaultPosition, wxSize(650, 367),
                            wxDEFAULT_DIALOG_STYLE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const bool editable = m_organization != 3;
    const wxString sql =
        wxString::Format(editable ? "Select t.*,t.ROWID FROM %s.%s t" : "Select t.* FROM %s.%s t",
                         SqlName(m_info.owner), SqlName(m_info.name));
    const wxString condition = dialog.GetCondition();
    const wxString filtered = condition.empty() ? sql : sql + " " + condition;
    try {
        // Tries the statement out first, so that a condition the database refuses is caught before
        // the panel takes it over. The handler then logs the error and shows the unfiltered rows.
        kxQuery check(session, filtered);
        m_dataPanel->SetSQL(filtered, editable, session);
        m_dataPanel->ToggleFilter(!condition.empty());
    } catch (const kxConnection::exception& e) {
        LogError(wxString::Format("%s %s", TimeOfDay(), wxString(e)));
        m_dataPanel->SetSQL(sql, editable, session);
    }
}

// Takes a snapshot of the widgets, the edit marks and the SQL parts that the other pages make
// themselves. InputProblem and GetSQLs both build on it, so the check sees the same values as the
// statements.
TableStatementInput kxTablePanel::StatementInput() const
{
    // The statements are made of what the column grid shows: an open cell
    // editor's value (a box just ticked, a name being typed) becomes its
    // cell's value first; the editor stays open. Hidden without that, the
    // editor's value was left out of Show SQL, while Apply might take it.
    if (m_columnGrid->IsCellEditControlEnabled())
        m_columnGrid->SaveEditControlValue();
    TableStatementInput in;
    in.owner = m_info.owner;
    in.table = m_tableCombo->GetValue().empty() ? m_info.name : m_tableCombo->GetValue();
    if (kxConnection* session = CurrentSession())
        in.loginUser = session->GetUser();
    in.status = m_info.status;
    in.organization = m_organization;
    in.partitionType = m_partitionType;
    in.objectTable = m_objectTable;
    in.temporary = m_temporary;
    for (int row = 0; row < m_columnGrid->GetNumberRows(); ++row) {
        TableColumnRow cells;
        for (int col = 0; col < COL_COUNT; ++col)
            cells[col] = m_columnGrid->GetCellValue(row, col);
        in.rows.push_back(cells);
    }
    // May be shorter than in.rows: 3 loaded columns and 1 new one give 4 rows and 3 entries here.
    in.edits = m_columnEdits;
    in.cache = m_cache->GetValue();
    in.cacheChanged = m_cacheChanged;
    in.monitoring = m_monitoring->GetValue();
    in.monitoringChanged = m_monitoringChanged;
    in.parallel = m_parallel->GetValue();
    in.parallelChanged = m_parallelChanged;
    in.storageSql = m_storagePage->GetPropertiesSql();
    // Just the columns whose dialog was opened since the last load are passed on. The row number
    // is taken now, because rows may have shifted since the dialog was made.
    for (size_t row = 0; row < m_rowKeys.size(); ++row) {
        auto found = m_lobStorage.find(m_rowKeys[row]);
        if (found == m_lobStorage.end())
            continue;
        kxStoragePanel* lob = found->second->m_storagePanel;
        in.lobs.push_back({static_cast<int>(row), lob->GetSegmentName(), lob->GetPropertiesSql()});
    }
    in.comment = m_comment->GetValue();
    in.commentChanged = m_comment->IsModified();
    // The object, cluster and partition pages contribute while the table is being created. For an
    // existing table their parts stay empty.
    if (m_objectPage && m_info.status == 1)
        in.objectSql = m_objectPage->GetSQL(m_temporary);
    if (m_iotPage) {
        // A new table gets the full clause, with the object page's index part if it is an object
        // table. An existing one gets the page's changes.
        if (m_info.status == 1)
            in.iotSql = m_iotPage->GetSQL(m_objectTable && m_objectPage
                                              ? m_objectPage->GetSQLIndexOrganize()
                                              : wxString());
        else
            in.iotModify = m_iotPage->GetModifySQL();
    }
    if (m_clusterPage && m_info.status == 1)
        in.clusterSql = m_clusterPage->GetSQL();
    if (m_partitionPage && m_info.status == 1)
        in.partitionSql = m_partitionPage->GetSQL();
    if (m_externalPage && m_organization == 3) {
        if (m_info.status == 1) {
            in.externalSql = m_externalPage->GetSQL();
        } else {
            // The definition is sent when the page has marked it as changed, while the reject
            // limit is asked for on each call.
            if (m_externalPage->m_definitionChanged)
                in.externalAlter = m_externalPage->GetSQL();
            const kxConnection* session = CurrentSession();
            // The owner's own session uses the bare table name; another user's session gets the
            // owner in front.
            const wxString q = session && session->GetUser() == m_info.owner
                                   ? SqlName(in.table)
                                   : SqlQualifiedName(m_info.owner, in.table);
            in.rejectLimitAlter = m_externalPage->GetAlterLimitSQL(q);
        }
    }
    return in;
}

// Returns the first problem found, or an empty text if there is none. The pages' own checks come
// first, as StatementInput then collects the SQL they make from the same values.
wxString kxTablePanel::InputProblem() const
{
    wxString problem;
    if (m_externalPage && m_organization == 3) {
        problem = m_externalPage->InputProblem();
        if (!problem.empty())
            return problem;
    }
    // CheckValues puts its message into problem when it returns false.
    if (!m_storagePage->CheckValues(problem))
        return problem;
    for (const auto& entry : m_lobStorage)
        if (!entry.second->m_storagePanel->CheckValues(problem))
            return problem;
    return CheckTableInput(StatementInput());
}

// With a problem in the input this returns an empty list and logs nothing. GenerateSql and Compile
// report the problem themselves before they go on.
wxArrayString kxTablePanel::GetSQLs() const
{
    if (!InputProblem().empty())
        return wxArrayString();
    return TableStatements(StatementInput());
}

void kxTablePanel::GenerateSql(wxCommandEvent& event)
{
    const wxString problem = InputProblem();
    if (!problem.empty()) {
        LogError(wxString::Format("%s %s", TimeOfDay(), problem));
        return;
    }
    kxObjectPanel::GenerateSql(event);
}

bool kxTablePanel::Compile()
{
    // Returns before the base class is called, so with a problem in the input nothing is compiled.
    const wxString problem = InputProblem();
    if (!problem.empty()) {
        LogError(wxString::Format("%s %s", TimeOfDay(), problem));
        return false;
    }
    return kxObjectPanel::Compile();
}

void kxTablePanel::CompileFailed(size_t done)
{
    // What ran is on the server now: show the table as it is, so that the
    // next Compile does not send it again.
    if (done > 0)
        Refresh();
    else
        RefreshStatus();
}

// Has to run before an editor of this kind can be opened by its class name.
void RegisterTableEditor()
{
    RegisterObjectEditor(
        "kxTablePanel", CLASSINFO(kxTablePanel),
        [](wxWindow* notebook, const COMMOM::kxObjectInfo& info, const NewObjectOptions& options) {
            // The notebook becomes the panel's parent and so owns it. The constructor loads the
            // table, which means the panel is already filled when it is returned.
            return new kxTablePanel(notebook, -1, info, options.organization,
                                    options.partitioning, options.objectTable, options.temporary,
                                    "panel");
        });
}
