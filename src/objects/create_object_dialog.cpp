/*
 * Runs a modal form that gathers the name, schema and kind-specific options of a new database
 * object. The constructor keeps the caller's object info in m_info, whose type decides which
 * controls CreateControls makes; InitData then fills and preselects them. Radio events may rewrite
 * m_info.type while the form is open, so tests on the type follow the current choice, not the one
 * passed in. OnOk writes the input back to m_info and closes the dialog unless the name is found
 * to be taken. The option getters read the live controls, so callers must use them before the
 * dialog is destroyed.
 */
#include "objects/create_object_dialog.h"

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>

#include "core/art.h"
#include "db/connection.h"
#include "db/query.h"
#include "metadict/loader.h"
#include "objects/open_object.h"
#include "widgets/chooser_box.h"
#include "widgets/system_image_list.h"

using namespace COMMOM;

wxIMPLEMENT_DYNAMIC_CLASS(kxCreateObjectDlg, wxDialog);

namespace {

// Kinds of a trigger's parent, kept as the entries' client data.
enum ParentKind { PARENT_SCHEMA = 0, PARENT_TABLE = 1, PARENT_VIEW = 2 };

wxBitmap SchemaBitmap()
{
    return FrameBitmap("schema", 16);
}

// Translates at each call, so the language in force when the dialog is built applies. The order of
// the items matters: handlers and getters know the entries by position only.
wxArrayString Texts(std::initializer_list<const char*> items)
{
    wxArrayString out;
    for (const char* item : items)
        out.Add(wxGetTranslation(item));
    return out;
}

// Stores the enum value in the pointer itself, so nothing is allocated or freed and the pointer
// must never be dereferenced. OnOk reverses the cast. PARENT_SCHEMA is 0 and therefore becomes a
// null pointer.
void* KindData(ParentKind kind)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(kind));
}

}  // namespace

// Needed by the dynamic class macro. It creates no window and no controls, so the control pointers
// stay null.
kxCreateObjectDlg::kxCreateObjectDlg() = default;

kxCreateObjectDlg::kxCreateObjectDlg(kxObjectInfo info, wxWindow* parent, wxWindowID id,
                                     const wxString& caption, const wxPoint& pos,
                                     const wxSize& size, long style)
    : m_info(std::move(info))
{
    // Stops command events of the controls from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style);
    CreateControls();
    InitData();
    // Comes after InitData so that the filled controls count towards the fitted size, which also
    // becomes the minimum size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
}

// The parent boxes exist only when this was true in CreateControls; for other kinds their pointers
// are null, so code that touches them must sit behind this test or a narrower one.
bool kxCreateObjectDlg::HasParent() const
{
    return m_info.type == OT_TRIGGER || IsConstraint() || IsIndex();
}

// Relies on the index kinds lying side by side in ObjectType. A new index kind placed outside
// these two ends would get neither parent boxes nor an index type choice.
bool kxCreateObjectDlg::IsIndex() const
{
    return m_info.type >= OT_INDEX && m_info.type <= OT_BITMAP_INDEX;
}

// Another range test on the enum order. OnTypeChanged moves m_info.type between constraint kinds,
// and each of them has to stay inside this range for the next click to be handled.
bool kxCreateObjectDlg::IsConstraint() const
{
    return m_info.type >= OT_PRIMARY_KEY && m_info.type <= OT_CHECK_CONSTRAINT;
}

bool kxCreateObjectDlg::IsStoredProgram() const
{
    return IsStoredProgramType(m_info.type);
}

