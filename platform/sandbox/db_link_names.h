#pragma once
// [owner.]name@link in a statement: the remote table or view as a foreign
// table of this server, which the statement's set-up imports through the
// link (catalog_accounts.sql, SYS.db_link_import).
#include <string>
#include <vector>

#include "sandbox/sql_tokens.h"

namespace sandbox {

// The statement with every such reference replaced by its local name;
// `before` gets one import call per reference, to run ahead of the
// statement in the same transaction.
tok::Toks DbLinkReferences(const tok::Toks& t, const std::string& user, std::vector<std::string>& before);

}  // namespace sandbox
