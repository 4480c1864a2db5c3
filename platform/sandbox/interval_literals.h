#pragma once
// Interval literals as Oracle reads them: INTERVAL '123' DAY(3), INTERVAL
// '123-2' YEAR(3) TO MONTH, with the leading field's precision (2 when none
// is written) checked.
#include <optional>
#include <string>

#include "sandbox/sql_tokens.h"

namespace sandbox::tok {

struct IntervalLiteral {
    int last;          // the literal's last token
    std::string text;  // the server's expression for it, checked against its leading precision
};

// The literal starting at t[i] (the word INTERVAL followed by a string and a
// field), or nothing for anything else (a type, INTERVAL (...) of a table's
// partitions, a string without a field).
std::optional<IntervalLiteral> ReadIntervalLiteral(const Toks& t, int i, int e);

}  // namespace sandbox::tok