// Creates only the controls that the type needs and leaves the other pointers null, which the
// getters use as the sign that an option does not apply. The sizer order is the screen order: name
// grid, kind options, buttons.
void kxCreateObjectDlg::CreateControls()
{
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_mainSizer);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    m_mainSizer->Add(grid, 0, wxEXPAND | wxALL, 5);
    // The grid fills its two columns in the order of the Add calls, so every label has to be
    // followed by exactly one control or the later rows shift.
    auto label = [this, grid](const char* text) {
        auto* l = new wxStaticText(this, wxID_STATIC, wxGetTranslation(text));
        grid->Add(l, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return l;
    };
    auto combo = [this, grid](int id, long extra) {
        auto* box = new ChooserBox(this, id, wxString(), wxDefaultPosition, wxSize(200, -1), 0,
                                   nullptr, wxCB_READONLY | extra);
        grid->Add(box, 1, wxEXPAND | wxALL, 5);
        return box;
    };
    if (HasParent()) {
        label("Parent Schema:");
        m_parentSchema = combo(ID_PARENT_SCHEMA, 0);
        label("Parent Object:");
        // Sorting means that a position says nothing about the kind of an entry, hence the client
        // data that FillParentObjects attaches for triggers.
        m_parentObject = combo(ID_PARENT_OBJECT, wxCB_SORT);
        m_parentSchema->Bind(wxEVT_COMBOBOX, &kxCreateObjectDlg::ParentSchemaChanged, this);
        // The kind of parent is read from the chosen entry: OK waits for it.
        m_parentObject->Bind(wxEVT_COMBOBOX, [](wxCommandEvent&) {});
    }
    wxStaticText* schemaLabel = label("Schema:");
    m_schema = combo(ID_SCHEMA, 0);
    label("Name:");
    m_name = new wxTextCtrl(this, ID_NAME);
    m_name->SetMaxLength(30);
    grid->Add(m_name, 1, wxEXPAND | wxALL, 5);
    // The box is hidden, not left out, because InitData fills m_schema and OnOk may read it
    // whatever the type is.
    if (m_info.type == OT_DB_LINK || m_info.type == OT_USER) {
        schemaLabel->Hide();
        m_schema->Hide();
    }

    // Adds a group with its first entry selected, so a getter has a valid position even if the
    // user never clicks. The major count means columns or rows, depending on the style.
    auto kindBox = [this](int id, const char* title, const wxArrayString& items, int major,
                          long style) {
        auto* box = new wxRadioBox(this, id, wxGetTranslation(title), wxDefaultPosition,
                                   wxDefaultSize, items, major, style);
        box->SetSelection(0);
        m_mainSizer->Add(box, 0, wxEXPAND | wxALL, 5);
        return box;
    };
    if (IsTable()) {
        CreateTablePanel();
    } else if (m_info.type == OT_VIEW) {
        m_kind =
            kindBox(-1, "New Object Type", Texts({"&Standard", "&Object"}), 1, wxRA_SPECIFY_COLS);
    } else if (m_info.type == OT_CLUSTER) {
        m_kind = kindBox(-1, "New Object Type", Texts({"&Index", "&Hash", "Hash-Single Table"}), 1,
                         wxRA_SPECIFY_COLS);
    } else if (IsStoredProgram()) {
        // These positions must match both the preset numbers in InitData and the kinds array in
        // OnTypeChanged; an entry inserted here has to be inserted there too.
        m_kind = kindBox(
            ID_KIND, "New Object Type",
            Texts({"Procedure", "Function", "Package", "Package Body", "Type", "Type Body"}), 1,
            wxRA_SPECIFY_COLS);
    } else if (IsIndex()) {
        m_kind = kindBox(ID_KIND, "Index Type", Texts({"Unique", "Non-Unique", "Bitmap"}), 1,
                         wxRA_SPECIFY_ROWS);
        m_partition = new wxCheckBox(this, ID_PARTITION, wxGetTranslation("Specify Partitioning"));
        m_mainSizer->Add(m_partition, 0, wxEXPAND | wxALL, 5);
        m_partitionKind = kindBox(-1, "",
                                  Texts({"Use default table partitioning(LOCAL)",
                                         "Specify your own partitioning(GLOBAL)"}),
                                  1, wxRA_SPECIFY_COLS);
        // Position 1 is the GLOBAL entry, so ticking the box and changing nothing else makes
        // GetPartitinType return 1 + 1 = 2.
        m_partitionKind->SetSelection(1);
        m_partitionKind->Disable();
    } else if (IsConstraint()) {
        m_kind = kindBox(ID_KIND, "Constraint Type",
                         Texts({"Check", "Unique Key", "Primary Key", "Foreign Key"}), 2,
                         wxRA_SPECIFY_ROWS);
    }
    // View and cluster groups are created with id -1 and get no handler: their choice does not
    // alter m_info.type and is read by IsObject and GetClusterType after the dialog ends.
    if (m_kind && m_kind->GetId() == ID_KIND)
        m_kind->Bind(wxEVT_RADIOBOX, &kxCreateObjectDlg::OnTypeChanged, this);
    if (m_partition)
        m_partition->Bind(wxEVT_CHECKBOX, &kxCreateObjectDlg::OnPartitionClicked, this);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, wxID_OK, wxGetTranslation("&OK"));
    m_cancel = new wxButton(this, wxID_CANCEL, wxGetTranslation("&Cancel"));
    m_ok->Disable();
    buttons->Add(m_ok, 0, wxALL, 5);
    buttons->Add(m_cancel, 0, wxALL, 5);
    m_mainSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    m_ok->Bind(wxEVT_BUTTON, &kxCreateObjectDlg::OnOk, this);
    // wxWidgets sends this event repeatedly while idle, so the button follows the name and parent
    // boxes without a change handler on each of them.
    m_ok->Bind(wxEVT_UPDATE_UI, &kxCreateObjectDlg::OnUpdateUI, this);
}

