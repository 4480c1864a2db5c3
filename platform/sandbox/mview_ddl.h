#pragma once
// Oracle DDL of materialized views and their logs (CREATE, ALTER, DROP
// MATERIALIZED VIEW [LOG]): each becomes a call of the functions in
// sql/catalog_mviews.sql, the view's query translated for the server.
#include <vector>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox {

// Fills `tr` and returns true for a materialized view or log statement.
// `s` are the significant tokens of `t`, without a trailing ";".
bool MViewStatement(const tok::Toks& t, const std::vector<int>& s, SessionState& session, Translation& tr);

}  // namespace sandbox
