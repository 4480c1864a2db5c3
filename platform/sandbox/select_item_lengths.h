#pragma once
// The length Oracle gives a query's select item from its text alone: a
// literal ('abc' is CHAR(3)), literals and such items joined by ||, TO_CHAR
// of a date with a literal date model ('YYYY' gives 4). The server types
// these as text without a length; the client shows the column this wide.
#include <vector>

#include "sandbox/sql_tokens.h"

namespace sandbox::tok {

// One entry per select item of the query t (a SELECT, no set operator, no
// `*`): the length, or 0 where the text does not tell. Empty otherwise.
std::vector<int> SelectItemLengths(const Toks& t);

}  // namespace sandbox::tok