// Fills the same m_kind and m_partition members as the other branches but leaves their handlers to
// CreateControls, which binds them once this method has returned. Only the handlers for the
// table-only controls are bound here.
void kxCreateObjectDlg::CreateTablePanel()
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxNO_BORDER | wxTAB_TRAVERSAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    m_mainSizer->Add(panel, 0, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_kind = new wxRadioBox(panel, ID_KIND, wxGetTranslation("Type of Table"), wxDefaultPosition,
                            wxDefaultSize, Texts({"&Relational", "&Object"}), 1, wxRA_SPECIFY_COLS);
    row->Add(m_kind, 0, wxALL, 5);
    m_organization = new wxRadioBox(
        panel, ID_ORGANIZATION, wxGetTranslation("Organization"), wxDefaultPosition, wxDefaultSize,
        Texts({"&Normal", "&Index Organized", "&Clustered", "&External"}), 1, wxRA_SPECIFY_COLS);
    row->Add(m_organization, 0, wxALL, 5);
    m_partition = new wxCheckBox(panel, ID_PARTITION, wxGetTranslation("Partitioning"));
    sizer->Add(m_partition, 0, wxALL, 5);
    // OnPartitionClicked addresses these entries by position: 0 Range, 1 Hash, 2 Composite, 3
    // List.
    m_partitionKind =
        new wxRadioBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                       Texts({"&Range", "&Hash", "&Composite", "&List"}), 2, wxRA_SPECIFY_ROWS);
    m_partitionKind->Disable();
    sizer->Add(m_partitionKind, 0, wxEXPAND | wxALL, 5);
    m_temporary = new wxCheckBox(panel, ID_TEMPORARY, wxGetTranslation("Temporary"));
    sizer->Add(m_temporary, 0, wxALL, 5);
    m_temporaryKind = new wxRadioBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                     Texts({"&Transaction", "&Session"}), 1, wxRA_SPECIFY_ROWS);
    m_temporaryKind->Disable();
    sizer->Add(m_temporaryKind, 0, wxEXPAND | wxALL, 5);
    m_organization->Bind(wxEVT_RADIOBOX, &kxCreateObjectDlg::OnOrganizeChanged, this);
    m_temporary->Bind(wxEVT_CHECKBOX, &kxCreateObjectDlg::OnTemporaryClicked, this);
}

