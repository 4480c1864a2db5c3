/*
 * Fills and reads the synonym form, whose pickers form a chain: the chosen link decides which
 * schemas are listed, and the chosen schema decides which objects are. For a new synonym (status
 * 1) the constructor starts that chain and GetSQLs turns the final choices into the CREATE
 * statement. For an existing one LoadSource takes the synonym from the session's dictionary, puts
 * its single target into the same pickers and disables them. Catalog queries need a current
 * session; without one the lists stay as they are or empty.
 */
#include "objects/synonym_panel.h"

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/art.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "db/query.h"
#include "metadict/loader.h"
#include "objects/account_statements.h"
#include "objects/frame_access.h"
#include "objects/open_object.h"
#include "objects/panel_parts.h"
#include "widgets/chooser_box.h"
#include "widgets/menu_tool_bar.h"

wxIMPLEMENT_DYNAMIC_CLASS(kxSynonymPanel, kxObjectPanel);

namespace {

// Both the text shown for "no link" and the marker Link() compares against, so every place that
// fills m_link must append exactly this string.
const char* const kNone = "<None>";

// A link name as a statement may carry it: letters, digits, _ $ # and dots.
bool IsLinkName(const wxString& link)
{
    // Callers test for the local database (an empty link) before asking, so an empty name counts
    // as invalid here. The loop also accepts '@': "HQ.WORLD@A1" passes, while a blank, a quote or
    // a semicolon makes the name fail.
    if (link.empty())
        return false;
    for (wxUniChar c : link)
        if (!wxIsalnum(c) && c != '_' && c != '$' && c != '#' && c != '.' && c != '@')
            return false;
    return true;
}

}  // namespace

kxSynonymPanel::kxSynonymPanel() = default;

kxSynonymPanel::kxSynonymPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name)
{
    // Virtual calls do not reach derived classes from a constructor; the qualified name makes it
    // plain that this class's version runs. It must come first, since both branches below use the
    // controls it creates.
    kxSynonymPanel::init();
    if (m_info.status == 1) {
        ShowName(m_name, m_info.name, "synonym", true);
        InitDBLink();
        // A new synonym has no target to open yet.
        m_toolBar->EnableTool(ID_SHOW_OBJECT, false);
    } else {
        LoadSource();
    }
}

