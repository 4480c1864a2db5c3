/*
 * Provides the form for a database link, either to create one or to display one. The constructor
 * builds the controls through init and then branches on m_info.status: 1 leaves the form open for
 * input, while other values make LoadSource read the link from the data dictionary and lock the
 * fields. For a new link, GetSQLs gathers the fields into a DbLinkSpec and lets DbLinkStatement
 * write the SQL. Compile and GenerateSql both pass through InputProblem before the base class
 * takes over.
 */
#include "objects/dblink_panel.h"

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/art.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "db/query.h"
#include "objects/account_statements.h"
#include "objects/frame_access.h"
#include "objects/panel_parts.h"

wxIMPLEMENT_DYNAMIC_CLASS(kxDBLinkPanel, kxObjectPanel);

kxDBLinkPanel::kxDBLinkPanel() = default;

kxDBLinkPanel::kxDBLinkPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name)
{
    // Must come first, since both branches below use the controls it creates. The call names its
    // class because virtual dispatch inside a constructor would not reach a further derived
    // override anyway.
    kxDBLinkPanel::init();
    if (m_info.status == 1) {
        ShowName(m_name, m_info.name, "dblink", true);
    } else {
        LoadSource();
    }
}

void kxDBLinkPanel::init()
{
    m_name = AddNameRow(this, wxGetTranslation("DB Link:"));
    auto* notebook = new wxNotebook(this, wxID_ANY);
    auto* page = new wxPanel(notebook);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_public = new wxCheckBox(page, wxID_ANY, wxGetTranslation("Public Database Link"));
    m_shared = new wxCheckBox(page, ID_SHARED, wxGetTranslation("Shared"));
    m_currentUser = new wxCheckBox(page, ID_CURRENT_USER, wxGetTranslation("use CURRENCT_USER"));
    for (wxCheckBox* box : {m_public, m_shared, m_currentUser})
        top->Add(box, 0, wxALL, 5);
    column->Add(top, 0, wxALL, 5);

    auto* remote = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation("Remote Database Connection"));
    auto* grid = new wxFlexGridSizer(2, 4, 5, 5);
    // The fields are children of the static box itself, not of the page, which is the parent
    // wxWidgets expects for controls laid out inside a box.
    wxWindow* box = remote->GetStaticBox();
    m_user = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1));
    m_password = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1), wxTE_PASSWORD);
    m_connectTo = new wxComboBox(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1));
    grid->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("User:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_user);
    grid->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("Password:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_password);
    grid->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("Connect To:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_connectTo);
    remote->Add(grid, 0, wxALL, 5);
    column->Add(remote, 0, wxALL, 5);

    auto* auth = new wxStaticBoxSizer(wxHORIZONTAL, page, wxGetTranslation("Authenticated By"));
    box = auth->GetStaticBox();
    m_authUser = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1));
    m_authPassword = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, -1), wxTE_PASSWORD);
    auth->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("Schema:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auth->Add(m_authUser, 0, wxALL, 5);
    auth->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("Password:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
              5);
    auth->Add(m_authPassword, 0, wxALL, 5);
    column->Add(auth, 0, wxALL, 5);
    page->SetSizer(column);
    notebook->AddPage(page, wxGetTranslation("Details"));
    m_sizer->Add(notebook, 1, wxEXPAND | wxALL, 5);
    CreateStatusBar();
    // Bound on the panel by id: checkbox events are command events and climb from the page through
    // the notebook up to here.
    Bind(wxEVT_CHECKBOX, &kxDBLinkPanel::OnCheckCurrent, this, ID_CURRENT_USER);
    Bind(wxEVT_CHECKBOX, &kxDBLinkPanel::OnCheckShared, this, ID_SHARED);
}

// A current-user link takes no stored credentials, so the four fields are locked. Their text is
// kept and comes back into use when the box is cleared.
void kxDBLinkPanel::OnCheckCurrent(wxCommandEvent&)
{
    const bool current = m_currentUser->GetValue();
    if (current)
        m_shared->SetValue(false);
    for (wxTextCtrl* field : {m_user, m_password, m_authUser, m_authPassword})
        field->Enable(!current);
}

// Shared and current user exclude each other. Clearing Shared needs no action, as the fields are
// already open.
void kxDBLinkPanel::OnCheckShared(wxCommandEvent&)
{
    if (!m_shared->GetValue())
        return;
    m_currentUser->SetValue(false);
    // SetValue raises no event, so OnCheckCurrent does not run and the fields must be reopened
    // here.
    for (wxTextCtrl* field : {m_user, m_password, m_authUser, m_authPassword})
        field->Enable(true);
}

