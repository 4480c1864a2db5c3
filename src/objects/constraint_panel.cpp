/*
 * Builds the tab for a table constraint, fills it either for a constraint being created or from
 * the catalog, and turns the controls into an ALTER TABLE statement. The constructor builds both
 * notebook pages first, because the later fill steps write into their controls. m_info drives the
 * rest: its status separates new from existing, and its type picks the page, the visible controls
 * and the SQL clause. For a new constraint the handlers only move data between lists and tick
 * boxes, and GetSQLs reads those controls when asked. For an existing one, choosing another name
 * in the constraint box reloads everything and rearranges the pages.
 */
#include "objects/constraint_panel.h"

#include <wx/bmpbuttn.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include "core/art.h"
#include "core/frame_host.h"
#include "core/session_notebook.h"
#include "db/connection.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "metadict/loader.h"
#include "metadict/objects.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "objects/storage_panel.h"
#include "objects/typed_names.h"
#include "widgets/chooser_box.h"

using namespace COMMOM;

wxIMPLEMENT_DYNAMIC_CLASS(kxConstraintPanel, kxObjectPanel);

// The constraint box has no entry here; the constructor binds its handler itself with
// ID_CONSTRAINT_BOX.
wxBEGIN_EVENT_TABLE(kxConstraintPanel, kxObjectPanel)
    EVT_BUTTON(kxConstraintPanel::ID_ADD, kxConstraintPanel::OnButtonAdd)
    EVT_BUTTON(kxConstraintPanel::ID_ADD_ALL, kxConstraintPanel::OnButtonAddAll)
    EVT_BUTTON(kxConstraintPanel::ID_REMOVE, kxConstraintPanel::OnButtonRemove)
    EVT_BUTTON(kxConstraintPanel::ID_REMOVE_ALL, kxConstraintPanel::OnButtonRemoveAll)
    EVT_BUTTON(kxConstraintPanel::ID_UP, kxConstraintPanel::ListMoveUp)
    EVT_BUTTON(kxConstraintPanel::ID_DOWN, kxConstraintPanel::ListMoveDown)
    EVT_CHECKBOX(kxConstraintPanel::ID_INDEX_STORAGE, kxConstraintPanel::IndexStorageClicked)
    EVT_CHECKBOX(kxConstraintPanel::ID_SAVE_EXCEPTIONS, kxConstraintPanel::SaveExceptionClicked)
    EVT_CHECKBOX(kxConstraintPanel::ID_DISABLE, kxConstraintPanel::StatusClicked)
    EVT_COMBOBOX(kxConstraintPanel::ID_REF_TABLE, kxConstraintPanel::RefTableSelected)
    EVT_COMBOBOX(kxConstraintPanel::ID_REF_SCHEMA, kxConstraintPanel::RefSchemaSelected)
    EVT_LISTBOX(kxConstraintPanel::ID_REF_KEY, kxConstraintPanel::RefKeySelected)
wxEND_EVENT_TABLE()

namespace {

wxBitmap Icon(const char* name)
{
    return FrameBitmap(name, 16);
}

// The default case serves check constraints and also any type value that is not one of the three
// keys, so a name always comes back.
const char* KindIcon(int type)
{
    switch (type) {
    case OT_PRIMARY_KEY: return "constraintp";
    case OT_UNIQUE_KEY: return "constraintu";
    case OT_FOREIGN_KEY: return "constraintf";
    default: return "constraintc";
    }
}

wxString KindLabel(int type)
{
    switch (type) {
    case OT_PRIMARY_KEY: return _("Primary");
    case OT_UNIQUE_KEY: return _("Unique");
    case OT_FOREIGN_KEY: return _("Foreign");
    default: return _("Check");
    }
}

// A name from an editable picker: exact when it is one of the catalog's
// entries, read as the server would when typed.
bool PickedName(const wxBitmapComboBox* box, wxString& sql)
{
    const wxString text = box->GetValue();
    // The lookup is case-sensitive: with EMP in the list, a typed "emp" does not match and goes on
    // to TypedSqlName, while a picked EMP goes straight to SqlName.
    if (box->FindString(text, true) != wxNOT_FOUND) {
        sql = SqlName(text);
        return true;
    }
    wxString error;
    if (TypedSqlName(text, false, sql, error))
        return true;
    // The reason is logged here, so a caller only needs to act on the false result and should not
    // use sql after it.
    LogSessionError(error);
    return false;
}

// Accepts null, so callers can loop over control arrays such as m_refControls, whose slots start
// out null.
void ShowControl(wxWindow* window, bool show)
{
    if (window)
        window->Show(show);
}

}  // namespace

wxString ConstraintColumnsSql(const wxArrayString& columns)
{
    wxString sql;
    for (const wxString& column : columns)
        sql += SqlName(column) + "\n,";
    // The loop leaves a comma after the last name too: A and B give "A\n,B\n," and dropping one
    // character leaves "A\n,B\n". An empty list gives an empty string, which has no comma to drop.
    if (!sql.empty())
        sql.RemoveLast();
    return sql;
}

