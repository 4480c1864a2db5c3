#pragma once
// The methods an object type's specification declares, read for the
// dictionary: ALL_ARGUMENTS lists each with its arguments (SELF first for
// a member), and the line client's DESCRIBE of the type reads them there.
#include <string>

#include "sandbox/plsql_body.h"
#include "sandbox/sql_tokens.h"

namespace sandbox::plsql {

// The method whose MEMBER, STATIC or CONSTRUCTOR word stands at `kind`
// (FUNCTION or PROCEDURE follows) of type `type`: its name, arguments and
// result as written.
RoutineInfo MethodDeclaration(const tok::Toks& t, int kind, const std::string& type);

}  // namespace sandbox::plsql
