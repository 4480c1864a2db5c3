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

// Rewrites `source UNPIVOT [INCLUDE|EXCLUDE NULLS] (v FOR n IN (c [AS lit],
// ...)) [alias]` into one row per source row and listed column, the source's
// other columns first, then n and v; EXCLUDE NULLS (the default) drops rows
// whose value is NULL. Sources as for PIVOT; the form with several value
// columns is left as written.
Toks RewriteUnpivots(const Toks& t, const ColumnLookup& columns);

}  // namespace sandbox::tok