// The dynamic class macro creates objects through this constructor. It does not run init, so the
// control pointers keep their null defaults.
kxConstraintPanel::kxConstraintPanel() = default;

kxConstraintPanel::kxConstraintPanel(wxWindow* parent, int id, kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, info, name)
{
    init();
    // Status 1 marks a constraint being created; GetSQLs makes the same test before it gives a
    // statement. Any other status means the constraint exists and is loaded by name.
    if (m_info.status == 1) {
        InitVisible();
        InitCreateNew();
    } else {
        // Visibility is set from the type the caller passed in. LoadConstraint may then correct
        // m_info.type from the catalog.
        InitVisible2();
        LoadSource();
    }
    Bind(wxEVT_COMBOBOX, &kxConstraintPanel::OnConstraintSelected, this, ID_CONSTRAINT_BOX);
}

void kxConstraintPanel::init()
{
    // The grid has two rows of four cells. The two spacers fill the rest of the table row, so that
    // the constraint label starts the second row and the icon and kind label end it.
    auto* header = new wxFlexGridSizer(2, 4, 2, 2);
    header->Add(new wxStaticText(this, wxID_ANY, _("Table:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    m_tableBox = new ChooserBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(240, -1), 0,
                                nullptr, wxCB_READONLY);
    header->Add(m_tableBox, 0, wxALIGN_CENTER_VERTICAL);
    header->AddSpacer(5);
    header->AddSpacer(5);
    header->Add(new wxStaticText(this, wxID_ANY, _("Constraint:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    m_constraintBox = new ChooserBox(this, ID_CONSTRAINT_BOX, wxString(), wxDefaultPosition,
                                     wxSize(240, -1), 0, nullptr, wxCB_READONLY);
    header->Add(m_constraintBox, 0, wxALIGN_CENTER_VERTICAL);
    m_statusIcon = new wxStaticBitmap(this, wxID_ANY, Icon("objenable"));
    header->Add(m_statusIcon, 0, wxALIGN_CENTER_VERTICAL);
    m_kindLabel = new wxStaticText(this, wxID_ANY, _("Primary"));
    header->Add(m_kindLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_sizer->Add(header, 0, wxALL, 2);

    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
    // Both pages are built whatever the type, because an existing constraint can be swapped for
    // one of another type in the same tab. Both are children of the notebook, so the one not added
    // as a page has to stay hidden or it would be drawn over the other.
    m_details = CreateDetailPanel();
    m_checkPage = CreateCheckPanel();
    m_details->Hide();
    m_checkPage->Hide();
    if (m_info.type == OT_CHECK_CONSTRAINT) {
        m_checkPage->Show();
        m_notebook->AddPage(m_checkPage, _("Check Condition"));
    } else {
        m_details->Show();
        m_notebook->AddPage(m_details, _("Details"));
    }
    m_sizer->Add(m_notebook, 2, wxEXPAND | wxALL, 5);
    CreateStatusBar();
}

wxPanel* kxConstraintPanel::CreateDetailPanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(page, wxID_ANY, _("Available Table Columns")), 0, wxBOTTOM, 2);
    m_available = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxSize(180, 100), 0, nullptr, wxLB_EXTENDED);
    left->Add(m_available, 1, wxEXPAND);
    auto* schemaLabel = new wxStaticText(page, wxID_ANY, _("Schema:"));
    m_refSchema =
        new ChooserBox(page, ID_REF_SCHEMA, wxString(), wxDefaultPosition, wxSize(180, -1));
    auto* keyLabel = new wxStaticText(page, wxID_ANY, _("Reference Table Key"));
    m_refKeys = new wxListBox(page, ID_REF_KEY, wxDefaultPosition, wxSize(180, 60), 0, nullptr, wxLB_SINGLE);
    left->Add(schemaLabel, 0, wxTOP, 4);
    left->Add(m_refSchema, 0, wxEXPAND);
    left->Add(keyLabel, 0, wxTOP, 4);
    left->Add(m_refKeys, 1, wxEXPAND);
    row->Add(left, 1, wxEXPAND | wxALL, 4);

    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->AddSpacer(5);
    const std::pair<int, const char*> movers[] = {{ID_ADD, ">"}, {ID_ADD_ALL, ">>"}, {ID_REMOVE, "<"},
                                                  {ID_REMOVE_ALL, "<<"}};
    // These four ids, with ID_UP and ID_DOWN, are consecutive enum values. LoadConstraint relies
    // on that to disable all six buttons in one loop, so a new id must not be put between them.
    for (auto [id, label] : movers)
        // As narrow as the theme lets a button be: a fixed 30 pixels leaves
        // GTK no room for the label.
        middle->Add(new wxButton(page, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
                    wxALL | wxEXPAND, 2);
    row->Add(middle, 0, wxALIGN_TOP | wxTOP, 16);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(page, wxID_ANY, _("Constraint Columns")), 0, wxBOTTOM, 2);
    m_keyColumns = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxSize(180, 100), 0, nullptr, wxLB_EXTENDED);
    right->Add(m_keyColumns, 1, wxEXPAND);
    auto* tableLabel = new wxStaticText(page, wxID_ANY, _("Table:"));
    m_refTable = new ChooserBox(page, ID_REF_TABLE, wxString(), wxDefaultPosition, wxSize(180, -1));
    auto* colsLabel = new wxStaticText(page, wxID_ANY, _("Referenced Key Columns"));
    m_refColumns = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxSize(180, 60), 0, nullptr, wxLB_SINGLE);
    right->Add(tableLabel, 0, wxTOP, 4);
    right->Add(m_refTable, 0, wxEXPAND);
    right->Add(colsLabel, 0, wxTOP, 4);
    right->Add(m_refColumns, 1, wxEXPAND);
    row->Add(right, 1, wxEXPAND | wxALL, 4);

    auto* far = new wxBoxSizer(wxVERTICAL);
    far->AddSpacer(5);
    far->AddSpacer(5);
    far->Add(new wxBitmapButton(page, ID_UP, wxArtProvider::GetBitmap(wxART_GO_UP, wxART_BUTTON, wxSize(16, 16))),
             0, wxALL, 2);
    far->Add(new wxBitmapButton(page, ID_DOWN,
                                wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_BUTTON, wxSize(16, 16))),
             0, wxALL, 2);
    row->Add(far, 0, wxTOP, 16);

    // The labels and inputs that make sense only for a foreign key are kept together, so
    // InitVisible and InitVisible2 can switch them as a group. The count of eight must match the
    // size of m_refControls and the loop below.
    const wxWindow* refs[] = {schemaLabel, m_refSchema, keyLabel, m_refKeys,
                              tableLabel,  m_refTable,  colsLabel, m_refColumns};
    for (int i = 0; i < 8; ++i)
        m_refControls[i] = const_cast<wxWindow*>(refs[i]);

    sizer->Add(row, 1, wxEXPAND);
    sizer->Add(CreateBottomGridSizer(page, m_options), 0, wxALL, 5);
    page->SetSizer(sizer);
    return page;
}

