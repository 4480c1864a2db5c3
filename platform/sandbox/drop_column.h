#pragma once
// ALTER TABLE t DROP COLUMN c / DROP (a, b): in Oracle the views that use
// the columns become INVALID instead of the drop being refused. The server
// function "SYS".ora_drop_columns does that; this finds the statement's parts.
#include "sandbox/sql_tokens.h"

#include <string>

namespace sandbox::tok {

// The server call for a statement that only drops columns; "" for others.
std::string DropColumnsCall(const Toks& t);

}  // namespace sandbox::tok
