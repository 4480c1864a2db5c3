/*
 * Edits one Oracle account: identification, profile, tablespaces, system privileges, roles and
 * quotas. The controls hold the wanted state, while flags and grant and revoke lists record what
 * changed since loading; GetSQLs copies both into a UserChanges, from which UserStatements makes
 * the SQL. An existing account is loaded by ClearAll, then PopulateComboValue, then the account's
 * own rows, because the later steps append to the lists or overwrite their default selections.
 * m_loading is set meanwhile, so that filling the controls does not count as an edit. Compile and
 * GenerateSql go through InputProblem first.
 */
#include "objects/user_panel.h"

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "core/art.h"
#include "core/message_manager.h"
#include "db/connection.h"
#include "db/query.h"
#include "grid/ez_grid.h"
#include "objects/frame_access.h"
#include "objects/panel_parts.h"
#include "widgets/menu_tool_bar.h"
#include "widgets/multi_button.h"

using vzgrid::EzGrid;

wxIMPLEMENT_DYNAMIC_CLASS(kxUserPanel, kxObjectPanel);

namespace {

// Shown masked in place of a stored password; never sent.
const char* const kPlaceholder = "***";

const char* const kQuotaQuery =
    "SELECT TABLESPACE_NAME,decode(max_bytes,-1,-1,max_bytes/1024) FROM SYS.DBA_TS_QUOTAS "
    "WHERE USERNAME = :name<CHAR[31]>";

}  // namespace

// Matches case-sensitively and removes the first hit. The result tells MovePrivileges whether a
// pending opposite change was cancelled, so it must stay false when nothing was removed.
bool FindRemoveArray(wxArrayString& array, const wxString& text)
{
    const int at = array.Index(text, true);
    if (at == wxNOT_FOUND)
        return false;
    array.RemoveAt(at);
    return true;
}

// Required by wxIMPLEMENT_DYNAMIC_CLASS, which creates objects without arguments. It does not run
// init, so no controls exist after it.
kxUserPanel::kxUserPanel() = default;

// Builds the controls, then fills them along one of two paths: status 1 is an account still to be
// created and gets the plain lists with defaults, while any other status is read through LoadUser.
// The info argument has been moved into the base class, so the body has to read m_info instead.
kxUserPanel::kxUserPanel(wxWindow* parent, int id, COMMOM::kxObjectInfo info, const wxString& name)
    : kxObjectPanel(parent, id, std::move(info), name)
{
    // Must come first, as both paths below write into controls that init creates. The class is
    // named because a virtual call from a constructor would not reach a derived override anyway.
    kxUserPanel::init();
    m_loading = true;
    if (m_info.status == 1) {
        ShowName(m_userCombo, m_info.name, "user", true);
        PopulateComboValue();
        // The combo is read-only, so it takes a value just when the list holds it. That is why
        // this follows PopulateComboValue; in a database without a TEMP tablespace the first entry
        // stays selected.
        m_tempTablespace->SetValue("TEMP");
        // A new account has no stored settings to differ from, so identification and both
        // tablespaces count as changed from the start. GetSQLs then passes them on even if the
        // user leaves the defaults alone.
        m_defaultTsChanged = m_tempTsChanged = m_identifyChanged = true;
        m_lockChanged = false;
    } else {
        LoadUser();
    }
    m_loading = false;
    // Bound after the first fill, yet still guarded by m_loading, because LoadSource refills the
    // same controls later and must not mark the panel as edited.
    Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        if (!m_loading)
            Changed(e);
    });
}

