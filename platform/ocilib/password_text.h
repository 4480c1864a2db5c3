#pragma once
// Whether an Oracle statement's text may carry a password. Such a text must
// not travel where the server keeps or shows what ran (statement
// statistics, SQL trace); every other text, the user's queries on a
// PASSWORD column or with 'PASSWORD' in a literal among them, may.
#include <string>

namespace ocilib {

// True for a password clause (IDENTIFIED BY, in the statement, in a literal
// a block runs or in a comment), for a routine named after passwords that
// is called or given a value, and for a block, a call or DDL that names
// anything after passwords (a variable or parameter it may set).
bool MayCarryPassword(const std::string& oracle_sql);

}  // namespace ocilib
