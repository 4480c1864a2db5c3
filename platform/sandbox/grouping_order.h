#pragma once
// ORDER BY over ROLLUP, CUBE and GROUPING SETS: the server drops a sort key
// that WHERE holds constant, although the grouping rows make that key NULL,
// so such rows came back unsorted on it.
#include "sandbox/sql_tokens.h"

namespace sandbox::tok {

// In one query block with grouping sets, each ORDER BY key that is a grouping
// column (by name, select alias or position) becomes
// CASE WHEN GROUPING(c) = 1 THEN NULL ELSE c END: the same value, which the
// server cannot take for a constant. Other blocks come back unchanged.
Toks OrderGroupedKeys(Toks t);

}  // namespace sandbox::tok
