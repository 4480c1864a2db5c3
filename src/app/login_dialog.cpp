/*
 * Asks for a user, a password and a database, opens the connection and keeps the list of saved
 * logins. Init builds the controls first because the later steps fill them: the Oracle home, the
 * aliases of tnsnames.ora, then the rows of login.xml. Selecting a row fills the fields; OK checks
 * them, connects, merges the login into the list and writes the list to the file. Between reading
 * and writing, the list control is what holds the rows. The open connection waits in m_connection
 * until getConnection hands it over.
 */
#include "app/login_dialog.h"

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "core/date_text.h"
#include "db/connection.h"
#include "db/db_host.h"
#include "db/login_file.h"
#include "db/net_names.h"
#include "db/run_program.h"
#include "db/tns_editor.h"
#include "widgets/auto_combo_box.h"
#include "widgets/my_list_ctrl.h"

namespace {

enum {
    ID_LOGIN_LIST = 6000,
    ID_BYPASS = 6001,
    ID_DELETE_LOGIN = 6002,
    ID_ORACLE_HOME = 6003,
    ID_SQLNET_EDITOR = 6005,
    ID_TNS_EDITOR = 6006,
};

// The static readers and writers have no dialog of their own; a null parent
// lets the toolkit take the active window.
void ShowCipherError(CipherResult result, wxWindow* parent = nullptr)
{
    // An empty message means there is nothing to tell, so callers can pass any result without
    // testing it first.
    const wxString message = CipherMessage(result);
    if (!message.empty())
        wxMessageBox(message, _("Error"), wxOK | wxICON_WARNING, parent);
}

// Replaces the content of bytes with the whole file. After a read error it returns false, and
// bytes may then hold the part read so far.
bool ReadRawFile(const wxString& path, std::string& bytes)
{
    bytes.clear();
    // Keeps the toolkit from logging a failed open; the caller tells the user in its own words.
    wxLogNull quiet;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    char buffer[8192];
    size_t n;
    while ((n = file.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    return !file.Error();
}

}  // namespace

// Shared by all login dialogs of the process. It is empty until the first attempt that passes the
// field check; later dialogs preselect it.
wxString kxLogin::m_default_home;

wxIMPLEMENT_DYNAMIC_CLASS(kxLogin, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(kxLogin, wxDialog)
    EVT_BUTTON(wxID_OK, kxLogin::OnOk)
    EVT_BUTTON(wxID_CANCEL, kxLogin::OnCancel)
    EVT_BUTTON(wxID_HELP, kxLogin::OnHelp)
    EVT_MENU(wxID_HELP, kxLogin::OnHelp)
    EVT_CHECKBOX(ID_BYPASS, kxLogin::OnBypass)
    EVT_LIST_ITEM_SELECTED(ID_LOGIN_LIST, kxLogin::OnItemSelected)
    EVT_LIST_ITEM_RIGHT_CLICK(ID_LOGIN_LIST, kxLogin::OnItemRightClick)
    EVT_LIST_COL_BEGIN_DRAG(ID_LOGIN_LIST, kxLogin::OnColumnDrag)
    EVT_MENU(ID_DELETE_LOGIN, kxLogin::OnDelete)
    EVT_COMBOBOX(ID_ORACLE_HOME, kxLogin::OnHomeSelected)
    EVT_BUTTON(ID_SQLNET_EDITOR, kxLogin::OnSqlnetEditor)
    EVT_BUTTON(ID_TNS_EDITOR, kxLogin::OnTnsEditor)
    EVT_CLOSE(kxLogin::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

kxLogin::kxLogin() = default;

kxLogin::kxLogin(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                 const wxSize&, long style, const wxString& name)
{
    // Commands stay inside the dialog: the frame behind it must not see them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    // The window must exist before Init adds children to it. The caller's size is not used, since
    // the sizer sets the size.
    wxDialog::Create(parent, id, caption, pos, wxDefaultSize, style, name);
    Init();
}

// Defined here, where kxConnection is a complete type, because the owning pointer needs that to
// delete it.
kxLogin::~kxLogin() = default;

void kxLogin::Init()
{
    CreateControls();
    InitialInstallClient();
    RefreshDatabaseCombo();
    ReadLoginInfo();
    if (!m_default_home.empty()) {
        const int entry = m_home->FindString(m_default_home, true);
        if (entry != wxNOT_FOUND)
            m_home->SetSelection(entry);
        m_home->Disable();
    }
    // Fits the dialog to its controls and sets its minimum size. This comes before Centre, which
    // needs the final size.
    GetSizer()->SetSizeHints(this);
    Centre();
    // F1 arrives as a menu command, not as a button click, which is why the event table has both
    // kinds of entry for wxID_HELP.
    wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, wxID_HELP);
    SetAcceleratorTable(wxAcceleratorTable(1, &help));
}

void kxLogin::CreateControls()
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    m_list = new MyListCtrl(this, ID_LOGIN_LIST, wxDefaultPosition, wxSize(-1, 240),
                            wxLC_REPORT | wxLC_SINGLE_SEL, wxS("loginList"), false);
    // Column widths are counted in the width of one "H": at 9 pixels, the user column is 90 wide
    // and the database column 180.
    const int w = GetTextExtent(wxS("H")).x;
    const struct {
        const char* caption;
        int width;
    } columns[] = {{"User Name", 10 * w}, {"Database", 20 * w}, {"Time", 15 * w},
                   {"Connect As", 15 * w}, {"password", 0},      {"Port", 0}};
    // The captions must stand in the order of the LOGIN_ indexes, since row data is addressed by
    // them. Password and port have width 0: their values stay in the rows without being shown.
    for (size_t i = 0; i < LOGIN_COLUMNS; ++i)
        m_list->InsertColumn(i, wxGetTranslation(columns[i].caption), wxLIST_FORMAT_LEFT,
                             columns[i].width);
    m_list->SetColumnType(LOGIN_TIME, wxS("DATE"));
    left->Add(m_list, 1, wxEXPAND | wxALL, 5);
    m_status = new wxStatusBar(this, wxID_ANY, 0);
    m_status->SetFieldsCount(1);
    left->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    top->Add(left, 1, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* logOn = new wxStaticBoxSizer(wxVERTICAL, this, _("Log on"));
    wxWindow* box = logOn->GetStaticBox();
    auto* grid = new wxFlexGridSizer(10, 2, 4, 6);
    grid->AddGrowableCol(1);
    // The grid fills from left to right, so each label call must be followed by one field call. An
    // empty text puts a spacer in the first cell, which keeps the check boxes in the second
    // column.
    auto label = [&](const char* text) {
        if (*text)
            grid->Add(new wxStaticText(box, wxID_ANY, wxGetTranslation(text)), 0,
                      wxALIGN_CENTER_VERTICAL);
        else
            grid->AddSpacer(1);
    };
    // Returns the window it was given, so that a control can be made, placed and stored in one
    // statement. The casts hold because the control was made with that type in the same
    // expression.
    auto field = [&](wxWindow* window) {
        grid->Add(window, 1, wxEXPAND);
        return window;
    };
    const wxSize fieldSize(170, -1);
    label("User:");
    m_user = static_cast<wxTextCtrl*>(field(new wxTextCtrl(box, wxID_ANY, wxEmptyString,
                                                           wxDefaultPosition, fieldSize)));
    label("Password:");
    m_password = static_cast<wxTextCtrl*>(field(new wxTextCtrl(
        box, wxID_ANY, wxEmptyString, wxDefaultPosition, fieldSize, wxTE_PASSWORD)));
    label("Tns:");
    m_alias = static_cast<wxAutoComboBox*>(field(new wxAutoComboBox(
        box, wxID_ANY, wxEmptyString, wxDefaultPosition, fieldSize, wxArrayString(), wxCB_DROPDOWN)));
    label("");
    m_bypass = static_cast<wxCheckBox*>(field(new wxCheckBox(box, ID_BYPASS, _("Bypass tnsname.ora"))));
    label("Host:");
    m_host = static_cast<wxComboBox*>(field(new wxComboBox(box, wxID_ANY, wxEmptyString,
                                                           wxDefaultPosition, fieldSize)));
    label("TCP Port:");
    const wxString ports[] = {wxS("1521")};
    m_port = static_cast<wxComboBox*>(field(new wxComboBox(box, wxID_ANY, wxEmptyString,
                                                           wxDefaultPosition, fieldSize, 1, ports)));
    label("SID:");
    m_sid = static_cast<wxTextCtrl*>(field(new wxTextCtrl(box, wxID_ANY, wxEmptyString,
                                                          wxDefaultPosition, fieldSize)));
    label("");
    m_service = static_cast<wxCheckBox*>(
        field(new wxCheckBox(box, wxID_ANY, _("Use Service instead of SID"))));
    label("");
    m_savePassword = static_cast<wxCheckBox*>(field(new wxCheckBox(box, wxID_ANY, _("Save Password"))));
    m_savePassword->SetValue(true);
    label("Mode:");
    // Not translated, because the text itself is passed to LoginMode and kept in the saved rows.
    const wxString modes[] = {wxS("Normal"), wxS("SYSDBA"), wxS("SYSOPER")};
    m_mode = static_cast<wxComboBox*>(field(new wxComboBox(box, wxID_ANY, modes[0], wxDefaultPosition,
                                                           fieldSize, 3, modes, wxCB_READONLY)));
    m_mode->SetSelection(0);
    logOn->Add(grid, 0, wxEXPAND | wxALL, 5);

    auto* client = new wxStaticBoxSizer(wxVERTICAL, box, _("Install Client"));
    wxWindow* clientBox = client->GetStaticBox();
    auto* homeRow = new wxBoxSizer(wxHORIZONTAL);
    homeRow->Add(new wxStaticText(clientBox, wxID_ANY, _("Oracle Home:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_home = new wxComboBox(clientBox, ID_ORACLE_HOME, wxEmptyString, wxDefaultPosition,
                            wxDefaultSize, 0, nullptr, wxCB_READONLY);
    homeRow->Add(m_home, 1, wxEXPAND);
    client->Add(homeRow, 0, wxEXPAND | wxALL, 5);
    auto* editors = new wxBoxSizer(wxHORIZONTAL);
    editors->AddStretchSpacer();
    editors->Add(new wxButton(clientBox, ID_SQLNET_EDITOR, _("SQLNET Editor")), 0, wxRIGHT, 5);
    editors->Add(new wxButton(clientBox, ID_TNS_EDITOR, _("TnsNames Editor")));
    client->Add(editors, 0, wxEXPAND | wxALL, 5);
    logOn->Add(client, 0, wxEXPAND | wxALL, 5);
    right->Add(logOn, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_HELP, _("&Help"), wxDefaultPosition, wxSize(50, -1)));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxRIGHT, 5);
    auto* ok = new wxButton(this, wxID_OK, _("&Ok"));
    ok->SetDefault();
    buttons->Add(ok);
    right->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    top->Add(right, 0, wxEXPAND);

    SetSizer(top);
    // The bypass box starts unchecked, so the dialog opens with the Tns field enabled and the
    // address fields disabled.
    EnableConnectFields();
}

// Offers a single entry, either the environment's home or "(NONE)", and disables the box because
// there is nothing to choose. It needs m_status, so CreateControls has to run first.
void kxLogin::InitialInstallClient()
{
    m_home->Clear();
    wxString home;
    if (wxGetEnv(wxS("ORACLE_HOME"), &home)) {
        // The entry's text is only the variable's name; the path is attached as client data, which
        // the combo box owns and deletes.
        m_home->Append(wxS("ORACLE_HOME"), new wxStringClientData(home));
        m_status->SetStatusText(wxString::Format(_("ORACLE_HOME: %s"), home));
    } else {
        m_home->Append(wxS("(NONE)"), new wxStringClientData(wxString()));
        m_status->SetStatusText(_("ORACLE_HOME environment variable not set"));
    }
    m_home->SetSelection(0);
    m_home->Disable();
}

// A tnsnames.ora that is missing or cannot be read leaves the list empty without a message.
void kxLogin::RefreshDatabaseCombo()
{
    m_alias->Clear();
    const wxArrayString names = ParseTNSFile(GetNetFile(wxS("tnsnames.ora")));
    if (!names.empty())
        m_alias->Append(names);
}

wxString kxLogin::GetNetFile(const wxString& fileName)
{
    return NetFilePath(fileName);
}

wxArrayString kxLogin::ParseTNSFile(const wxString& path)
{
    wxString text;
    if (!ReadNetFile(path, text))
        return wxArrayString();
    return ParseTnsAliases(text);
}

wxString kxLogin::LoginFilePath()
{
    // The path below the configuration folder is the one under which CreateFirstTimeConfigFiles
    // creates the empty file.
    return DbHost().Option(wxS("ConfigPath")) + wxS("/Config/login.xml");
}

// Returns true only for CipherResult::Ok. Other results are passed to ShowCipherError first, so
// the caller need not report them again.
bool kxLogin::CipherFile(const wxString& path, const std::string& plain)
{
    const CipherResult result = CipherToFile(path, plain, LoginCipherKey());
    ShowCipherError(result);
    return result == CipherResult::Ok;
}

bool kxLogin::DecipherFile(const wxString& path, std::string& plain)
{
    const CipherResult result = DecipherFromFile(path, plain, LoginCipherKey());
    ShowCipherError(result);
    return result == CipherResult::Ok;
}

bool kxLogin::CipherFile(const std::string& plain)
{
    return CipherFile(LoginFilePath(), plain);
}

bool kxLogin::DecipherFile(std::string& plain)
{
    return DecipherFile(LoginFilePath(), plain);
}

// Tries the file as enciphered, then as plain XML, and sets it aside when neither gives rows. A
// missing file is no error and leaves the list empty.
void kxLogin::ReadLoginInfo()
{
    const wxString path = LoginFilePath();
    if (!wxFileName::FileExists(path))
        return;
    std::string text;
    std::vector<LoginRow> rows;
    const bool deciphered = DecipherFile(path, text);
    // The first start writes an empty file: no saved logins yet.
    if (deciphered && text.empty())
        return;
    bool parsed = deciphered && LoginRowsFromXml(text, rows);
    // A plain file (one not yet enciphered) is read as it stands and then
    // enciphered.
    bool plain = false;
    // ReadRawFile clears text first, so nothing is left of the failed attempt. Both flags become
    // true only when the plain text parses, and plain then causes the enciphering below.
    if (!parsed && ReadRawFile(path, text))
        plain = parsed = LoginRowsFromXml(text, rows);
    if (!parsed) {
        // Never write over saved logins that could not be read (a file
        // written under another key, a damaged one): move them aside first.
        wxString aside;
        if (SetAsideBadFile(path, aside)) {
            wxMessageBox(wxString::Format(_("The saved logins in %s could not be read. The file "
                                            "was kept as %s; a new one is started."),
                                          path, aside),
                         _("Message"), wxOK | wxICON_WARNING | wxCENTRE, this);
        } else {
            // WriteLoginInfo tests this flag and returns at once, so the file left in place is not
            // overwritten by a later login or deletion.
            m_fileUnreadable = true;
            wxMessageBox(wxString::Format(_("The saved logins in %s could not be read and the "
                                            "file could not be set aside; it is left as it is "
                                            "and logins are not saved."),
                                          path),
                         _("Message"), wxOK | wxICON_WARNING | wxCENTRE, this);
        }
        return;
    }
    SetRows(rows);
    // c_str ends the text at its first zero byte, so anything after one is not enciphered.
    if (plain)
        CipherFile(path, text.c_str());
}

void kxLogin::SetRows(const std::vector<LoginRow>& rows)
{
    // The list takes plain string vectors, so each row is copied into one.
    std::vector<std::vector<wxString>> data(rows.begin(), rows.end());
    m_list->SetData(data);
}

// Reads the rows back from the list control, leaving out positions that have no data.
std::vector<LoginRow> kxLogin::ShownRows() const
{
    std::vector<LoginRow> rows;
    const long count = m_list->GetItemCount();
    for (long i = 0; i < count; ++i) {
        if (const std::vector<wxString>* row = m_list->GetData(static_cast<unsigned>(i))) {
            LoginRow r(*row);
            // Short rows are filled up with empty strings and long ones cut, so callers can index
            // every column up to LOGIN_COLUMNS.
            r.resize(LOGIN_COLUMNS);
            rows.push_back(r);
        }
    }
    return rows;
}

// Writes the whole list as it is shown, so the list must be brought up to date before the call.
void kxLogin::WriteLoginInfo()
{
    if (m_fileUnreadable)
        return;
    const wxString path = LoginFilePath();
    // Creates missing parent folders too, open to the owner only. A folder that already exists is
    // no error.
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
    const std::string xml = LoginRowsToXml(ShownRows());
    const CipherResult result = CipherToFile(path, xml, LoginCipherKey());
    // Only this result gets a message that names the path. All others, Ok included, go to
    // ShowCipherError.
    if (result == CipherResult::CannotOpen)
        wxMessageBox(wxString::Format(_("The saved logins could not be written to %s."), path),
                     _("Error"), wxOK | wxICON_WARNING, this);
    else
        ShowCipherError(result, this);
}

// Takes the disabled fields as well; TryConnect picks the half that applies by the bypass value.
LoginFields kxLogin::GetFields() const
{
    LoginFields f;
    f.user = m_user->GetValue();
    f.password = m_password->GetValue();
    f.alias = m_alias->GetValue();
    f.bypass = m_bypass->GetValue();
    f.host = m_host->GetValue();
    f.port = m_port->GetValue();
    f.sid = m_sid->GetValue();
    f.useService = m_service->GetValue();
    f.savePassword = m_savePassword->GetValue();
    f.mode = m_mode->GetValue();
    return f;
}

// Merges the current login into the list. A second login with the same user and database updates
// the existing row, so two saved rows stay two; a new pair is added at the end and makes three.
void kxLogin::WriteToListctrl()
{
    const wxDateTime now = wxDateTime::Now();
    // GetMonth counts from 0, so January is passed on as 0.
    const wxString time = PasteDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(),
                                        now.GetMinute(), now.GetSecond());
    const LoginRow fresh = MakeLoginRow(GetFields(), time);
    std::vector<LoginRow> rows = ShownRows();
    const int match = FindLoginRow(rows, fresh[LOGIN_DATABASE], fresh[LOGIN_USER]);
    if (match >= 0) {
        LoginRow& row = rows[match];
        // Database and user are what the row was found by, so only the remaining values are
        // replaced.
        for (int col : {LOGIN_PASSWORD, LOGIN_MODE, LOGIN_TIME, LOGIN_PORT})
            row[col] = fresh[col];
    } else {
        rows.push_back(fresh);
    }
    SetRows(rows);
}

// Turns the field name given by MissingLoginField into the control that gets the focus. Any name
// not listed leads to the Tns field.
wxWindow* kxLogin::FieldWindow(const wxString& which) const
{
    if (which == wxS("user"))
        return m_user;
    if (which == wxS("password"))
        return m_password;
    if (which == wxS("host"))
        return m_host;
    if (which == wxS("port"))
        return m_port;
    if (which == wxS("sid"))
        return m_sid;
    return m_alias;
}

void kxLogin::OnOk(wxCommandEvent&)
{
    // After a failed attempt the dialog stays open with its fields unchanged, so the user can
    // correct them and try again.
    if (TryConnect())
        EndDialog(wxID_OK);
}

bool kxLogin::TryConnect()
{
    const LoginFields f = GetFields();
    wxString which;
    const wxString missing = MissingLoginField(f, &which);
    if (!missing.empty()) {
        wxMessageBox(missing, _("Message"), wxOK | wxCENTRE, this);
        FieldWindow(which)->SetFocus();
        return false;
    }
    std::vector<wxString> address;
    wxString alias;
    // Only one of the two is filled, and the other goes to the connection empty. With bypass the
    // address is, for example, {"dbhost", "1521", "SID", "ORCL"}; the third item tells how to read
    // the fourth.
    if (f.bypass)
        address = {f.host, f.port, f.useService ? wxS("SERVICE_NAME") : wxS("SID"), f.sid};
    else
        alias = f.alias;
    // Set before connecting, so even a failed attempt fixes the home for later dialogs. A value
    // already set is kept.
    if (m_default_home.empty())
        m_default_home = m_home->GetValue();
    try {
        // Ends with the try block, so the normal cursor is back before an error is shown.
        wxBusyCursor busy;
        // The user name is sent in upper case, the password as typed. When the constructor throws,
        // m_connection keeps its former value.
        m_connection = std::make_unique<kxConnection>(alias, f.user.Upper(), f.password,
                                                      LoginMode(f.mode), address,
                                                      DbHost().FetchSize());
    } catch (const wxString& error) {
        // kxConnection::exception is a wxString: its text, shown verbatim.
        m_home->Disable();
        // The error goes through "%s" so that percent signs in it are not taken as format codes.
        // The flush shows it at once instead of at the next idle time.
        wxLogError(wxS("%s"), error);
        wxLog::FlushActive();
        return false;
    }
    // Runs only after a successful connection, so a login that failed is not added. The list comes
    // before the file because the file is written from the list. A failed write is reported but
    // does not undo the login.
    WriteToListctrl();
    WriteLoginInfo();
    return true;
}

void kxLogin::OnCancel(wxCommandEvent&)
{
    EndDialog(wxID_CANCEL);
}

void kxLogin::OnClose(wxCloseEvent&)
{
    // Closing the window counts as Cancel. EndDialog works whether the dialog is shown modally or
    // not.
    EndDialog(wxID_CANCEL);
}

void kxLogin::OnHelp(wxCommandEvent&)
{
    DbHost().ShowHelp(wxS("Functions"), wxS("vantrel_connect.htm"), this);
}

// The address fields follow the bypass box and the Tns field does the opposite, so just one way of
// naming the database can be edited.
void kxLogin::EnableConnectFields()
{
    const bool bypass = m_bypass->GetValue();
    m_host->Enable(bypass);
    m_port->Enable(bypass);
    m_sid->Enable(bypass);
    m_service->Enable(bypass);
    m_alias->Enable(!bypass);
}

void kxLogin::OnBypass(wxCommandEvent&)
{
    EnableConnectFields();
}

void kxLogin::OnItemSelected(wxListEvent& event)
{
    const std::vector<wxString>* row = m_list->GetData(static_cast<unsigned>(event.GetIndex()));
    if (!row)
        return;
    const LoginFields f = FieldsOfRow(*row);
    m_user->SetValue(f.user);
    // Only the half that the row uses is filled. The other half keeps its earlier text but is
    // disabled below.
    if (f.bypass) {
        m_port->SetValue(f.port);
        m_service->SetValue(f.useService);
        m_sid->SetValue(f.sid);
        m_host->SetValue(f.host);
    } else {
        m_alias->SetValue(f.alias);
    }
    // SetValue sends no check box event, so the fields have to be enabled or disabled by an
    // explicit call.
    m_bypass->SetValue(f.bypass);
    EnableConnectFields();
    m_mode->SetValue(f.mode);
    m_password->SetValue(f.password);
}

void kxLogin::OnItemRightClick(wxListEvent& event)
{
    wxMenu menu;
    menu.Append(ID_DELETE_LOGIN, _("&Delete"));
    // The event's point is relative to the list, while PopupMenu expects dialog coordinates. With
    // the list at (5, 5), a click at (40, 60) opens the menu at (45, 65).
    PopupMenu(&menu, m_list->GetPosition() + event.GetPoint());
}

void kxLogin::OnDelete(wxCommandEvent&)
{
    // The result is -1 when no row is selected; nothing is removed then.
    const long selected = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected != -1)
        m_list->RemoveItem(static_cast<unsigned>(selected));
    // The deletion reaches the file at once, so leaving the dialog with Cancel does not bring the
    // row back.
    WriteLoginInfo();
}

void kxLogin::OnColumnDrag(wxListEvent& event)
{
    // The password column stays hidden.
    if (event.GetColumn() == LOGIN_PASSWORD)
        event.Veto();
    else
        event.Skip();
}

void kxLogin::OnHomeSelected(wxCommandEvent&)
{
    RefreshDatabaseCombo();
}

void kxLogin::OnSqlnetEditor(wxCommandEvent&)
{
    const wxString path = GetNetFile(wxS("sqlnet.ora"));
    // Without a path there is nothing to edit, and the click has no effect.
    if (path.empty())
        return;
    wxString editor = DbHost().TextEditor();
    // With no editor configured, xdg-open lets the desktop choose the program for the file.
    if (editor.empty())
        editor = wxS("xdg-open");
    if (!StartProgram({editor, path}))
        wxMessageBox(wxString::Format(_("Cannot start the text editor \"%s\"."), editor),
                     _("Message"), wxOK | wxCENTRE, this);
}

void kxLogin::OnTnsEditor(wxCommandEvent&)
{
    const wxString path = GetNetFile(wxS("tnsnames.ora"));
    if (path.empty())
        return;
    TnsEditor editor(path, this, wxID_ANY, _("TNSNames Editor"), wxDefaultPosition,
                     wxSize(567, 598),
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER);
    // The aliases are read again only after OK; any other end of the editor leaves the list as it
    // was.
    if (editor.ShowModal() == wxID_OK)
        RefreshDatabaseCombo();
}

// Passes ownership to the caller, who must delete the connection. It returns null before a
// successful login and on a second call. A connection that is not fetched is deleted with the
// dialog.
kxConnection* kxLogin::getConnection()
{
    return m_connection.release();
}
