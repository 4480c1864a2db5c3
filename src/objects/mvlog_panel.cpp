/*
 * Builds the editor tab for an Oracle materialized view log, either a new one (status 1) or one
 * read from the dictionary. The controls hold the state: LoadSource fills them, Definition reads
 * them back, and GetSQLs turns that reading into one statement. m_filterColumns keeps the columns
 * the log already records, so that ticking can add columns but not drop them, and Definition
 * passes on just the additions. init has to run before anything else touches a control, because it
 * creates them. Refresh finds the name of a newly created log and then hands over to the base
 * class.
 */
#include "objects/mvlog_panel.h"

#include <wx/aui/auibook.h>
#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/gbsizer.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "core/art.h"
#include "core/capitalize.h"
#include "db/connection.h"
#include "db/query.h"
#include "metadict/dictionary.h"
#include "metadict/loader.h"
#include "objects/account_statements.h"
#include "objects/frame_access.h"
#include "objects/mview_records.h"
#include "objects/open_object.h"
#include "objects/panel_parts.h"
#include "objects/storage_panel.h"
#include "widgets/chooser_box.h"

// The macro creates objects through the default constructor, so that constructor must stay even
// though the code here uses the one with arguments.
wxIMPLEMENT_DYNAMIC_CLASS(kxMvLogPanel, kxObjectPanel);

// Creates no controls: the control pointers stay null until init runs.
kxMvLogPanel::kxMvLogPanel() = default;

// Builds the controls, fills them for a new or an existing log, and binds the handlers last, so
// that filling cannot reach them and count as an edit by the user.
kxMvLogPanel::kxMvLogPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name)
{
    // The class name is spelled out because virtual dispatch does not reach a derived class from a
    // constructor. The calls below need the controls made here.
    kxMvLogPanel::init();
    // Status 1 is a log still to be created: the user picks the master table from the owner's
    // tables. With another status the log exists and LoadSource reads it.
    if (m_info.status == 1) {
        ShowName(m_name, m_info.name, "snapshotslog", true);
        for (const wxString& table : OraMetaDict::Loader::ListDbObjects(m_info.owner, COMMOM::OT_TABLE))
            m_table->Append(table, FrameBitmap("table", 16));
        try {
            m_storage->InitialDict();
        } catch (const OraMetaDict::XNotFound&) {
            // The tablespace list is filled; the user's defaults are not known.
        }
    } else {
        ShowName(m_name, m_info.name, "snapshotslog", false);
        LoadSource();
    }
    Layout();
    Bind(wxEVT_COMBOBOX, &kxMvLogPanel::OnTableSelected, this, ID_TABLE);
    Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& e) { Changed(e); });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { Changed(e); });
    Bind(wxEVT_CHECKLISTBOX, &kxMvLogPanel::OnColumnsToggle, this, ID_COLUMNS);
    // wxWidgets tries the handler bound last first. These two therefore win over the general
    // checkbox handler above for their own ids, and as they do not skip the event, the general one
    // does not run for them. Binding them earlier would leave the dependent controls disabled.
    Bind(wxEVT_CHECKBOX, &kxMvLogPanel::OnCheckNewValue, this, ID_NEW_VALUES);
    Bind(wxEVT_CHECKBOX, &kxMvLogPanel::OnCheckParallel, this, ID_PARALLEL);
    Bind(wxEVT_STORAGE_EVENT, [this](wxCommandEvent& e) { Changed(e); }, ID_STORAGE);
    Bind(wxEVT_UPDATE_UI, &kxMvLogPanel::OnUpdateUI, this, ID_COLUMNS);
}

// Lays out the name row above a notebook with the Details and Storage pages. The constructor's
// later steps rely on the pointers set here.
void kxMvLogPanel::init()
{
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("MView Log Name:")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_name = new ChooserBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1), 0,
                            nullptr, wxCB_READONLY);
    header->Add(m_name, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_sizer->Add(header, 0, wxEXPAND | wxALL, 2);
    // The notebook must exist before CreateDetailPanel is called, since that method uses it as the
    // parent of its page.
    m_notebook = new wxNotebook(this, wxID_ANY);
    m_notebook->AddPage(CreateDetailPanel(), wxGetTranslation("Details"));
    m_storage = new kxStoragePanel(m_notebook, ID_STORAGE, kxStoragePanel::SEGMENT);
    m_notebook->AddPage(m_storage, wxGetTranslation("Storage"));
    m_sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    CreateStatusBar();
}

