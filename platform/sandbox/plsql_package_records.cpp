// A package's record variables (of a RECORD type or a %ROWTYPE) live in
// the session like its other state, behind a getter and a setter: a field
// is read from the getter's value, and an assignment to a field changes a
// copy that the setter then stores.
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::PackageRecordField(const std::string& package, const std::string& var, bool sql) const
{
    if (package == ctx_.package && spec_)
        return own_.variables.count(var) || spec_->variables.count(var);
    PackageSpec other;
    if (!FindSpec(ctx_.owner, package, other) || !other.variables.count(var))
        return false;
    return !sql || PackageVariableInSql(package, var);
}

bool BodyTranslator::PackageRecordPath(int b, int e, PackageRecordRef& ref)
{
    std::vector<int> ts = SigIndexes(t_, b, e);
    if (ts.size() < 3 || ts.size() % 2 == 0)
        return false;
    for (size_t k = 0; k < ts.size(); ++k)
        if (k % 2 ? t_[ts[k]].k != K::Dot : t_[ts[k]].k != K::Ident)
            return false;
    std::string first = NameOf(t_[ts[0]]);
    if (FindVar(first) || !BlockLabel(first).empty() || ctx_.trigger)
        return false;
    std::string package, var;
    size_t field_at;
    if (IsPackageVar(first)) {
        package = ctx_.package;
        var = first;
        field_at = 1;
    } else if (ts.size() >= 5 && PackageRecordField(first, NameOf(t_[ts[2]]), false)) {
        package = first;
        var = NameOf(t_[ts[2]]);
        field_at = 3;
    } else {
        return false;
    }
    const PackageSpec* ps = nullptr;
    PackageSpec other;
    if (package == ctx_.package)
        ps = own_.variables.count(var) ? &own_ : spec_;
    else if (FindSpec(ctx_.owner, package, other))
        ps = &other;
    if (!ps || !ps->variables.count(var))
        return false;
    if (ps->constants.count(var))
        Semantic(statement_at_ >= 0 ? statement_at_ : b, ts[0], 363,
                 "expression '" + (field_at == 1 ? var : package + "." + var) + "' cannot be used as an assignment target");
    bool own = package == ctx_.package;
    std::string getter = own ? MemberName(ctx_.owner, package, var) : QuotedName(package + "." + var);
    ref.setter = own ? MemberName(ctx_.owner, package, var + "$SET") : QuotedName(package + "." + var + "$SET");
    ref.copy = QuotedName("PKG$" + package + "$" + var);
    std::string& extras = scopes_.back().extras;
    if (extras.find(" " + ref.copy + " ") == std::string::npos)
        extras += " " + ref.copy + " " + ps->variables.at(var) + ";";
    ref.load = ref.copy + " := " + getter + "();";
    ref.type = ps->variables.at(var);
    ref.attr = NameOf(t_[ts[field_at + 1]]);
    ref.field = ref.copy;
    for (size_t k = field_at; k < ts.size(); ++k)
        ref.field += k % 2 ? "." : QuotedName(NameOf(t_[ts[k]]));
    return true;
}

bool BodyTranslator::PackageRecordAssign(int i, int assign, int semi, Out& o)
{
    PackageRecordRef ref;
    if (!PackageRecordPath(i, assign, ref))
        return false;
    std::string value = Expr(Next(assign), semi);
    // A package's object variable that holds no object takes no attribute
    // (ORA-06530), as a local one does not; a record always has fields.
    o.Put(ref.load + " " + NullElementGuard(ref.type, ref.copy, ref.attr) + ref.field + " := " + value +
          "; PERFORM " + ref.setter + "(" + ref.copy + ");");
    return true;
}

}  // namespace sandbox::plsql
