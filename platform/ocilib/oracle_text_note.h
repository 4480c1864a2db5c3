#pragma once
// The Oracle text a statement was translated from travels with it to the
// server, in a comment after the server's text: the server's statement
// statistics then name the statement by what the user wrote and show that
// text (V$SQL), while the server runs the translation.
#include <string>

namespace ocilib {

// `server_sql` followed by the note of `oracle_sql`. Texts that may carry
// a password (MayCarryPassword) get no note: the server could log it or
// keep it in its statistics. Nor does a server text left open (a literal
// not closed): the note would become part of it.
std::string WithOracleText(const std::string& server_sql, const std::string& oracle_sql);

}  // namespace ocilib