// Builds the Details page and returns it for init to add to the notebook. What the log records
// stands on the left, the options of its table on the right.
wxWindow* kxMvLogPanel::CreateDetailPanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(page, wxID_ANY, wxGetTranslation("On Table:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_table = new ChooserBox(page, ID_TABLE, wxString(), wxDefaultPosition, wxSize(240, -1), 0,
                             nullptr, wxCB_READONLY);
    m_table->SetMinSize(wxSize(200, -1));
    top->Add(m_table, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(top, 0, wxEXPAND | wxALL, 5);

    auto* sides = new wxFlexGridSizer(1, 2, 5, 10);
    auto* with = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation("With"));
    // Controls laid out inside a wxStaticBoxSizer are made children of its static box, not of the
    // page.
    wxWindow* box = with->GetStaticBox();
    auto* withGrid = new wxGridBagSizer(4, 10);
    m_rowid = new wxCheckBox(box, wxID_ANY, wxGetTranslation("RowId"));
    m_primaryKey = new wxCheckBox(box, wxID_ANY, wxGetTranslation("Primary Key"));
    m_objectId = new wxCheckBox(box, wxID_ANY, wxGetTranslation("Object Id"));
    m_sequence = new wxCheckBox(box, wxID_ANY, wxGetTranslation("Sequence"));
    withGrid->Add(m_rowid, wxGBPosition(0, 0));
    withGrid->Add(m_primaryKey, wxGBPosition(0, 1));
    withGrid->Add(m_objectId, wxGBPosition(1, 0));
    withGrid->Add(m_sequence, wxGBPosition(1, 1));
    withGrid->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("Columns:")), wxGBPosition(2, 0));
    m_columns = new wxCheckListBox(box, ID_COLUMNS, wxDefaultPosition, wxSize(200, 150));
    m_columns->SetMinSize(wxSize(200, 150));
    withGrid->Add(m_columns, wxGBPosition(3, 0), wxGBSpan(1, 2), wxEXPAND);
    with->Add(withGrid, 1, wxEXPAND | wxALL, 5);
    sides->Add(with, 1, wxEXPAND);

    auto* options = new wxGridBagSizer(6, 5);
    m_logging = new wxCheckBox(page, wxID_ANY, wxGetTranslation("Logging"));
    m_cache = new wxCheckBox(page, wxID_ANY, wxGetTranslation("Cache"));
    m_parallel = new wxCheckBox(page, ID_PARALLEL, wxGetTranslation("Parallel"));
    options->Add(m_logging, wxGBPosition(0, 0), wxGBSpan(1, 2));
    options->Add(m_cache, wxGBPosition(1, 0), wxGBSpan(1, 2));
    options->Add(m_parallel, wxGBPosition(2, 0), wxGBSpan(1, 2));
    options->Add(new wxStaticText(page, wxID_ANY, wxGetTranslation("Degree:")), wxGBPosition(3, 0), wxDefaultSpan,
                 wxALIGN_CENTER_VERTICAL);
    const wxString degrees[] = {"Default", "Yes", "No"};
    // The numeric filter limits what can be typed; the words can still be picked from the list or
    // set by LoadSource.
    m_degree = new wxComboBox(page, wxID_ANY, "Default", wxDefaultPosition, wxSize(100, -1), 3, degrees, 0,
                              wxTextValidator(wxFILTER_NUMERIC));
    options->Add(m_degree, wxGBPosition(3, 1));
    options->Add(new wxStaticText(page, wxID_ANY, wxGetTranslation("Instants:")), wxGBPosition(4, 0), wxDefaultSpan,
                 wxALIGN_CENTER_VERTICAL);
    const wxString instances[] = {"Default"};
    m_instances = new wxComboBox(page, wxID_ANY, "Default", wxDefaultPosition, wxSize(100, -1), 1, instances, 0,
                                 wxTextValidator(wxFILTER_NUMERIC));
    options->Add(m_instances, wxGBPosition(4, 1));
    // This box without a label switches the radio box below on and off, and decides whether the
    // statement gets a new values clause at all.
    m_newValueCheck = new wxCheckBox(page, ID_NEW_VALUES, wxString());
    options->Add(m_newValueCheck, wxGBPosition(5, 0));
    const wxString values[] = {wxGetTranslation("Including"), wxGetTranslation("Excluding")};
    m_newValue = new wxRadioBox(page, wxID_ANY, wxGetTranslation("New Value"), wxDefaultPosition, wxDefaultSize, 2,
                                values, 1, wxRA_SPECIFY_COLS);
    // Selection 1 is Excluding. Definition takes selection 0 as Including, so the order of the two
    // labels matters.
    m_newValue->SetSelection(1);
    m_newValue->Disable();
    options->Add(m_newValue, wxGBPosition(6, 0), wxGBSpan(1, 2), wxEXPAND);
    // Both stay disabled until Parallel is ticked; see OnCheckParallel.
    m_degree->Disable();
    m_instances->Disable();
    sides->Add(options, 0, wxALL, 5);
    column->Add(sides, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(column);
    return page;
}

