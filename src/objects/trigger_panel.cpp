/*
 * Builds the editor page for one database trigger and turns what its controls hold into a single
 * create statement. The constructor creates the widgets, then LoadSource either fills them from
 * the metadata dictionary or, for a new trigger, just shows the chosen parent. Later edits go
 * through the event table to ValueChanged, and GetSQLs collects the controls into a
 * TriggerDefinition once the trigger counts as changed. Choosing another trigger of the same table
 * reuses the panel, so loading has to reset pages, grid and editors left by the previous one. The
 * m_loading flag keeps program-made text changes from counting as edits. Breakpoints pass through
 * an optional debugger object shared by the panels.
 */
#include "objects/trigger_panel.h"

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/artprov.h>
#include <wx/settings.h>
#include <wx/splitter.h>

#include "browser/db_tree.h"
#include "core/art.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "grid/ez_grid.h"
#include "metadict/loader.h"
#include "objects/frame_access.h"
#include "objects/object_list.h"
#include "objects/open_object.h"
#include "objects/plsql_source_panel.h"
#include "widgets/chooser_box.h"
#include "widgets/menu_tool_bar.h"

namespace {

// Stored but never deleted here, so whoever installs the debugger keeps ownership and must set
// null before destroying it.
kxTriggerDebugger* g_debugger = nullptr;

// Gives the time of day without a date, such as 14:05:09, as the prefix of log lines.
wxString Now()
{
    return wxDateTime::Now().FormatISOTime();
}

// Sends every message at Error level and drops it silently while no message manager exists.
void Log(const wxString& text, const wxString& logName)
{
    if (msgManager)
        msgManager->AppendMsg(Message::Error, text, logName);
}

wxBitmap TriggerBitmap()
{
    return FrameBitmap("trigger", 16);
}

}  // namespace

kxTriggerDebugger* TriggerDebugger()
{
    return g_debugger;
}

// Replaces the previous debugger; null returns to having none. Panels already open do not pick up
// the new one's breakpoints at this point, because they read them only on construction and when
// another trigger is chosen.
void SetTriggerDebugger(kxTriggerDebugger* debugger)
{
    g_debugger = debugger;
}

using namespace vzgrid;

// In the table below, handlers are tried in order and one that does not skip the event ends the
// search. The Fire For entry must therefore stand before the wxID_ANY radio box entry, and
// FireForClicked has to call ValueChanged itself because OnChanged is not reached for that box.
wxIMPLEMENT_DYNAMIC_CLASS(kxTriggerPanel, kxObjectPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(kxTriggerPanel, kxObjectPanel)
    EVT_NOTEBOOK_PAGE_CHANGED(kxTriggerPanel::ID_NOTEBOOK, kxTriggerPanel::OnPageChanged)
    EVT_CHECKBOX(kxTriggerPanel::ID_UPDATE, kxTriggerPanel::EventUpdateClicked)
    EVT_RADIOBOX(kxTriggerPanel::ID_FIRE_FOR, kxTriggerPanel::FireForClicked)
    EVT_GRID_SELECT_CELL(kxTriggerPanel::OnGridCellSelect)
    EVT_MENU(kxTriggerPanel::ID_INSERT_COLUMN, kxTriggerPanel::InsertRecord)
    EVT_MENU(kxTriggerPanel::ID_DELETE_COLUMN, kxTriggerPanel::DeleteRecord)
    EVT_TEXT(kxTriggerPanel::ID_REFERENCE, kxTriggerPanel::OnChanged)
    EVT_CHECKBOX(kxTriggerPanel::ID_INSERT, kxTriggerPanel::OnChanged)
    EVT_COMMAND_RANGE(kxTriggerPanel::ID_DELETE, 6020, wxEVT_CHECKBOX, kxTriggerPanel::OnChanged)
    EVT_RADIOBOX(wxID_ANY, kxTriggerPanel::OnChanged)
    EVT_GRID_CMD_CELL_CHANGE(kxTriggerPanel::ID_COLUMNS, kxTriggerPanel::GridColumnsChanged)
wxEND_EVENT_TABLE()
// clang-format on

kxTriggerPanel::kxTriggerPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name)
{
    // The widgets must exist before LoadSource fills them. The modification handler is bound
    // before loading, so it is m_loading that keeps the loaded text from marking the trigger as
    // changed.
    init();
    Bind(wxEVT_STC_MODIFIED, &kxTriggerPanel::SourceChanged, this);
    LoadSource();
    // The status bar listed the errors before the body was there to select.
    if (m_bodyPage->IsErrorPaneShown())
        m_bodyPage->HighLightError();
    // Both steps depend on LoadSource: breakpoint markers sit on lines of the loaded body, and the
    // enabled state follows from the parent type and the compound flag set there.
    InitBreakpoints();
    EnabledControlItems();
    m_trigger->Bind(wxEVT_COMBOBOX, &kxTriggerPanel::OnTriggerSelected, this);
}

