/*
 * Lets the user put together one GRANT or REVOKE on a single object and runs it in the current
 * session. The m_grant flag, fixed at construction, decides which option boxes Init creates and
 * which statement GetStatement writes. Ticked privileges and the grantee list are the only store
 * of the user's choices: OnAdd puts names into the list in SQL form, and GetStatement joins them
 * unchanged. OnUpdateUI keeps OK disabled until both parts have an entry, which GetStatement
 * depends on. Results and errors go to the session log.
 */
#include "objects/grant_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include "db/connection.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "objects/session_log.h"
#include "objects/typed_names.h"
#include "widgets/database_wait.h"

using namespace COMMOM;

namespace {

// The position in this table plus ID_FIRST_PRIVILEGE is the id of the checkbox, so the order must
// match the dialog's ids. The same strings serve as labels and as SQL keywords, except for
// REFERENCE.
const char* const kPrivilegeLabels[] = {"ALTER",  "REFERENCE", "SELECT", "EXECUTE", "UPDATE", "INSERT",
                                        "DELETE", "INDEX",     "READ",   "WRITE",   "ALL"};
// Must equal the length of the table above, since it bounds both the loop in Init and the lookup
// in GrantPrivilegeText.
const int kPrivilegeCount = 11;

}  // namespace

wxString GrantPrivilegeText(int id)
{
    // ID_FIRST_PRIVILEGE + 8 gives 8 and so READ; an id outside the table gives an empty string.
    const int at = id - kxGrantDlg::ID_FIRST_PRIVILEGE;
    if (at < 0 || at >= kPrivilegeCount)
        return wxString();
    // The box reads REFERENCE; the privilege is REFERENCES.
    return at == 1 ? wxString("REFERENCES") : wxString(kPrivilegeLabels[at]);
}

bool GrantPrivilegeApplies(int id, ObjectType type)
{
    // The lists below use the label spelling, so the REFERENCES that GrantPrivilegeText would
    // return is avoided for that box.
    const wxString p = id == kxGrantDlg::ID_FIRST_PRIVILEGE + 1 ? wxString("REFERENCE") : GrantPrivilegeText(id);
    auto among = [&](std::initializer_list<const char*> list) {
        for (const char* name : list)
            if (p == name)
                return true;
        return false;
    };
    // The lists name what a type does not take. A sequence, for example, is left with ALTER,
    // SELECT and ALL, and a procedure with EXECUTE and ALL.
    switch (type) {
    case OT_TABLE:
        return !among({"EXECUTE", "READ", "WRITE"});
    case OT_VIEW:
        return !among({"ALTER", "REFERENCE", "INDEX", "EXECUTE", "READ", "WRITE"});
    case OT_PROCEDURE: case OT_PACKAGE: case OT_TYPE: case OT_FUNCTION:
        return !among({"ALTER", "REFERENCE", "SELECT", "INSERT", "UPDATE", "DELETE", "INDEX", "READ", "WRITE"});
    case OT_SEQUENCE:
        return !among({"REFERENCE", "INSERT", "UPDATE", "DELETE", "INDEX", "EXECUTE", "READ", "WRITE"});
    default:
        // Types without a case, directories among them, keep all boxes enabled.
        return true;
    }
}

wxString GrantObjectClause(const kxObjectInfo& info)
{
    // A directory is no schema object: GRANT names it DIRECTORY d, without
    // the SYS that owns it.
    if (info.type == OT_DIRECTORY)
        return "DIRECTORY " + SqlName(info.name);
    return SqlQualifiedName(info.owner, info.name);
}

kxGrantDlg::kxGrantDlg(wxWindow* parent, int id, const wxString& caption, kxObjectInfo info, bool grant)
    : m_info(info), m_grant(grant)
{
    // Stops command events of the dialog's controls from travelling on to the parent window's
    // handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, wxDefaultPosition, wxSize(350, 550), wxDEFAULT_DIALOG_STYLE);
    // Creates the controls, so it must run before the calls below that use the checkboxes, the
    // sizer and m_grantees.
    Init();
    EnabledCheckBoxByObjecType();
    GetSizer()->SetSizeHints(this);
    Centre();

    Bind(wxEVT_BUTTON, &kxGrantDlg::OnOKClick, this, ID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(ID_CANCEL); }, ID_CANCEL);
    Bind(wxEVT_BUTTON, &kxGrantDlg::OnAdd, this, ID_ADD);
    // Binds a range of ids: ID_ROLE has to lie between ID_USER and ID_PUBLIC, or its clicks go
    // unhandled. The same handler treats any id other than the first two as PUBLIC.
    Bind(wxEVT_CHECKBOX, &kxGrantDlg::OnCheckGrantee, this, ID_USER, ID_PUBLIC);
    Bind(wxEVT_CHECKBOX, &kxGrantDlg::OnRevokeOptions, this, ID_CASCADE, ID_FORCE);
    // Key events do not propagate to the parent as command events do, so the list itself is bound.
    m_grantees->Bind(wxEVT_KEY_UP, &kxGrantDlg::OnListKeyUp, this);
    // The update event of the Add button serves as the regular tick on which the state of OK is
    // refreshed.
    Bind(wxEVT_UPDATE_UI, &kxGrantDlg::OnUpdateUI, this, ID_ADD);
    SetEscapeId(ID_CANCEL);
}