void kxDBLinkPanel::LoadSource()
{
    wxString owner = m_info.owner;
    wxString name = m_info.name;
    // During construction the box is still clear and the owner comes from m_info; a ticked box on
    // a later load directs the lookup to PUBLIC, the owner Oracle records for public links.
    if (m_public->GetValue())
        owner = "PUBLIC";
    if (m_info.owner == "PUBLIC")
        m_public->SetValue(true);
    kxConnection* session = CurrentSession();
    if (session) {
        const bool dba = session->UseDbaViews();
        // Both queries are written against the all_ view, and this swaps in the dba_ view when the
        // session uses those, so the conditions exist only once.
        auto view = [dba](wxString sql) {
            if (dba)
                sql.Replace("SYS.all_db_links", "SYS.dba_db_links");
            return sql;
        };
        try {
            kxValueList keys{kxWValue(owner), kxWValue(name)};
            kxQuery count(session,
                          view("SELECT COUNT(*) FROM  SYS.all_db_links WHERE owner = :own<CHAR[31]> and "
                               "db_link = :name<CHAR[129]>"),
                          keys);
            // No match suggests that the link was stored with a domain, so the one from the global
            // name is appended. With the link SALES and the global name ORCL.WORLD, Find gives 4,
            // Mid(4) gives ".WORLD" and the second lookup asks for SALES.WORLD. A global name
            // without a dot leaves the name unchanged.
            if (!count.eof() && count.readValue().toInt() == 0) {
                kxQuery global(session, "select global_name from global_name");
                if (!global.eof()) {
                    const wxString full = global.readValue();
                    const int dot = full.Find('.');
                    if (dot != wxNOT_FOUND)
                        name += full.Mid(dot);
                }
            }
            // Built anew because the name may have grown since the first list was made.
            kxValueList again{kxWValue(owner), kxWValue(name)};
            kxQuery link(session,
                         view("SELECT /*+RULE*/ owner,db_link,username,host FROM  SYS.all_db_links WHERE owner = "
                              ":own<CHAR[31]> and db_link = :name<CHAR[129]>"),
                         again);
            while (!link.eof()) {
                // Values come in the order of the select list, so owner and db_link must be read
                // and dropped to reach username and host.
                link.readValue();
                link.readValue();
                ShowName(m_name, name, "dblink", true);
                m_user->ChangeValue(link.readValue());
                m_connectTo->SetValue(link.readValue());
            }
        } catch (const kxConnection::exception& e) {
            LogSessionError(e);
            return;
        }
    }
    // Reached without a session as well, in which case the form is locked but empty. The query
    // selects no passwords, so those fields stay blank for an existing link.
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_public, m_shared, m_currentUser, m_user, m_password,
                                                        m_connectTo, m_authUser, m_authPassword})
        w->Disable();
}

// Gives one statement for a new link and an empty list for an existing one, which this form cannot
// alter.
wxArrayString kxDBLinkPanel::GetSQLs() const
{
    wxArrayString out;
    if (m_info.status != 1)
        return out;
    DbLinkSpec link;
    link.name = m_name->GetValue();
    link.isPublic = m_public->GetValue();
    link.shared = m_shared->GetValue();
    link.currentUser = m_currentUser->GetValue();
    link.user = m_user->GetValue();
    link.password = m_password->GetValue();
    link.authUser = m_authUser->GetValue();
    link.authPassword = m_authPassword->GetValue();
    link.connectTo = m_connectTo->GetValue();
    link.maskPassword = m_maskPassword;
    out.Add(DbLinkStatement(link));
    return out;
}

// Returns the first objection, or an empty string if there is none. A password counts only when
// its user field is filled: with both users given, the connection password is judged before the
// authentication one. Current-user links skip the test, since their fields are locked.
wxString kxDBLinkPanel::InputProblem() const
{
    if (m_info.status != 1 || m_currentUser->GetValue())
        return wxString();
    if (!m_user->GetValue().empty() && !PasswordProblem(m_password->GetValue()).empty())
        return PasswordProblem(m_password->GetValue());
    if (!m_authUser->GetValue().empty() && !PasswordProblem(m_authPassword->GetValue()).empty())
        return PasswordProblem(m_authPassword->GetValue());
    return wxString();
}

// Stops before the base class can run the statement, logs the reason and reports failure to the
// caller.
bool kxDBLinkPanel::Compile()
{
    const wxString problem = InputProblem();
    if (!problem.empty()) {
        LogSessionError(problem);
        return false;
    }
    return kxObjectPanel::Compile();
}

// Applies the same check as Compile, so no script is produced from a password that Compile would
// refuse.
void kxDBLinkPanel::GenerateSql(wxCommandEvent& event)
{
    const wxString problem = InputProblem();
    if (!problem.empty()) {
        LogSessionError(problem);
        return;
    }
    kxObjectPanel::GenerateSql(event);
}

// The flag is up only while the base class saves, so statements that GetSQLs builds during that
// time ask DbLinkStatement for a masked password. It is lowered afterwards because Compile needs
// the real one.
void kxDBLinkPanel::SaveRecover()
{
    m_maskPassword = true;
    kxObjectPanel::SaveRecover();
    m_maskPassword = false;
}