wxPanel* kxConstraintPanel::CreateCheckPanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_condition = new TextCtrl(page, FrameHost(), 0, wxID_ANY, false);
    sizer->Add(m_condition, 1, wxEXPAND | wxALL, 2);
    sizer->Add(CreateBottomGridSizer(page, m_checkOptions), 0, wxALL, 5);
    page->SetSizer(sizer);
    return page;
}

// Called once for each page with that page's own Options, so the two sets of controls are separate
// windows even though they share ids. The handlers for the shared ids therefore update both sets.
wxSizer* kxConstraintPanel::CreateBottomGridSizer(wxWindow* page, Options& o)
{
    auto* grid = new wxFlexGridSizer(4, 2, 4, 24);
    o.deferrable = new wxCheckBox(page, wxID_ANY, _("Deferrable"));
    o.disable = new wxCheckBox(page, ID_DISABLE, _("Disable after create"));
    o.initiallyDeferred = new wxCheckBox(page, wxID_ANY, _("Initially Deferred"));
    o.onDeleteCascade = new wxCheckBox(page, wxID_ANY, _("On Delete cascade"));
    o.validate = new wxCheckBox(page, wxID_ANY, _("Validate"));
    o.indexStorage = new wxCheckBox(page, ID_INDEX_STORAGE, _("Specify Index Storage"));
    o.saveExceptions = new wxCheckBox(page, ID_SAVE_EXCEPTIONS, _("Save Exceptions into table"));
    o.exceptionsName = new wxTextCtrl(page, wxID_ANY, "Exceptions", wxDefaultPosition, wxSize(150, -1));
    o.exceptionsName->SetMaxLength(30);
    // The name can be edited only after Save Exceptions is ticked; SaveExceptionClicked enables
    // it.
    o.exceptionsName->Enable(false);
    for (wxWindow* w : std::initializer_list<wxWindow*>{o.deferrable, o.disable, o.initiallyDeferred,
                                                        o.onDeleteCascade, o.validate, o.indexStorage,
                                                        o.saveExceptions, o.exceptionsName})
        grid->Add(w, 0, wxALIGN_CENTER_VERTICAL);
    return grid;
}

// Used for a new constraint, whose type does not change, so it only hides controls. On Delete
// applies only to foreign keys and index storage only to primary and unique keys. A hidden box
// stays unticked, so GetOptionsSQL adds no clause for it.
void kxConstraintPanel::InitVisible()
{
    const int kind = m_info.type;
    if (kind == OT_PRIMARY_KEY || kind == OT_UNIQUE_KEY) {
        for (wxWindow* w : m_refControls)
            ShowControl(w, false);
        ShowControl(m_options.onDeleteCascade, false);
    } else if (kind == OT_FOREIGN_KEY) {
        ShowControl(m_options.indexStorage, false);
    } else {
        ShowControl(m_checkOptions.onDeleteCascade, false);
        ShowControl(m_checkOptions.indexStorage, false);
    }
}

