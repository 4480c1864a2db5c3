/*
 * Converts saved logins between three shapes: table rows, the XML text kept on disk, and the
 * separate fields of a login. LoginRowsToXml and LoginRowsFromXml share one attribute table, so
 * each reads what the other writes. MakeLoginRow packs a direct login's parts into the database
 * and port columns, and FieldsOfRow splits them again, so the two must change together. The
 * remaining functions look up a row, check that a login is complete and translate its mode.
 */
#include "db/login_store.h"

#include <wx/intl.h>

#include <tinyxml.h>

#include <cstring>
#include <map>

namespace {

// Paired by index with kUserColumns: the mode, for instance, is stored as CONNECT. A new attribute
// needs an entry in both arrays and a higher bound in both loops that use them.
const char* const kUserAttributes[] = {"NAME", "PASSWORD", "LASTLOGIN", "CONNECT", "PORT"};
const LoginColumn kUserColumns[] = {LOGIN_USER, LOGIN_PASSWORD, LOGIN_TIME, LOGIN_MODE,
                                    LOGIN_PORT};

wxString Attribute(const TiXmlElement* element, const char* name)
{
    // TinyXML returns null for an absent attribute, which becomes an empty string here.
    const char* value = element->Attribute(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

}  // namespace

std::string LoginRowsToXml(const std::vector<LoginRow>& rows)
{
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("DATABASES");
    doc.LinkEndChild(root);
    std::map<wxString, TiXmlElement*> databases;
    for (const LoginRow& row : rows) {
        const wxString database = row.size() > LOGIN_DATABASE ? row[LOGIN_DATABASE] : wxString();
        // A reference into the map, so the assignment below also records the new element. Rows are
        // grouped by exact database name in order of first appearance: A, B, A is written as A, A,
        // B.
        TiXmlElement*& element = databases[database];
        if (!element) {
            element = new TiXmlElement("DATABASE");
            element->SetAttribute("NAME", database.utf8_string());
            root->LinkEndChild(element);
        }
        auto* user = new TiXmlElement("USER");
        for (size_t i = 0; i < 5; ++i) {
            const size_t col = kUserColumns[i];
            user->SetAttribute(kUserAttributes[i],
                               col < row.size() ? row[col].utf8_string() : std::string());
        }
        // LinkEndChild hands ownership to the parent, so the document frees the whole tree.
        element->LinkEndChild(user);
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.Str();
}

bool LoginRowsFromXml(const std::string& text, std::vector<LoginRow>& rows)
{
    rows.clear();
    // The padding of the cipher ends the text at its first zero byte.
    const std::string plain(text.c_str(), std::strlen(text.c_str()));
    TiXmlDocument doc;
    doc.Parse(plain.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // Empty text has no root element and fails here, leaving `rows` empty.
    if (doc.Error() || !doc.RootElement())
        return false;
    for (const TiXmlElement* db = doc.RootElement()->FirstChildElement("DATABASE"); db;
         db = db->NextSiblingElement()) {
        const wxString database = Attribute(db, "NAME");
        for (const TiXmlElement* user = db->FirstChildElement("USER"); user;
             user = user->NextSiblingElement()) {
            LoginRow row(LOGIN_COLUMNS);
            row[LOGIN_DATABASE] = database;
            for (size_t i = 0; i < 5; ++i)
                row[kUserColumns[i]] = Attribute(user, kUserAttributes[i]);
            rows.push_back(row);
        }
    }
    return true;
}

// Gives the index of the first match, ignoring case in both names, or -1.
int FindLoginRow(const std::vector<LoginRow>& rows, const wxString& database, const wxString& user)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const LoginRow& row = rows[i];
        if (row.size() > LOGIN_DATABASE && row[LOGIN_DATABASE].CmpNoCase(database) == 0 &&
            row[LOGIN_USER].CmpNoCase(user) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

LoginRow MakeLoginRow(const LoginFields& f, const wxString& time)
{
    LoginRow row(LOGIN_COLUMNS);
    row[LOGIN_USER] = f.user;
    // A direct login to SID ORCL on host db1 is stored as "ORCL:db1"; with port 1521 and a service
    // name, the port column holds "1521:1".
    row[LOGIN_DATABASE] = f.bypass ? f.sid + wxS(":") + f.host : f.alias;
    row[LOGIN_TIME] = time;
    row[LOGIN_MODE] = f.mode;
    row[LOGIN_PASSWORD] = f.savePassword ? f.password : wxString();
    row[LOGIN_PORT] = f.bypass ? f.port + (f.useService ? wxS(":1") : wxS(":0")) : wxString();
    return row;
}

LoginFields FieldsOfRow(const LoginRow& row)
{
    LoginRow r(row);
    r.resize(LOGIN_COLUMNS);
    LoginFields f;
    f.user = r[LOGIN_USER];
    // The port column alone marks a direct login; MakeLoginRow leaves it empty for an alias and
    // always puts at least the ":0" or ":1" suffix there otherwise.
    f.bypass = !r[LOGIN_PORT].empty();
    if (f.bypass) {
        f.port = r[LOGIN_PORT].BeforeFirst(':');
        f.useService = r[LOGIN_PORT].AfterFirst(':') == wxS("1");
        f.sid = r[LOGIN_DATABASE].BeforeFirst(':');
        // Splitting at the first colon keeps any later colons in the host, but the SID cannot
        // contain one.
        f.host = r[LOGIN_DATABASE].AfterFirst(':');
    } else {
        f.alias = r[LOGIN_DATABASE];
    }
    f.mode = r[LOGIN_MODE];
    f.password = r[LOGIN_PASSWORD];
    return f;
}

wxString MissingLoginField(const LoginFields& f, wxString* which)
{
    const struct {
        bool missing;
        const char* field;
        const char* message;
    } checks[] = {
        {f.user.empty(), "user", "Please Enter Login User"},
        {f.password.empty(), "password", "Please Enter Password"},
        {f.bypass && f.host.empty(), "host", "Please Enter Host"},
        {f.bypass && f.port.empty(), "port", "Please Enter Port"},
        {f.bypass && f.sid.empty(), "sid", "Please Enter SID/Service"},
        {!f.bypass && f.alias.empty(), "alias", "Please Enter Tns"},
    };
    // Table order decides which gap is reported first, so the user is told of one missing field at
    // a time.
    for (const auto& check : checks) {
        if (check.missing) {
            if (which)
                *which = check.field;
            return wxGetTranslation(check.message);
        }
    }
    if (which)
        which->clear();
    return wxString();
}

// The match is exact, case included; any other text, even "sysdba", gives 0.
unsigned int LoginMode(const wxString& mode)
{
    if (mode == wxS("SYSDBA"))
        return 2;
    if (mode == wxS("SYSOPER"))
        return 4;
    return 0;
}
