/*
 * Shows one collection type in an editor tab and turns the state of its controls into a CREATE
 * TYPE statement. The constructor builds the controls, fills the schema list, then lists the
 * scalar types for a new type or reads an existing one from the catalog. The schema list sets the
 * mode: its first entry means a scalar element, another entry means an object type of that schema,
 * and the type list is refilled to match. Handlers report edits to the base class, and GetSQLs()
 * passes what Definition() gathers to CollectionStatement().
 */
#include "objects/collection_panel.h"

#include <wx/aui/auibook.h>
#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/gbsizer.h>
#include <wx/radiobox.h>
#include <wx/rawbmp.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "core/art.h"
#include "db/connection.h"
#include "db/query.h"
#include "metadict/loader.h"
#include "objects/account_statements.h"
#include "objects/frame_access.h"
#include "objects/open_object.h"
#include "objects/panel_parts.h"
#include "widgets/chooser_box.h"

// Creation through wx class information uses the default constructor, which builds no controls:
// the pointers stay null until init() runs.
wxIMPLEMENT_DYNAMIC_CLASS(kxCollectionPanel, kxObjectPanel);

namespace {
// Marks scalar mode. It stands in the schema list beside real schema names and is compared with
// the list's value, so it must be a text that no schema is called.
const char* const kScalarSchema = "<SCALAR TYPE>";
}

kxCollectionPanel::kxCollectionPanel() = default;

// The order matters: init() creates the controls the later calls use, and PopulateSchema() fills
// the list in which LoadSource() looks up the element's owner.
kxCollectionPanel::kxCollectionPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name)
{
    kxCollectionPanel::init();
    ShowName(m_name, m_info.name, "collection", true);
    PopulateSchema();
    // Status 1 is a type still to be created, so there is no catalog row to read.
    if (m_info.status == 1)
        FillScalarTypes();
    else
        LoadSource();
    ConnectText(true);
    // Command events travel up from the details page to this panel, so binding by ID here reaches
    // controls that are not its direct children.
    Bind(wxEVT_RADIOBOX, &kxCollectionPanel::OnColllectionTypeChanged, this, ID_KIND);
    Bind(wxEVT_COMBOBOX, &kxCollectionPanel::OnSchemaChanged, this, ID_SCHEMA);
    Bind(wxEVT_COMBOBOX, &kxCollectionPanel::OnDatatypeChanged, this, ID_TYPE);
    // REF alone changes the element type, so it changes the type.
    m_ref->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ValueChanged(); });
}

// Text events also travel up to the panel, so one handler serves all the controls on it.
void kxCollectionPanel::ConnectText(bool on)
{
    if (on)
        Bind(wxEVT_TEXT, &kxCollectionPanel::OnText, this);
    else
        Unbind(wxEVT_TEXT, &kxCollectionPanel::OnText, this);
}

