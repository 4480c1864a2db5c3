#pragma once
// Methods and attributes of what a call gives, in SQL: `point_t(3, 4).dist()`,
// `f(x).m()`, `pkg.f(x).m().n`, `t.o.twice().twice()`. A member function is
// reached through the routine of its name whose first parameter takes the
// object's type (sql/object_methods.sql), so `X.m(args)` becomes
// `"M"(X, args)` and `X.attr` becomes `(X)."ATTR"`; X itself stays as written
// for the translator to take as usual.
#include <functional>
#include <string>

#include "sandbox/sql_tokens.h"

namespace sandbox {

// `keyword` tells the words (upper case) that are no call's name even
// before "(" (`SELECT (x).y`, `VALUES (...)`).
tok::Toks MethodChains(tok::Toks t, const std::function<bool(const std::string&)>& keyword);

}  // namespace sandbox
