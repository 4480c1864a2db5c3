#pragma once
// Names a SQL statement calls as functions (`f(`, `pkg.f(`, `owner.pkg.f(`),
// as the catalog keeps them: the stored units among them are compiled again
// before the statement runs when they are INVALID, as Oracle does.
#include <set>
#include <string>
#include <vector>

namespace sandbox {

std::vector<std::vector<std::string>> CalledNames(const std::string& oracle_sql);

// The same as a server text array of quoted names, `ARRAY['"F"',
// '"PKG"."F"']` (each part read back with parse_ident); "" when the
// statement calls nothing. `bare` adds the functions it calls without
// parentheses (SessionState::bare_calls).
std::string CalledNamesArray(const std::string& oracle_sql, const std::set<std::string>& bare = {});

}  // namespace sandbox