void kxTriggerPanel::init()
{
    // The keys send the same command ids as the tools of the column page, so both ways end in
    // InsertRecord and DeleteRecord.
    wxAcceleratorEntry keys[] = {
        wxAcceleratorEntry(wxACCEL_CTRL, WXK_INSERT, ID_INSERT_COLUMN),
        wxAcceleratorEntry(wxACCEL_CTRL, WXK_DELETE, ID_DELETE_COLUMN),
    };
    // The count is given by hand and has to match the array above.
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    m_loading = true;
    CreateTopSizer();
    // Details is page 0 and the body page 1, and they stay there: GetEditor takes page 1 for the
    // body and LoadSource removes everything from index 2 on. Pages that come and go must be
    // placed after these two.
    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    m_notebook->AddPage(CreateDetailPanel(), wxGetTranslation("Details"));
    m_bodyPage = new kxPLSQLSourcePanel(m_notebook, wxID_ANY);
    m_body = m_bodyPage->GetEditor();
    m_notebook->AddPage(m_bodyPage, wxGetTranslation("Trigger Body"));
    CreateColumnPanel();
    // Created as a child of the notebook but not yet a page of it. It stays hidden until it is
    // added, otherwise it would be drawn over the current page.
    m_whenPage = new kxPLSQLSourcePanel(m_notebook, wxID_ANY);
    m_when = m_whenPage->GetEditor();
    m_whenPage->Hide();
    m_dependencies = new kxListCtrl(LIST_DEPENDENCIES, m_notebook, wxID_ANY);
    m_dependencies->Hide();
    m_sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 2);
    CreateStatusBar();
    m_loading = false;
}

