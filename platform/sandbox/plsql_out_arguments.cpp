#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

// A type without its length or precision: "varchar(2)" -> "varchar".
std::string Unconstrained(const std::string& type)
{
    if (type.empty() || type.back() != ')' || type.front() == '"')
        return type;
    return type.substr(0, type.rfind('('));
}

}  // namespace

bool BodyTranslator::LocalOutArgument(const Param& param, int b, int e, bool head, std::string& through)
{
    through.clear();
    std::vector<int> v = SigIndexes(t_, b, e);
    // A block's bind stands for a variable of its own length: a cast would
    // only make it an expression.
    if (v.size() == 1 && t_[v[0]].k == K::Bind)
        return true;
    auto name = [&](int k) { return t_[k].k == K::Ident || t_[k].k == K::QIdent; };
    // A field of a local record is a variable the call writes too.
    if (v.size() == 3 && name(v[0]) && t_[v[1]].k == K::Dot && name(v[2]) && FindVar(NameOf(t_[v[0]])))
        return true;
    // An element of a collection (`c(i)`, `c(i).f`): the call writes a
    // variable of the element's type, stored into the element after it.
    if (v.size() >= 4 && name(v[0]) && t_[v[1]].k == K::LParen && FindVar(NameOf(t_[v[0]])) &&
        !ElementOf(NameOf(t_[v[0]])).empty())
        return head && ElementArgument(param, b, e, through);
    if (v.size() != 1 || !name(v[0]))
        return false;
    const std::string var = NameOf(t_[v[0]]);
    const Scope* scope = FindVar(var);
    if (!scope || !scope->vars.count(var))
        return false;
    const std::string& var_type = scope->vars.at(var);
    // A %TYPE is the server's to resolve: no cast names its type.
    if (var_type.find('%') != std::string::npos)
        return true;
    // The parameter takes the variable's own constraint in PL/SQL: a value
    // too long or too large for it fails when the call hands it back
    // (ORA-06502). A cast to the unconstrained type would make it an
    // expression the server's call cannot write.
    if (Unconstrained(var_type) == Unconstrained(param.server))
        return true;
    const std::string back = ArgumentConversion(var_type);
    const std::string in = ArgumentConversion(param.server);
    if (!head || back.empty() || in.empty() || back == in)
        return false;
    // Another type (a PLS_INTEGER for an OUT NUMBER): through a variable of
    // the parameter's type, converted as PL/SQL converts it both ways.
    through = "\"O$" + std::to_string(++out_counter_) + "\"";
    DeclareOnce(through, Unconstrained(param.server));
    if (param.mode == "IN/OUT")
        out_before_ += through + " := " + in + "(" + QuotedName(var) + "); ";
    out_after_ += " " + QuotedName(var) + " := " + back + "(" + through + ");";
    return true;
}

bool BodyTranslator::ElementArgument(const Param& param, int b, int e, std::string& through)
{
    std::vector<int> v = SigIndexes(t_, b, e);
    const std::string var = NameOf(t_[v[0]]);
    int close = Match(t_, v[1]);
    std::string after;
    if (!ElementInto(b, e, through, after)) {
        // A collection whose element the server assigns in place.
        if (close != v.back() || !AssocKeyOf(var).empty() || IsPackageVar(var))
            return false;
        through = "\"O$" + std::to_string(++out_counter_) + "\"";
        DeclareOnce(through, Unconstrained(ElementOf(var)));
        after = QuotedName(var) + "[" + Expr(v[1] + 1, close) + "] := " + through + ";";
    }
    // The element is read first, as Oracle finds it (a subscript beyond the
    // count fails before the call); an OUT parameter then starts empty. An
    // index-by table's OUT element need not be there: the call makes it.
    bool read = param.mode == "IN/OUT" || AssocKeyOf(var).empty();
    if (read)
        out_before_ += through + " := " + Expr(b, e) + "; ";
    if (read && param.mode != "IN/OUT")
        out_before_ += through + " := NULL; ";
    out_after_ += " " + after;
    return true;
}

}  // namespace sandbox::plsql