// Fills the controls in dependent steps: the kind, then the parent schema and its objects, then
// the object's own schema. The local schema value carries the preselection through these steps,
// while m_info.owner stays as the caller gave it.
void kxCreateObjectDlg::InitData()
{
    kxConnection* session = OraMetaDict::Loader::ListingSession();
    wxString schema = m_info.owner;
    if (schema.empty() && session)
        schema = session->GetUser();
    const wxArrayString schemas = OraMetaDict::Loader::ListSchema(session);

    // Preselected kind: the table's positions of the related kinds.
    if (m_kind && !IsTable()) {
        // Each number is a position within the group of that type. OT_INDEX gives 1, which is
        // "Non-Unique" in the index group, whereas OT_FUNCTION gives 1 for "Function" in the
        // program group. Views and clusters reach the default and keep entry 0.
        int preset = -1;
        switch (m_info.type) {
        case OT_PROCEDURE:
        case OT_UNIQUE_INDEX:
        case OT_CHECK_CONSTRAINT:
            preset = 0;
            break;
        case OT_FUNCTION:
        case OT_INDEX:
        case OT_UNIQUE_KEY:
            preset = 1;
            break;
        case OT_PACKAGE:
        case OT_BITMAP_INDEX:
        case OT_PRIMARY_KEY:
            preset = 2;
            break;
        case OT_PACKAGE_BODY:
        case OT_FOREIGN_KEY:
            preset = 3;
            break;
        case OT_TYPE:
            preset = 4;
            break;
        case OT_TYPE_BODY:
            preset = 5;
            break;
        default:
            break;
        }
        if (preset >= 0 && preset < static_cast<int>(m_kind->GetCount()))
            m_kind->SetSelection(preset);
        // Selecting an entry from code raises no radio event, so OnTypeChanged does not run and
        // the partition box has to be brought into line here.
        if (IsIndex() && m_partition)
            m_partition->Enable(m_info.type != OT_BITMAP_INDEX);
    }

    // The name box is locked, and the placeholder keeps it from being empty, which lets CanConfirm
    // accept the form.
    if (m_info.type == OT_MVIEW_LOG) {
        m_name->ChangeValue(wxGetTranslation("<Auto Generated>"));
        m_name->Disable();
    }

    if (HasParent()) {
        // This also moves the preselection of the trigger's own schema further down, since both
        // boxes use the same value.
        if (m_info.type == OT_TRIGGER && !m_info.parent.owner.empty())
            schema = m_info.parent.owner;
        // Takes position 0 and pushes the schemas down by one, so the first schema of a trigger's
        // list is at position 1.
        if (m_info.type == OT_TRIGGER)
            m_parentSchema->Append(wxGetTranslation("Database Trigger"));
        for (const wxString& s : schemas)
            m_parentSchema->Append(s, SchemaBitmap());
        int at = m_parentSchema->FindString(schema, true);
        if (at == wxNOT_FOUND && m_info.type != OT_TRIGGER)
            at = m_parentSchema->IsListEmpty() ? wxNOT_FOUND : 0;
        // Falls back to the first real schema. Position 0 would select the database trigger entry,
        // which the user did not ask for.
        if (at == wxNOT_FOUND && m_info.type == OT_TRIGGER && !schemas.empty())
            at = 1;
        if (at != wxNOT_FOUND)
            m_parentSchema->SetSelection(at);
        // SetSelection sends no combobox event, so ParentSchemaChanged is not triggered and the
        // objects must be loaded explicitly.
        FillParentObjects(schema);
        // A trigger's parent that is not in the list is left unselected instead of being written
        // as text: its kind comes from an entry's client data, so the user has to pick one before
        // OK is enabled.
        if (!m_info.parent.name.empty()) {
            const int parent = m_parentObject->FindString(m_info.parent.name, true);
            if (parent != wxNOT_FOUND)
                m_parentObject->SetSelection(parent);
            else if (m_info.type != OT_TRIGGER)
                m_parentObject->SetValue(m_info.parent.name);
        }
    }

    for (const wxString& s : schemas)
        m_schema->Append(s, SchemaBitmap());
    int at = m_schema->FindString(schema, true);
    if (at == wxNOT_FOUND && !schemas.empty())
        at = 0;
    if (at != wxNOT_FOUND)
        m_schema->SetSelection(at);
    m_name->SetFocus();
}