// Puts the controls directly on the panel and their grid into m_sizer. There is no separate window
// to hand back, hence the null result, which init ignores.
wxPanel* kxTriggerPanel::CreateTopSizer()
{
    auto* grid = new wxFlexGridSizer(2, 4, 0, 0);
    auto label = [&](const char* text) {
        grid->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(text)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    label("Parent Schema:");
    m_parentSchema = new wxComboBox(this, ID_PARENT_SCHEMA, wxString(), wxDefaultPosition, wxSize(240, -1), 0,
                                    nullptr, wxCB_READONLY);
    grid->Add(m_parentSchema, 0, wxALL, 5);
    label("Parent:");
    m_parent = new wxComboBox(this, ID_PARENT, wxString(), wxDefaultPosition, wxSize(240, -1), 0, nullptr,
                              wxCB_READONLY);
    grid->Add(m_parent, 0, wxALL, 5);
    label("Trigger:");
    m_trigger = new ChooserBox(this, ID_TRIGGER, wxString(), wxDefaultPosition, wxSize(240, -1), 0,
                               nullptr, wxCB_READONLY);
    grid->Add(m_trigger, 0, wxALL, 5);
    // Shows this text for a new trigger; LoadSource replaces it with the status from the catalog.
    m_status = new wxStaticText(this, 5105, wxGetTranslation("Enabled"));
    grid->Add(m_status, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_sizer->Add(grid, 0, wxALL, 5);
    return nullptr;
}

wxPanel* kxTriggerPanel::CreateDetailPanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* bag = new wxGridBagSizer(5, 5);
    // Compound shows a loaded compound trigger as the catalog types it; its
    // body holds the timing points, so it is never chosen for another.
    const wxString timings[] = {wxGetTranslation("&Before"), wxGetTranslation("&After"),
                                wxGetTranslation("&Instead of"), wxGetTranslation("&Compound")};
    // The button order is also the code used elsewhere: 0 before, 1 after, 2 instead of, 3
    // compound. TimingOfType, Definition and EnabledControlItems share these numbers, so a
    // reordering has to reach them too.
    m_timing = new wxRadioBox(page, wxID_ANY, wxGetTranslation("Timing"), wxDefaultPosition, wxDefaultSize, 4,
                              timings, 1, wxRA_SPECIFY_COLS);
    bag->Add(m_timing, wxGBPosition(0, 0), wxDefaultSpan, wxEXPAND | wxALL, 5);

    auto* objectBox = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation("Object Events"));
    m_insert = new wxCheckBox(objectBox->GetStaticBox(), ID_INSERT, wxGetTranslation("Insert"));
    m_update = new wxCheckBox(objectBox->GetStaticBox(), ID_UPDATE, wxGetTranslation("Update"));
    m_delete = new wxCheckBox(objectBox->GetStaticBox(), ID_DELETE, wxGetTranslation("Delete"));
    for (wxCheckBox* box : {m_insert, m_update, m_delete})
        objectBox->Add(box, 0, wxALL, 4);
    // GTK does not widen a box for its own label.
    objectBox->SetMinSize(wxSize(120, -1));
    bag->Add(objectBox, wxGBPosition(0, 1), wxDefaultSpan, wxEXPAND | wxALL, 5);

    // The doubled ampersand is shown as one; a single one would be taken as the mark of a shortcut
    // letter.
    auto* systemBox = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation("Schema && Database Events"));
    auto* systemGrid = new wxGridSizer(3, 3, 2, 8);
    // Row by row as laid out; ids run down the columns.
    const struct {
        const char* label;
        int id;
    } events[] = {{"Create", 6013}, {"Server Error", 6016}, {"Start Up", 6019}, {"Alter", 6014},
                  {"Log On", 6017}, {"Shut Down", 6020},    {"Drop", 6015},     {"Log Off", 6018}};
    for (int i = 0; i < 8; ++i) {
        // The array follows the layout order, not the ids: Alter has id 6014 but index 3.
        // EnabledControlItems picks boxes by these indexes, so moving an entry in the table
        // changes which box it enables.
        m_systemEvents[i] =
            new wxCheckBox(systemBox->GetStaticBox(), events[i].id, wxGetTranslation(events[i].label));
        systemGrid->Add(m_systemEvents[i], 0, wxALL, 2);
    }
    systemBox->Add(systemGrid, 0, wxALL, 4);
    bag->Add(systemBox, wxGBPosition(0, 2), wxDefaultSpan, wxEXPAND | wxALL, 5);

    const wxString levels[] = {wxGetTranslation("&Each Row"), wxGetTranslation("&Statement")};
    m_fireFor = new wxRadioBox(page, ID_FIRE_FOR, wxGetTranslation("Fire For"), wxDefaultPosition, wxDefaultSize, 2,
                               levels, 1, wxRA_SPECIFY_COLS);
    // Selection 0 is each row and 1 is statement. Starting with statement agrees with a new
    // trigger having no When page.
    m_fireFor->SetSelection(1);
    bag->Add(m_fireFor, wxGBPosition(1, 0), wxDefaultSpan, wxEXPAND | wxALL, 5);

    auto* refBox = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation("Reference As"));
    auto* refGrid = new wxFlexGridSizer(3, 2, 4, 8);
    refGrid->AddGrowableCol(1);
    // The box is taken as a reference to the pointer, so the lambda fills the member itself. The
    // three boxes share one id, which lets a single EVT_TEXT entry catch edits in each of them.
    auto row = [&](const char* text, wxTextCtrl*& box) {
        refGrid->Add(new wxStaticText(refBox->GetStaticBox(), wxID_ANY, wxGetTranslation(text)), 0,
                     wxALIGN_CENTER_VERTICAL);
        box = new wxTextCtrl(refBox->GetStaticBox(), ID_REFERENCE);
        refGrid->Add(box, 1, wxEXPAND);
    };
    row("New As:", m_newAs);
    row("Old As:", m_oldAs);
    row("Parent As:", m_parentAs);
    refBox->Add(refGrid, 1, wxEXPAND | wxALL, 4);
    bag->Add(refBox, wxGBPosition(1, 1), wxGBSpan(1, 2), wxEXPAND | wxALL, 5);
    page->SetSizer(bag);
    return page;
}

void kxTriggerPanel::CreateColumnPanel()
{
    m_columnPage = new wxPanel(m_notebook);
    auto* bar = new wxMenuToolBar(m_columnPage, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxNO_BORDER | wxTB_HORIZONTAL | wxTB_FLAT, "columns");
    bar->SetToolBitmapSize(wxSize(22, 22));
    bar->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    bar->AddTool(ID_INSERT_COLUMN, wxGetTranslation("insert"), FrameBitmap("column", 22),
                 wxGetTranslation("Insert Column"));
    bar->AddTool(ID_DELETE_COLUMN, wxGetTranslation("delete"), wxArtProvider::GetBitmap(wxART_DELETE, wxART_TOOLBAR),
                 wxGetTranslation("Delete Column"));
    bar->Realize();
    m_columns = new EzGrid(m_columnPage, ID_COLUMNS, wxDefaultPosition, wxSize(200, 150), wxWANTS_CHARS,
                           "columns");
    // Starts without rows; each row will hold one column name for the update event, which
    // Definition reads back from column 0.
    m_columns->CreateGrid(0, 1);
    m_columns->SetDefaultColSize(50);
    m_columns->SetDefaultRowSize(20);
    m_columns->SetColLabelSize(20);
    m_columns->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTER);
    m_columns->SetRowLabelSize(0);
    m_columns->SetColLabelValue(0, wxGetTranslation("Selected Column Names"));
    m_columns->SetColSize(0, 175);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 0, wxEXPAND);
    sizer->Add(m_columns, 1, wxEXPAND);
    m_columnPage->SetSizer(sizer);
    m_columnPage->Hide();
}

