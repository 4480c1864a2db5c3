#pragma once
// IS [NOT] NULL on an object as Oracle means it: an object is NULL only when
// it holds no object at all, whatever its attributes. The server's own test
// on a composite value calls a row whose fields are all NULL null too.
#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox::tok {

// Rewrites `x IS [NOT] NULL` where x is a column of a table the statement
// names, or an attribute of such a column, whose type is an object type, into
// `x IS [NOT] DISTINCT FROM NULL`. Anything else is left as written, so a
// scalar's test keeps its indexes and estimates.
Toks ObjectNullTests(Toks t, const SessionState& session);

}  // namespace sandbox::tok