// Rebuilds the list from nothing, which also drops the current selection. After a change of parent
// schema a trigger therefore cannot be confirmed until a parent is chosen again.
void kxCreateObjectDlg::FillParentObjects(const wxString& schema)
{
    m_parentObject->Clear();
    auto add = [this, &schema](ObjectType type, ParentKind kind) {
        const wxBitmap icon = ObjectTypeBitmap(type);
        for (const wxString& name : OraMetaDict::Loader::ListDbObjects(schema, type)) {
            if (m_info.type == OT_TRIGGER)
                m_parentObject->Append(name, icon, KindData(kind));
            else
                m_parentObject->Append(name, icon);
        }
    };
    if (m_info.type == OT_TRIGGER) {
        // Stands for the schema itself as parent; OnOk turns its PARENT_SCHEMA value into
        // OT_DATABASE.
        m_parentObject->Append(wxGetTranslation("<Schema Trigger>"), SchemaBitmap(),
                               KindData(PARENT_SCHEMA));
        add(OT_TABLE, PARENT_TABLE);
        add(OT_VIEW, PARENT_VIEW);
    } else {
        add(OT_TABLE, PARENT_TABLE);
        // An index may also be built on a cluster. The kind passed here has no effect, because
        // only trigger entries store it.
        if (IsIndex())
            add(OT_CLUSTER, PARENT_TABLE);
    }
}

void kxCreateObjectDlg::ParentSchemaChanged(wxCommandEvent&)
{
    FillParentObjects(m_parentSchema->GetValue());
}

// Turns the chosen position into the new m_info.type for indexes, constraints and stored programs.
// For tables the type stays, and only the available organizations change.
void kxCreateObjectDlg::OnTypeChanged(wxCommandEvent&)
{
    const int choice = m_kind->GetSelection();
    if (IsTable()) {
        const bool objectTable = choice != 0;
        // Goes back to Normal before entries 2 (Clustered) and 3 (External) are disabled, so that
        // a disabled entry never remains the selected one.
        if (objectTable)
            m_organization->SetSelection(0);
        m_organization->Enable(2, !objectTable);
        m_organization->Enable(3, !objectTable);
    } else if (IsIndex()) {
        // Same order as the "Unique", "Non-Unique", "Bitmap" entries: choice 2 yields
        // OT_BITMAP_INDEX, the one kind that switches the partition box off.
        static const ObjectType kinds[] = {OT_UNIQUE_INDEX, OT_INDEX, OT_BITMAP_INDEX};
        m_info.type = kinds[choice];
        m_partition->Enable(m_info.type != OT_BITMAP_INDEX);
    } else if (IsConstraint()) {
        static const ObjectType kinds[] = {OT_CHECK_CONSTRAINT, OT_UNIQUE_KEY, OT_PRIMARY_KEY,
                                           OT_FOREIGN_KEY};
        m_info.type = kinds[choice];
    } else if (IsStoredProgram()) {
        static const ObjectType kinds[] = {OT_PROCEDURE,    OT_FUNCTION, OT_PACKAGE,
                                           OT_PACKAGE_BODY, OT_TYPE,     OT_TYPE_BODY};
        m_info.type = kinds[choice];
    }
}

// Normal tables (0) may be temporary or partitioned, index-organized ones (1) only partitioned,
// and clustered or external ones (2 and 3) neither.
void kxCreateObjectDlg::OnOrganizeChanged(wxCommandEvent&)
{
    switch (m_organization->GetSelection()) {
    case 0:
        m_temporary->Enable();
        m_partition->Enable();
        break;
    case 1:
        m_temporary->Disable();
        m_partition->Enable();
        break;
    default:
        m_temporary->Disable();
        m_partition->Disable();
        break;
    }
}

