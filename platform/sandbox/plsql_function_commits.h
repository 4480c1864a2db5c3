#pragma once
// Stored functions that commit or roll back when PL/SQL calls them.
//
// The server commits in no function (only a procedure that a CALL runs
// may), so a stored function that does work also gets a procedure form,
// "OWNER"."F$$C"(its parameters, INOUT "RETURN$" anyelement), made from the
// same source. `x := f(args);` calls that form when it may commit; called
// from SQL, the function stays a function and its COMMIT fails with
// ORA-14552, as Oracle's does.
#include <string>

namespace sandbox::plsql {

// "OWNER"."F" -> "OWNER"."F$$C" (a local routine's name, F$LOCAL, starts
// with a letter after the "$").
std::string CommitTwinName(const std::string& qualified);

// The function's PL/pgSQL body (its RETURN filling "RETURN$") made the
// procedure form's: running off its end raises ORA-06503, through
// `armed_catch` (the body's catch for an armed call; "" when it takes no
// arms). The compile's check leaves the form alone (it reports the
// function's findings already).
std::string CommitTwinBody(const std::string& body, const std::string& armed_catch);

}  // namespace sandbox::plsql
