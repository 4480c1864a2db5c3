#pragma once
// Oracle's length semantics for character columns. The server counts
// characters; a VARCHAR2(n) or CHAR(n) column (BYTE unless the column says
// CHAR) holds at most n bytes of AL32UTF8. Each such column gets a hidden
// check: "SYS$B$col" enforces the byte limit, "SYS$C$col" marks character
// semantics for the dictionary; an NCHAR(n) (a server char(n), counting
// characters) gets the mark "SYS$N$col" that tells it from a CHAR. The
// dictionary hides them all.
#include "sandbox/sql_tokens.h"

#include <string>

namespace sandbox::tok {

// `t` is a CREATE TABLE or ALTER TABLE statement after the ADD/MODIFY
// rewrite (ADD COLUMN, ALTER COLUMN c TYPE); `owner` is the schema the
// table is in when the statement does not name one. Other statements come
// back unchanged.
Toks AddLengthSemantics(const Toks& t, const std::string& owner);

// CAST('literal' AS VARCHAR2(n)) of a literal longer than n is ORA-25137 in
// Oracle (an expression's value is cut instead, as the server does). Works
// in place: nearly every statement has no such CAST.
void CheckCastLiterals(Toks& t);

}  // namespace sandbox::tok
