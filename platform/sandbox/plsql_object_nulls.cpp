// An object variable that holds no object (declared without a value, or
// set to NULL) is atomically NULL. PL/SQL reads its attributes as NULL, but
// setting one is ORA-06530 (the server would make an object of it) and
// calling a member method on it ORA-30625 (the server would run the method
// with a NULL SELF). The server tells such a variable from an object whose
// attributes are all NULL by IS NOT DISTINCT FROM NULL.
#include <algorithm>
#include <string>

#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

std::string NoObject(const std::string& var)
{
    return QuotedName(var) + " IS NOT DISTINCT FROM NULL";
}

std::string RaiseNamed(const char* name)
{
    return RaisePredefined(*FindPredefined(name));
}

// Whether a server type is a schema's object type (named "T" or "O"."T";
// a unit's record types are "O"."UNIT.T", collections end in []).
bool SchemaTypeName(const std::string& server)
{
    size_t quotes = 0;
    for (char c : server) {
        if (c == '"')
            ++quotes;
        else if ((quotes % 2 == 1 && (c == '.' || c == '$')) || (quotes % 2 == 0 && c != '.'))
            return false;
    }
    return quotes == 2 || quotes == 4;
}

}  // namespace

bool BodyTranslator::ObjectVariable(const std::string& var, std::string& owner, std::string& type,
                                    PackageSpec& spec) const
{
    if (var == "SELF" || !FindVar(var))
        return false;
    methods_optional_ = true;
    bool object = ObjectTypeOf(var, owner, type, spec);
    methods_optional_ = false;
    if (object || !session_.table_columns)
        return object;
    // A type without methods is no unit: the server's composite type tells
    // its attributes. Only a schema's type is named "T" or "O"."T" (a
    // unit's record types are "O"."UNIT.T", collections end in []).
    const std::string& server = FindVar(var)->vars.at(var);
    if (!SchemaTypeName(server))
        return false;
    spec.attributes = session_.table_columns(server);
    return !spec.attributes.empty();
}

std::string BodyTranslator::NullObjectTarget(int i, int assign)
{
    std::vector<int> ts = SigIndexes(t_, i, assign);
    // c(i).attr := ...: an element of a collection of objects that holds no
    // object (a NULL in the constructor, EXTEND) takes no attribute either.
    if (ts.size() >= 4 && (t_[ts[0]].k == K::Ident || t_[ts[0]].k == K::QIdent) && t_[ts[1]].k == K::LParen &&
        FindVar(NameOf(t_[ts[0]]))) {
        int close = Match(t_, ts[1]);
        int dot = NextSig(t_, close);
        int attr = dot < assign ? NextSig(t_, dot) : assign;
        const std::string var = NameOf(t_[ts[0]]);
        if (close < assign && dot < assign && t_[dot].k == K::Dot && attr < assign &&
            (t_[attr].k == K::Ident || t_[attr].k == K::QIdent) && AssocKeyOf(var).empty())
            return NullElementGuard(ElementOf(var), Expr(ts[0], close + 1), NameOf(t_[attr]));
        return "";
    }
    if (ts.size() < 3 || (t_[ts[0]].k != K::Ident && t_[ts[0]].k != K::QIdent) || t_[ts[1]].k != K::Dot ||
        (t_[ts[2]].k != K::Ident && t_[ts[2]].k != K::QIdent))
        return "";
    std::string owner, type;
    PackageSpec spec;
    const std::string var = NameOf(t_[ts[0]]);
    if (!ObjectVariable(var, owner, type, spec) ||
        std::find(spec.attributes.begin(), spec.attributes.end(), NameOf(t_[ts[2]])) == spec.attributes.end())
        return "";
    return "IF " + NoObject(var) + " THEN " + RaiseNamed("ACCESS_INTO_NULL") + " END IF; ";
}

std::string BodyTranslator::NullElementGuard(const std::string& elem, const std::string& element,
                                            const std::string& attr) const
{
    if (!SchemaTypeName(elem))
        return "";
    // A type that is a unit (it has methods) is known by its specification;
    // another by the server's composite type.
    std::vector<std::string> attributes;
    const size_t dot = elem.find("\".\"");
    PackageSpec spec;
    if (FindSpec(dot == std::string::npos ? ctx_.owner : elem.substr(1, dot - 1),
                 elem.substr(dot == std::string::npos ? 1 : dot + 3,
                             elem.size() - (dot == std::string::npos ? 2 : dot + 4)),
                 spec))
        attributes = spec.attributes;
    if (attributes.empty() && session_.table_columns)
        attributes = session_.table_columns(elem);
    if (std::find(attributes.begin(), attributes.end(), attr) == attributes.end())
        return "";
    // A table's row type has the same columns, but an element of
    // t%ROWTYPE is a record, never atomically NULL: EXTEND's new element
    // takes fields. Which of the two the name is, the server tells.
    return "IF (" + element + ") IS NOT DISTINCT FROM NULL AND \"SYS\".plsql$is_object_type(" + SqlLiteral(elem) +
           ") THEN " + RaiseNamed("ACCESS_INTO_NULL") + " END IF; ";
}

std::string BodyTranslator::NullSelfCall(int i, int semi)
{
    std::vector<int> ts = SigIndexes(t_, i, semi);
    if (ts.size() < 3 || (t_[ts[0]].k != K::Ident && t_[ts[0]].k != K::QIdent) || t_[ts[1]].k != K::Dot ||
        t_[ts[2]].k != K::Ident)
        return "";
    std::string owner, type;
    PackageSpec spec;
    const std::string var = NameOf(t_[ts[0]]), method = NameOf(t_[ts[2]]);
    if (!ObjectVariable(var, owner, type, spec) || !spec.methods.count(method) || spec.methods.at(method) != "MEMBER")
        return "";
    return "IF " + NoObject(var) + " THEN " + RaiseNamed("SELF_IS_NULL") + " END IF; ";
}

std::string BodyTranslator::SelfArgument(int at, const std::string& var)
{
    // The call statement's own object is tested before it (a procedure's
    // SELF is IN OUT: the argument must stay the variable itself).
    if (at == self_in_place_)
        return QuotedName(var);
    return "\"SYS\".plsql$self(" + QuotedName(var) + ")";
}

bool BodyTranslator::ObjectNullTest(int i, int e, Toks& x, int& last)
{
    int is = NextSig(t_, i);
    if (is >= e || !Is(t_, is, "IS"))
        return false;
    int word = NextSig(t_, is);
    bool negated = word < e && Is(t_, word, "NOT");
    int null = negated ? NextSig(t_, word) : word;
    std::string owner, type;
    PackageSpec spec;
    if (null >= e || !Is(t_, null, "NULL") || !ObjectVariable(NameOf(t_[i]), owner, type, spec))
        return false;
    // An object whose attributes are all NULL is no NULL object.
    x.push_back(t_[i]);
    x.push_back(Raw(negated ? " IS DISTINCT FROM NULL" : " IS NOT DISTINCT FROM NULL", t_[is].pos));
    last = null;
    return true;
}

}  // namespace sandbox::plsql