// Finds a page by its title because positions shift: When is page 3 with Columns present and page
// 2 without. The title must be passed already translated, as it was when the page was added.
// Returns -1 if the page is not in the notebook.
int kxTriggerPanel::FindPage(const wxString& title) const
{
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i)
        if (m_notebook->GetPageText(i) == title)
            return static_cast<int>(i);
    return -1;
}

// Replaces the text without it counting as an edit. Clearing the undo buffer stops undo from
// bringing back the previous trigger's text, and the save point makes GetModify false, which
// UpdatePos tests. It leaves m_loading false, so a caller that relies on its own m_loading span
// must set the flag again afterwards.
void kxTriggerPanel::SetSourceQuietly(TextCtrl* editor, const wxString& text)
{
    m_loading = true;
    editor->SetText(text);
    editor->EmptyUndoBuffer();
    editor->SetSavePoint();
    m_loading = false;
}

// A new trigger belongs to the object it was started from, so both parent boxes get one entry and
// are locked. Nothing is read from the server.
void kxTriggerPanel::InitCreateNew()
{
    m_columnPage->Hide();
    m_whenPage->Hide();
    m_dependencies->Hide();
    m_parentSchema->Append(m_info.parent.owner);
    m_parentSchema->SetSelection(0);
    m_parentSchema->Disable();
    m_parent->Append(m_info.parent.name);
    m_parent->SetSelection(0);
    m_parent->Disable();
    m_trigger->Append(m_info.name, TriggerBitmap());
    m_trigger->SetSelection(0);
}

void kxTriggerPanel::LoadSource()
{
    // Status 1 is a new trigger, 0 an unchanged one and 2 one with edits.
    if (m_info.status == 1) {
        InitCreateNew();
        return;
    }
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        OraMetaDict::Loader loader(*session, session->m_dictionary);
        // The converted names are kept in variables because the buffers must outlive both calls
        // that use them.
        const wxScopedCharBuffer owner = m_info.owner.utf8_str();
        const wxScopedCharBuffer name = m_info.name.utf8_str();
        loader.LoadTriggers(owner, name, false, false);
        const OraMetaDict::Trigger& t = session->m_dictionary->LookupTrigger(owner, name);
        const COMMOM::ObjectType base = String2ObjectType(t.m_strBaseObjectType);
        // A base object that is neither table nor view is stored as OT_NONE, so a trigger loaded
        // from one takes the default case in EnabledControlItems.
        m_info.parent.type = (base == COMMOM::OT_TABLE || base == COMMOM::OT_VIEW) ? base : COMMOM::OT_NONE;
        m_info.parent.owner = t.m_strTableOwner;
        m_info.parent.name = t.m_strTableName;
        PopulateTableTriggers(m_info.parent.owner, m_info.parent.name);

        m_loading = true;
        // The event text can name several events: "INSERT OR UPDATE" ticks Insert and Update and
        // leaves Delete clear.
        m_insert->SetValue(t.m_strTriggeringEvent.Contains("INSERT"));
        m_update->SetValue(t.m_strTriggeringEvent.Contains("UPDATE"));
        m_delete->SetValue(t.m_strTriggeringEvent.Contains("DELETE"));
        const wxString type = t.m_strTriggerType;
        m_compound = TimingOfType(type) == 3;
        m_timing->SetSelection(TimingOfType(type));
        // "BEFORE EACH ROW" ends in ROW and selects each row (0), while "AFTER STATEMENT" selects
        // statement (1). A compound type does not end in ROW either and also lands on 1.
        m_fireFor->SetSelection(type.EndsWith("ROW") ? 0 : 1);
        m_parentSchema->Clear();
        m_parentSchema->Append(m_info.parent.owner);
        m_parentSchema->SetSelection(0);
        m_parent->Clear();
        m_parent->Append(m_info.parent.name);
        m_parent->SetSelection(0);
        // The names the trigger was created with go back into the statement.
        wxString newAs = "NEW", oldAs = "OLD";
        ParseReferencingNames(t.m_strReferencingNames, newAs, oldAs);
        // ChangeValue sends no text event, unlike SetValue, so filling the boxes does not run
        // OnChanged.
        m_newAs->ChangeValue(newAs);
        m_oldAs->ChangeValue(oldAs);
        m_loading = false;

        SetSourceQuietly(m_when, t.m_strWhenClause);
        m_disabled = t.m_strStatus == "DISABLED";
        m_status->SetLabel(t.m_strStatus);
        // Has to come after the Update box and the parent names are set, since it reads both.
        AssignUpdatedColumn(t.m_strDescription);
        SetSourceQuietly(m_body, t.m_strTriggerBody);

        // Going back to the two fixed pages lets the others be added again in the order Columns,
        // When, Dependency. RemovePage only detaches a page and keeps its window, so the same
        // windows serve the next trigger.
        while (m_notebook->GetPageCount() > 2)
            m_notebook->RemovePage(2);
        m_columnPage->Hide();
        m_whenPage->Hide();
        // GTK hides the tab of a page added while hidden.
        if (m_update->IsChecked()) {
            m_columnPage->Show();
            m_notebook->AddPage(m_columnPage, wxGetTranslation("Columns"));
        }
        // A compound trigger's condition, when it has one, stays in view.
        if (m_fireFor->GetSelection() == 0 || (IsCompound() && !m_when->GetText().empty())) {
            m_whenPage->Show();
            m_notebook->AddPage(m_whenPage, wxGetTranslation("When"));
        }
        m_dependencies->ClearItems();
        m_dependencies->Show();
        m_notebook->AddPage(m_dependencies, wxGetTranslation("Dependency"));
        m_notebook->SetSelection(1);
    } catch (const OraMetaDict::XNotFound& e) {
        // The exception may leave the block before the flag is reset, and a flag left on would
        // make SourceChanged ignore the user's typing.
        m_loading = false;
        Log(wxString::Format("%s Internal error - %s", Now(), wxString(e.what())), "General");
    }
}

