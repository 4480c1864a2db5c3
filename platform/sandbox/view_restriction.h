#pragma once
// CREATE VIEW ... WITH READ ONLY | WITH CHECK OPTION [CONSTRAINT name]: the
// server keeps neither the read-only mark nor the constraint's name, so the
// clause comes off the statement and a marker comment carries it to the
// catalog; a check option is still handed to the server to enforce.
#include <string>

#include "sandbox/sql_tokens.h"

namespace sandbox {

struct ViewRestrictionClause {
    char kind = 0;  // 'O' read only, 'V' check option, 0 none
    std::string constraint;  // as the catalog keeps it; "" for a generated name
};

// Takes a trailing restriction clause off a CREATE VIEW statement.
ViewRestrictionClause TakeViewRestriction(tok::Toks& t);
// What goes back after the query: the server's own WITH CHECK OPTION and the
// marker for the catalog; "" when there was no clause.
std::string ViewRestrictionTail(const ViewRestrictionClause& clause);

}  // namespace sandbox
