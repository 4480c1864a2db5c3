// owner.type(...) of a nested table or VARRAY type made by CREATE TYPE: the
// constructor is the owner's routine of the type's name, which another user
// reaches with EXECUTE on the type (a package member would be "OWNER.TYPE").
// One string literal or NULL is typed as the element: the server reads a
// type's name applied to one untyped literal as a cast of the whole array's
// text.
#include "sandbox/constructor_text.h"
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_spec_registry.h"
#include "sandbox/plsql_translator.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::OwnerCollectionConstructor(int i, int e, Toks& x, int& last)
{
    if (!IsNameTok(t_[i]))
        return false;
    int dot = Next(i), type = dot < e ? Next(dot) : e, open = type < e ? Next(type) : e;
    if (open >= e || t_[dot].k != K::Dot || !IsNameTok(t_[type]) || t_[open].k != K::LParen)
        return false;
    int p = PrevSig(t_, i);
    if (p >= 0 && t_[p].k == K::Dot)
        return false;
    const std::string owner = NameOf(t_[i]), name = NameOf(t_[type]);
    // A variable, a package of the unit's owner or the unit's own package
    // of that name comes first.
    PackageSpec mine;
    if (owner == "SYS" || owner == "PUBLIC" || owner == ctx_.package || FindVar(owner) ||
        FindSpec(ctx_.owner, owner, mine) || !IsSchemaCollectionType(owner, name))
        return false;
    x.push_back(Raw(QuotedName(owner) + "." + QuotedName(name), t_[i].pos));
    last = type;
    int close = Match(t_, open);
    std::vector<int> args = SigIndexes(t_, open + 1, close);
    if (close >= e || args.size() != 1 || (t_[args[0]].k != K::String && !W(args[0], "NULL")))
        return true;
    const std::string elem = ConstructorTextType(session_, owner, name);
    if (elem.empty())
        return true;
    x.push_back(Raw("(("));
    x.push_back(t_[args[0]]);
    x.push_back(Raw(")::" + elem + ")"));
    last = close;
    return true;
}

}  // namespace sandbox::plsql
