#pragma once
// A function of the user's named without parentheses in the client's own
// SQL (`SELECT f FROM dual`). The server takes such a name for a column;
// only when it finds no column of that name is the function Oracle's next
// choice, so the client learns the name from the error and translates the
// statement again with it called.
#include <set>
#include <string>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox::plsql {

// Calls each name of `names` that stands alone where an expression does.
void CallBareNames(tok::Toks& t, const std::set<std::string>& names);

// `TABLE(f)` of a stored function of the session user's schema that takes
// no arguments calls it (a column of that name of a table the statement
// names comes first).
void CallTableFunctionNames(tok::Toks& t, SessionState& session);

// The name an ORA-00904 error's text reports, when it is a stored function
// of the session user's schema that the session has not called so yet.
bool BareFunctionOfError(const std::string& message, SessionState& session, std::string& name);

// A package variable named in SQL (`SELECT pkg.v FROM dual`): the server's
// ORA-00904 for the package's name, when the statement `sql` names a
// variable of that package of the session user's; `member` is its name.
bool PackageVariableOfError(const std::string& message, const std::string& sql, SessionState& session,
                            std::string& member);

}  // namespace sandbox::plsql