// Fills the trigger box with the triggers of one table and selects the one being edited. It
// expects a live session, which LoadSource has checked for. A failed query is logged, and the box
// still gets the current trigger's name.
void kxTriggerPanel::PopulateTableTriggers(const wxString& owner, const wxString& table)
{
    kxConnection* session = CurrentSession();
    m_trigger->Clear();
    try {
        wxString sql = "SELECT trigger_name FROM SYS.ALL_TRIGGERS WHERE OWNER = :own<CHAR[13]> AND "
                       "TABLE_NAME = :name<CHAR[31> order by trigger_name";
        // The ALL view lists only what the user may access; the DBA view covers the whole database
        // but needs extra privileges, so the session decides which is read.
        if (session->UseDbaViews())
            sql.Replace("SYS.ALL_TRIGGERS", "SYS.DBA_TRIGGERS");
        kxValueList binds{kxWValue(owner), kxWValue(table)};
        kxQuery query(session, sql, binds);
        while (!query.eof())
            m_trigger->Append(wxString(query.readValue()), TriggerBitmap());
    } catch (const wxString& e) {
        Log(wxString::Format("%s %s", Now(), e), session->GetDisplayName());
    }
    // A trigger owned by another user than its table's owner is not among
    // the rows, but the statement names it from this box.
    int own = m_trigger->FindString(m_info.name, true);
    // The search above respects case, so quoted names differing only in case stay apart. Append
    // returns the new index, which makes the selection below valid in both cases.
    if (own == wxNOT_FOUND)
        own = m_trigger->Append(m_info.name, TriggerBitmap());
    m_trigger->SetSelection(own);
}

// Empties the grid before testing the Update box, so columns of the trigger shown before do not
// stay behind when the new one has no update event.
void kxTriggerPanel::AssignUpdatedColumn(const wxString& description)
{
    if (m_columns->GetNumberRows() > 0)
        m_columns->DeleteRows(0, m_columns->GetNumberRows());
    if (!m_update->IsChecked())
        return;
    for (const wxString& column : UpdatedColumns(description, m_info.parent.owner, m_info.parent.name)) {
        m_columns->AppendRows(1);
        m_columns->SetCellValue(m_columns->GetNumberRows() - 1, 0, column);
    }
}

