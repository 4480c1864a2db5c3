#pragma once
// owner.pkg.member written in the owner's own schema: the same member as
// pkg.member, which every rewrite of a package's members understands.
#include <string>

#include "sandbox/sql_tokens.h"

namespace sandbox::plsql {

// The tokens with `owner.` blanked out before each `pkg.member` of a
// package of the owner's; offsets (and so lines and columns) stay.
tok::Toks WithoutOwnPrefix(const tok::Toks& t, const std::string& owner);

}  // namespace sandbox::plsql
