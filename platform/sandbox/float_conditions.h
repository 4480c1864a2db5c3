#pragma once
// Oracle's conditions on binary floating-point values, IS [NOT] NAN and
// IS [NOT] INFINITE, which the server has no words for.
#include <string>

#include "sandbox/sql_tokens.h"

namespace sandbox::tok {

// With `word` the significant token after an IS: when [NOT] NAN or
// [NOT] INFINITE follows (up to e), the text standing for "IS ..." (a
// comparison with the special values): server SQL, or with `oracle` set
// Oracle's own words for them, for text that is translated once more;
// "" otherwise.
std::string FloatConditionText(const Toks& t, int word, int e, bool oracle = false);

}  // namespace sandbox::tok
