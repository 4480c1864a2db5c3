#pragma once
// ALTER SYSTEM KILL SESSION 'sid,serial#' [IMMEDIATE] and ALTER SYSTEM
// DISCONNECT SESSION 'sid,serial#' [POST_TRANSACTION | IMMEDIATE]: run by
// SYS.ora_end_session (sql/dba_monitors.sql), which checks the caller's
// rights and the session's identity before it ends the other server process.
#include <vector>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox {

// Fills `tr` and returns true for one of those statements; `s` are the
// significant tokens of `t` (without a trailing semicolon).
bool SystemSessionStatement(const tok::Toks& t, const std::vector<int>& s, Translation& tr);

}  // namespace sandbox