// Enables the group as a whole first and then narrows it entry by entry for tables. An index needs
// only the first step, as both of its entries are open to it.
void kxCreateObjectDlg::OnPartitionClicked(wxCommandEvent&)
{
    const bool on = m_partition->GetValue();
    m_partitionKind->Enable(on);
    if (!on || !IsTable())
        return;
    // An index-organized table keeps just Range, at position 0.
    if (m_organization->GetSelection() == 1) {
        m_partitionKind->Enable(1, false);
        m_partitionKind->Enable(2, false);
        m_partitionKind->Enable(3, false);
    } else {
        kxConnection* session = OraMetaDict::Loader::ListingSession();
        m_partitionKind->Enable(1, true);
        m_partitionKind->Enable(2, true);
        // List partitioning is offered from server version 9 on; with no session the version is
        // unknown and the entry stays disabled.
        m_partitionKind->Enable(3, session && session->GetVersion() >= 9);
    }
}

void kxCreateObjectDlg::OnTemporaryClicked(wxCommandEvent&)
{
    m_temporaryKind->Enable(m_temporary->GetValue());
}

namespace {

// Kinds whose names share one namespace in a schema: a CREATE of one of them
// under a name another holds fails with ORA-00955.
bool SharesTheSchemaNamespace(ObjectType type)
{
    switch (type) {
    case OT_TABLE: case OT_CLUSTER: case OT_VIEW: case OT_PROCEDURE: case OT_SEQUENCE:
    case OT_PACKAGE: case OT_TYPE: case OT_COLLECTION: case OT_FUNCTION: case OT_SYNONYM:
    case OT_MVIEW:
        return true;
    // Package bodies and type bodies belong here on purpose of their naming: a body bears the name
    // of its specification, so a lookup would report that specification as a clash.
    default:
        return false;
    }
}

}  // namespace

// Compares owner and name exactly as given, so the caller must pass them in dictionary case. An
// empty result can also mean that nothing was checked, for lack of a session, a name or a suitable
// type. A failing query throws, which OnOk catches.
wxString ExistingObjectType(kxConnection* session, ObjectType type, const wxString& owner,
                            const wxString& name)
{
    if (!session || !SharesTheSchemaNamespace(type) || name.empty())
        return wxString();
    kxValueList values{kxWValue(owner), kxWValue(name)};
    kxQuery query(session,
                  "SELECT object_type FROM all_objects WHERE owner = :own<CHAR[129],in> "
                  "AND object_name = :nam<CHAR[129],in> AND object_type IN ('TABLE', 'CLUSTER', "
                  "'VIEW', 'PROCEDURE', 'SEQUENCE', 'PACKAGE', 'TYPE', 'FUNCTION', 'SYNONYM', "
                  "'MATERIALIZED VIEW')",
                  values);
    // One row is enough to show that the name is taken. A materialized view can have both a TABLE
    // and a MATERIALIZED VIEW row, and without an ORDER BY either may be the type reported.
    return query.eof() ? wxString() : wxString(query.readValue());
}

bool kxCreateObjectDlg::CanConfirm() const
{
    if (m_name->GetValue().empty())
        return false;
    // A trigger needs the kind of its parent, which only a chosen entry has.
    if (m_info.type == OT_TRIGGER && m_parentObject->GetSelection() == wxNOT_FOUND)
        return false;
    return true;
}

void kxCreateObjectDlg::OnUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(CanConfirm());
}

