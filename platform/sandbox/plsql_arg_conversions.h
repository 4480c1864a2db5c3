#pragma once
// Arguments of calls to stored units, converted to their parameters' types
// as PL/SQL converts them implicitly (plsql_arg_conversions.cpp).
#include <string>
#include <vector>

#include "sandbox/plsql_body.h"
#include "sandbox/sql_tokens.h"

namespace sandbox::plsql {

struct CallArg {
    int b = 0, e = 0;  // the whole argument
    int value = 0;     // where its value starts
    std::string name;  // the parameter it names (named notation), or ""
};

// The parameter an argument at `position` goes to in `params`, or -1.
int ParamIndex(const std::vector<Param>& params, const CallArg& a, size_t position);

// Whether a call with these arguments can mean this overload: every
// argument reaches a parameter, and every parameter left out has a default.
bool CallFits(const std::vector<Param>& params, const std::vector<CallArg>& args);

// The arguments between the parentheses open..close.
std::vector<CallArg> CallArguments(const tok::Toks& t, int open, int close);

// The parameters of each overload of owner's unit or package member named
// by `parts` (f, pkg.f, owner.f, owner.pkg.f), or null when unknown.
const std::vector<std::vector<Param>>* StoredSignatures(const std::string& owner,
                                                        const std::vector<std::string>& parts);

// The parameter each argument goes to where every overload the call can
// mean agrees on its mode and type (null elsewhere); empty when none fits.
std::vector<const Param*> AgreedParameters(const std::vector<std::vector<Param>>& overloads,
                                           const std::vector<CallArg>& args);

// For the SQL statements a session sends: the call of a stored unit that
// opens at `open` in t, its arguments and the helper each goes through ("" for
// none); false when nothing converts.
bool SqlCallConversions(const tok::Toks& t, int open, int close, const std::string& user, std::vector<CallArg>& args,
                        std::vector<std::string>& helpers);

}  // namespace sandbox::plsql
