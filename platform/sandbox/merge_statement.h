#pragma once
// Oracle's MERGE branches in the server's MERGE form: WHERE clauses of the
// branches become AND conditions, qualified SET and INSERT columns lose their
// qualifier, and UPDATE ... DELETE WHERE becomes a DELETE branch tested on the
// values the update would give.
#include "sandbox/sql_tokens.h"

namespace sandbox::tok {

// `t` is a whole MERGE statement; returns it unchanged when it is no MERGE of
// the shape Oracle documents.
Toks RewriteMerge(const Toks& t);

}  // namespace sandbox::tok
