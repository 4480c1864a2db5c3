#pragma once
// PL/SQL's integer subtypes with a range (NATURAL, NATURALN, POSITIVE,
// POSITIVEN, SIGNTYPE) are PLS_INTEGERs whose values must stay inside it:
// a value outside fails its assignment or the call that passes it with
// ORA-06502. The personality keeps one server domain for each.
#include <string>

namespace sandbox::plsql {

// The server domain of the subtype written `oracle_type` (one word, any
// case), "" for any other type.
std::string IntegerSubtypeDomain(const std::string& oracle_type);

// Whether a server error message is a value leaving such a domain.
bool SubtypeRangeError(const std::string& message);

}  // namespace sandbox::plsql