void kxUserPanel::init()
{
    m_userCombo = AddNameRow(this, wxGetTranslation("User:"), 5105);
    // The two account buttons share the row of the name combo, so AddNameRow must already have put
    // the combo into a sizer.
    wxSizer* header = m_userCombo->GetContainingSizer();
    const long toggle = mmMB_TOGGLE | mmMB_AUTODRAW;
    m_lockButton = new mmMultiButton(this, ID_LOCK, wxString(), FrameBitmap("privelege", 20), wxDefaultPosition,
                                     wxDefaultSize, toggle);
    m_lockButton->SetToggleBitmap(FrameBitmap("privelege", 20));
    m_lockButton->SetToolTip(wxGetTranslation("Lock Account"));
    m_expiryButton = new mmMultiButton(this, ID_EXPIRY, wxString(), FrameBitmap("grant", 20), wxDefaultPosition,
                                       wxDefaultSize, toggle);
    m_expiryButton->SetToggleBitmap(FrameBitmap("grant", 20));
    m_expiryButton->SetToolTip(wxGetTranslation("Password Expiry"));
    header->Add(m_lockButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    header->Add(m_expiryButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    // The order of these three calls fixes the page numbers: Details 0, Roles 1, Quotas 2.
    // OnPageChanged tests for page 2, so a page added before the quotas has to change that test as
    // well.
    CreateDetailPanel();
    CreateRolePanel();
    CreateQuotaPanel();
    m_sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    CreateStatusBar();

    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &kxUserPanel::OnPageChanged, this, ID_NOTEBOOK);
    // One handler serves the whole id range of both sets of move buttons. OnMoveButton works out
    // list and direction from the id alone, so no unrelated button may get an id inside this
    // range.
    Bind(wxEVT_BUTTON, &kxUserPanel::OnMoveButton, this, ID_ADD_PRIV, ID_REMOVE_ALL_ROLES);
    Bind(mmEVT_TOGGLE, &kxUserPanel::OnLock, this, ID_LOCK);
    Bind(vzgrid::wxEVT_GRID_SELECT_CELL, &kxUserPanel::OnGridCellSelect, this);
    Bind(wxEVT_MENU, &kxUserPanel::InsertRecord, this, ID_INSERT_QUOTA);
    Bind(wxEVT_MENU, &kxUserPanel::DeleteRecord, this, ID_DELETE_QUOTA);
    Bind(wxEVT_RADIOBUTTON, &kxUserPanel::IdentifyChanged, this, ID_PASSWORD, ID_GLOBAL);
    Bind(wxEVT_COMBOBOX, &kxUserPanel::ComboValueChanged, this, ID_PROFILE, ID_TEMP_TS);
    Bind(wxEVT_CHECKLISTBOX, &kxUserPanel::RoleListChanged, this, ID_GRANTED_ROLES);
}

void kxUserPanel::CreateDetailPanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    auto* identBox = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation("Identified By:"));
    auto* ident = new wxFlexGridSizer(4, 2, 5, 5);
    // wxRB_GROUP opens the group that the two later radio buttons join, so one of the three is on
    // at a time. GetSQLs depends on that: it tests Externally, then Globally, and takes Password
    // for what remains.
    m_passwordRadio = new wxRadioButton(identBox->GetStaticBox(), ID_PASSWORD, wxGetTranslation("Password:"),
                                        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_passwordRadio->SetValue(true);
    m_password = new wxTextCtrl(identBox->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition,
                                wxSize(150, -1), wxTE_PASSWORD);
    m_confirm = new wxTextCtrl(identBox->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition,
                               wxSize(150, -1), wxTE_PASSWORD);
    m_externalRadio = new wxRadioButton(identBox->GetStaticBox(), ID_EXTERNAL, wxGetTranslation("Externally"));
    m_globalRadio = new wxRadioButton(identBox->GetStaticBox(), ID_GLOBAL, wxGetTranslation("Globally:"));
    m_globalName = new wxTextCtrl(identBox->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition,
                                  wxSize(150, -1));
    ident->Add(m_passwordRadio, 0, wxALIGN_CENTER_VERTICAL);
    ident->Add(m_password);
    ident->Add(new wxStaticText(identBox->GetStaticBox(), wxID_ANY, wxGetTranslation("Confirm:")), 0,
               wxALIGN_CENTER_VERTICAL | wxLEFT, 18);
    ident->Add(m_confirm);
    ident->Add(m_externalRadio, 0, wxALIGN_CENTER_VERTICAL);
    // Fills the cell beside Externally, which has no text field. Without this spacer the Globally
    // button would slide into the right column and its name field into the left one.
    ident->Add(5, 5);
    ident->Add(m_globalRadio, 0, wxALIGN_CENTER_VERTICAL);
    ident->Add(m_globalName);
    identBox->Add(ident, 0, wxALL, 5);
    top->Add(identBox, 0, wxALL, 5);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* profileBox = new wxStaticBoxSizer(wxHORIZONTAL, page, wxGetTranslation("Profile"));
    m_profile = new wxComboBox(profileBox->GetStaticBox(), ID_PROFILE, wxString(), wxDefaultPosition,
                               wxSize(150, -1), 0, nullptr, wxCB_READONLY);
    profileBox->Add(new wxStaticText(profileBox->GetStaticBox(), wxID_ANY, wxGetTranslation("Name:")), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, 5);
    profileBox->Add(m_profile, 0, wxALL, 5);
    right->Add(profileBox, 0, wxEXPAND | wxBOTTOM, 5);
    auto* tsBox = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation("Tablespace"));
    auto* ts = new wxFlexGridSizer(2, 2, 5, 5);
    m_defaultTablespace = new wxComboBox(tsBox->GetStaticBox(), ID_DEFAULT_TS, wxString(), wxDefaultPosition,
                                         wxSize(150, -1), 0, nullptr, wxCB_READONLY);
    m_tempTablespace = new wxComboBox(tsBox->GetStaticBox(), ID_TEMP_TS, wxString(), wxDefaultPosition,
                                      wxSize(150, -1), 0, nullptr, wxCB_READONLY);
    ts->Add(new wxStaticText(tsBox->GetStaticBox(), wxID_ANY, wxGetTranslation("Default:")), 0,
            wxALIGN_CENTER_VERTICAL);
    ts->Add(m_defaultTablespace);
    ts->Add(new wxStaticText(tsBox->GetStaticBox(), wxID_ANY, wxGetTranslation("Temp:")), 0,
            wxALIGN_CENTER_VERTICAL);
    ts->Add(m_tempTablespace);
    tsBox->Add(ts, 0, wxALL, 5);
    right->Add(tsBox, 0, wxEXPAND);
    top->Add(right, 0, wxALL, 5);
    column->Add(top, 0);

    auto* privBox = new wxStaticBoxSizer(wxHORIZONTAL, page, wxGetTranslation("Privilegs"));
    auto* box = privBox->GetStaticBox();
    auto* available = new wxBoxSizer(wxVERTICAL);
    available->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("Available Privileges")));
    // Extended selection lets several privileges be marked at once, which is why MovePrivileges
    // tests each entry with IsSelected instead of asking for a single selection.
    m_availablePrivs = new wxListBox(box, wxID_ANY, wxDefaultPosition, wxSize(200, -1), 0, nullptr, wxLB_EXTENDED);
    available->Add(m_availablePrivs, 1, wxEXPAND);
    privBox->Add(available, 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(5, 10);
    const char* labels[] = {">", ">>", "<", "<<"};
    for (int i = 0; i < 4; ++i) {
        // The ids run in step with the labels: offset 0 adds the selection, 1 adds everything, 2
        // removes the selection, 3 removes everything. OnMoveButton decodes the offset, so labels
        // and ids must be reordered together.
        auto* b = new wxButton(box, ID_ADD_PRIV + i, labels[i], wxDefaultPosition, wxSize(35, -1));
        if (i == 0)
            b->SetToolTip(wxGetTranslation("Add Privilege"));
        buttons->Add(b, 0, wxBOTTOM, 3);
    }
    privBox->Add(buttons, 0, wxALL, 5);
    auto* granted = new wxBoxSizer(wxVERTICAL);
    granted->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation("Granted Privileges")));
    m_grantedPrivs = new wxListBox(box, wxID_ANY, wxDefaultPosition, wxSize(200, -1), 0, nullptr, wxLB_EXTENDED);
    granted->Add(m_grantedPrivs, 1, wxEXPAND);
    privBox->Add(granted, 1, wxEXPAND | wxALL, 5);
    column->Add(privBox, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(column);
    m_notebook->AddPage(page, wxGetTranslation("Details"));
}