// Used for an existing constraint and run again when another one is chosen. It therefore shows
// controls as well as hiding them: going from a primary key to a foreign key must bring the
// reference lists back.
void kxConstraintPanel::InitVisible2()
{
    const int kind = m_info.type;
    const bool foreign = kind == OT_FOREIGN_KEY;
    for (wxWindow* w : m_refControls)
        ShowControl(w, foreign);
    ShowControl(m_options.onDeleteCascade, foreign);
    // These options are only choices for the moment of creation, so an existing constraint shows
    // none of them on either page.
    for (const Options* o : {&m_options, &m_checkOptions})
        for (wxWindow* w : std::initializer_list<wxWindow*>{o->indexStorage, o->disable, o->saveExceptions,
                                                            o->exceptionsName})
            ShowControl(w, false);
    ShowControl(m_checkOptions.onDeleteCascade, false);
    (kind == OT_CHECK_CONSTRAINT ? m_checkPage : m_details)->Layout();
}

void kxConstraintPanel::InitCreateNew()
{
    m_options.validate->SetValue(true);
    m_constraintBox->Append(m_info.name, Icon(KindIcon(m_info.type)));
    m_kindLabel->SetLabel(KindLabel(m_info.type));
    if (m_info.type != OT_CHECK_CONSTRAINT) {
        m_available->Set(OraMetaDict::Loader::ListColumns(m_info.parent.owner, m_info.parent.name));
        if (m_info.type == OT_FOREIGN_KEY) {
            kxConnection* session = CurrentSession();
            const wxString user = session ? session->GetUser() : wxString();
            m_refSchema->Clear();
            int mine = -1;
            // The position of the user's own schema is the item count just before it is appended.
            // With schemas A, HR and Z and user HR, the count is 1 when HR comes up, and 1 is its
            // index.
            for (const wxString& schema : OraMetaDict::Loader::ListSchema(session)) {
                if (schema == user)
                    mine = static_cast<int>(m_refSchema->GetCount());
                m_refSchema->Append(schema, Icon("schema"));
            }
            // Setting a selection from code sends no event, so RefSchemaSelected does not run and
            // the tables have to be listed here. If the user's schema is not in the list, nothing
            // is preselected and the table list stays empty until a schema is chosen.
            if (mine >= 0) {
                m_refSchema->SetSelection(mine);
                m_refTable->Clear();
                for (const wxString& table : OraMetaDict::Loader::ListDbObjects(user, OT_TABLE))
                    m_refTable->Append(table, Icon("table"));
            }
        }
    }
    m_constraintBox->SetSelection(0);
    // The box holds just the new constraint's name. It is locked so that the name GetSQLs reads
    // from it stays the one in m_info.
    m_constraintBox->Enable(false);
    m_tableBox->Append(m_info.parent.name, Icon("table"));
    m_tableBox->SetSelection(0);
    m_tableBox->Enable(false);
}

