#pragma once
// The length Oracle gives a query's select item from its text alone: a
// literal ('abc' is CHAR(3)), literals and such items joined by ||, TO_CHAR
// of a date with a literal date model ('YYYY' gives 4). The server types
// these as text without a length; the client shows the column this wide.
#include <string>
#include <vector>

#include "sandbox/sql_tokens.h"

namespace sandbox::tok {

// One entry per select item of the query t (a SELECT, no set operator, no
// `*`): the length, or 0 where the text does not tell. Empty otherwise.
std::vector<int> SelectItemLengths(const Toks& t);

// The longest text a date model gives in English, or 0 when the model is not
// a date's (a number's digits, an element not known here).
int DateModelLength(const std::string& model);

}  // namespace sandbox::tok