// Sets which controls the kind of trigger allows. System events start disabled and only the
// database case turns two of them on. A compound trigger returns before the parent type is looked
// at, because its body carries the timing points.
void kxTriggerPanel::EnabledControlItems()
{
    for (wxCheckBox* box : m_systemEvents)
        box->Disable();
    m_parentAs->Disable();
    // The tab may have shown another trigger of the table before.
    for (unsigned i = 0; i < 3; ++i)
        m_timing->Enable(i, !IsCompound());
    m_timing->Enable(3, IsCompound());
    m_fireFor->Enable(!IsCompound());
    if (IsCompound())
        return;
    switch (m_info.parent.type) {
    // INSTEAD OF triggers exist only for views, so a table keeps before and after.
    case COMMOM::OT_TABLE:
        m_timing->Enable(2, false);
        break;
    // A view takes only INSTEAD OF here, so that timing is also selected; disabling the other
    // buttons alone would leave a disabled one chosen.
    case COMMOM::OT_VIEW:
        m_timing->Enable(0, false);
        m_timing->Enable(1, false);
        m_timing->SetSelection(2);
        m_fireFor->Disable();
        break;
    case COMMOM::OT_DATABASE:
        m_timing->Enable(2, false);
        m_fireFor->Disable();
        m_insert->Disable();
        m_update->Disable();
        m_delete->Disable();
        m_systemEvents[0]->Enable();  // Create
        m_systemEvents[3]->Enable();  // Alter
        break;
    default:
        break;
    }
}

// Reads the current state of the controls, not the dictionary, so unsaved edits are included.
TriggerDefinition kxTriggerPanel::Definition() const
{
    TriggerDefinition t;
    kxConnection* session = CurrentSession();
    const wxString name = m_trigger->GetValue();
    // The owner is added only when it differs from the connected user: for user HR, trigger TRG of
    // APP becomes APP.TRG, while HR's own stays TRG. Without a session the bare name is used.
    t.name = session && m_info.owner != session->GetUser() ? m_info.owner + "." + name : name;
    t.isNew = m_info.status == 1;
    t.timing = m_timing->GetSelection();
    t.onInsert = m_insert->IsChecked();
    t.onUpdate = m_update->IsChecked();
    t.onDelete = m_delete->IsChecked();
    // The grid keeps its rows when Update is unticked, so columns may be passed while onUpdate is
    // false.
    for (int row = 0; row < m_columns->GetNumberRows(); ++row)
        t.updateColumns.Add(m_columns->GetCellValue(row, 0));
    t.tableOwner = m_parentSchema->GetValue();
    t.tableName = m_parent->GetValue();
    t.newAs = m_newAs->GetValue();
    t.oldAs = m_oldAs->GetValue();
    t.eachRow = m_fireFor->GetSelection() == 0;
    t.disabled = m_disabled;
    // Switching to statement level hides the When page but keeps its text, so switching back
    // restores it. The text must be left out here, or a hidden condition would reach the
    // statement.
    t.when = t.eachRow || t.timing == 3 ? m_when->GetText() : wxString();
    t.body = m_body->GetText();
    return t;
}

wxArrayString kxTriggerPanel::GetSQLs() const
{
    wxArrayString out;
    // An unchanged trigger is not replaced: that would only recompile it.
    if (m_info.status == 0)
        return out;
    // Text in a cell still being edited is not in the grid yet. Definition reads the grid, so
    // without this step the last entry would be missing.
    if (m_columns->IsCellEditControlEnabled())
        m_columns->SaveEditControlValue();
    out.Add(TriggerStatement(Definition()));
    return out;
}

// Runs the base refresh first, then decides by the text in status bar field 2: the error pane
// appears only for Invalid. If reading the errors fails, that is logged and the pane is shown
// anyway.
void kxTriggerPanel::RefreshStatus()
{
    kxObjectPanel::RefreshStatus();
    if (!m_statusBar || m_statusBar->GetStatusText(2) != wxGetTranslation("Status: ") + "Invalid") {
        m_bodyPage->HideErrorPane();
        return;
    }
    try {
        ShowError(m_info.owner, m_info.name, ObjectType2String(m_info.type), m_bodyPage->GetErrorTree());
    } catch (const kxConnection::exception& e) {
        kxConnection* session = CurrentSession();
        Log(wxString::Format("%s %s", Now(), wxString(e)),
            session ? session->GetDisplayName() : wxString("General"));
    }
    m_bodyPage->ShowErrorPane();
    m_bodyPage->HighLightError();
}

// The body is recognised by its fixed index, the When page by title because its index depends on
// the Columns page. Other pages have no editor and give null.
TextCtrl* kxTriggerPanel::GetEditor()
{
    const int page = m_notebook->GetSelection();
    if (page == 1)
        return m_body;
    if (page >= 0 && m_notebook->GetPageText(page) == wxGetTranslation("When"))
        return m_when;
    return nullptr;
}

