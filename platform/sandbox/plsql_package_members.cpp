// A package's body may declare subprograms, variables and cursors of its
// own; other units and blocks see only what the package header declares.
// The server knows every member by name, so without this check a block
// could call a private subprogram and get an answer where Oracle refuses.
#include "sandbox/builtin_specs.h"
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_spec_registry.h"
#include "sandbox/plsql_translator.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

bool NameTok(const Tok& k) { return k.k == K::Ident || k.k == K::QIdent; }

// Whether the header declares `member` in any of its kinds.
bool Declares(const PackageSpec& s, const std::string& member)
{
    return s.functions.count(member) || s.variables.count(member) || s.types.count(member) ||
           s.elements.count(member) || s.assoc_keys.count(member) || s.collection_vars.count(member) ||
           s.assoc_vars.count(member) || s.cursors.count(member) || s.out_functions.count(member) ||
           s.exception_codes.count(member) || s.exceptions.count(member) || s.constants.count(member) ||
           s.limits.count(member);
}

}  // namespace

bool HiddenPackageMember(const std::string& owner, const std::string& package, const std::string& member)
{
    if (IsBuiltinSpecPackage(package))
        return false;
    const PackageSpec* spec = SpecOf(owner, package);
    // Only a package's header: an object type has attributes and methods, a
    // stored function keeps a specification of its own name.
    return spec && spec->attributes.empty() && spec->methods.empty() && !spec->functions.count(package) &&
           !spec->out_functions.count(package) && !Declares(*spec, member);
}

namespace {

// [i] . [m] ( : a call of pkg.member, whose pkg is no alias the statement
// gives a FROM item (alias.method(...) of an object column).
bool MemberCallAt(const Toks& t, int b, int e, int i, int& m)
{
    if (!NameTok(t[i]))
        return false;
    int p = PrevSig(t, i), dot = NextSig(t, i);
    if ((p >= b && t[p].k == K::Dot) || dot >= e || t[dot].k != K::Dot)
        return false;
    m = NextSig(t, dot);
    if (m >= e || !NameTok(t[m]))
        return false;
    int after = NextSig(t, m);
    if (after >= e || t[after].k != K::LParen)
        return false;
    const std::string name = NameOf(t[i]);
    for (int q = b; q < e; ++q)
        if (q != i && NameTok(t[q]) && NameOf(t[q]) == name && !(NextSig(t, q) < e && t[NextSig(t, q)].k == K::Dot))
            return false;
    return true;
}

}  // namespace

std::string HiddenMemberCall(const Toks& t, const std::string& owner, int& at)
{
    int e = static_cast<int>(t.size());
    for (int i = 0; i < e; ++i) {
        int m = -1;
        if (!MemberCallAt(t, 0, e, i, m))
            continue;
        std::string pkg = NameOf(t[i]), member = NameOf(t[m]);
        // Oracle's own packages are not asked for (each look-up is a query).
        if (pkg == "SYS" || pkg == "PUBLIC" || pkg == owner || pkg.rfind("DBMS_", 0) == 0 ||
            pkg.rfind("UTL_", 0) == 0 || !HiddenPackageMember(owner, pkg, member))
            continue;
        at = t[i].pos;
        return "\"" + pkg + "\".\"" + member + "\"";
    }
    return "";
}

void BodyTranslator::CheckPackageMembers(int b, int e, bool sql)
{
    for (int i = b; i < e; ++i) {
        if (!NameTok(t_[i]))
            continue;
        int p = PrevSig(t_, i), dot = NextSig(t_, i);
        if ((p >= 0 && t_[p].k == K::Dot) || dot >= e || t_[dot].k != K::Dot)
            continue;
        int m = NextSig(t_, dot);
        if (m >= e || !NameTok(t_[m]))
            continue;
        const std::string pkg = NameOf(t_[i]), member = NameOf(t_[m]);
        // Names a block sees before a package's: its own variables and
        // records, labels, SQL%..., the package being compiled.
        if (pkg == ctx_.package || pkg == ctx_.unit || pkg == "SQL" || FindVar(pkg) || !BlockLabel(pkg).empty())
            continue;
        // In SQL only a call is surely a member: alias.column is the rule.
        int called = -1;
        if (sql && !MemberCallAt(t_, b, e, i, called))
            continue;
        if (!HiddenPackageMember(ctx_.owner, pkg, member))
            continue;
        int stmt = statement_at_ >= 0 ? statement_at_ : i;
        if (sql) {
            if (SyntaxFailed())
                throw Abort{};
            Note(i, 0, "PL/SQL: ORA-00904: \"" + pkg + "\".\"" + member + "\": invalid identifier");
            Refuse(stmt, 0, "PL/SQL: SQL Statement ignored");
        }
        // Oracle puts a component's error where the dotted name begins.
        Semantic(stmt, i, 302, "component '" + member + "' must be declared");
    }
}

}  // namespace sandbox::plsql
