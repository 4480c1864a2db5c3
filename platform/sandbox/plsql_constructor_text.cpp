// A schema collection type's constructor given one string literal,
// names('a'), or one NULL, names(NULL), or an object type's of one
// attribute: the server reads a call of a type's name with one untyped
// literal as a cast of that literal to the type (an array or row literal,
// or a NULL collection), not as a call of the constructor. The literal
// typed as the element or attribute is a value the constructor takes.
#include "sandbox/plsql_body.h"

#include "sandbox/constructor_text.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::ConstructorOfOneText(int i, int e, Toks& x, int& last)
{
    int open = Next(i);
    if (open >= e || t_[open].k != K::LParen || (t_[i].k != K::Ident && t_[i].k != K::QIdent))
        return false;
    int close = Match(t_, open);
    std::vector<int> args = SigIndexes(t_, open + 1, close);
    if (args.size() != 1 || (t_[args[0]].k != K::String && !W(args[0], "NULL")))
        return false;
    // A local routine of the name hides the type.
    for (const Scope& sc : scopes_)
        if (sc.routines.count(NameOf(t_[i])))
            return false;
    // A variable of the name is no type either.
    if (FindVar(NameOf(t_[i])))
        return false;
    std::map<std::string, std::string> limits;
    std::string elem = SchemaCollectionType({i}, limits, "");
    if (elem.find('%') != std::string::npos)
        return false;
    std::string base = elem;
    if (!base.empty() && base.back() == ')' && base.find('"') == std::string::npos)
        base.resize(base.rfind('('));
    // An object type of one attribute takes the attribute's type.
    if (base.empty())
        base = ConstructorTextType(session_, ctx_.owner, NameOf(t_[i]));
    if (base.empty())
        return false;
    x.push_back(t_[i]);
    x.push_back(Raw("(("));
    x.push_back(t_[args[0]]);
    x.push_back(Raw(")::" + base + ")"));
    last = close;
    return true;
}

}  // namespace sandbox::plsql
