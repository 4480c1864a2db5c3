#pragma once
// Sessions on the sandbox server that the test run started.
#include <string>

#include "ocilib/ocilib.h"

namespace vz::test {

std::wstring SandboxConnect();  // the fixture's connect string

// A session for `user`; null (with a test failure) when it cannot be opened.
OCI_Connection* Login(const std::wstring& user, const std::wstring& password);
OCI_Connection* LoginScott();
OCI_Connection* LoginSystem();

// A user of the test's own, made afresh, and a session for it.
OCI_Connection* LoginFreshUser(const std::string& name, const std::string& password);

// The calling thread's last library error as text, for messages.
std::string LastError();
int LastCode();

// Runs a statement that returns no rows; false with a test failure otherwise.
bool Exec(OCI_Connection* con, const std::wstring& sql);

// The first column of the first row as text ("" for none).
std::wstring Scalar(OCI_Connection* con, const std::wstring& sql);

}  // namespace vz::test
