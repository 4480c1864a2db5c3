#pragma once
// Names an error needs that the server leaves out, read from the statement
// text the server was given.
#include <cstddef>
#include <string>

namespace sandbox {

// The name written at 1-based character `position` of `sql`, with what
// follows it through dots, quoted as Oracle prints it: x."ENAME" -> "X"."ENAME".
std::string NameAt(const std::string& sql, int position);

// For INSERT INTO t (columns) VALUES (...) and UPDATE t SET c = '...': the
// "OWNER"."TABLE"."COLUMN" (owner when written) of the first string literal
// longer than `max` characters, and in `actual` its length; "" when the
// statement does not tell (binds, expressions, no column list).
std::string OversizedColumn(const std::string& sql, size_t max, size_t& actual);

}  // namespace sandbox
