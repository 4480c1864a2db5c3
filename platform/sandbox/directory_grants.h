#pragma once
// GRANT / REVOKE of object privileges on a directory, which is no server
// object: the statement becomes a call of the personality's function
// (sql/named_object_grants.sql) that keeps the grants.
#include <vector>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox {

// GRANT privs ON DIRECTORY d TO grantees [WITH GRANT OPTION] and
// REVOKE privs ON DIRECTORY d FROM grantees. True when `t` was one of them
// and `tr` holds its translation.
bool DirectoryGrant(const tok::Toks& t, const std::vector<int>& s, Translation& tr);

}  // namespace sandbox
