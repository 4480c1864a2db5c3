#pragma once
// NATURAL JOIN as Oracle means it: on the columns the two sides share, never
// on the row identity column every sandbox table carries.
#include <functional>
#include <string>
#include <vector>

#include "sandbox/sql_tokens.h"

namespace sandbox::tok {

// The columns of a table or view named as the server knows it ("EMP" or
// "SCOTT"."EMP"), in their order, without the row identity; empty when unknown.
using ColumnLookup = std::function<std::vector<std::string>(const std::string& server_name)>;

// Rewrites every `a NATURAL [kind] JOIN b` whose sides are all named tables or
// views into `a [kind] JOIN b USING (shared columns)`. Other natural joins
// (a subquery on either side, or no lookup) are left as written.
Toks NaturalJoins(const Toks& t, const ColumnLookup& columns);

}  // namespace sandbox::tok