bool kxTriggerPanel::IsOnTextEditor()
{
    return GetEditor() != nullptr;
}

// Reports the caret of the body editor, even while the When page is in front. The editor counts
// lines and columns from 0 and the display from 1, so the start of the text shows as 1:1.
void kxTriggerPanel::UpdatePos()
{
    if (!m_statusBar)
        return;
    const int pos = m_body->GetCurrentPos();
    m_statusBar->SetStatusText(
        wxString::Format(" %d:%d", m_body->LineFromPosition(pos) + 1, m_body->GetColumn(pos) + 1), 5);
    m_statusBar->SetStatusText(wxString::Format("Lines: %d", m_body->GetLineCount()), 4);
    if (m_body->GetModify())
        ValueChanged();
    m_statusBar->SetStatusText(m_body->GetOvertype() ? "Overwrite" : "Insert", 6);
}

void kxTriggerPanel::InitBreakpoints()
{
    kxTriggerDebugger* debugger = TriggerDebugger();
    if (!debugger)
        return;
    for (const breakpoint_info& b : debugger->Breakpoints())
        if (b.name == m_info.name && b.owner == m_info.owner && b.line > 0)
            m_body->ToggleBreakpoint(b.line - 1);
}

// Only asks the debugger to set or clear the breakpoint at the caret; a disabled breakpoint is
// cleared like an enabled one. The margin is not touched here, that is done by the overload taking
// a breakpoint_info.
void kxTriggerPanel::ToggleBreakpoint()
{
    kxTriggerDebugger* debugger = TriggerDebugger();
    if (!debugger)
        return;
    const int line = m_body->GetCurrentLine();
    if (m_body->HasBreakpoint(line) || m_body->HasBreakpointDisable(line)) {
        breakpoint_info info;
        info.name = m_info.name;
        info.owner = m_info.owner;
        info.line = line + 1;
        debugger->ClearBreakpoint(info);
    } else {
        debugger->SetBreakpoint(3, m_info.name, m_info.owner, line + 1);
    }
}

// Brings the margin in line with a breakpoint's status, ignoring breakpoints of other triggers and
// lines below 1.
void kxTriggerPanel::ToggleBreakpoint(breakpoint_info& info)
{
    if (info.name != m_info.name || info.owner != m_info.owner || info.line < 1)
        return;
    const int line = info.line - 1;
    switch (info.status) {
    // Status 0 removes the markers. Each kind is tested first, because toggling one that is not
    // there would add it.
    case 0:
        if (m_body->HasBreakpoint(line))
            m_body->ToggleBreakpoint(line);
        if (m_body->HasBreakpointDisable(line))
            m_body->ToggleBreakpoint(line, true);
        break;
    case 1:
    case 2:
        m_body->ToggleBreakpoint(line, true);
        m_body->ToggleBreakpoint(line);
        break;
    case 4:
        m_body->ToggleBreakpoint(line, false);
        break;
    default:
        break;
    }
}

void kxTriggerPanel::OnPageChanged(wxNotebookEvent& event)
{
    const int page = event.GetSelection();
    // The dependencies are read each time the page is opened, so loading a trigger does not wait
    // for them.
    if (page >= 0 && m_notebook->GetPageText(page) == wxGetTranslation("Dependency"))
        m_dependencies->Refresh(m_info, false);
    event.Skip();
}

// Index 2 places Columns right after the body and thus before When. Unticking removes the page but
// not its rows, so ticking again brings the same columns back. The explicit Hide is needed because
// a removed page remains a child window of the notebook.
void kxTriggerPanel::EventUpdateClicked(wxCommandEvent& event)
{
    if (event.IsChecked()) {
        if (FindPage(wxGetTranslation("Columns")) < 0) {
            m_columnPage->Show();
            m_notebook->InsertPage(2, m_columnPage, wxGetTranslation("Columns"));
        }
    } else {
        const int page = FindPage(wxGetTranslation("Columns"));
        if (page >= 0)
            m_notebook->RemovePage(page);
        m_columnPage->Hide();
    }
    ValueChanged();
}

void kxTriggerPanel::FireForClicked(wxCommandEvent& event)
{
    const int when = FindPage(wxGetTranslation("When"));
    if (event.GetInt() == 1) {
        if (when >= 0)
            m_notebook->RemovePage(when);
        m_whenPage->Hide();
    } else if (when < 0) {
        const int columns = FindPage(wxGetTranslation("Columns"));
        m_whenPage->Show();
        // With Columns at 2 the When page goes to 3; without it, to 2, directly after the body.
        m_notebook->InsertPage(columns > 0 ? columns + 1 : 2, m_whenPage, wxGetTranslation("When"));
    }
    ValueChanged();
}

