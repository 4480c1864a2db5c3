#pragma once
// Oracle's account statements, run by SYS's functions (catalog_accounts.sql):
// CREATE / ALTER USER with their tablespace, quota, profile, lock, expiry and
// default-role clauses, CREATE / DROP ROLE, and GRANT / REVOKE of system
// privileges and roles.
#include <vector>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox {

// Fills `tr` and returns true for one of those statements; `s` are the
// significant tokens of `t`.
bool AccountStatement(const tok::Toks& t, const std::vector<int>& s, Translation& tr);

}  // namespace sandbox