void kxSynonymPanel::init()
{
    // The label says "DB Link:" though the box holds the synonym's name.
    m_name = AddNameRow(this, wxGetTranslation("DB Link:"), 5105);
    auto* notebook = new wxNotebook(this, wxID_ANY);
    auto* page = new wxPanel(notebook);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_public = new wxCheckBox(page, wxID_ANY, wxGetTranslation("Public"));
    column->Add(m_public, 0, wxALL, 5);
    column->Add(new wxStaticText(page, 5105, wxGetTranslation("FOR")), 0, wxALL, 5);
    auto* grid = new wxFlexGridSizer(2, 4, 5, 5);
    // Read-only boxes: the user can only pick a listed entry, so an empty schema or object list
    // leaves nothing to choose.
    auto combo = [page](int id) {
        return new ChooserBox(page, id, wxString(), wxDefaultPosition, wxSize(200, -1), 0, nullptr,
                              wxCB_READONLY);
    };
    m_link = combo(ID_LINK);
    m_schema = combo(ID_SCHEMA);
    m_object = combo(wxID_ANY);
    grid->Add(new wxStaticText(page, wxID_ANY, wxGetTranslation("DB Link:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_link);
    // Two spacers fill the last two cells of the four-column first row, which pushes Schema and
    // Object together onto the second row.
    grid->Add(5, 5);
    grid->Add(5, 5);
    grid->Add(new wxStaticText(page, wxID_ANY, wxGetTranslation("Schema:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_schema);
    grid->Add(new wxStaticText(page, wxID_ANY, wxGetTranslation("Object:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_object);
    column->Add(grid, 0, wxALL, 5);
    page->SetSizer(column);
    notebook->AddPage(page, wxGetTranslation("Details"));
    m_sizer->Add(notebook, 1, wxEXPAND | wxALL, 5);
    CreateStatusBar();
    m_toolBar->AddTool(ID_SHOW_OBJECT, wxGetTranslation("openobject"), FrameBitmap("openobject", 20),
                       wxGetTranslation("Show Synonym Object"));
    m_toolBar->Realize();
    // The boxes are children of the notebook page, but command events travel up the parent chain,
    // so binding on the panel by id is enough.
    Bind(wxEVT_COMBOBOX, &kxSynonymPanel::OnDBLinkSelected, this, ID_LINK);
    Bind(wxEVT_COMBOBOX, &kxSynonymPanel::OnSchemaSelected, this, ID_SCHEMA);
    Bind(wxEVT_MENU, &kxSynonymPanel::ShowObject, this, ID_SHOW_OBJECT);
}

wxString kxSynonymPanel::Link() const
{
    const wxString link = m_link->GetValue();
    return link == kNone ? wxString() : link;
}

void kxSynonymPanel::InitDBLink()
{
    m_link->Clear();
    m_link->Append(kNone, FrameBitmap("dblink", 16));
    // Selected before the session check and the query, so the local database remains the choice
    // when either fails.
    m_link->SetSelection(0);
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        kxValueList owner{kxWValue(m_info.owner)};
        kxQuery links(session, "SELECT DB_LINK FROM SYS.ALL_DB_LINKS WHERE OWNER IN ('PUBLIC', :own<CHAR[31]>)",
                      owner);
        while (!links.eof())
            m_link->Append(wxString(links.readValue()), FrameBitmap("dblink", 16));
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
    // Selecting an entry from code raises no combo box event, so the handler is called directly to
    // fill the schema list for the local database.
    wxCommandEvent none;
    OnDBLinkSelected(none);
}

void kxSynonymPanel::OnDBLinkSelected(wxCommandEvent&)
{
    // Both dependent lists are emptied before any early return, so they cannot keep entries that
    // belong to the previous link.
    m_object->Clear();
    m_schema->Clear();
    kxConnection* session = CurrentSession();
    const wxString link = Link();
    // The link goes into the statement's text: only a name that cannot
    // change what the statement does.
    if (!session || (!link.empty() && !IsLinkName(link)))
        return;
    const wxString at = link.empty() ? wxString() : "@" + link;
    try {
        // With link HQ the query reads sys.all_users@HQ and sys.all_objects@HQ; with no link the
        // suffix is empty and the local views are read. It lists users owning at least one visible
        // object, plus the user itself even when it owns none.
        kxQuery users(session, "select username from sys.all_users" + at +
                                   " where exists (select 'x' from sys.all_objects" + at +
                                   " where owner=username) or username = user order by username");
        while (!users.eof())
            m_schema->Append(wxString(users.readValue()), FrameBitmap("schema", 16));
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void kxSynonymPanel::OnSchemaSelected(wxCommandEvent&)
{
    m_object->Clear();
    kxConnection* session = CurrentSession();
    const wxString link = Link();
    if (!session || (!link.empty() && !IsLinkName(link)))
        return;
    // A link name is part of the SQL text and cannot be a bind variable, hence the IsLinkName
    // check above. The schema is only a value, so it is bound as F1.
    const wxString sql = link.empty()
                             ? wxString("SELECT a.object_name from sys.all_objects A where A.owner= :F1<CHAR[35]> "
                                        "order by object_name")
                             : "SELECT object_name from sys.all_objects@" + link +
                                   " where owner= :F1<CHAR[35]> order by object_name";
    try {
        kxValueList schema{kxWValue(m_schema->GetValue())};
        kxQuery objects(session, sql, schema);
        while (!objects.eof())
            m_object->Append(wxString(objects.readValue()));
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void kxSynonymPanel::LoadSource()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    OraMetaDict::Loader loader(*session, session->m_dictionary);
    // Brings the synonym into the session's dictionary first, because LookupSynonym below only
    // searches there and throws XNotFound otherwise.
    loader.LoadSynonyms(m_info.owner.utf8_str(), m_info.name.utf8_str(), false);
    try {
        const OraMetaDict::Synonym& synonym =
            session->m_dictionary->LookupSynonym(m_info.owner.utf8_str(), m_info.name.utf8_str());
        ShowName(m_name, m_info.name, "synonym", false);
        m_public->SetValue(m_info.owner == "PUBLIC");
        m_link->Clear();
        m_link->Append(synonym.m_strRefDBLink.empty() ? wxString(kNone) : synonym.m_strRefDBLink,
                       FrameBitmap("dblink", 16));
        m_link->SetSelection(0);
        // ShowObject searches the local catalog, so the button works only for a synonym without a
        // link.
        m_toolBar->EnableTool(ID_SHOW_OBJECT, synonym.m_strRefDBLink.empty());
        m_schema->Clear();
        m_schema->Append(synonym.m_strRefOwner, FrameBitmap("schema", 16));
        m_schema->SetSelection(0);
        m_object->Clear();
        m_object->Append(synonym.m_strRefName);
        m_object->SetSelection(0);
    } catch (const OraMetaDict::XNotFound& e) {
        if (msgManager)
            msgManager->AppendMsg(Message::Error,
                                  wxString::Format("%s Internal error - %s", wxDateTime::Now().FormatISOTime(),
                                                   e.what()),
                                  "General");
    }
    // Runs after a failed lookup as well: an existing synonym is never editable here.
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_public, m_link, m_schema, m_object})
        w->Disable();
}

void kxSynonymPanel::Refresh()
{
    // Has to happen before the base class call: LoadSource looks the synonym up by m_info.owner,
    // and a public one is filed under PUBLIC, not under its creator.
    if (m_info.status == 1 && m_public->GetValue())
        m_info.owner = "PUBLIC";
    kxObjectPanel::Refresh();
}

void kxSynonymPanel::ShowObject(wxCommandEvent&)
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    COMMOM::kxObjectInfo target;
    target.owner = m_schema->GetValue();
    target.name = m_object->GetValue();
    target.status = 0;
    // The synonym records only the owner and name of its target, while opening a tab needs a type,
    // so the type is looked up in the catalog. A type that maps to OT_NONE opens nothing.
    wxString type;
    try {
        kxValueList keys{kxWValue(target.name), kxWValue(target.owner)};
        kxQuery query(session,
                      wxString("SELECT object_type FROM sys.all_objects ") +
                          "WHERE object_name = :name<CHAR[31]> AND OWNER = :owner<CHAR[31]> ",
                      keys);
        while (!query.eof())
            type = query.readValue();
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return;
    }
    target.type = String2ObjectType(type);
    if (target.type != COMMOM::OT_NONE)
        OpenObjectOnTab(target);
}

wxArrayString kxSynonymPanel::GetSQLs() const
{
    wxArrayString out;
    // An existing synonym is read-only, so it yields no statements.
    if (m_info.status != 1)
        return out;
    kxConnection* session = CurrentSession();
    out.Add(SynonymStatement(m_public->GetValue(), m_info.owner, m_name->GetValue(),
                             session ? session->GetUser() : wxString(), m_schema->GetValue(),
                             m_object->GetValue(), Link()));
    return out;
}
