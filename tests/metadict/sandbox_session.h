#pragma once
// A session of the test instance for the catalog tests, as the program makes
// one (fetch size 500, no start-up statements).
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "sandbox/test_access.h"

inline std::unique_ptr<kxConnection> SandboxSession(const char* user, const std::string& password)
{
    return std::make_unique<kxConnection>(wxString::FromUTF8(sandbox::test::ConnectString()), user,
                                          wxString::FromUTF8(password), 0, std::vector<wxString>{}, 500);
}
