/*
 * Shows and collects the object type and object identifier of an object table. An empty identifier
 * kind means a new table: pickers are filled from the catalog, picking a type loads its attributes
 * as key choices and posts an event, and the Input method gathers the controls into the struct
 * that the SQL builders turn into text. With an identifier kind, the page instead shows the
 * table's own settings and locks them. The storage dialog is made on first use and then kept, and
 * Input reads its clauses from there.
 */
#include "objects/table_object_page.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "core/art.h"
#include "core/frame_host.h"
#include "db/connection.h"
#include "db/query.h"
#include "grid/ez_grid.h"
#include "metadict/dictionary.h"
#include "metadict/loader.h"
#include "metadict/objects.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "objects/storage_panel.h"
#include "objects/table_page_parts.h"
#include "widgets/chooser_box.h"

using namespace vzgrid;

wxDEFINE_EVENT(wxEVT_KX_OBJECTNAME_CHANGED, wxCommandEvent);

// The controls must exist before anything below touches them. Handlers are bound last, after the
// pickers have their first contents.
kxTableObjectPanel::kxTableObjectPanel(bool indexOrganized, const wxString& owner,
                                       const wxString& tableName, const wxString& oidType,
                                       const wxString& typeOwner, const wxString& typeName,
                                       wxWindow* parent, int id, const wxPoint& pos,
                                       const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, "panel"),
      m_tableOwner(owner),
      m_tableName(tableName),
      m_oidType(oidType),
      m_typeOwner(typeOwner),
      m_typeName(typeName),
      m_indexOrganized(indexOrganized)
{
    CreateControls();
    // ObjectTableSql writes key columns for heap tables only, so an index-organized table has no
    // use for the key list, its toolbar or its move buttons here.
    if (m_indexOrganized) {
        m_toolBar->Hide();
        m_keyLabel->Hide();
        m_keyGrid->Hide();
        m_up->Hide();
        m_down->Hide();
    }
    // An empty identifier kind marks a new table, which gets the full choice of owners and types.
    // Anything else describes an existing table to display.
    if (!m_oidType.empty())
        LoadSources();
    else
        PopulateSchema();
    m_owner->Bind(wxEVT_COMBOBOX, &kxTableObjectPanel::OnSchemaChanged, this);
    m_type->Bind(wxEVT_COMBOBOX, &kxTableObjectPanel::OnObjectNameChanged, this);
    m_toolBar->Bind(wxEVT_TOOL, &kxTableObjectPanel::OnKeyCommand, this);
    m_up->Bind(wxEVT_BUTTON, &kxTableObjectPanel::OnKeyCommand, this);
    m_down->Bind(wxEVT_BUTTON, &kxTableObjectPanel::OnKeyCommand, this);
    m_storageButton->Bind(wxEVT_BUTTON, &kxTableObjectPanel::OnButtonStorage, this);
    m_keyGrid->Bind(wxEVT_GRID_SELECT_CELL, &kxTableObjectPanel::OnGridCellSelect, this);
    m_systemGenerated->Bind(wxEVT_RADIOBUTTON, &kxTableObjectPanel::OnObjectIdentifier, this);
    m_primaryKey->Bind(wxEVT_RADIOBUTTON, &kxTableObjectPanel::OnObjectIdentifier, this);
}

void kxTableObjectPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_toolBar = MakeRowToolBar(this, ID_ADD, ID_DELETE);
    top->Add(m_toolBar, 0, wxEXPAND);

    auto* object = new wxStaticBoxSizer(wxVERTICAL, this, _("Object"));
    // The controls inside a group take its static box as parent, not the panel, which is how
    // wxWidgets wants the contents of a wxStaticBoxSizer built.
    wxWindow* objectBox = object->GetStaticBox();
    auto* pickers = new wxFlexGridSizer(2, 2, 0, 0);
    pickers->AddGrowableCol(1);
    pickers->Add(new wxStaticText(objectBox, wxID_STATIC, _("Owner:")), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_owner = new ChooserBox(objectBox, ID_OWNER, wxString(), wxDefaultPosition, wxSize(200, -1));
    pickers->Add(m_owner, 0, wxALL, 5);
    pickers->Add(new wxStaticText(objectBox, wxID_STATIC, _("Object Name:")), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_type = new ChooserBox(objectBox, ID_TYPE, wxString(), wxDefaultPosition, wxSize(200, -1));
    pickers->Add(m_type, 1, wxALL | wxEXPAND, 5);
    object->Add(pickers, 0, wxEXPAND);
    top->Add(object, 0, wxEXPAND | wxALL, 5);

    auto* identifier = new wxStaticBoxSizer(wxVERTICAL, this, _("Object Identifier"));
    wxWindow* idBox = identifier->GetStaticBox();
    auto* bag = new wxGridBagSizer(2, 2);
    // wxRB_GROUP starts the group and the next radio button joins it, so choosing one clears the
    // other.
    m_systemGenerated = new wxRadioButton(idBox, ID_SYSTEM, _("System generated"),
                                          wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_systemGenerated->SetValue(true);
    bag->Add(m_systemGenerated, wxGBPosition(0, 0), wxGBSpan(1, 2), wxALL, 5);
    m_primaryKey = new wxRadioButton(idBox, ID_PRIMARY, _("Primary key base"));
    bag->Add(m_primaryKey, wxGBPosition(1, 0), wxGBSpan(1, 2), wxALL, 5);
    bag->Add(new wxStaticText(idBox, wxID_STATIC, _("Index Name:")), wxGBPosition(2, 0),
             wxDefaultSpan, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_indexName = new wxTextCtrl(idBox, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1));
    bag->Add(m_indexName, wxGBPosition(2, 1), wxDefaultSpan, wxALL | wxEXPAND, 5);
    m_storageButton = new wxButton(idBox, ID_STORAGE, _("Index Storage"));
    bag->Add(m_storageButton, wxGBPosition(2, 2), wxDefaultSpan, wxALL, 5);
    m_keyLabel = new wxStaticText(idBox, wxID_STATIC, _("Selected columns:"));
    bag->Add(m_keyLabel, wxGBPosition(3, 1), wxDefaultSpan, wxLEFT | wxTOP, 5);
    wxArrayString keyLabels;
    keyLabels.Add(_("Column Name"));
    m_keyGrid = MakeLabelledGrid(idBox, ID_KEYS, wxSize(200, 150), keyLabels);
    m_keyGrid->SetColSize(0, 175);
    // Matches the initial choice of a system generated identifier, which needs no key columns.
    // UpdateIdentifierControls enables the grid once the primary key is chosen.
    m_keyGrid->Disable();
    // Spans two rows so the Up and Down buttons can share its height, one aligned to the bottom of
    // the upper row and the other to the top of the lower, meeting in the middle.
    bag->Add(m_keyGrid, wxGBPosition(4, 1), wxGBSpan(2, 1), wxALL | wxEXPAND, 5);
    m_up = new wxBitmapButton(idBox, ID_UP,
                              wxArtProvider::GetBitmap(wxART_GO_UP, wxART_BUTTON, wxSize(16, 16)));
    bag->Add(m_up, wxGBPosition(4, 2), wxDefaultSpan, wxALL | wxALIGN_BOTTOM, 2);
    m_down = new wxBitmapButton(
        idBox, ID_DOWN, wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_BUTTON, wxSize(16, 16)));
    bag->Add(m_down, wxGBPosition(5, 2), wxDefaultSpan, wxALL | wxALIGN_TOP, 2);
    bag->AddGrowableCol(1);
    identifier->Add(bag, 1, wxEXPAND);
    top->Add(identifier, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);
}

void kxTableObjectPanel::PopulateSchema()
{
    // The name FillOwnerPicker returns decides whose types are listed first.
    const wxString user = FillOwnerPicker(m_owner);
    PopulateObjectname(user);
}

void kxTableObjectPanel::PopulateObjectname(const wxString& owner)
{
    // Cleared before the session check, so without a session the picker is empty instead of
    // showing another owner's types.
    m_type->Clear();
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        wxString sql = "SELECT TYPE_NAME FROM SYS.ALL_TYPES WHERE OWNER = :own<CHAR[31]> AND "
                       "TYPECODE ='OBJECT'";
        // The ALL_ views list only what the user may access; the DBA_ views list everything. Both
        // have the columns used here, so swapping the view name is enough.
        if (session->UseDbaViews())
            sql.Replace("SYS.ALL_TYPES", "SYS.DBA_TYPES");
        kxValueList binds{kxWValue(owner)};
        kxQuery query(session, sql, binds);
        while (!query.eof())
            m_type->Append(wxString(query.readValue()), FrameBitmap("objtype", 16));
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// Fills the attribute names that OnGridCellSelect offers as key columns, in the order the type
// declares them. A failed query is logged and leaves whatever was read before the error.
void kxTableObjectPanel::PopulateColumnArray(const wxString& owner, const wxString& type)
{
    m_attributes.Clear();
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        wxString sql = "SELECT attr_name FROM SYS.ALL_TYPE_ATTRS WHERE OWNER = :own<CHAR[31]> AND "
                       "TYPE_NAME = :name<CHAR[31]> order by attr_no";
        if (session->UseDbaViews())
            sql.Replace("SYS.ALL_TYPE_ATTRS", "SYS.DBA_TYPE_ATTRS");
        kxValueList binds{kxWValue(owner), kxWValue(type)};
        kxQuery query(session, sql, binds);
        while (!query.eof())
            m_attributes.Add(query.readValue());
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void kxTableObjectPanel::OnSchemaChanged(wxCommandEvent&)
{
    PopulateObjectname(m_owner->GetValue());
}

// Loads the new type's attributes and drops the key rows, which named attributes of the type
// picked before. The listener gets owner and type joined by a dot, such as HR.ADDR_T.
void kxTableObjectPanel::PickType(const wxString& type)
{
    wxCommandEvent event(wxEVT_KX_OBJECTNAME_CHANGED, GetId());
    PopulateColumnArray(m_owner->GetValue(), type);
    // The check keeps DeleteRows from being called on a grid without rows.
    if (m_keyGrid->GetNumberRows() > 0)
        m_keyGrid->DeleteRows(0, m_keyGrid->GetNumberRows());
    event.SetString(m_owner->GetValue() + "." + type);
    event.SetEventObject(this);
    // Queued rather than handled at once, so listeners run after this method has returned and see
    // the page already updated.
    GetEventHandler()->AddPendingEvent(event);
}

void kxTableObjectPanel::OnObjectNameChanged(wxCommandEvent&)
{
    PickType(m_type->GetValue());
}

// Serves the toolbar and both move buttons, telling them apart by id. An id it does not know is
// skipped so other handlers can still have it.
void kxTableObjectPanel::OnKeyCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_ADD:
        EditKeyGrid(m_keyGrid, KeyGridEdit::Append);
        break;
    case ID_DELETE:
        EditKeyGrid(m_keyGrid, KeyGridEdit::Delete);
        break;
    case ID_UP:
        EditKeyGrid(m_keyGrid, KeyGridEdit::Up);
        break;
    case ID_DOWN:
        EditKeyGrid(m_keyGrid, KeyGridEdit::Down);
        break;
    default:
        event.Skip();
        break;
    }
}

void kxTableObjectPanel::OnGridCellSelect(wxGridEvent& event)
{
    // Skipping first lets the grid do its own handling of the selection even when the row check
    // below returns early.
    event.Skip();
    const int row = event.GetRow();
    if (row < 0 || row >= m_keyGrid->GetNumberRows())
        return;
    // The choice list is built anew on every selection because the free attributes depend on what
    // the key rows hold at that moment. The final false restricts the cell to the listed names.
    m_keyGrid->SetCellEditor(
        row, 0,
        new wxGridCellChoiceEditor(
            FreeKeyChoices(m_attributes, m_keyGrid, m_keyGrid->GetGridCursorRow()), false));
}

void kxTableObjectPanel::UpdateIdentifierControls()
{
    const bool system = m_systemGenerated->GetValue();
    m_keyGrid->Enable(!system);
    // For a heap table, name and storage apply to either choice: they describe the OID index or
    // the primary key's constraint and index. For an index-organized one, ObjectTableIotSql uses
    // them only with a system generated identifier, so they are switched off for a primary key.
    if (m_indexOrganized) {
        m_indexName->Enable(system);
        m_storageButton->Enable(system);
    }
}

void kxTableObjectPanel::OnObjectIdentifier(wxCommandEvent&)
{
    UpdateIdentifierControls();
}

void kxTableObjectPanel::OnButtonStorage(wxCommandEvent&)
{
    // Built once and reused, so changes made in the dialog survive closing it and Input can read
    // them later. The index is therefore looked up only on the first click, even if that lookup
    // fails.
    if (!m_storageDialog) {
        m_storageDialog = new kxStorageDlg(0, HostWindow(), -1, _("Storage for Index"),
                                           wxDefaultPosition, wxSize(450, 300),
                                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        kxConnection* session = CurrentSession();
        try {
            // A loaded table shows the storage of its real index, found by the name
            // LoadIndexColumns put in the field, with the controls locked. A new table, or a page
            // without a session, starts from the panel's initial values.
            if (!m_oidType.empty() && session) {
                const wxString index = m_indexName->GetValue();
                OraMetaDict::Loader loader(*session, session->m_dictionary);
                loader.LoadIndexes(m_tableOwner.utf8_str(), index.utf8_str(), false);
                OraMetaDict::Index& found = session->m_dictionary->LookupIndex(
                    m_tableOwner.utf8_str(), index.utf8_str());
                m_storageDialog->m_storagePanel->AssignIndex(found);
                m_storageDialog->m_storagePanel->EnableControls(false);
            } else {
                m_storageDialog->m_storagePanel->InitialDict();
            }
        } catch (const OraMetaDict::XNotFound&) {
            // A loaded table whose key has no index of its own: nothing to show.
            m_storageDialog->m_storagePanel->EnableControls(false);
            LogSessionError(wxString::Format(_("The index %s of %s.%s could not be loaded."),
                                             m_indexName->GetValue(), m_tableOwner, m_tableName));
        } catch (const kxConnection::exception& e) {
            LogSessionError(e);
        }
    }
    m_storageDialog->ShowModal();
}

// Points the page at an existing table after construction. It ends up locked, just as when the
// constructor gets an identifier kind.
void kxTableObjectPanel::LoadSource(const wxString& owner, const wxString& tableName,
                                    const wxString& oidType, const wxString& typeOwner,
                                    const wxString& typeName)
{
    m_tableOwner = owner;
    m_tableName = tableName;
    m_oidType = oidType;
    m_typeOwner = typeOwner;
    m_typeName = typeName;
    LoadSources();
}

void kxTableObjectPanel::LoadSources()
{
    // Each picker is cut down to the single value the table has, so selecting entry 0 shows it
    // without a catalog query.
    m_owner->Clear();
    m_owner->Append(m_typeOwner, FrameBitmap("schema", 16));
    m_owner->SetSelection(0);
    m_type->Clear();
    m_type->Append(m_typeName, FrameBitmap("objtype", 16));
    m_type->SetSelection(0);
    // Any kind other than this exact text counts as primary key. SetValue sends no event, so
    // OnObjectIdentifier does not run and cannot enable controls again.
    if (m_oidType == "SYSTEM GENERATED")
        m_systemGenerated->SetValue(true);
    else
        m_primaryKey->SetValue(true);
    LoadIndexColumns();
    // Locks every input but leaves the storage button alone, so the index storage can still be
    // viewed.
    m_indexName->Disable();
    m_keyGrid->Disable();
    m_toolBar->Disable();
    m_owner->Disable();
    m_type->Disable();
    m_systemGenerated->Disable();
    m_primaryKey->Disable();
    m_up->Disable();
    m_down->Disable();
}

// Finds the constraint behind the identifier and shows its name; for a primary key it also lists
// the key columns. Old rows go first, so loading a second table does not add to the first one's
// columns.
void kxTableObjectPanel::LoadIndexColumns()
{
    if (m_keyGrid->GetNumberRows() > 0)
        m_keyGrid->DeleteRows(0, m_keyGrid->GetNumberRows());
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    const bool system = m_oidType == "SYSTEM GENERATED";
    try {
        // A system generated identifier is looked up through a unique constraint, type U, and a
        // primary key through type P.
        wxString sql = "SELECT owner,constraint_name FROM SYS.ALL_CONSTRAINTS WHERE OWNER = "
                       ":owner<CHAR[31]> AND TABLE_NAME = :name<CHAR[31]> AND CONSTRAINT_TYPE = "
                       ":otype<CHAR[2]> ";
        wxString columns = "select column_name from sys.all_cons_columns where owner = "
                           ":owner<CHAR[31]> AND CONSTRAINT_NAME = :name<CHAR[31]> ORDER BY "
                           "POSITION";
        if (session->UseDbaViews()) {
            sql.Replace("SYS.ALL_CONSTRAINTS", "SYS.DBA_CONSTRAINTS");
            // Replace is case sensitive, so the lower case here has to match the spelling in the
            // query text above.
            columns.Replace("sys.all_cons_columns", "sys.dba_cons_columns");
        }
        kxValueList binds{kxWValue(m_tableOwner), kxWValue(m_tableName),
                          kxWValue(wxString(system ? "U" : "P"))};
        kxQuery query(session, sql, binds);
        const wxColour label = m_keyGrid->GetLabelBackgroundColour();
        while (!query.eof()) {
            // Values arrive one by one in select order, owner and then name. Both must be read
            // before the continue below, or the next pass would take a name for an owner.
            const wxString owner = query.readValue();
            const wxString name = query.readValue();
            m_indexName->ChangeValue(name);
            if (system)
                continue;
            kxValueList keyBinds{kxWValue(owner), kxWValue(name)};
            // A second query runs for each constraint found, ordered by position because the order
            // of columns is part of the key.
            kxQuery keys(session, columns, keyBinds);
            while (!keys.eof()) {
                m_keyGrid->AppendRows(1);
                const int row = m_keyGrid->GetNumberRows() - 1;
                m_keyGrid->SetCellValue(row, 0, keys.readValue());
                // The label colour makes the loaded cells look like headings rather than fields to
                // fill in.
                m_keyGrid->SetCellBackgroundColour(row, 0, label);
            }
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

ObjectTableInput kxTableObjectPanel::Input() const
{
    // A cell still being edited has not yet written its text to the grid; without this step the
    // last column picked could be missing from the statement.
    if (m_keyGrid->IsCellEditControlEnabled())
        m_keyGrid->SaveEditControlValue();
    ObjectTableInput in;
    in.typeOwner = m_owner->GetValue();
    in.typeName = m_type->GetValue();
    in.systemGenerated = m_systemGenerated->GetValue();
    in.indexOrganized = m_indexOrganized;
    in.indexName = m_indexName->GetValue();
    // If the dialog was never opened, the storage text stays empty and the builders leave the
    // storage clause out.
    if (m_storageDialog)
        in.indexStorage = m_storageDialog->m_storagePanel->GetPropertiesSql();
    // Blank rows are passed on as they are, since KeyList drops them when the text is built.
    for (int row = 0; row < m_keyGrid->GetNumberRows(); ++row)
        in.keyColumns.push_back(m_keyGrid->GetCellValue(row, 0));
    return in;
}

// For an index-organized table this holds only the OF clause and any ON COMMIT;
// GetSQLIndexOrganize supplies the identifier part, which belongs later in the statement.
wxString kxTableObjectPanel::GetSQL(int temporaryKind) const
{
    return ObjectTableSql(Input(), temporaryKind);
}

wxString kxTableObjectPanel::GetSQLIndexOrganize() const
{
    return ObjectTableIotSql(Input());
}

// Gives the names as the grid shows them, not passed through SqlName as KeyList does. Rows ID,
// blank, CODE give "ID,CODE", and a grid without rows gives an empty text.
wxString kxTableObjectPanel::GetGridColumnsSQL() const
{
    std::vector<wxString> columns;
    for (int row = 0; row < m_keyGrid->GetNumberRows(); ++row)
        columns.push_back(m_keyGrid->GetCellValue(row, 0));
    return JoinFilled(columns, ",");
}