void kxGrantDlg::Init()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* privBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Privileges"));
    auto* privGrid = new wxFlexGridSizer(4, 3, 4, 12);
    for (int i = 0; i < kPrivilegeCount; ++i) {
        const int id = ID_FIRST_PRIVILEGE + i;
        auto* box = new wxCheckBox(privBox->GetStaticBox(), id, kPrivilegeLabels[i]);
        m_privileges[id] = box;
        privGrid->Add(box, 0, wxALIGN_CENTER_VERTICAL);
        box->Bind(wxEVT_CHECKBOX, &kxGrantDlg::OnPrivilegesClicked, this);
    }
    privBox->Add(privGrid, 0, wxALL, 5);
    top->Add(privBox, 0, wxEXPAND | wxALL, 5);

    auto* onRow = new wxBoxSizer(wxHORIZONTAL);
    onRow->Add(new wxStaticText(this, wxID_ANY, _("ON")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // For display only; the statement takes its object from GrantObjectClause, which quotes names
    // and treats directories differently.
    auto* object = new wxTextCtrl(this, wxID_ANY, wxString::Format("%s.%s", m_info.owner, m_info.name));
    object->Enable(false);
    onRow->Add(object, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(onRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* toBox = new wxStaticBoxSizer(wxHORIZONTAL, this, m_grant ? _("TO") : _("FROM"));
    wxWindow* boxWin = toBox->GetStaticBox();
    auto* left = new wxFlexGridSizer(3, 2, 4, 5);
    m_user = new wxCheckBox(boxWin, ID_USER, _("User"));
    m_userBox = new wxComboBox(boxWin, wxID_ANY, wxString(), wxDefaultPosition, wxSize(150, -1));
    m_role = new wxCheckBox(boxWin, ID_ROLE, _("Role"));
    m_roleBox = new wxComboBox(boxWin, wxID_ANY, wxString(), wxDefaultPosition, wxSize(150, -1));
    m_public = new wxCheckBox(boxWin, ID_PUBLIC, _("PUBLIC"));
    // Starts with a valid grantee choice, so Add works at once.
    m_public->SetValue(true);
    auto* add = new wxButton(boxWin, ID_ADD, _("Add"));
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_user, m_userBox, m_role, m_roleBox, m_public, add})
        left->Add(w, 0, wxALIGN_CENTER_VERTICAL);
    toBox->Add(left, 0, wxALL, 5);
    m_grantees = new wxListBox(boxWin, ID_GRANTEES, wxDefaultPosition, wxSize(140, 90), 0, nullptr, wxLB_SINGLE);
    toBox->Add(m_grantees, 1, wxEXPAND | wxALL, 5);
    top->Add(toBox, 1, wxEXPAND | wxALL, 5);

    // Only the boxes of one mode are created, so code that touches m_grantOption, m_cascade or
    // m_force must first know the mode.
    if (m_grant) {
        m_grantOption = new wxCheckBox(this, wxID_ANY, _("With GRANT Option"));
        top->Add(m_grantOption, 0, wxALL, 5);
    } else {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_cascade = new wxCheckBox(this, ID_CASCADE, _("CASCADE CONSTRAINTS"));
        m_force = new wxCheckBox(this, ID_FORCE, _("FORCE"));
        row->Add(m_cascade, 0, wxRIGHT, 12);
        row->Add(m_force, 0);
        top->Add(row, 0, wxALL, 5);
    }
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, ID_CANCEL, _("&Cancel")), 0, wxALL, 5);
    m_ok = new wxButton(this, ID_OK, _("&OK"));
    m_ok->SetDefault();
    buttons->Add(m_ok, 0, wxALL, 5);
    top->Add(buttons, 0, wxEXPAND);
}

// Only ever disables, so it can be called again after boxes have been enabled wholesale, as
// OnPrivilegesClicked does.
void kxGrantDlg::EnabledCheckBoxByObjecType()
{
    for (auto& [id, box] : m_privileges)
        if (!GrantPrivilegeApplies(id, static_cast<ObjectType>(m_info.type)))
            box->Enable(false);
}

