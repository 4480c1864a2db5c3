#pragma once
// Sessions on the sandbox server for the database tests of this folder.
#include <wx/string.h>

#include <memory>

class kxConnection;

namespace dbtest {

struct SandboxLogin {
    wxString connect;  // connect string of the test server
    wxString scottPassword;
    wxString systemPassword;
};

const SandboxLogin& Login();

std::unique_ptr<kxConnection> ConnectScott();
std::unique_ptr<kxConnection> Connect(const wxString& user, const wxString& password);

// A user of the test's own (dropped and created afresh, empty schema) for
// tests that change data; optionally with its password expired.
void RecreateUser(const wxString& name, const wxString& password, bool expired = false);

}  // namespace dbtest
