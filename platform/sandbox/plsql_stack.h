#pragma once
// Oracle's error stack for an error inside translated PL/SQL: the server's
// CONTEXT lines ("PL/pgSQL function "SCOTT"."PKG.M"(numeric) line 8 at RAISE")
// become ORA-06512 lines ('at "SCOTT.PKG", line 8', 'at line 3').
#include <string>

namespace sandbox::plsql {

// "\nORA-06512: ..." lines, innermost first, for the units in `context`;
// "" when none of them is a unit. `user` owns names the server printed
// without a schema.
std::string ErrorStack(const std::string& context, const std::string& user);

}  // namespace sandbox::plsql
