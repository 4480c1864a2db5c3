#pragma once
// PL/SQL reports a value that does not convert or fit by where it happens:
// in a procedural statement (an assignment, a condition, RETURN) it is
// ORA-06502 "numeric or value error" with the reason; inside a SQL statement
// it keeps the SQL error. The server's errors say which kind of statement
// failed in their context.
#include "sandbox/oracle_error.h"
#include "sandbox/translator.h"

namespace sandbox::plsql {

// True, with the error set, when `d` is such an error of a procedural
// statement of translated PL/SQL.
bool ProceduralValueError(const ServerDiagnostics& d, OracleError& e);

}  // namespace sandbox::plsql
