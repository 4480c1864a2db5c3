// Nested tables as multisets in PL/SQL expressions. The operators and
// conditions themselves are rewritten with the SQL (multiset_operators.cpp);
// what needs the variables' types is here: `=` and `<>` between nested
// tables compare them regardless of order, and the MULTISET operators take
// nested tables only.
#include "sandbox/multiset_operators.h"
#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

bool NameTok(const Tok& k) { return k.k == K::Ident || k.k == K::QIdent; }

// 'N' nested table, 'V' VARRAY, 'I' index-by table, 0 for anything else.
char CollectionKind(bool assoc, bool limit, bool element)
{
    return assoc ? 'I' : !element ? 0 : limit ? 'V' : 'N';
}

}  // namespace

std::string BodyTranslator::MultisetComparison(int i, int b, int e) const
{
    const Tok& k = t_[i];
    if (k.k != K::Op)
        return "";
    bool equal = k.text == "=";
    if (!equal && k.text != "<>" && k.text != "!=" && k.text != "~=" && k.text != "^=")
        return "";
    auto nested = [&](int v) {
        if (v < b || v >= e || !NameTok(t_[v]))
            return false;
        int p = PrevSig(t_, v), n = NextSig(t_, v);
        if (n < e && (t_[n].k == K::Dot || t_[n].k == K::LParen))
            return false;
        if (p >= b && t_[p].k == K::Dot) {
            // rec.field: a record's nested table.
            FieldCollectionRef fc;
            int r = PrevSig(t_, p);
            return r >= b && !(PrevSig(t_, r) >= b && t_[PrevSig(t_, r)].k == K::Dot) && FieldCollectionAt(r, e, fc) &&
                   fc.after == n && CollectionKind(!fc.type.key.empty(), !fc.type.limit.empty(), true) == 'N';
        }
        std::string u = NameOf(t_[v]);
        if (!FindVar(u) && !IsPackageVar(u))
            return false;
        return CollectionKind(!AssocKeyOf(u).empty(), !LimitOf(u).empty(), !ElementOf(u).empty()) == 'N';
    };
    if (!nested(PrevSig(t_, i)) && !nested(NextSig(t_, i)))
        return "";
    return equal ? kMultisetEqual : kMultisetNotEqual;
}

bool BodyTranslator::MultisetWord(int i) const
{
    auto is = [&](int at) {
        int p = PrevSig(t_, at);
        return W(p, "IS") || (W(p, "NOT") && W(PrevSig(t_, p), "IS"));
    };
    if (W(i, "A"))
        return is(i) && W(Next(i), "SET");
    if (W(i, "SET"))
        return W(PrevSig(t_, i), "A") && is(PrevSig(t_, i));
    return false;
}

bool BodyTranslator::MultisetOperand(int i) const
{
    int p = PrevSig(t_, i), n = Next(i);
    // Before: a MULTISET operator's words, MEMBER [OF], SUBMULTISET [OF],
    // CARDINALITY( or SET(.
    if (W(p, "OF"))
        p = PrevSig(t_, p);
    if (W(p, "ALL") || W(p, "DISTINCT"))
        p = PrevSig(t_, p);
    if (W(p, "UNION") || W(p, "INTERSECT") || W(p, "EXCEPT"))
        return W(PrevSig(t_, p), "MULTISET");
    if (W(p, "MEMBER") || W(p, "SUBMULTISET"))
        return true;
    if (p >= 0 && t_[p].k == K::LParen && n < static_cast<int>(t_.size()) && t_[n].k == K::RParen) {
        int f = PrevSig(t_, p);
        if ((W(f, "CARDINALITY") || W(f, "SET")) && !(PrevSig(t_, f) >= 0 && t_[PrevSig(t_, f)].k == K::Dot))
            return true;
    }
    // After: MULTISET, [NOT] SUBMULTISET, IS [NOT] A SET, IS [NOT] EMPTY.
    if (W(n, "MULTISET") || W(n, "SUBMULTISET") || (W(n, "NOT") && W(Next(n), "SUBMULTISET")))
        return true;
    if (W(n, "IS")) {
        int q = Next(n);
        if (W(q, "NOT"))
            q = Next(q);
        return W(q, "EMPTY") || (W(q, "A") && W(Next(q), "SET"));
    }
    return false;
}

void BodyTranslator::CheckMultisetOperands(int i, int b, int e)
{
    if (!W(i, "MULTISET"))
        return;
    int w = Next(i);
    const char* op = W(w, "UNION") ? "UNION" : W(w, "INTERSECT") ? "INTERSECT" : W(w, "EXCEPT") ? "EXCEPT" : nullptr;
    if (!op)
        return;
    int q = Next(w);
    bool distinct = W(q, "DISTINCT");
    int right = distinct || W(q, "ALL") ? Next(q) : q;
    for (int v : {PrevSig(t_, i), right}) {
        if (v < b || v >= e || !NameTok(t_[v]))
            continue;
        int p = PrevSig(t_, v), n = NextSig(t_, v);
        if ((p >= b && t_[p].k == K::Dot) || (n < e && (t_[n].k == K::Dot || t_[n].k == K::LParen)))
            continue;
        std::string u = NameOf(t_[v]);
        if (!FindVar(u) && !IsPackageVar(u))
            continue;
        char kind = CollectionKind(!AssocKeyOf(u).empty(), !LimitOf(u).empty(), !ElementOf(u).empty());
        if (kind == 'V' || kind == 'I')
            // judgment: Oracle names the operator's internal function.
            Semantic(
                statement_at_ >= 0 ? statement_at_ : b, i, 306,
                std::string("wrong number or types of arguments in call to 'MULTISET_") + op +
                    (distinct ? "_DISTINCT'" : "_ALL'"));
    }
}

}  // namespace sandbox::plsql
