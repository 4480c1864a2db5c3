#pragma once
// The connect dialog: a saved login picked from the list or one typed (user,
// password, and a net service name or host, port and SID / service name),
// the connection mode, the Oracle home the environment names and the two
// network file editors. OK opens the session; only a session that opened is
// recorded in the saved logins (Config/login.xml, enciphered).
#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

#include "db/login_store.h"

class MyListCtrl;
class kxConnection;
class wxAutoComboBox;
class wxCheckBox;
class wxComboBox;
class wxListEvent;
class wxStatusBar;
class wxTextCtrl;

class kxLogin : public wxDialog {
public:
    kxLogin();
    kxLogin(wxWindow* parent, wxWindowID id, const wxString& caption = _("Login"),
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxS("dialog"));
    ~kxLogin() override;

    // The session opened on OK, or null; the caller takes it over.
    kxConnection* getConnection();

    void ReadLoginInfo();
    void WriteLoginInfo();
    void WriteToListctrl();
    void RefreshDatabaseCombo();
    void InitialInstallClient();
    void CreateControls();

    // The saved-logins file enciphered, and read back (padding included).
    static bool CipherFile(const wxString& path, const std::string& plain);
    static bool DecipherFile(const wxString& path, std::string& plain);
    static bool CipherFile(const std::string& plain);
    static bool DecipherFile(std::string& plain);
    // Config/login.xml under the configuration folder.
    static wxString LoginFilePath();

    // Where a network configuration file is (empty when nothing names it).
    static wxString GetNetFile(const wxString& fileName);
    // The net service names of a tnsnames.ora file, in file order.
    static wxArrayString ParseTNSFile(const wxString& path);

    // The OK step without ending the dialog: checks the fields (a message and
    // the focus on the first one missing), opens the session (a failure goes
    // to the error log) and records the login. True when the session opened.
    bool TryConnect();

    // What the fields hold now.
    LoginFields GetFields() const;
    // The saved logins in the order the list shows them.
    std::vector<LoginRow> ShownRows() const;

    // The Oracle home the first connect attempt of the process used.
    static wxString m_default_home;

    MyListCtrl* GetList() const { return m_list; }
    wxTextCtrl* GetUserCtrl() const { return m_user; }
    wxTextCtrl* GetPasswordCtrl() const { return m_password; }
    wxAutoComboBox* GetAliasCtrl() const { return m_alias; }
    wxCheckBox* GetBypassCtrl() const { return m_bypass; }
    wxComboBox* GetHostCtrl() const { return m_host; }
    wxComboBox* GetPortCtrl() const { return m_port; }
    wxTextCtrl* GetSidCtrl() const { return m_sid; }
    wxCheckBox* GetServiceCtrl() const { return m_service; }
    wxCheckBox* GetSavePasswordCtrl() const { return m_savePassword; }
    wxComboBox* GetModeCtrl() const { return m_mode; }
    wxComboBox* GetHomeCtrl() const { return m_home; }
    wxStatusBar* GetStatusBar() const { return m_status; }

    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnBypass(wxCommandEvent& event);
    void OnItemSelected(wxListEvent& event);
    void OnItemRightClick(wxListEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnColumnDrag(wxListEvent& event);
    void OnHomeSelected(wxCommandEvent& event);
    void OnSqlnetEditor(wxCommandEvent& event);
    void OnTnsEditor(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

private:
    void Init();
    void EnableConnectFields();
    void SetRows(const std::vector<LoginRow>& rows);
    wxWindow* FieldWindow(const wxString& which) const;

    MyListCtrl* m_list = nullptr;
    wxStatusBar* m_status = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxAutoComboBox* m_alias = nullptr;
    wxCheckBox* m_bypass = nullptr;
    wxComboBox* m_host = nullptr;
    wxComboBox* m_port = nullptr;
    wxTextCtrl* m_sid = nullptr;
    wxCheckBox* m_service = nullptr;
    wxCheckBox* m_savePassword = nullptr;
    wxComboBox* m_mode = nullptr;
    wxComboBox* m_home = nullptr;
    std::unique_ptr<kxConnection> m_connection;
    // A saved-logins file that could not be read was moved aside; until then
    // it is never written over.
    bool m_fileUnreadable = false;

    wxDECLARE_DYNAMIC_CLASS(kxLogin);
    wxDECLARE_EVENT_TABLE();
};