// Tells whether the log already holds the column, ignoring case, so that "empno" matches a
// recorded "EMPNO". With m_filterColumns empty, as for a new log, it returns false.
bool kxMvLogPanel::IsRecorded(const wxString& column) const
{
    for (const wxString& recorded : m_filterColumns)
        if (recorded.IsSameAs(column, false))
            return true;
    return false;
}

// Refills the column list from the newly chosen master table. Ticks made for the previous table go
// with the old entries.
void kxMvLogPanel::OnTableSelected(wxCommandEvent&)
{
    m_columns->Clear();
    MVLog master(m_info.owner, m_table->GetValue());
    for (const wxString& column : master.GetAvaiableColumns())
        m_columns->Append(column);
}

void kxMvLogPanel::OnColumnsToggle(wxCommandEvent& event)
{
    // A click on a recorded column is not an edit, because OnUpdateUI puts its tick back. The
    // range tests come first so that GetString does not get a bad index; an index out of range
    // counts as a change.
    const int at = event.GetInt();
    if (at < 0 || at >= static_cast<int>(m_columns->GetCount()) || !IsRecorded(m_columns->GetString(at)))
        ValueChanged();
    event.Skip();
}

// The radio box follows the tick. Its selection survives being disabled, so unticking and ticking
// again brings back the same choice.
void kxMvLogPanel::OnCheckNewValue(wxCommandEvent& event)
{
    m_newValue->Enable(event.IsChecked());
    ValueChanged();
}

// Degree and instances have a meaning only for a parallel table, so they follow the tick.
void kxMvLogPanel::OnCheckParallel(wxCommandEvent& event)
{
    m_degree->Enable(event.IsChecked());
    m_instances->Enable(event.IsChecked());
    ValueChanged();
}

// Runs whenever wxWidgets polls the interface state, so a recorded column that was unticked is
// ticked again shortly after the click. Check raises no checklist event, so this does not come
// back through OnColumnsToggle.
void kxMvLogPanel::OnUpdateUI(wxUpdateUIEvent&)
{
    // What an existing log records cannot be taken away.
    for (unsigned i = 0; i < m_columns->GetCount(); ++i)
        if (!m_columns->IsChecked(i) && IsRecorded(m_columns->GetString(i)))
            m_columns->Check(i, true);
}

// For a log that was just created, looks up its name by owner and master table, since the user
// never typed one. The name then goes into the name box and the tab title before the base class
// refreshes.
void kxMvLogPanel::Refresh()
{
    if (m_info.status == 1) {
        if (kxConnection* session = CurrentSession()) {
            wxString sql = "select LOG_TABLE from sys.all_mview_logs WHERE LOG_OWNER = :F1<CHAR[31]> AND "
                           "MASTER = :F2<CHAR[31]> ";
            // The replacement works on the literal view name, so the text in the query above and
            // the one here must stay the same.
            if (session->UseDbaViews())
                sql.Replace("sys.all_mview_logs", "sys.DBA_MVIEW_LOGS");
            try {
                // The master table comes from the control, so the query has to run before m_table
                // is cleared below.
                kxValueList keys{kxWValue(m_info.owner), kxWValue(m_table->GetValue())};
                kxQuery query(session, sql, keys);
                while (!query.eof())
                    m_info.name = wxString(query.readValue());
            } catch (const kxConnection::exception& e) {
                // After a database error m_info.name keeps the value it had, and the empty test at
                // the end decides whether to go on.
                LogSessionError(e);
            }
        }
        m_table->Clear();
        ShowName(m_name, m_info.name, "snapshotslog", false);
        m_name->Enable();
        // The title is changed only when the panel sits directly in a wxAuiNotebook that knows it
        // as a page.
        if (auto* notebook = wxDynamicCast(GetParent(), wxAuiNotebook)) {
            const int page = notebook->GetPageIndex(this);
            if (page != wxNOT_FOUND)
                notebook->SetPageText(page, "MView Log : " + m_info.name);
        }
    }
    // Without a name there is no log to reload, so the base class is not called.
    if (!m_info.name.empty())
        kxObjectPanel::Refresh();
}