void kxCreateObjectDlg::OnOk(wxCommandEvent&)
{
    // The handler is public and can be called without the button, so the conditions are tested
    // again. The trigger branch depends on it: GetClientData needs a valid position.
    if (!CanConfirm())
        return;
    // Oracle stores unquoted names in upper case, and the lookup in ExistingObjectType is
    // case-sensitive.
    m_info.name = m_name->GetValue().Upper();
    m_info.status = 1;
    if (m_info.owner.empty()) {
        m_info.owner = m_schema->GetValue();
        kxConnection* session = OraMetaDict::Loader::ListingSession();
        if (m_info.owner.empty() && session)
            m_info.owner = session->GetUser();
    }
    if (m_info.type == OT_TRIGGER) {
        m_info.parent.owner = m_parentSchema->GetValue();
        m_info.parent.name = m_parentObject->GetValue();
        const int at = m_parentObject->GetSelection();
        const auto kind =
            static_cast<ParentKind>(reinterpret_cast<intptr_t>(m_parentObject->GetClientData(at)));
        // A chosen view carries 2 and gives OT_VIEW, a table carries 1 and gives OT_TABLE, and the
        // schema entry with 0 ends up as OT_DATABASE.
        m_info.parent.type = kind == PARENT_TABLE  ? OT_TABLE
                             : kind == PARENT_VIEW ? OT_VIEW
                                                   : OT_DATABASE;
    } else if (IsConstraint() || IsIndex()) {
        m_info.parent.owner = m_parentSchema->GetValue();
        m_info.parent.name = m_parentObject->GetValue();
    }
    // A name that is taken would only fail at the first Compile, and the
    // new editor would then show the other object's status as its own.
    // A name shown in a tab of its editor already just brings that tab up.
    const ObjectEditorRow* editor = EditorRowOf(m_info.type);
    wxString taken;
    try {
        // A kind with no editor row cannot be open in a tab, so it goes straight to the database;
        // the order of the test also keeps a null row from being dereferenced.
        if (!editor || !IsOpenedOnTab(editor->className, m_info))
            taken = ExistingObjectType(OraMetaDict::Loader::ListingSession(), m_info.type, m_info.owner,
                                       m_info.name);
    } catch (const kxConnection::exception&) {
        // Not known to be taken (a busy session): the CREATE tells.
    }
    // The dialog stays open for another name. m_info already holds the refused one, but the next
    // OK overwrites it.
    if (!taken.empty()) {
        wxMessageBox(wxString::Format(wxGetTranslation("ORA-00955: name is already used by an "
                                                       "existing object\n\n%s %s.%s exists."),
                                      taken, m_info.owner, m_info.name),
                     GetTitle(), wxOK | wxICON_ERROR, this);
        m_name->SetFocus();
        return;
    }
    EndModal(wxID_OK);
}

int kxCreateObjectDlg::GetOrganized() const
{
    return m_organization ? m_organization->GetSelection() : 0;
}

// Returns 0 for no partitioning, otherwise the position plus one. For a table that is 1 Range, 2
// Hash, 3 Composite, 4 List; for an index 1 is LOCAL and 2 is GLOBAL.
int kxCreateObjectDlg::GetPartitinType() const
{
    if (!m_partition || !m_partition->GetValue() || !m_partitionKind)
        return 0;
    return 1 + m_partitionKind->GetSelection();
}

// Returns 0 for a permanent table, 1 for Transaction and 2 for Session.
int kxCreateObjectDlg::GetTemporaryType() const
{
    if (!m_temporary || !m_temporary->GetValue())
        return 0;
    return 1 + m_temporaryKind->GetSelection();
}

// Returns 0 for an index cluster, 1 for hash and 2 for single-table hash. Other types give 0 too,
// so the result means something only next to OT_CLUSTER.
int kxCreateObjectDlg::GetClusterType() const
{
    return m_info.type == OT_CLUSTER && m_kind ? m_kind->GetSelection() : 0;
}

// The type is tested first because in other groups a position other than 0 stands for something
// else, such as a function or a bitmap index.
bool kxCreateObjectDlg::IsObject() const
{
    return (IsTable() || m_info.type == OT_VIEW) && m_kind && m_kind->GetSelection() != 0;
}
