#pragma once
// For database tests: how to reach the sandbox server the test run started
// (CTest sets VZ_SANDBOX_STATE for every *_db_test executable).
#include <string>

namespace sandbox {
namespace test {

// The connect string: a descriptor whose IPC address names the folder of the
// server's Unix socket (the instance has no TCP listener). Empty when
// VZ_SANDBOX_STATE is not set or the instance was not started.
std::string ConnectString();
// That socket folder (private to the server's account).
std::string SocketFolder();
std::string ScottPassword();
std::string SystemPassword();

// Drops the user `name` when it exists and creates it afresh with `password`,
// the CONNECT and RESOURCE roles and an empty schema. A test that changes
// data works in a user of its own made this way. Returns "" on success, the
// error text otherwise.
std::string RecreateUser(const std::string& name, const std::string& password);

}  // namespace test
}  // namespace sandbox
