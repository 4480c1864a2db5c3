#pragma once
// EXPLAIN PLAN [SET STATEMENT_ID = 'id'] [INTO [schema.]table] FOR statement:
// the statement is translated as it would run and handed, as text, to the
// server function "SYS".ora_explain_plan (sql/explain_plan.sql), which plans
// it and fills the plan table.
#include <string>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox {

// False when `t` is not an EXPLAIN PLAN statement.
bool ExplainPlanStatement(const tok::Toks& t, const std::string& sql, SessionState& session, Translation& tr);

}  // namespace sandbox

namespace sandbox {

// ALTER SESSION SET SQL_TRACE = TRUE | FALSE: starts or stops the session's
// trace on the server (sql/sql_trace.sql). False for any other statement.
bool SqlTraceStatement(const tok::Toks& t, Translation& tr);

}  // namespace sandbox

namespace sandbox {

// FROM TABLE(pkg.f(...)) of a built-in package: Oracle's table of a
// function's rows is the function itself in the server's FROM
// (DBMS_XPLAN.DISPLAY and other table functions); collections are
// TableCollections' (table_collections.h).
tok::Toks TableFunctionCalls(const tok::Toks& t);

}  // namespace sandbox
