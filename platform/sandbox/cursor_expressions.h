#pragma once
// CURSOR(subquery) in a query's select list: each row carries a cursor over
// the subquery's rows for that row, as Oracle's nested cursors do. The server
// has no such expression; a call opens the subquery as a cursor of its own,
// with the outer row's values the subquery names put in as typed literals.
#include <functional>
#include <string>

#include "sandbox/sql_tokens.h"

namespace sandbox::tok {

// `emit` turns tokens into the server's text of them.
Toks CursorExpressions(Toks t, const std::function<std::string(const Toks&)>& emit);

}  // namespace sandbox::tok
