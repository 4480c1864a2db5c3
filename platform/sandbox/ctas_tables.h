#pragma once
// CREATE TABLE ... AS SELECT: where its query starts.
#include "sandbox/sql_tokens.h"

namespace sandbox {

// The AS that starts the query of CREATE TABLE ... [(names)] [clauses] AS
// query, searched from token `from` outside parentheses; -1 when the
// statement has none (a table of column definitions).
int CtasQueryAt(const tok::Toks& t, int from);

}  // namespace sandbox
