// A VARRAY type's constructor given more elements than the type's limit
// fails with ORA-06532 when it runs. The number of elements is the number
// of arguments, so the translator knows it; a schema type's constructor is
// the server's function, whose domain check would name no Oracle error.
#include <string>

#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::OverLimit(const std::string& limit, int open, int close) const
{
    return !limit.empty() && limit.size() < 10 && limit.find_first_not_of("0123456789") == std::string::npos &&
           HasSig(t_, open + 1, close) && SplitCommas(t_, open + 1, close).size() > std::stoul(limit);
}

bool BodyTranslator::SchemaVarrayOverLimit(int i, int e, Toks& x, int& last)
{
    int open = Next(i);
    if (open >= e || t_[open].k != K::LParen || !IsNameTok(t_[i]) || FindVar(NameOf(t_[i])))
        return false;
    for (const Scope& sc : scopes_)
        if (sc.routines.count(NameOf(t_[i])))
            return false;
    std::map<std::string, std::string> limits;
    if (SchemaCollectionType({i}, limits, "").empty() || !limits.count("") || !OverLimit(limits.at(""), open, Match(t_, open)))
        return false;
    x.push_back(Raw(std::string(kVarrayOverLimit) + "NULL::" + QuotedName(ctx_.owner) + "." + QuotedName(NameOf(t_[i])) +
                        " END)",
                    t_[i].pos));
    last = Match(t_, open);
    return true;
}

}  // namespace sandbox::plsql
