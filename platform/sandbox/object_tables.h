#pragma once
// Object tables (CREATE TABLE x OF t, a typed table on the server): a whole
// object goes in as the row's columns, and VALUE(alias) is the row as an
// object of t.
#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox {

// `t` is a whole INSERT, SELECT, UPDATE or DELETE statement; returned as it
// is unless it inserts a whole object into an object table or names
// VALUE(alias) of one.
tok::Toks ObjectTableRows(tok::Toks t, const SessionState& session);

}  // namespace sandbox
