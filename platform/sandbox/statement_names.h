#pragma once
// Names an error needs that the server leaves out, read from the statement
// text the server was given.
#include <cstddef>
#include <string>
#include <vector>

namespace sandbox {

// The name written at 1-based character `position` of `sql`, with what
// follows it through dots, quoted as Oracle prints it: x."ENAME" -> "X"."ENAME".
std::string NameAt(const std::string& sql, int position);

// For INSERT INTO t (columns) VALUES (...) and UPDATE t SET c = '...': the
// "OWNER"."TABLE"."COLUMN" (owner when written) of the first string literal
// longer than `max` characters, and in `actual` its length; "" when the
// statement does not tell (binds, expressions, no column list).
std::string OversizedColumn(const std::string& sql, size_t max, size_t& actual);

// The table an INSERT INTO or UPDATE writes (`owner` "" when not written) and
// the columns it names (INSERT's column list, UPDATE's SET targets; none for
// an INSERT without a list), as the catalog keeps the names; false for other
// statements.
bool WrittenTable(const std::string& sql, std::string& owner, std::string& table, std::vector<std::string>& columns);

}  // namespace sandbox
