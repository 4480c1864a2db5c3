#pragma once
// A table's CHECK constraints and column DEFAULTs cannot call the user's
// stored functions in Oracle (the server would take them).
#include <string>

#include "sandbox/sql_tokens.h"

namespace sandbox {

// The error of a CREATE TABLE or ALTER TABLE statement whose CHECK condition
// or DEFAULT value calls a stored function of `owner` (standalone or a
// package's), as "code|text"; "" when it calls none. `at` gets the call's
// offset.
std::string ColumnRuleCall(const tok::Toks& t, const std::string& owner, int& at);

}  // namespace sandbox