void kxCollectionPanel::init()
{
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    m_kindLabel = new wxStaticText(this, wxID_ANY, wxGetTranslation("Nested Table Type:"));
    m_kindLabel->SetMinSize(wxSize(100, -1));
    header->Add(m_kindLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_name = new ChooserBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1), 0,
                            nullptr, wxCB_READONLY);
    m_name->Disable();
    header->Add(m_name, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_sizer->Add(header, 0, wxALL, 5);

    m_notebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_NB_TOP);
    m_details = new wxPanel(m_notebook);
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxString kinds[] = {wxGetTranslation("Nested Table"), wxGetTranslation("&VArray")};
    // The entry order is a contract: 0 is a nested table and 1 a VARRAY wherever the selection is
    // read or set.
    m_kind = new wxRadioBox(m_details, ID_KIND, wxString(), wxDefaultPosition, wxDefaultSize, 2, kinds, 1,
                            wxRA_SPECIFY_COLS);
    m_kind->SetSelection(0);
    column->Add(m_kind, 0, wxALL, 5);

    auto* grid = new wxGridBagSizer(5, 5);
    auto label = [&](const char* text, int row, int col) {
        grid->Add(new wxStaticText(m_details, wxID_ANY, wxGetTranslation(text)), wxGBPosition(row, col),
                  wxDefaultSpan, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    };
    label("Array Size:", 0, 0);
    m_arraySize = new wxSpinCtrl(m_details, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                                 999999999, 1);
    // Agrees with the initial selection 0, as a nested table has no bound. ShowKind() enables the
    // box for a VARRAY.
    m_arraySize->Disable();
    grid->Add(m_arraySize, wxGBPosition(0, 1), wxDefaultSpan, wxEXPAND);
    label("Data type schema:", 1, 0);
    m_schema = new ChooserBox(m_details, ID_SCHEMA, wxString(), wxDefaultPosition, wxSize(150, -1),
                              0, nullptr, wxCB_READONLY);
    m_schema->SetMinSize(wxSize(150, -1));
    grid->Add(m_schema, wxGBPosition(1, 1), wxDefaultSpan, wxEXPAND);
    label("Data type:", 1, 2);
    // Wide enough for the longest type name, which the list measures its
    // entries by.
    m_type = new ChooserBox(m_details, ID_TYPE, wxString(), wxDefaultPosition, wxSize(330, -1), 0,
                            nullptr, wxCB_READONLY);
    grid->Add(m_type, wxGBPosition(1, 3), wxDefaultSpan, wxEXPAND);
    label("Length:", 2, 0);
    m_length = new wxSpinCtrl(m_details, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 9999, 0);
    grid->Add(m_length, wxGBPosition(2, 1), wxDefaultSpan, wxEXPAND);
    label("Scale:", 2, 2);
    m_scale = new wxSpinCtrl(m_details, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 99, 0);
    grid->Add(m_scale, wxGBPosition(2, 3), wxDefaultSpan);
    m_ref = new wxCheckBox(m_details, wxID_ANY, wxGetTranslation("Use object refrerence (REF)"));
    grid->Add(m_ref, wxGBPosition(3, 0), wxGBSpan(1, 2));
    column->Add(grid, 0, wxALL, 5);
    m_details->SetSizer(column);
    m_notebook->AddPage(m_details, wxGetTranslation("Details"));
    m_sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 2);
    CreateStatusBar();
}

// Leaves the scalar entry selected but does not touch the type list, which the caller has to fill
// to match.
void kxCollectionPanel::PopulateSchema()
{
    m_schema->Clear();
    m_schema->Append(kScalarSchema, FrameBitmap("schema", 16));
    for (const wxString& schema : OraMetaDict::Loader::ListSchema(CurrentSession()))
        m_schema->Append(schema, FrameBitmap("schema", 16));
    m_schema->SetSelection(0);
}

