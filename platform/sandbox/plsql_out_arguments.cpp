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

// A scalar's type: a server type written without quotes (numeric(5,2),
// timestamp(3) with time zone) or one of the personality's scalar domains.
bool ScalarType(const std::string& type)
{
    if (type.find("[]") != std::string::npos)
        return false;
    if (type.find('"') == std::string::npos)
        return !type.empty();
    static const char* const domains[] = {"\"SYS\".\"RAW", "\"SYS\".\"LONG", "\"SYS\".\"INTEGER\"",
                                          "\"SYS\".\"FLOAT\"", "\"SYS\".\"NCLOB\"", "\"SYS\".\"INTERVAL "};
    for (const char* d : domains)
        if (type.rfind(d, 0) == 0)
            return true;
    return false;
}

// A type without the lengths and precisions a variable of it may carry
// ("timestamp(3) with time zone" -> "timestamp with time zone"); a domain
// stays whole, its size is part of its name.
std::string WithoutSizes(const std::string& type)
{
    if (type.find('"') != std::string::npos)
        return type;
    std::string out;
    for (size_t i = 0; i < type.size(); ++i) {
        if (type[i] == '(') {
            size_t close = type.find(')', i);
            if (close != std::string::npos && type.find_first_not_of("0123456789, ", i + 1) == close) {
                i = close;
                continue;
            }
        }
        out += type[i];
    }
    return out;
}

}  // namespace

bool NeedsParameterTypedVariable(const std::string& var_type, const std::string& param_type)
{
    if (!ScalarType(param_type) || var_type.find("%ROWTYPE") != std::string::npos)
        return false;
    // Values of other kinds (a PLS_INTEGER for a NUMBER) are converted on their way instead.
    const std::string back = ArgumentConversion(var_type), in = ArgumentConversion(param_type);
    if (!back.empty() && !in.empty() && back != in)
        return false;
    // t.c%TYPE, v%TYPE: the server's to resolve, a variable of the parameter's type always takes the value.
    if (var_type.size() > 5 && var_type.compare(var_type.size() - 5, 5, "%TYPE") == 0)
        return true;
    return ScalarType(var_type) && WithoutSizes(var_type) != WithoutSizes(param_type);
}

bool BodyTranslator::ParameterTypedArgument(const Param& param, int b, int e, std::string& through)
{
    std::vector<int> v = SigIndexes(t_, b, e);
    auto name = [&](int k) { return t_[k].k == K::Ident || t_[k].k == K::QIdent; };
    if ((v.size() != 1 && v.size() != 3) || !name(v[0]) || (v.size() == 3 && (t_[v[1]].k != K::Dot || !name(v[2]))))
        return false;
    const std::string var = NameOf(t_[v[0]]);
    const Scope* scope = FindVar(var);
    if (!scope || !scope->vars.count(var))
        return false;
    // a variable, or a field of a local record
    const std::string type = v.size() == 1 ? scope->vars.at(var) : FieldType(scope->vars.at(var), NameOf(t_[v[2]]));
    if (type.empty() || !NeedsParameterTypedVariable(type, param.server))
        return false;
    const std::string target = v.size() == 1 ? QuotedName(var) : Expr(b, e);
    through = "\"O$" + std::to_string(++out_counter_) + "\"";
    DeclareOnce(through, Unconstrained(param.server));
    if (param.mode == "IN/OUT")
        out_before_ += through + " := " + target + "; ";
    out_after_ += " " + target + " := " + through + ";";
    return true;
}

bool BodyTranslator::LocalOutArgument(const Param& param, int b, int e, bool head, std::string& through)
{
    through.clear();
    std::vector<int> v = SigIndexes(t_, b, e);
    // A block's bind stands for a variable of its own length: a cast would
    // only make it an expression.
    if (v.size() == 1 && t_[v[0]].k == K::Bind)
        return true;
    if (head && ParameterTypedArgument(param, b, e, through))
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
    if (!ElementInto(b, e, through, after, param.server)) {
        // A collection whose element the server assigns in place.
        if (close != v.back() || !AssocKeyOf(var).empty() || IsPackageVar(var))
            return false;
        through = "\"O$" + std::to_string(++out_counter_) + "\"";
        // (an element of a type of its own, RAW(20), takes the parameter's)
        DeclareOnce(through, NeedsParameterTypedVariable(ElementOf(var), param.server) ? Unconstrained(param.server)
                                                                                       : Unconstrained(ElementOf(var)));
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
