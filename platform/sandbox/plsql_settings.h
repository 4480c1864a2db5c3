#pragma once
// Compiler settings of stored units that the sandbox keeps as Oracle shows
// them (PLSQL_WARNINGS), and Java sources, which the sandbox stores and
// lists but cannot run.
#include <string>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox::plsql {

// A PLSQL_WARNINGS value as ALL_PLSQL_OBJECT_SETTINGS shows it:
// "ENABLE:ALL", "DISABLE:ALL", or each category in name order
// ("DISABLE:INFORMATIONAL,DISABLE:PERFORMANCE,ENABLE:SEVERE"). The clauses
// apply left to right over all categories disabled. False for a value
// Oracle refuses.
bool NormalizeWarnings(const std::string& value, std::string& out);

// CREATE [OR REPLACE] [AND {RESOLVE | COMPILE}] [NOFORCE] JAVA SOURCE NAMED
// [schema.]name AS text; ALTER JAVA SOURCE [schema.]name COMPILE | RESOLVE;
// DROP JAVA SOURCE [schema.]name. True when handled.
bool JavaSourceStatement(const tok::Toks& t, const std::string& sql, SessionState& session, Translation& tr);

}  // namespace sandbox::plsql
