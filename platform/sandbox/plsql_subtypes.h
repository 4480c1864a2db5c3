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

// The statements that make `domain` hold `base`'s values but no NULL: the
// type of a record field declared NOT NULL. A NULL put there fails with the
// same constraint name, so it reads as ORA-06502 too. `base` may splice a
// column's type looked up when the type is made (RecordFieldType).
std::string NotNullFieldDomainDdl(const std::string& domain, const std::string& base);

// Whether a server error message is a value leaving such a domain.
bool SubtypeRangeError(const std::string& message);

}  // namespace sandbox::plsql