void kxConstraintPanel::PopulateTableConstraints(const wxString& owner, const wxString& table)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    m_constraintBox->Clear();
    int selected = 0;
    try {
        wxString sql = "SELECT constraint_name, constraint_type FROM sys.all_constraints "
                       "WHERE owner = :own<CHAR[31]> AND table_name = :name<CHAR[31]> ORDER BY constraint_name";
        // Only the view name differs, so the columns, the binds and the sort order serve both
        // forms of the query.
        if (session->UseDbaViews())
            sql.Replace("sys.all_constraints", "sys.dba_constraints");
        kxValueList values{kxWValue(owner), kxWValue(table)};
        kxQuery query(session, sql, values);
        while (!query.eof()) {
            // Both columns are read before any row is skipped. Values come back one at a time, so
            // leaving the type unread would shift every later name and type by one.
            const wxString name = query.readValue();
            const wxString type = query.readValue();
            const int kind = type == "P" ? OT_PRIMARY_KEY : type == "U" ? OT_UNIQUE_KEY
                           : type == "R" ? OT_FOREIGN_KEY : type == "C" ? OT_CHECK_CONSTRAINT : 0;
            if (!kind)
                continue;
            // The count before the append is the index this name will get. Skipped rows are not
            // counted, so the index fits the box and not the query result. If the name is not
            // found, the first entry is selected.
            if (name == m_info.name)
                selected = static_cast<int>(m_constraintBox->GetCount());
            m_constraintBox->Append(name, Icon(KindIcon(kind)));
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    if (!m_constraintBox->IsListEmpty())
        m_constraintBox->SetSelection(selected);
}

void kxConstraintPanel::LoadSource()
{
    // What the catalog cannot give is reported, and the panel stays usable.
    LoadAtPanelBoundary(wxString::Format(_("constraint %s.%s or its index not found"), m_info.owner, m_info.name),
                        [this] { LoadConstraint(); });
}

void kxConstraintPanel::LoadConstraint()
{
    // Without a session the panel keeps what it showed before, since nothing has been cleared yet.
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    OraMetaDict::Loader loader(*session, session->m_dictionary);
    loader.LoadConstraints(m_info.owner.utf8_str(), m_info.name.utf8_str(), false);
    // The loader fills the session's dictionary and the lookup then reads from it, so the load has
    // to come first. This is a reference into that dictionary, not a copy.
    const OraMetaDict::Constraint& constraint =
        session->m_dictionary->LookupConstraint(m_info.owner.utf8_str(), m_info.name.utf8_str());
    // The catalog's letter replaces the type the panel had. A letter outside these four leaves
    // m_info.type as it was.
    const wxString& type = constraint.m_strType;
    if (type == "P")
        m_info.type = OT_PRIMARY_KEY;
    else if (type == "U")
        m_info.type = OT_UNIQUE_KEY;
    else if (type == "R")
        m_info.type = OT_FOREIGN_KEY;
    else if (type == "C")
        m_info.type = OT_CHECK_CONSTRAINT;
    m_info.parent.name = constraint.m_strTableName;
    m_info.parent.owner = constraint.m_strOwner;
    PopulateTableConstraints(m_info.parent.owner, m_info.parent.name);
    m_kindLabel->SetLabel(KindLabel(m_info.type));
    // The full column list has to be in place before keyColumns runs, because that step takes the
    // constraint's own columns out of it.
    if (m_info.type != OT_CHECK_CONSTRAINT)
        m_available->Set(OraMetaDict::Loader::ListColumns(m_info.parent.owner, m_info.parent.name));
    m_tableBox->Clear();
    m_tableBox->Append(m_info.parent.name, Icon("table"));
    m_tableBox->SetSelection(0);
    // This method runs again for each constraint chosen in the box, so the lists must be emptied
    // or they would still hold the previous one's entries.
    m_keyColumns->Clear();
    m_refKeys->Clear();
    m_refColumns->Clear();
    m_refTable->Clear();

    // Splits the table's columns over the two lists. For a table with ID and NAME and a key on ID,
    // ID goes to the key list and only NAME stays available. The match is case-sensitive, because
    // quoted column names can differ in case alone.
    auto keyColumns = [&](const OraMetaDict::Constraint& c) {
        for (const auto& [position, column] : c.m_mapColumns) {
            m_keyColumns->Append(column);
            const int at = m_available->FindString(column, true);
            if (at != wxNOT_FOUND)
                m_available->Delete(at);
        }
    };
    Options& o = m_info.type == OT_CHECK_CONSTRAINT ? m_checkOptions : m_options;
    if (m_info.type == OT_PRIMARY_KEY || m_info.type == OT_UNIQUE_KEY) {
        keyColumns(constraint);
        // The index is looked up under the constraint's own owner and name.
        loader.LoadIndexes(m_info.owner.utf8_str(), m_info.name.utf8_str(), false);
        OraMetaDict::Index& index =
            session->m_dictionary->LookupIndex(m_info.owner.utf8_str(), m_info.name.utf8_str());
        // This call creates the storage page on first use, so it has to come before m_storage is
        // used below.
        ShowStoragePage(true);
        m_storage->AssignIndex(index);
        m_storage->EnableControls(false);
    } else if (m_info.type == OT_FOREIGN_KEY) {
        keyColumns(constraint);
        // The referenced key is a constraint itself, found by the owner and name stored in the
        // foreign key. Its table, schema and columns fill the reference controls.
        const OraMetaDict::Constraint& key = session->m_dictionary->LookupConstraint(
            constraint.m_strROwner.utf8_str(), constraint.m_strRConstraintName.utf8_str());
        m_refKeys->Append(key.m_strName);
        for (const auto& [position, column] : key.m_mapColumns)
            m_refColumns->Append(column);
        m_refTable->Append(key.m_strTableName, Icon("table"));
        m_refTable->SetSelection(0);
        m_refSchema->Clear();
        m_refSchema->Append(key.m_strOwner, Icon("schema"));
        m_refSchema->SetSelection(0);
        o.onDeleteCascade->SetValue(constraint.m_strDeleteRule == "CASCADE");
    } else {
        // The editor is made writable just long enough to take the new text. Emptying the undo
        // buffer keeps undo from going back to the text shown before.
        m_condition->SetReadOnly(false);
        m_condition->SetText(constraint.m_strSearchCondition);
        m_condition->EmptyUndoBuffer();
        m_condition->SetReadOnly(true);
    }
    o.deferrable->SetValue(constraint.m_bDeferrable);
    o.initiallyDeferred->SetValue(constraint.m_bDeferred);
    o.validate->SetValue(constraint.m_bValidated);
    m_statusIcon->SetBitmap(Icon(constraint.m_strStatus == "ENABLED" ? "objenable" : "objdisable"));
    // Both pages are locked, not only the one in use, because choosing another constraint may
    // bring the other page up.
    for (Options* each : {&m_options, &m_checkOptions})
        for (wxWindow* w : std::initializer_list<wxWindow*>{each->onDeleteCascade, each->deferrable,
                                                            each->initiallyDeferred, each->validate})
            w->Enable(false);
    // FindWindow searches all descendants, so it reaches the buttons on the details page. The
    // range runs from 6015 to 6020.
    for (int id = ID_ADD; id <= ID_DOWN; ++id)
        if (wxWindow* w = FindWindow(id))
            w->Enable(false);
}

// The storage panel is created the first time it is needed and then kept. Hiding takes it out of
// the notebook with RemovePage, which does not destroy it, so values entered there are still
// present when it is shown again. Asking to hide a panel that was never created does nothing.
void kxConstraintPanel::ShowStoragePage(bool show)
{
    if (show) {
        if (!m_storage) {
            m_storage = new kxStoragePanel(m_notebook, ID_STORAGE_PAGE, kxStoragePanel::SEGMENT);
            try {
                m_storage->InitialDict();
            } catch (const std::exception&) {
                // Without the user's defaults the page starts empty.
            }
        }
        if (m_notebook->FindPage(m_storage) == wxNOT_FOUND) {
            static_cast<wxWindow*>(m_storage)->Show();
            m_notebook->AddPage(m_storage, _("Index Storage"), false);
        }
    } else if (m_storage && m_notebook->FindPage(m_storage) != wxNOT_FOUND) {
        m_notebook->RemovePage(m_notebook->FindPage(m_storage));
        m_storage->Hide();
    }
}

void kxConstraintPanel::OnConstraintSelected(wxCommandEvent&)
{
    const wxString chosen = m_constraintBox->GetValue();
    // Choosing the constraint already shown costs no reload.
    if (chosen.empty() || chosen == m_info.name)
        return;
    // The order matters: LoadSource looks up m_info.name, and ArrangePages needs the type that the
    // load has put into m_info.
    m_info.name = chosen;
    LoadSource();
    ArrangePages();
    if (kxFrameHost* frame = FrameHost())
        if (kxSessionNotebook* tab = frame->currentTab())
            if (tab->GetSelection() != wxNOT_FOUND)
                tab->SetPageText(tab->GetSelection(), _("Constraint - ") + chosen);
}

// Rebuilds the notebook for the current type. Loading may already have added the storage page
// behind the old one, so all pages are taken out and added again, which keeps Details ahead of
// Index Storage.
void kxConstraintPanel::ArrangePages()
{
    m_notebook->Freeze();
    if (m_notebook->GetPageCount() > 0)
        m_notebook->SetSelection(0);
    // RemovePage only detaches a page, so the windows live on and can be added again below. Each
    // branch must hide the ones it leaves out.
    while (m_notebook->GetPageCount() > 0)
        m_notebook->RemovePage(m_notebook->GetPageCount() - 1);
    if (m_info.type == OT_CHECK_CONSTRAINT) {
        m_details->Hide();
        m_checkPage->Show();
        m_notebook->AddPage(m_checkPage, _("Check Condition"));
        if (m_storage)
            m_storage->Hide();
    } else {
        m_checkPage->Hide();
        m_details->Show();
        m_notebook->AddPage(m_details, _("Details"));
        // Only primary and unique keys keep the storage page. After a switch from one of them to a
        // foreign key the panel still exists, and the next branch hides it.
        if (m_info.type != OT_FOREIGN_KEY && m_storage) {
            static_cast<wxWindow*>(m_storage)->Show();
            m_notebook->AddPage(m_storage, _("Index Storage"), false);
        } else if (m_storage) {
            m_storage->Hide();
        }
    }
    InitVisible2();
    m_notebook->Thaw();
}

void kxConstraintPanel::OnButtonAdd(wxCommandEvent&)
{
    wxArrayInt selected;
    m_available->GetSelections(selected);
    // All selected names are copied before anything is deleted, since a deletion would shift the
    // indexes still to be read.
    for (int at : selected)
        m_keyColumns->Append(m_available->GetString(at));
    // Deleting from the highest index down keeps the lower ones valid. With A, B, C and selections
    // 0 and 2, C goes first, then A, and B is left.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        m_available->Delete(*it);
}

void kxConstraintPanel::OnButtonAddAll(wxCommandEvent&)
{
    // The columns are added behind those already chosen. Their order counts, because GetSQLs
    // writes the key columns in list order.
    for (unsigned i = 0; i < m_available->GetCount(); ++i)
        m_keyColumns->Append(m_available->GetString(i));
    m_available->Clear();
}

void kxConstraintPanel::OnButtonRemove(wxCommandEvent&)
{
    wxArrayInt selected;
    m_keyColumns->GetSelections(selected);
    // Returned columns go to the end of the available list, not to their former place in it.
    for (int at : selected)
        m_available->Append(m_keyColumns->GetString(at));
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        m_keyColumns->Delete(*it);
}

void kxConstraintPanel::OnButtonRemoveAll(wxCommandEvent&)
{
    for (unsigned i = 0; i < m_keyColumns->GetCount(); ++i)
        m_available->Append(m_keyColumns->GetString(i));
    m_keyColumns->Clear();
}

// Moves the one selected key column by the given step. With no selection or several, or at the end
// of the list, nothing changes.
void kxConstraintPanel::MoveKeyColumn(int by)
{
    wxArrayInt selected;
    if (m_keyColumns->GetSelections(selected) != 1)
        return;
    const int at = selected[0];
    const int to = at + by;
    if (to < 0 || to >= static_cast<int>(m_keyColumns->GetCount()))
        return;
    const wxString column = m_keyColumns->GetString(at);
    m_keyColumns->Delete(at);
    // The target needs no correction for the deletion. In A, B, C, moving B down gives at 1 and to
    // 2: after the deletion A, C remain, and inserting at 2 gives A, C, B.
    m_keyColumns->Insert(column, to);
    m_keyColumns->SetSelection(to);
}

void kxConstraintPanel::ListMoveUp(wxCommandEvent&)
{
    MoveKeyColumn(-1);
}

void kxConstraintPanel::ListMoveDown(wxCommandEvent&)
{
    MoveKeyColumn(1);
}

void kxConstraintPanel::IndexStorageClicked(wxCommandEvent& event)
{
    const bool on = event.IsChecked();
    // Both pages carry this box, so the state is copied to each. SetValue sends no event, so the
    // handler does not call itself.
    m_options.indexStorage->SetValue(on);
    m_checkOptions.indexStorage->SetValue(on);
    ShowStoragePage(on);
}

void kxConstraintPanel::SaveExceptionClicked(wxCommandEvent& event)
{
    const bool on = event.IsChecked();
    for (Options* o : {&m_options, &m_checkOptions}) {
        o->saveExceptions->SetValue(on);
        if (on) {
            // Exceptions are rows found while existing data is being checked, so saving them needs
            // validation. The box is ticked and locked for as long as this option is on.
            o->validate->SetValue(true);
            o->validate->Enable(false);
            o->exceptionsName->Enable(true);
            // Together with StatusClicked this keeps the two options exclusive: ticking one clears
            // the other, so the statement does not ask for both EXCEPTIONS INTO and DISABLE.
            o->disable->SetValue(false);
        } else {
            // Validate becomes editable again but keeps the tick it was given.
            o->validate->Enable(true);
        }
    }
}

void kxConstraintPanel::StatusClicked(wxCommandEvent& event)
{
    const bool on = event.IsChecked();
    for (Options* o : {&m_options, &m_checkOptions}) {
        o->disable->SetValue(on);
        if (on) {
            o->saveExceptions->SetValue(false);
            // Save Exceptions was cleared just above, so the lock it had put on Validate has to go
            // as well.
            o->validate->Enable(true);
        }
    }
}

// First step of the chain schema, table, key, columns. Each choice empties the lists that depend
// on it, so a key of the former schema cannot stay behind and end up in the statement.
void kxConstraintPanel::RefSchemaSelected(wxCommandEvent&)
{
    m_refTable->Clear();
    for (const wxString& table : OraMetaDict::Loader::ListDbObjects(m_refSchema->GetValue(), OT_TABLE))
        m_refTable->Append(table, Icon("table"));
    m_refKeys->Clear();
    m_refColumns->Clear();
}

void kxConstraintPanel::RefTableSelected(wxCommandEvent&)
{
    // Cleared before the session check, so that old keys also vanish when no query can be run.
    m_refKeys->Clear();
    m_refColumns->Clear();
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        kxValueList values{kxWValue(m_refSchema->GetValue()), kxWValue(m_refTable->GetValue())};
        // Only primary and unique keys are listed, because a foreign key can refer to nothing
        // else.
        kxQuery query(session,
                      "select constraint_name from SYS.ALL_CONSTRAINTS where owner = :own<char[31],in> AND "
                      "table_name = :name<char[31],in> AND CONSTRAINT_TYPE IN ('P','U')",
                      values);
        while (!query.eof())
            m_refKeys->Append(wxString(query.readValue()));
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void kxConstraintPanel::RefKeySelected(wxCommandEvent&)
{
    m_refColumns->Clear();
    kxConnection* session = CurrentSession();
    if (!session || m_refKeys->GetSelection() == wxNOT_FOUND)
        return;
    try {
        kxValueList values{kxWValue(m_refSchema->GetValue()), kxWValue(m_refKeys->GetStringSelection())};
        // The order by position matters: a foreign key pairs its columns with the referenced ones
        // by place, and GetSQLs writes this list as it stands.
        kxQuery query(session,
                      "SELECT column_name FROM sys.all_cons_columns where owner = :own<char[31],in> AND "
                      "constraint_name = :name<char[31],in> ORDER BY POSITION",
                      values);
        while (!query.eof())
            m_refColumns->Append(wxString(query.readValue()));
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// The single rule for which page's options count. LoadConstraint makes the same choice when it
// fills them.
const kxConstraintPanel::Options& kxConstraintPanel::InUse() const
{
    return m_info.type == OT_CHECK_CONSTRAINT ? m_checkOptions : m_options;
}

// Builds the clauses that follow the constraint definition, in a fixed order. With Deferrable,
// Initially Deferred and Validate ticked and nothing else, the result is "DEFERRABLE\nINITIALLY
// DEFERRED\n". ok is only ever set to false here, so a refusal the caller has already recorded is
// not lost.
wxString kxConstraintPanel::GetOptionsSQL(const Options& o, bool details, bool& ok) const
{
    wxString sql;
    if (o.onDeleteCascade->GetValue())
        sql += "ON DELETE CASCADE\n";
    if (o.deferrable->GetValue())
        sql += "DEFERRABLE\n";
    if (o.initiallyDeferred->GetValue())
        sql += "INITIALLY DEFERRED\n";
    if (details && o.indexStorage->GetValue()) {
        wxString problem;
        // A problem does not end the method: the remaining options are still checked, so one
        // attempt can log both a bad storage value and a bad exceptions table name.
        if (m_storage && !m_storage->CheckValues(problem)) {
            LogSessionError(problem);
            ok = false;
        }
        sql += "USING INDEX\n" + (m_storage ? m_storage->GetPropertiesSql() : wxString());
    }
    if (o.saveExceptions->GetValue()) {
        wxString table, error;
        if (!TypedSqlName(o.exceptionsName->GetValue(), true, table, error)) {
            LogSessionError(error);
            ok = false;
        }
        sql += wxString::Format("EXCEPTIONS INTO %s\n", table);
    }
    if (o.disable->GetValue())
        sql += "DISABLE\n";
    // Validating is the default in the statement, so only the unticked state needs a word.
    if (!o.validate->GetValue())
        sql += "NOVALIDATE";
    return sql;
}

wxArrayString kxConstraintPanel::GetSQLs() const
{
    wxArrayString out;
    // An existing constraint is only displayed, so it gives an empty list.
    if (m_info.status != 1)
        return out;
    bool ok = true;
    wxString sql = wxString::Format("ALTER TABLE %s ADD CONSTRAINT %s\n",
                                    SqlQualifiedName(m_info.parent.owner, m_info.parent.name),
                                    SqlName(m_constraintBox->GetValue()));
    wxArrayString keys;
    // The list order from top to bottom becomes the column order of the key, which is why the up
    // and down buttons exist.
    for (unsigned i = 0; i < m_keyColumns->GetCount(); ++i)
        keys.Add(m_keyColumns->GetString(i));
    switch (m_info.type) {
    case OT_PRIMARY_KEY:
        sql += wxString::Format("PRIMARY KEY (\n%s)\n", ConstraintColumnsSql(keys));
        break;
    case OT_UNIQUE_KEY:
        sql += wxString::Format("UNIQUE (\n%s)\n", ConstraintColumnsSql(keys));
        break;
    case OT_FOREIGN_KEY: {
        wxString schema, table;
        // If the schema is refused, the table is not looked at, so only the first problem is
        // logged. The false value stays in ok through GetOptionsSQL and keeps the statement out of
        // the result.
        ok = PickedName(m_refSchema, schema) && PickedName(m_refTable, table);
        wxArrayString refs;
        for (unsigned i = 0; i < m_refColumns->GetCount(); ++i)
            refs.Add(m_refColumns->GetString(i));
        sql += wxString::Format("FOREIGN KEY (\n%s)\n", ConstraintColumnsSql(keys)) +
               wxString::Format("REFERENCES %s.%s\n", schema, table) +
               wxString::Format("(%s)\n", ConstraintColumnsSql(refs));
        break;
    }
    default:
        sql += wxString::Format("CHECK (\n%s)\n", m_condition->GetText());
        break;
    }
    // The index storage clause is allowed for every type but a check. For a foreign key its box is
    // hidden and unticked, so no clause results.
    sql += GetOptionsSQL(InUse(), m_info.type != OT_CHECK_CONSTRAINT, ok);
    // The clauses end in line breaks, so the last one is cut off. A primary key EMP_PK on ID
    // without options ends in "PRIMARY KEY (\nID\n)".
    sql.Trim(true);
    // A refused name stops the statement: nothing half-named is run.
    if (ok)
        out.Add(sql);
    return out;
}