// Appends to the type list without clearing it, so callers clear it first. Without a session the
// list stays as it is.
void kxCollectionPanel::PopuldateSchemaObject(const wxString& owner)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    // Collection types are left out of the offered elements. The placeholder carries its bind type
    // in angle brackets, and its value comes from the key list.
    wxString sql = "select TYPE_NAME from sys.all_types where owner = :own<CHAR[31]> AND TYPECODE != 'COLLECTION' "
                   "ORDER BY type_name ";
    // Replace() is case-sensitive: the view name here must be spelled exactly as in the query, or
    // the ALL_ view silently stays in use.
    if (session->UseDbaViews())
        sql.Replace("sys.all_types", "SYS.DBA_TYPES");
    try {
        kxValueList keys{kxWValue(owner)};
        kxQuery query(session, sql, keys);
        while (!query.eof())
            m_type->Append(wxString(query.readValue()), FrameBitmap("objtype", 16));
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// List positions must equal kScalarTypes indexes, because OnDatatypeChanged() and Definition() use
// the selection as an index. Sorting the list or adding an entry ahead of the types would pair
// names with the wrong sizes. No entry is selected here.
void kxCollectionPanel::FillScalarTypes()
{
    m_type->Clear();
    // A blank picture keeps the names where the object types' names stand.
    wxBitmap blank(16, 16, 32);
    blank.UseAlpha();
    {
        // The inner block ends the raw pixel access before the bitmap is handed to the list.
        wxAlphaPixelData pixels(blank);
        wxAlphaPixelData::Iterator p(pixels);
        for (int y = 0; y < 16; ++y) {
            // Sixteen increments leave the iterator at the end of the row, so the row's start is
            // kept and the step down is taken from there.
            wxAlphaPixelData::Iterator row = p;
            for (int x = 0; x < 16; ++x, ++p)
                p.Red() = p.Green() = p.Blue() = p.Alpha() = 0;
            p = row;
            p.OffsetY(pixels, 1);
        }
    }
    for (int i = 0; i < kScalarTypeCount; ++i)
        m_type->Append(kScalarTypes[i].name, blank);
}

// Does not set the radio box itself; callers do that or react to its change.
void kxCollectionPanel::ShowKind(bool varray)
{
    m_arraySize->Enable(varray);
    m_kindLabel->SetLabel(wxGetTranslation(varray ? "VArray Type:" : "Nested Table Type:"));
}

void kxCollectionPanel::OnColllectionTypeChanged(wxCommandEvent&)
{
    ShowKind(m_kind->GetSelection() == 1);
    // The kind is part of the statement: switching it is an edit.
    ValueChanged();
}

// Refilling the list drops the chosen type, so the user has to pick one again after changing the
// schema.
void kxCollectionPanel::OnSchemaChanged(wxCommandEvent&)
{
    m_type->Clear();
    const bool scalar = m_schema->GetValue() == kScalarSchema;
    if (scalar)
        FillScalarTypes();
    else
        PopuldateSchemaObject(m_schema->GetValue());
    // REF applies to object types alone, so scalar mode also clears the tick.
    m_ref->Enable(!scalar);
    if (scalar)
        m_ref->SetValue(false);
    // Both sizes open up for a scalar until a type is picked; OnDatatypeChanged() then narrows
    // them to what that type takes.
    m_length->Enable(scalar);
    m_scale->Enable(scalar);
    ValueChanged();
}

void kxCollectionPanel::OnDatatypeChanged(wxCommandEvent&)
{
    const int at = m_type->GetSelection();
    // In object mode the selection counts the schema's types and must not index kScalarTypes. For
    // a scalar, VARCHAR2 enables the length alone, NUMBER both boxes and CLOB neither.
    if (m_schema->GetValue() == kScalarSchema && at >= 0 && at < kScalarTypeCount) {
        m_length->Enable(kScalarTypes[at].takesLength);
        m_scale->Enable(kScalarTypes[at].takesScale);
    }
    ValueChanged();
}

void kxCollectionPanel::LoadSource()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    ConnectText(false);
    wxString sql =
        "SELECT decode(COLL_TYPE,'TABLE',0,1),upper_bound,elem_type_owner,elem_type_name,length,precision,scale,"
        "decode(elem_type_mod,'REF',1,0) FROM SYS.ALL_COLL_TYPES WHERE OWNER = :own<CHAR[31]> AND "
        "TYPE_NAME = :F2<CHAR[31]>";
    if (session->UseDbaViews())
        sql.Replace("SYS.ALL_COLL_TYPES", "SYS.DBA_COLL_TYPES");
    try {
        kxValueList keys{kxWValue(m_info.owner), kxWValue(m_info.name)};
        kxQuery query(session, sql, keys);
        if (!query.eof()) {
            // Each readValue() takes the next column, so these reads must keep the order of the
            // select list. The bound is read for nested tables too, although it is used for a
            // VARRAY alone.
            const int kind = query.readValue().toInt();
            const int bound = query.readValue().toInt();
            const wxString owner = query.readValue();
            const wxString typeName = query.readValue();
            const int length = query.readValue().toInt();
            const int precision = query.readValue().toInt();
            const int scale = query.readValue().toInt();
            const bool ref = query.readValue().toInt() == 1;
            m_kind->SetSelection(kind == 1 ? 1 : 0);
            if (kind == 1)
                m_arraySize->SetValue(bound);
            // Setting a selection from code sends no command event, so the enabled states are set
            // here and below instead of by the handlers.
            ShowKind(kind == 1);
            wxString schema = owner;
            wxString shown = typeName;
            m_type->Clear();
            // Built-in element types have no owner in the catalog, so an empty owner means scalar
            // mode.
            if (!owner.empty()) {
                PopuldateSchemaObject(owner);
                m_length->Disable();
                m_scale->Disable();
                m_ref->SetValue(ref);
                m_ref->Enable();
            } else {
                schema = kScalarSchema;
                FillScalarTypes();
                // An unknown name gives -1: the catalog's name is kept for the lookup below and
                // both size boxes stay enabled.
                const int index = ScalarTypeIndex(typeName);
                if (index >= 0)
                    shown = kScalarTypes[index].name;
                // For NUMBER(10,2) the length box shows the precision 10 and the scale box 2.
                m_length->SetValue(LoadedLength(index, length, precision));
                m_scale->SetValue(scale);
                m_length->Enable(index < 0 || kScalarTypes[index].takesLength);
                m_scale->Enable(index < 0 || kScalarTypes[index].takesScale);
                m_ref->SetValue(false);
                m_ref->Disable();
            }
            // The search is case-sensitive, since quoted Oracle names may differ in case alone.
            const int schemaAt = m_schema->FindString(schema, true);
            if (schemaAt != wxNOT_FOUND)
                m_schema->SetSelection(schemaAt);
            const int typeAt = m_type->FindString(shown, true);
            if (typeAt != wxNOT_FOUND)
                m_type->SetSelection(typeAt);
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    // Reached after a failed query as well, because the exception is caught above.
    ConnectText(true);
}

CollectionDefinition kxCollectionPanel::Definition() const
{
    // A missing session is allowed: the user name is then empty.
    kxConnection* session = CurrentSession();
    CollectionDefinition type;
    type.name = QualifiedName(m_info.owner, m_name->GetValue(), session ? session->GetUser() : wxString());
    type.isNew = m_info.status == 1;
    type.varray = m_kind->GetSelection() == 1;
    type.bound = m_arraySize->GetValue();
    type.objectElement = m_schema->GetValue() != kScalarSchema;
    type.ref = m_ref->GetValue();
    // In scalar mode this holds the marker text, which CollectionStatement() ignores because
    // objectElement is false.
    type.schema = m_schema->GetValue();
    type.typeName = m_type->GetValue();
    // The selection is a kScalarTypes index in scalar mode alone, and -1 when nothing is selected.
    type.typeIndex = type.objectElement ? -1 : m_type->GetSelection();
    type.length = m_length->GetValue();
    type.scale = m_scale->GetValue();
    return type;
}

wxArrayString kxCollectionPanel::GetSQLs() const
{
    wxArrayString out;
    // Status 1 gives CREATE TYPE and status 2 CREATE OR REPLACE TYPE; any other status has nothing
    // to run and gives an empty list.
    if (m_info.status != 1 && m_info.status != 2)
        return out;
    out.Add(CollectionStatement(Definition()));
    return out;
}

void RegisterCollectionEditor()
{
    RegisterObjectEditor("kxCollectionPanel", CLASSINFO(kxCollectionPanel),
                         [](wxWindow* notebook, const COMMOM::kxObjectInfo& info, const NewObjectOptions&) {
                             // The new panel becomes a child of the notebook, and wx destroys
                             // child windows with their parent.
                             return new kxCollectionPanel(notebook, -1, info, "panel");
                         });
}
