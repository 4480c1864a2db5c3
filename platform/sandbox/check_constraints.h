#pragma once
// CHECK constraints of CREATE TABLE and ALTER TABLE: Oracle keeps a check's
// condition as the user wrote it and lets it be DEFERRABLE [INITIALLY
// DEFERRED]; the server keeps only its own rewriting and refuses both clauses
// on a check. The clauses come off the statement, and a marker comment hands
// the texts and flags to the event trigger that keeps them
// (sql/check_constraints.sql).
#include <string>

#include "sandbox/sql_tokens.h"

namespace sandbox {

// Takes the deferral clauses of the statement's checks off `t` and returns
// the marker to append, or "" when the statement has no CHECK. `sql` is the
// caller's text the tokens' positions point into.
std::string TakeCheckConstraints(tok::Toks& t, const std::string& sql);

}  // namespace sandbox
