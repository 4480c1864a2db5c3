#pragma once
// Labels before a block: `<<outer>> DECLARE ... END outer;`.
#include "sandbox/sql_tokens.h"

namespace sandbox::plsql {

// The token of the BEGIN or DECLARE that starts a block at significant token
// `at`, after any labels standing before it; -1 when no block starts there.
int BlockAfterLabels(const tok::Toks& t, int at);

}  // namespace sandbox::plsql