// Reads the log from the dictionary and overwrites the controls with it. It can run again on the
// same panel, so the lists are cleared before they are filled.
void kxMvLogPanel::LoadSource()
{
    MVLog log;
    log.LoadMvLog(CurrentSession(), m_info.owner, m_info.name);
    m_table->Clear();
    m_table->Append(log.m_master, FrameBitmap("table", 16));
    m_table->SetSelection(0);
    m_rowid->SetValue(log.m_rowids);
    m_primaryKey->SetValue(log.m_primaryKey);
    m_objectId->SetValue(log.m_objectId);
    m_sequence->SetValue(log.m_sequence);
    m_columns->Clear();
    for (const wxString& column : log.GetAvaiableColumns())
        m_columns->Append(column);
    // Cleared even when the log records no columns; otherwise IsRecorded would still answer from
    // an earlier load.
    m_filterColumns.Clear();
    if (log.m_filterColumns == "YES") {
        m_filterColumns = log.GetColumnsSelected();
        for (unsigned i = 0; i < m_columns->GetCount(); ++i)
            if (IsRecorded(m_columns->GetString(i)))
                m_columns->Check(i, true);
    }
    m_logging->SetValue(log.m_bLogging);
    m_cache->SetValue(log.m_cache);
    // A degree of "1" shows as "No" and "DEFAULT" as "Default"; a number such as "4" is shown as
    // it is.
    if (log.m_degree == "1")
        m_degree->ChangeValue("No");
    else if (log.m_degree != "DEFAULT")
        m_degree->ChangeValue(log.m_degree);
    else
        m_degree->ChangeValue("Default");
    // One instance is shown as "Default"; other values are shown unchanged.
    m_instances->ChangeValue(log.m_instances == "1" ? wxString("Default") : log.m_instances);
    // "NO" selects Excluding (1), anything else Including (0).
    m_newValue->SetSelection(log.m_includeNewValues == "NO" ? 1 : 0);
    m_storage->AssignStorage(log);
    // Set after AssignStorage, so that the capitalized form is the one left in the box.
    m_storage->m_bufferPool->ChangeValue(Capitalize(log.m_bufferPool));
    m_storage->EnableControls(false);
    // Both start unticked for an existing log, so the definition asks for no parallel or new
    // values clause until the user ticks one.
    m_parallel->SetValue(false);
    m_newValueCheck->SetValue(false);
    m_table->Disable();
    m_degree->Disable();
    m_instances->Disable();
    m_newValue->Disable();
    // What the log already records is ticked and locked. Definition uses the locked state to tell
    // old from new: a recorded primary key is ticked but disabled, so log.primaryKey comes out
    // false.
    m_rowid->Enable(!log.m_rowids);
    m_primaryKey->Enable(!log.m_primaryKey);
    m_objectId->Enable(!log.m_objectId);
    m_sequence->Enable(!log.m_sequence);
}

// Collects the statement's parts from the controls. For an existing log the recorded items hold
// only what is to be added, not what the log has already.
MvLogDefinition kxMvLogPanel::Definition() const
{
    kxConnection* session = CurrentSession();
    MvLogDefinition log;
    // The session's user goes along for the qualified name; without a session an empty string
    // takes its place.
    log.master = QualifiedName(m_info.owner, m_table->GetValue(), session ? session->GetUser() : wxString());
    log.isNew = m_info.status == 1;
    log.storage = m_storage->GetPropertiesSql();
    log.parallel = m_parallel->GetValue();
    log.degree = m_degree->GetValue();
    log.logging = m_logging->GetValue();
    log.cache = m_cache->GetValue();
    log.rowid = m_rowid->GetValue() && m_rowid->IsEnabled();
    log.primaryKey = m_primaryKey->GetValue() && m_primaryKey->IsEnabled();
    log.objectId = m_objectId->GetValue() && m_objectId->IsEnabled();
    log.sequence = m_sequence->GetValue() && m_sequence->IsEnabled();
    // Of the ticked columns, those already recorded are left out. With A recorded and A and B
    // ticked, only B goes in.
    for (unsigned i = 0; i < m_columns->GetCount(); ++i)
        if (m_columns->IsChecked(i) && !IsRecorded(m_columns->GetString(i)))
            log.columns.push_back(m_columns->GetString(i));
    log.newValuesClause = m_newValueCheck->GetValue();
    log.including = m_newValue->GetSelection() == 0;
    return log;
}

// Gives one statement for status 1 or 2 and an empty array for any other status.
wxArrayString kxMvLogPanel::GetSQLs() const
{
    wxArrayString out;
    if (m_info.status != 1 && m_info.status != 2)
        return out;
    out.Add(MvLogStatement(Definition()));
    return out;
}

void RegisterMvLogEditor()
{
    // The class is registered under its name together with a function that builds the tab. The
    // notebook passed in becomes the panel's parent and so, as usual in wxWidgets, destroys it.
    RegisterObjectEditor("kxMvLogPanel", CLASSINFO(kxMvLogPanel),
                         [](wxWindow* notebook, const COMMOM::kxObjectInfo& info, const NewObjectOptions&) {
                             return new kxMvLogPanel(notebook, -1, info, "panel");
                         });
}
