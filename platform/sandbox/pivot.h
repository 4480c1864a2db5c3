#pragma once
// PIVOT as Oracle means it: one row per group of the source's other columns,
// and one column per listed value (and aggregate).
#include "sandbox/natural_join.h"
#include "sandbox/sql_tokens.h"

namespace sandbox::tok {

// Rewrites `source PIVOT (agg(x) [[AS] a], ... FOR c IN (v [[AS] n], ...))
// [alias]` into a grouped subquery over the source when the source's columns
// are known: a table or view through `columns`, or a subquery whose select
// list names every column. Other forms (XML, ANY, several FOR columns) are
// left as written.
Toks RewritePivots(const Toks& t, const ColumnLookup& columns);

}  // namespace sandbox::tok