void kxTriggerPanel::OnGridCellSelect(wxGridEvent& event)
{
    const int row = event.GetRow();
    // The table's columns are fetched at the first selection and kept; an empty result is asked
    // for again next time.
    if (m_columnNames.empty())
        m_columnNames = OraMetaDict::Loader::ListColumns(m_parentSchema->GetValue(), m_parent->GetValue());
    wxArrayString choices;
    for (const wxString& name : m_columnNames) {
        bool taken = false;
        // Names used in other rows are not offered, but the row's own name stays in its list. With
        // ID in row 0 and NAME in row 1, selecting row 1 offers every column except ID. The list
        // is rebuilt at each selection because other rows may have changed.
        for (int r = 0; r < m_columns->GetNumberRows() && !taken; ++r)
            taken = r != row && m_columns->GetCellValue(r, 0) == name;
        if (!taken)
            choices.Add(name);
    }
    if (row >= 0 && row < m_columns->GetNumberRows())
        m_columns->SetCellEditor(row, 0, new wxGridCellChoiceEditor(choices, false));
    event.Skip();
}

// A blank row does not mark the trigger as changed; GridColumnsChanged does that once a name is
// entered.
void kxTriggerPanel::InsertRecord(wxCommandEvent&)
{
    m_columns->HideCellEditControl();
    m_columns->AppendRows(1);
    m_columns->SetGridCursor(m_columns->GetNumberRows() - 1, 0);
    // The command's new row takes the keyboard: a tool click leaves it
    // where it was, and the name typed next went nowhere.
    m_columns->SetFocus();
}

void kxTriggerPanel::DeleteRecord(wxCommandEvent&)
{
    m_columns->HideCellEditControl();
    const int row = m_columns->GetGridCursorRow();
    // An empty grid has no valid cursor row, so the command then does nothing.
    if (row >= 0 && row < m_columns->GetNumberRows())
        m_columns->DeleteRows(row, 1);
}

void kxTriggerPanel::GridColumnsChanged(wxGridEvent& event)
{
    ValueChanged();
    event.Skip();
}

void kxTriggerPanel::SourceChanged(wxStyledTextEvent& event)
{
    event.Skip();
    if (m_loading || !m_toolBar)
        return;
    // The editor also reports styling and marker changes through this event; only inserted or
    // deleted text is an edit.
    if (event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT))
        ValueChanged();
}

// Switches the panel to another trigger of the same table. m_info.name keeps the old name until
// the user has agreed to lose the changes, so on refusal the box can be set back from it.
void kxTriggerPanel::OnTriggerSelected(wxCommandEvent&)
{
    if (m_info.status == 1)
        return;
    const wxString chosen = m_trigger->GetValue();
    if (m_info.status == 2) {
        const int answer = wxMessageBox(
            wxString::Format(wxGetTranslation("The changes to %s.%s will be lost?"), m_info.owner, m_info.name),
            wxGetTranslation("Confirmation"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this);
        if (answer != wxYES) {
            const int own = m_trigger->FindString(m_info.name, true);
            if (own != wxNOT_FOUND)
                m_trigger->SetSelection(own);
            return;
        }
        m_toolBar->EnableTool(ID_RESET, false);
        m_toolBar->EnableTool(ID_SQL, false);
    }
    // LoadSource looks the trigger up by this name, so it has to be set before the refresh.
    m_info.name = chosen;
    kxObjectPanel::Refresh();
    if (auto* notebook = dynamic_cast<wxBookCtrlBase*>(GetParent())) {
        // The user has just worked in this panel, so the selected page of the parent notebook is
        // taken to be its tab.
        const int page = notebook->GetSelection();
        if (page >= 0)
            notebook->SetPageText(page, wxGetTranslation("Trigger - ") + chosen);
    }
    // Repeats the constructor's last steps, since the markers and enabled controls must now fit
    // the newly chosen trigger.
    InitBreakpoints();
    EnabledControlItems();
}

// Supplies the class info and a factory that builds the panel. The notebook passed as parent owns
// the new window and deletes it with its other children.
void RegisterTriggerEditor()
{
    RegisterObjectEditor("kxTriggerPanel", CLASSINFO(kxTriggerPanel),
                         [](wxWindow* notebook, const COMMOM::kxObjectInfo& info, const NewObjectOptions&) {
                             return new kxTriggerPanel(notebook, -1, info, "panel");
                         });
}