void kxGrantDlg::InitialAllUser()
{
    // The list is loaded on the first click on User and then reused. If it is still empty, for
    // instance because no session was open, the next click tries again.
    if (!m_userBox->IsListEmpty())
        return;
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        kxValueList none;
        // The session's own user is left out of the choice.
        kxQuery query(session, "select username from sys.all_users where username <> user order by username", none);
        while (!query.eof())
            m_userBox->Append(wxString(query.readValue()));
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void kxGrantDlg::OnCheckGrantee(wxCommandEvent& event)
{
    wxCheckBox* clicked = event.GetId() == ID_USER ? m_user : event.GetId() == ID_ROLE ? m_role : m_public;
    // One of the three is always ticked.
    clicked->SetValue(true);
    // Makes the three checkboxes behave like radio buttons. SetValue sends no event, so the
    // handler does not call itself.
    m_user->SetValue(clicked == m_user);
    m_role->SetValue(clicked == m_role);
    m_public->SetValue(clicked == m_public);
    if (clicked == m_user)
        InitialAllUser();
    m_userBox->Enable(clicked == m_user);
    m_roleBox->Enable(clicked == m_role);
}

void kxGrantDlg::OnAdd(wxCommandEvent&)
{
    wxString grantee;
    if (m_public->GetValue()) {
        grantee = "PUBLIC";
    } else {
        wxComboBox* box = m_user->GetValue() ? m_userBox : m_role->GetValue() ? m_roleBox : nullptr;
        // Without a name to add, the click does nothing.
        if (!box || box->GetValue().empty())
            return;
        const wxString text = box->GetValue();
        wxString error;
        // A name picked from the catalog's list is exact; a typed one is read
        // as the server would.
        if (box->FindString(text, true) != wxNOT_FOUND) {
            grantee = SqlName(text);
        } else if (!TypedSqlName(text, false, grantee, error)) {
            // TypedSqlName refused the text; the reason is logged and the list stays as it was.
            LogSessionError(error);
            return;
        }
    }
    // Adding a listed grantee again changes nothing, so the statement does not name it twice.
    for (unsigned i = 0; i < m_grantees->GetCount(); ++i)
        if (m_grantees->GetString(i).CmpNoCase(grantee) == 0)
            return;
    m_grantees->Append(grantee);
}

void kxGrantDlg::OnListKeyUp(wxKeyEvent& event)
{
    const int selected = m_grantees->GetSelection();
    if (event.GetKeyCode() == WXK_DELETE && selected != wxNOT_FOUND)
        m_grantees->Delete(selected);
    event.Skip();
}

void kxGrantDlg::OnPrivilegesClicked(wxCommandEvent& event)
{
    // Single privileges need no action here; OnUpdateUI picks up their state.
    if (event.GetId() != ID_ALL)
        return;
    const bool all = m_privileges[ID_ALL]->GetValue();
    for (auto& [id, box] : m_privileges) {
        if (id == ID_ALL)
            continue;
        // ALL stands alone: the others are cleared as well as disabled, because GetStatement reads
        // ticks and not the enabled state.
        if (all)
            box->SetValue(false);
        box->Enable(!all);
    }
    // Unticking ALL has just enabled every other box, including those the object type does not
    // take; this disables them again.
    EnabledCheckBoxByObjecType();
}

void kxGrantDlg::OnRevokeOptions(wxCommandEvent& event)
{
    wxCheckBox* clicked = event.GetId() == ID_CASCADE ? m_cascade : m_force;
    wxCheckBox* other = clicked == m_cascade ? m_force : m_cascade;
    if (clicked->GetValue())
        other->SetValue(false);
    // Ticking one option locks the other until it is unticked, so a REVOKE carries at most one of
    // the two clauses.
    other->Enable(!clicked->GetValue());
}

void kxGrantDlg::OnUpdateUI(wxUpdateUIEvent&)
{
    bool ticked = false;
    for (auto& [id, box] : m_privileges)
        ticked = ticked || box->GetValue();
    m_ok->Enable(ticked && !m_grantees->IsEmpty());
}

wxString kxGrantDlg::GetStatement() const
{
    wxString privileges, grantees;
    // A comma goes in front of each entry but the first. With SELECT ticked and PUBLIC and HR
    // listed, the result reads GRANT SELECT ON the object TO PUBLIC,HR.
    for (const auto& [id, box] : m_privileges)
        if (box->GetValue())
            privileges += (privileges.empty() ? "" : ",") + GrantPrivilegeText(id);
    for (unsigned i = 0; i < m_grantees->GetCount(); ++i)
        grantees += (i ? "," : "") + m_grantees->GetString(i);
    const wxString object = GrantObjectClause(m_info);
    if (m_grant) {
        wxString sql = wxString::Format("GRANT %s ON %s TO %s", privileges, object, grantees);
        if (m_grantOption->GetValue())
            sql += " WITH GRANT OPTION";
        return sql;
    }
    wxString sql = wxString::Format("REVOKE %s ON %s FROM %s", privileges, object, grantees);
    if (m_cascade->GetValue())
        sql += " CASCADE CONSTRAINTS";
    if (m_force->GetValue())
        sql += " FORCE";
    return sql;
}

void kxGrantDlg::ExecuteGrant()
{
    const wxString sql = GetStatement();
    // Logged before the session check, so the log shows the statement even when it could not be
    // run.
    LogSessionInfo(wxString::Format(_("Executing %s"), sql));
    // Looked up when OK is pressed, so the statement runs in the session selected at that moment.
    kxConnection* session = CurrentSession();
    if (!session) {
        LogSessionError(_("No session is open."));
        return;
    }
    try {
        database_wait::Execute(this, *session, sql);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return;
    }
    LogSessionInfo(_("Done.."));
}

void kxGrantDlg::OnOKClick(wxCommandEvent&)
{
    ExecuteGrant();
    // ID_OK tells the caller that OK was pressed, not that the server accepted the statement; a
    // failure shows only in the log.
    EndModal(ID_OK);
}
