#pragma once
// The saved logins as rows of six texts and their plain XML form:
// <DATABASES><DATABASE NAME=".."><USER NAME PASSWORD LASTLOGIN CONNECT PORT/>.
#include <wx/string.h>

#include <string>
#include <vector>

// Columns of a saved login.
enum LoginColumn {
    LOGIN_USER = 0,
    LOGIN_DATABASE,
    LOGIN_TIME,
    LOGIN_MODE,
    LOGIN_PASSWORD,
    LOGIN_PORT,
    LOGIN_COLUMNS
};

using LoginRow = std::vector<wxString>;

// The XML text of the rows, in their order: one DATABASE per distinct
// database text (compared exactly) in order of first use.
std::string LoginRowsToXml(const std::vector<LoginRow>& rows);
// The rows of an XML text, which ends at its first zero byte; false when it
// does not parse or has no root element.
bool LoginRowsFromXml(const std::string& text, std::vector<LoginRow>& rows);

// The first row, in the given order, whose database and user equal these
// without regard to case; -1 when none does.
int FindLoginRow(const std::vector<LoginRow>& rows, const wxString& database,
                 const wxString& user);

// What the login dialog's fields give for one login.
struct LoginFields {
    wxString user;
    wxString password;
    wxString alias;
    bool bypass = false;
    wxString host;
    wxString port;
    wxString sid;
    bool useService = false;
    bool savePassword = true;
    wxString mode = "Normal";
};

// The row recorded for a successful login at `time`.
LoginRow MakeLoginRow(const LoginFields& fields, const wxString& time);
// The fields a saved row restores (the password empty when not saved).
LoginFields FieldsOfRow(const LoginRow& row);

// The first missing field of a login, in the order they are asked for, as
// its message; empty when nothing is missing. `which` names the field:
// "user", "password", "host", "port", "sid" or "alias".
wxString MissingLoginField(const LoginFields& fields, wxString* which = nullptr);

// The session mode of the mode text: 2 SYSDBA, 4 SYSOPER, else 0.
unsigned int LoginMode(const wxString& mode);