void kxUserPanel::CreateRolePanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* available = new wxBoxSizer(wxVERTICAL);
    available->Add(new wxStaticText(page, wxID_ANY, wxGetTranslation("Available Roles")));
    m_availableRoles = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxSize(200, -1), 0, nullptr, wxLB_EXTENDED);
    available->Add(m_availableRoles, 1, wxEXPAND);
    row->Add(available, 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(5, 10);
    const char* labels[] = {">", ">>", "<", "<<"};
    for (int i = 0; i < 4; ++i)
        buttons->Add(new wxButton(page, ID_ADD_ROLE + i, labels[i], wxDefaultPosition, wxSize(35, -1)), 0,
                     wxBOTTOM, 3);
    row->Add(buttons, 0, wxALL, 5);
    auto* granted = new wxBoxSizer(wxVERTICAL);
    granted->Add(new wxStaticText(page, wxID_ANY, wxGetTranslation("Granted Roles")));
    m_grantedRoles = new wxCheckListBox(page, ID_GRANTED_ROLES, wxDefaultPosition, wxSize(200, -1), 0, nullptr,
                                        wxLB_EXTENDED);
    m_grantedRoles->SetToolTip(wxGetTranslation("Roles which are granted to this user\n(Tick for default)"));
    granted->Add(m_grantedRoles, 1, wxEXPAND);
    row->Add(granted, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(row);
    m_notebook->AddPage(page, wxGetTranslation("Roles"));
}

void kxUserPanel::CreateQuotaPanel()
{
    auto* page = new wxPanel(m_notebook);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_quotaToolBar = new wxMenuToolBar(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTB_FLAT | wxTB_HORIZONTAL | wxNO_BORDER, "quotas");
    m_quotaToolBar->SetToolBitmapSize(wxSize(22, 22));
    m_quotaToolBar->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_quotaToolBar->AddTool(ID_INSERT_QUOTA, wxGetTranslation("insert"), FrameBitmap("new", 22),
                            wxGetTranslation("Insert Column"));
    m_quotaToolBar->AddTool(ID_DELETE_QUOTA, wxGetTranslation("delete"), FrameBitmap("drop", 22),
                            wxGetTranslation("Delete Column"));
    m_quotaToolBar->Realize();
    column->Add(m_quotaToolBar, 0, wxEXPAND);
    m_quotaGrid = new EzGrid(page, ID_QUOTA_GRID, wxDefaultPosition, wxSize(200, 150), wxWANTS_CHARS, "quotaGrid");
    // Starts without rows; LoadUser appends one for a stored quota and InsertRecord one for a new
    // entry.
    m_quotaGrid->CreateGrid(0, 2);
    m_quotaGrid->SetDefaultColSize(50);
    m_quotaGrid->SetDefaultRowSize(20);
    m_quotaGrid->SetColLabelSize(20);
    m_quotaGrid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_quotaGrid->SetRowLabelSize(0);
    m_quotaGrid->SetColLabelValue(0, wxGetTranslation("Tablespace"));
    m_quotaGrid->SetColLabelValue(1, wxGetTranslation("Quota(KB)"));
    m_quotaGrid->SetColSize(0, 225);
    m_quotaGrid->SetColSize(1, 75);
    auto* attr = new vzgrid::wxGridCellAttr;
    // The tablespace list is still empty at this point, since the constructor runs init before
    // PopulateComboValue. OnGridCellSelect later gives the selected cell an editor with the real
    // names. The false argument keeps the user from typing a name outside the list.
    attr->SetEditor(new vzgrid::wxGridCellChoiceEditor(m_tablespaces, false));
    m_quotaGrid->SetColAttr(0, attr);
    column->Add(m_quotaGrid, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(column);
    m_notebook->AddPage(page, wxGetTranslation("Quotas"));
}

// Fills the lists that do not depend on the account's own settings, plus the privileges and roles
// it does not yet have. It appends without clearing, so a reload must call ClearAll first or the
// entries would appear twice. When a query fails, the error is logged and the lists filled up to
// then stay as they are.
void kxUserPanel::PopulateComboValue()
{
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        kxQuery profiles(session, "select DISTINCT profile from dba_profiles");
        while (!profiles.eof())
            m_profile->Append(wxString(profiles.readValue()));
        // A default for new accounts; for an existing one LoadUser overwrites it with the stored
        // profile afterwards.
        if (m_profile->GetCount())
            m_profile->SetSelection(0);
        kxQuery tablespaces(session, "select tablespace_name from dba_tablespaces");
        while (!tablespaces.eof()) {
            const wxString name = tablespaces.readValue();
            m_defaultTablespace->Append(name);
            m_tempTablespace->Append(name);
            // Kept beside the combos as the source from which OnGridCellSelect builds the choices
            // of the quota grid.
            m_tablespaces.Add(name);
        }
        if (m_defaultTablespace->GetCount()) {
            m_defaultTablespace->SetSelection(0);
            m_tempTablespace->SetSelection(0);
        }
        // For an existing account the queries leave out what it already holds, so a name starts
        // either in the available or in the granted list. A new account holds nothing and sees the
        // full lists.
        const bool existing = m_info.status != 1;
        wxString privs = "SELECT p.NAME FROM sys.system_privilege_map p ";
        if (existing)
            privs += wxString("where not exists ( ") +
                     "select null from sys.dba_sys_privs pu where pu.grantee = :g<CHAR[31]> and pu.privilege = p.name) ";
        privs += "order by p.name";
        kxValueList values;
        // The value list must match the placeholders: the text has :g just when the account
        // exists, so the list stays empty for a new one. The role query below reuses the same list
        // under the same condition.
        if (existing)
            values.push_back(kxWValue(m_info.name));
        kxQuery privQuery(session, privs, values);
        while (!privQuery.eof())
            m_availablePrivs->Append(wxString(privQuery.readValue()));
        wxString roles = "SELECT r.role FROM DBA_ROLES r ";
        if (existing)
            roles += wxString("where not exists ( ") +
                     "select null from sys.DBA_ROLE_PRIVS pu where pu.grantee = :g<CHAR[31]> and pu.granted_role = r.role) ";
        roles += "order by r.role";
        kxQuery roleQuery(session, roles, values);
        while (!roleQuery.eof())
            m_availableRoles->Append(wxString(roleQuery.readValue()));
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// Empties the lists and also the pending grants, revokes and changed flags. If those survived a
// reload, the next GetSQLs would repeat changes made against the earlier state.
void kxUserPanel::ClearAll()
{
    m_userCombo->Clear();
    m_profile->Clear();
    m_defaultTablespace->Clear();
    m_tempTablespace->Clear();
    m_availablePrivs->Clear();
    m_grantedPrivs->Clear();
    m_availableRoles->Clear();
    m_grantedRoles->Clear();
    m_tablespaces.clear();
    m_privsToRevoke.clear();
    m_privsToGrant.clear();
    m_rolesToRevoke.clear();
    m_rolesToGrant.clear();
    m_loadedQuotas.clear();
    if (m_quotaGrid->GetNumberRows())
        m_quotaGrid->DeleteRows(0, m_quotaGrid->GetNumberRows());
    m_profileChanged = m_defaultTsChanged = m_tempTsChanged = m_lockChanged = m_identifyChanged = false;
    m_defaultRolesChanged = false;
    m_placeholderShown = false;
}

// Rereads the account and drops unsaved edits, as LoadUser begins with ClearAll. m_loading keeps
// the text events of the refill from reaching Changed.
void kxUserPanel::LoadSource()
{
    m_loading = true;
    LoadUser();
    m_loading = false;
}

// Reads the account in four queries: its main row, its privileges, its roles and, unless UNLIMITED
// TABLESPACE is granted, its quotas. Without a session it stops after showing the name, with the
// lists left empty by ClearAll.
void kxUserPanel::LoadUser()
{
    ClearAll();
    PopulateComboValue();
    ShowName(m_userCombo, m_info.name, "user", false);
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    try {
        kxValueList name{kxWValue(m_info.name)};
        kxQuery user(session,
                     "select account_status,password,lock_date,expiry_date,default_tablespace,"
                     "temporary_tablespace,created,profile,external_name from dba_users "
                     "where username = :name<CHAR[31]>",
                     name);
        while (!user.eof()) {
            const wxString status = user.readValue();
            const wxString password = user.readValue();
            // Values come back in the order of the select list, so the two unused dates must still
            // be read. Skipping one would put a date into the default tablespace and shift the
            // fields after it.
            user.readValue();  // lock date
            user.readValue();  // expiry date
            const wxString defaultTs = user.readValue();
            const wxString tempTs = user.readValue();
            const wxString created = user.readValue();
            const wxString profile = user.readValue();
            const wxString external = user.readValue();
            // EXPIRED & LOCKED counts as both, so it presses both buttons; plain LOCKED or EXPIRED
            // presses one.
            const bool locked = status == "LOCKED" || status == "EXPIRED & LOCKED";
            const bool expired = status == "EXPIRED" || status == "EXPIRED & LOCKED";
            if (locked || expired) {
                if (locked) {
                    m_lockButton->SetToggleDown(true);
                    m_lockButton->SetToolTip(wxGetTranslation("Unlock Account"));
                }
                if (expired) {
                    m_expiryButton->SetToggleDown(true);
                    m_expiryButton->SetToolTip(wxGetTranslation("Password Expired - update password to activate"));
                    // A disabled button that is down shows an expiry already in force. GetSQLs
                    // asks for expiry just when the button is down and enabled, so saving another
                    // change does not expire the account again.
                    m_expiryButton->Disable();
                }
            } else {
                m_lockButton->SetToggleDown(false);
                m_lockButton->SetToolTip(wxGetTranslation("Lock Account"));
                m_expiryButton->SetToggleDown(false);
                m_expiryButton->SetToolTip(wxGetTranslation("Password Expired"));
            }
            // ChangeValue raises no text event, unlike SetValue.
            m_profile->ChangeValue(profile);
            m_defaultTablespace->ChangeValue(defaultTs);
            m_tempTablespace->ChangeValue(tempTs);
            // The password column doubles as the kind of identification: EXTERNAL and GLOBAL are
            // markers, and other content means a password account. The fields that do not apply
            // are disabled, as IdentifyChanged does when the user switches.
            if (password == "EXTERNAL") {
                m_externalRadio->SetValue(true);
                m_password->Disable();
                m_confirm->Disable();
                m_globalName->Disable();
            } else if (password == "GLOBAL") {
                m_globalRadio->SetValue(true);
                m_globalName->ChangeValue(external);
                m_globalName->Enable();
                m_password->Disable();
                m_confirm->Disable();
            } else {
                m_passwordRadio->SetValue(true);
                m_password->Enable();
                m_password->ChangeValue(kPlaceholder);
                // The placeholder must not look typed. GetSQLs and InputProblem take the modified
                // mark as proof that the user entered a password.
                m_password->SetModified(false);
                m_placeholderShown = true;
                m_confirm->Enable();
                m_globalName->Disable();
            }
            if (m_statusBar)
                m_statusBar->SetStatusText(wxGetTranslation("Created: ") + created, 0);
        }
        bool unlimited = false;
        kxQuery privs(session, "SELECT privilege FROM dba_sys_privs where grantee = :name<CHAR[31]>", name);
        while (!privs.eof()) {
            const wxString p = privs.readValue();
            m_grantedPrivs->Append(p);
            // Remembered for the quota query below: with this privilege the tablespace quotas do
            // not limit the account, so the grid and m_loadedQuotas stay empty.
            unlimited = unlimited || p == "UNLIMITED TABLESPACE";
        }
        kxQuery roles(session,
                      "select granted_role,default_role from DBA_ROLE_PRIVS where grantee = :name<CHAR[31]>",
                      name);
        while (!roles.eof()) {
            const wxString role = roles.readValue();
            const wxString isDefault = roles.readValue();
            const int at = m_grantedRoles->Append(role);
            // The tick shows whether the role is a default role, not whether it is granted; being
            // in this list already says that.
            m_grantedRoles->Check(at, isDefault == "YES");
        }
        if (!unlimited) {
            kxQuery quotas(session,
                           "SELECT TABLESPACE_NAME,MAX_BYTES FROM SYS.DBA_TS_QUOTAS WHERE USERNAME = :name<CHAR[31]>",
                           name);
            while (!quotas.eof()) {
                const wxString ts = quotas.readValue();
                const wxString maxBytes = quotas.readValue();
                const int row = m_quotaGrid->GetNumberRows();
                m_quotaGrid->AppendRows(1);
                m_quotaGrid->SetCellValue(row, 0, ts);
                // Keeps the names as loaded. DeleteRecord removes just the grid row, so a name
                // found here but missing from the grid is a quota the user took out.
                m_loadedQuotas.Add(ts);
                long long bytes = 0;
                // The view counts bytes and the grid kilobytes, so 1048576 is shown as 1024. For
                // -1, which stands for no limit, the cell is left blank.
                if (maxBytes != "-1" && maxBytes.ToLongLong(&bytes))
                    m_quotaGrid->SetCellValue(row, 1, wxString::Format("%lld", bytes / 1024));
            }
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

// Clears fields 1 and 2 and leaves field 0, where LoadUser writes the creation date.
void kxUserPanel::RefreshStatus()
{
    if (!m_statusBar)
        return;
    m_statusBar->SetStatusText(wxString(), 1);
    m_statusBar->SetStatusText(wxString(), 2);
}

// Returns the grid's rows in grid order, so an index into the result is also a grid row;
// InputProblem relies on this to name the tablespace. Blanks around a quota are cut, so " 512 "
// becomes "512", while the tablespace is taken as it stands.
std::vector<QuotaRow> kxUserPanel::QuotaRows() const
{
    std::vector<QuotaRow> rows;
    for (int r = 0; r < m_quotaGrid->GetNumberRows(); ++r)
        rows.push_back({m_quotaGrid->GetCellValue(r, 0), m_quotaGrid->GetCellValue(r, 1).Trim().Trim(false)});
    return rows;
}

// Reads the recorded quotas afresh instead of using the values from loading, so a call to GetSQLs
// costs a query when a session is open. The statement is worked out from three sources: the
// database now, the grid, and the names loaded earlier. Without a session or after a failed query
// the result is an empty string.
wxString kxUserPanel::GetUserQuotaSQL() const
{
    kxConnection* session = CurrentSession();
    if (!session)
        return wxString();
    std::vector<RecordedQuota> recorded;
    try {
        kxValueList name{kxWValue(m_info.name)};
        kxQuery quotas(session, kQuotaQuery, name);
        while (!quotas.eof()) {
            RecordedQuota q;
            // Read in the order of kQuotaQuery. Its decode passes -1 through undivided, so the
            // mark for no limit survives the conversion to kilobytes: 1048576 bytes gives 1024,
            // but -1 stays -1.
            q.tablespace = quotas.readValue();
            q.kilobytes = quotas.readValue();
            recorded.push_back(q);
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return wxString();
    }
    return UserQuotaStatement(m_info.name, recorded, QuotaRows(), m_loadedQuotas);
}

// Takes a snapshot of the controls, flags and pending lists without changing them, so it can be
// called repeatedly. The changed flags go along with the values because a value alone does not
// show whether the user touched it.
wxArrayString kxUserPanel::GetSQLs() const
{
    UserChanges u;
    u.isNew = m_info.status == 1;
    u.name = m_userCombo->GetValue();
    u.identify = m_externalRadio->GetValue()   ? UserChanges::Externally
                 : m_globalRadio->GetValue()   ? UserChanges::Globally
                                               : UserChanges::Password;
    u.identifyChanged = m_identifyChanged;
    // The builder gets the edit mark and the placeholder flag as well as the text, since "***" in
    // the field may be the mask or something the user typed.
    u.passwordEdited = m_password->IsModified();
    u.placeholderShown = m_placeholderShown;
    u.maskPassword = m_maskPassword;
    u.password = m_password->GetValue();
    u.globalName = m_globalName->GetValue();
    u.defaultTsChanged = m_defaultTsChanged;
    u.tempTsChanged = m_tempTsChanged;
    u.profileChanged = m_profileChanged;
    u.lockChanged = m_lockChanged;
    u.defaultTablespace = m_defaultTablespace->GetValue();
    u.tempTablespace = m_tempTablespace->GetValue();
    u.profile = m_profile->GetValue();
    u.locked = m_lockButton->IsToggleDown();
    // The enabled test leaves out an account that was already expired when loaded, whose button is
    // down but disabled.
    u.expire = m_expiryButton->IsToggleDown() && m_expiryButton->IsEnabled();
    u.privsToRevoke = m_privsToRevoke;
    u.privsToGrant = m_privsToGrant;
    u.rolesToRevoke = m_rolesToRevoke;
    u.rolesToGrant = m_rolesToGrant;
    u.defaultRolesChanged = m_defaultRolesChanged;
    // Unticked roles are collected from the list as it stands now, whether or not a tick changed;
    // defaultRolesChanged carries that separately.
    for (unsigned i = 0; i < m_grantedRoles->GetCount(); ++i)
        if (!m_grantedRoles->IsChecked(i))
            u.untickedRoles.Add(m_grantedRoles->GetString(i));
    return UserStatements(u, GetUserQuotaSQL());
}

// Returns the first problem as a message, or an empty string when the input can be used. The
// password is checked before the quotas.
wxString kxUserPanel::InputProblem() const
{
    // The password is checked just when it would be sent. Going to Externally and back sets
    // m_identifyChanged but leaves the placeholder unmodified, so nothing is checked. An account
    // loaded as GLOBAL and switched to Password shows no placeholder, so its field is checked even
    // if left empty.
    const bool sendsPassword = m_passwordRadio->GetValue() && (m_identifyChanged || m_password->IsModified()) &&
                               (!m_placeholderShown || m_password->IsModified());
    if (sendsPassword) {
        const wxString problem = PasswordProblem(m_password->GetValue());
        if (!problem.empty())
            return problem;
    }
    const int bad = BadQuotaRow(QuotaRows());
    // A negative result means that no row was found bad; row 0 is a real row, hence the comparison
    // with >= 0.
    if (bad >= 0)
        return wxString::Format(wxGetTranslation("The quota of %s is not a number of kilobytes or UNLIMITED."),
                                m_quotaGrid->GetCellValue(bad, 0));
    return wxString();
}

// Stops before the base class when the input has a problem, so no statement is run; false reports
// that to the caller.
bool kxUserPanel::Compile()
{
    const wxString problem = InputProblem();
    if (!problem.empty()) {
        LogSessionError(problem);
        return false;
    }
    return kxObjectPanel::Compile();
}

// Applies the same check as Compile, so SQL that Compile would refuse is not generated for display
// either.
void kxUserPanel::GenerateSql(wxCommandEvent& event)
{
    const wxString problem = InputProblem();
    if (!problem.empty()) {
        LogSessionError(problem);
        return;
    }
    kxObjectPanel::GenerateSql(event);
}

// GetSQLs copies m_maskPassword into its UserChanges, so the flag must be up for the whole base
// call to keep the password out of the recovery text. It is lowered afterwards because later
// statements need the real password.
void kxUserPanel::SaveRecover()
{
    m_maskPassword = true;
    kxObjectPanel::SaveRecover();
    m_maskPassword = false;
}

void kxUserPanel::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (event.GetSelection() != 2)
        return;
    // Looks at the granted list on screen rather than the database, so a grant or removal not yet
    // saved already counts. The tools are set again on each visit to the page, as the privilege
    // may have been moved in between.
    const bool unlimited = m_grantedPrivs->FindString("UNLIMITED TABLESPACE", false) != wxNOT_FOUND;
    m_quotaToolBar->EnableTool(ID_INSERT_QUOTA, !unlimited);
    m_quotaToolBar->EnableTool(ID_DELETE_QUOTA, !unlimited);
}

// Moves entries between an available list and its granted list and keeps the pending changes
// minimal. A move first cancels an opposite pending one: revoking a loaded role puts it in
// m_rolesToRevoke, and adding it back just removes it from there, leaving nothing to do.
void kxUserPanel::MovePrivileges(bool roles, bool add, bool all)
{
    wxListBox* available = roles ? m_availableRoles : m_availablePrivs;
    wxListBox* granted = roles ? static_cast<wxListBox*>(m_grantedRoles) : m_grantedPrivs;
    wxArrayString& toGrant = roles ? m_rolesToGrant : m_privsToGrant;
    wxArrayString& toRevoke = roles ? m_rolesToRevoke : m_privsToRevoke;
    wxListBox* from = add ? available : granted;
    wxListBox* to = add ? granted : available;
    // The indexes are collected before anything changes, so the copying loop can read names by
    // their original positions.
    std::vector<int> moved;
    for (unsigned i = 0; i < from->GetCount(); ++i)
        if (all || from->IsSelected(i))
            moved.push_back(static_cast<int>(i));
    for (int i : moved) {
        const wxString name = from->GetString(i);
        const int at = to->Append(name);
        if (add && roles)
            m_grantedRoles->Check(at, true);
        if (!FindRemoveArray(add ? toRevoke : toGrant, name))
            (add ? toGrant : toRevoke).Add(name);
    }
    // Deletes from the highest index down, because a deletion shifts the entries after it. With 1
    // and 3 marked, deleting 1 first would move entry 3 to place 2, and the wrong one would go.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
        from->Delete(*it);
    ValueChanged();
}

void kxUserPanel::OnMoveButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    // Works as long as the role ids lie above the four privilege ids.
    const bool roles = id >= ID_ADD_ROLE;
    const int action = (id - (roles ? ID_ADD_ROLE : ID_ADD_PRIV));
    // Offsets 0 and 1 add, 2 and 3 remove; the odd ones move the whole list. For example,
    // ID_ADD_ROLE + 3 gives roles, remove, everything.
    MovePrivileges(roles, action < 2, action % 2 == 1);
}

// Records just that the button was used. GetSQLs reads the wanted state from the button itself, so
// the last position counts.
void kxUserPanel::OnLock(wxCommandEvent&)
{
    m_lockChanged = true;
    ValueChanged();
}

// Gives the selected tablespace cell a choice list without the names other rows already use. With
// USERS, DATA and TEMP known and USERS in row 0, row 1 is offered DATA and TEMP.
void kxUserPanel::OnGridCellSelect(vzgrid::wxGridEvent& event)
{
    event.Skip();
    if (event.GetCol() != 0)
        return;
    // A copy, since names are removed from it below and m_tablespaces must stay complete for the
    // next cell.
    wxArrayString choices = m_tablespaces;
    for (int r = 0; r < m_quotaGrid->GetNumberRows(); ++r) {
        const wxString used = m_quotaGrid->GetCellValue(r, 0);
        // The selected row is left out of the test so that its present value stays among its own
        // choices.
        if (r != event.GetRow() && !used.empty())
            FindRemoveArray(choices, used);
    }
    m_quotaGrid->SetCellEditor(event.GetRow(), 0, new vzgrid::wxGridCellChoiceEditor(choices, false));
}

void kxUserPanel::InsertRecord(wxCommandEvent&)
{
    // Closes an open cell editor before the rows change under it; DeleteRecord does the same.
    m_quotaGrid->HideCellEditControl();
    m_quotaGrid->AppendRows(1);
    m_quotaGrid->SetGridCursor(m_quotaGrid->GetNumberRows() - 1, 0);
    // The command's new row takes the keyboard: a tool click leaves it
    // where it was, and the name typed next went nowhere.
    m_quotaGrid->SetFocus();
}

void kxUserPanel::DeleteRecord(wxCommandEvent&)
{
    m_quotaGrid->HideCellEditControl();
    const int row = m_quotaGrid->GetGridCursorRow();
    // With an empty grid there may be no valid cursor row, and this test then leaves the grid
    // alone.
    if (row >= 0 && row < m_quotaGrid->GetNumberRows())
        m_quotaGrid->DeleteRows(row, 1);
    ValueChanged();
}

void kxUserPanel::IdentifyChanged(wxCommandEvent& event)
{
    const int id = event.GetId();
    m_password->Enable(id == ID_PASSWORD);
    m_confirm->Enable(id == ID_PASSWORD);
    m_globalName->Enable(id == ID_GLOBAL);
    ValueChanged();
    m_identifyChanged = true;
}

void kxUserPanel::ComboValueChanged(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_PROFILE: m_profileChanged = true; break;
    case ID_DEFAULT_TS: m_defaultTsChanged = true; break;
    // Stands for ID_TEMP_TS, the remaining id of the bound range. A combo id added between
    // ID_PROFILE and ID_TEMP_TS needs its own case, or it would mark the temporary tablespace as
    // changed.
    default: m_tempTsChanged = true; break;
    }
    ValueChanged();
}

void kxUserPanel::RoleListChanged(wxCommandEvent&)
{
    // One flag covers the whole list; which roles are unticked is read from the controls when
    // GetSQLs runs.
    m_defaultRolesChanged = true;
    ValueChanged();
}
