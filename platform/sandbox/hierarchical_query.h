#pragma once
// Hierarchical queries (START WITH ... CONNECT BY ...) become a recursive
// common table expression walked depth first, with Oracle's pseudo columns.
#include "sandbox/query_outline.h"

namespace sandbox::tok {

// `t` is one query block from its SELECT keyword on (its subqueries already
// rewritten). Returns the block rewritten, or `t` itself when it has no
// CONNECT BY or a shape this rewrite does not know (the server then reports
// what it makes of it). `alone`: the block is not a branch of a set operation,
// so it may order its rows.
Toks RewriteHierarchical(const Toks& t, const QueryOutline& o, bool alone);

}  // namespace sandbox::tok
