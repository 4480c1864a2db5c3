// PL/SQL compares nested tables for equality only: a VARRAY or an index-by
// table beside `=` or `<>` (another collection, NULL, anything) does not
// compile (PLS-00306), where the server would compare the arrays element
// by element. `IS [NOT] NULL` stays theirs.
#include <string>

#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

bool NameTok(const Tok& k) { return k.k == K::Ident || k.k == K::QIdent; }

}  // namespace

bool BodyTranslator::UncomparableCollection(int first, int last, int b, int e) const
{
    if (first < b || last >= e || !NameTok(t_[last]))
        return false;
    int n = NextSig(t_, last);
    // v(i), v.COUNT: an element or a method's result, no collection.
    if (n < e && (t_[n].k == K::Dot || t_[n].k == K::LParen || (t_[n].k == K::Op && t_[n].text == "%")))
        return false;
    auto kind_of = [](bool assoc, bool limit) { return assoc || limit; };
    if (first == last) {
        std::string u = NameOf(t_[first]);
        if (!FindVar(u) && !IsPackageVar(u))
            return false;
        return !ElementOf(u).empty() && kind_of(!AssocKeyOf(u).empty(), !LimitOf(u).empty());
    }
    // rec.field holding a collection, or pkg.var of another package.
    std::vector<int> s = SigIndexes(t_, first, last + 1);
    if (s.size() != 3 || !NameTok(t_[s[0]]) || t_[s[1]].k != K::Dot)
        return false;
    if (FieldCollectionRef fc; FieldCollectionAt(s[0], e, fc))
        return fc.after == n && kind_of(!fc.type.key.empty(), !fc.type.limit.empty());
    std::string pkg = NameOf(t_[s[0]]), var = NameOf(t_[s[2]]);
    PackageSpec other;
    if (FindVar(pkg) || pkg == ctx_.package || !FindSpec(ctx_.owner, pkg, other) || !other.collection_vars.count(var))
        return false;
    return kind_of(other.assoc_vars.count(var) > 0, other.limits.count(var) > 0);
}

void BodyTranslator::CheckCollectionComparison(int i, int b, int e)
{
    const Tok& k = t_[i];
    if (k.k != K::Op ||
        (k.text != "=" && k.text != "<>" && k.text != "!=" && k.text != "~=" && k.text != "^="))
        return;
    // The left operand: a name, or rec.field / pkg.var (not a longer chain).
    int left_last = PrevSig(t_, i), left = left_last;
    if (left >= b && PrevSig(t_, left) >= b && t_[PrevSig(t_, left)].k == K::Dot) {
        left = PrevSig(t_, PrevSig(t_, left));
        if (PrevSig(t_, left) >= b && t_[PrevSig(t_, left)].k == K::Dot)
            left = -1;
    }
    int right = NextSig(t_, i), right_last = right;
    if (right < e && NextSig(t_, right) < e && t_[NextSig(t_, right)].k == K::Dot)
        right_last = NextSig(t_, NextSig(t_, right));
    if (!UncomparableCollection(left, left_last, b, e) && !UncomparableCollection(right, right_last, b, e))
        return;
    // judgment: Oracle's column is that of the operator's first operand.
    int at = left >= b ? left : i;
    Semantic(statement_at_ >= 0 ? statement_at_ : at, at, 306,
             std::string("wrong number or types of arguments in call to '") + (k.text == "=" ? "=" : "!=") + "'");
}

}  // namespace sandbox::plsql
