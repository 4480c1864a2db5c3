// Nested tables as multisets in PL/SQL expressions. The operators and
// conditions themselves are rewritten with the SQL (multiset_operators.cpp);
// what needs the variables' types is here: `=` and `<>` between nested
// tables compare them regardless of order, and the MULTISET operators take
// nested tables only.
#include "sandbox/multiset_operators.h"
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_spec_registry.h"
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

// The "(" that the ")" at `close` closes, or -1.
int OpeningOf(const Toks& t, int close)
{
    int depth = 0;
    for (int k = close; k >= 0; --k) {
        if (t[k].k == K::RParen)
            ++depth;
        else if (t[k].k == K::LParen && --depth == 0)
            return k;
    }
    return -1;
}

}  // namespace

bool BodyTranslator::LocalNestedTableType(const std::string& type, const PackageSpec* package) const
{
    auto nested_in = [](const PackageSpec* ps, const std::string& name) {
        return ps && ps->elements.count(name) && !ps->assoc_keys.count(name) && !ps->limits.count(name);
    };
    size_t dot = type.find('.');
    if (dot != std::string::npos) {
        std::string pkg = type.substr(0, dot), name = type.substr(dot + 1);
        if (name.find('.') != std::string::npos)
            return false;
        if (pkg == ctx_.package)
            return nested_in(&own_, name) || nested_in(spec_, name);
        PackageSpec other;
        return FindSpec(ctx_.owner, pkg, other) && nested_in(&other, name);
    }
    if (package)
        return nested_in(package, type);
    // A type of the unit's blocks or of its package (a schema's nested
    // table is a domain the server module compares as a multiset).
    return !TypeElement(type).empty() && TypeAssocKey(type).empty() &&
           Innermost(type, &Scope::limits, nullptr, &PackageSpec::limits, false).empty();
}

bool BodyTranslator::NestedTableCall(int first, int close) const
{
    std::vector<int> s = SigIndexes(t_, first, close + 1);
    if (s.size() < 3 || !NameTok(t_[s[0]]))
        return false;
    std::string package, name;
    size_t k = 1;
    if (t_[s[1]].k == K::Dot && s.size() >= 5 && NameTok(t_[s[2]])) {
        package = NameOf(t_[s[0]]);
        name = NameOf(t_[s[2]]);
        k = 3;
    } else {
        name = NameOf(t_[s[0]]);
    }
    if (t_[s[k]].k != K::LParen || Match(t_, s[k]) != close)
        return false;
    // A variable's element (or a record's field) is no call.
    if (FindVar(package.empty() ? name : package) || (package.empty() && IsPackageVar(name)))
        return false;
    if (package.empty() || package == ctx_.package) {
        // The unit's own functions: their declared results.
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            auto r = it->returns.find(name);
            if (r != it->returns.end())
                return !r->second.empty() && LocalNestedTableType(r->second, nullptr);
            if (it->routines.count(name))
                return false;
        }
        if (LocalNestedTableType(name, nullptr))
            return true;  // a constructor
        if (package.empty())
            return false;
    }
    const PackageSpec* spec = SpecOf(ctx_.owner, package);
    if (!spec)
        return false;
    if (LocalNestedTableType(name, spec))
        return true;  // pkg.t(...)
    bool nested = false;
    for (const PackageSpec::Member& m : spec->members) {
        if (m.name != name)
            continue;
        size_t r = m.header.rfind(")RETURN ");
        if (m.header.rfind("FUNCTION(", 0) != 0 || r == std::string::npos)
            return false;
        std::string type = m.header.substr(r + 8);
        // A bare type name is the package's own (its specification declares it).
        bool this_one = type.find('.') == std::string::npos ? LocalNestedTableType(type, spec)
                                                            : LocalNestedTableType(type, nullptr);
        if (!this_one)
            return false;  // an overload of another result: left to the server
        nested = true;
    }
    return nested;
}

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
    // f(1) = f(2): calls that give nested tables of the unit's types.
    auto left_call = [&](int close) {
        if (close < b || t_[close].k != K::RParen)
            return false;
        int open = OpeningOf(t_, close), name = open >= b ? PrevSig(t_, open) : -1;
        if (name < b || !NameTok(t_[name]))
            return false;
        int dot = PrevSig(t_, name);
        if (dot >= b && t_[dot].k == K::Dot) {
            int pkg = PrevSig(t_, dot);
            if (pkg < b || !NameTok(t_[pkg]) || (PrevSig(t_, pkg) >= b && t_[PrevSig(t_, pkg)].k == K::Dot))
                return false;
            name = pkg;
        }
        return NestedTableCall(name, close);
    };
    auto right_call = [&](int name) {
        if (name < b || name >= e || !NameTok(t_[name]))
            return false;
        int open = NextSig(t_, name);
        if (open < e && t_[open].k == K::Dot && NextSig(t_, open) < e && NameTok(t_[NextSig(t_, open)]))
            open = NextSig(t_, NextSig(t_, open));
        if (open >= e || t_[open].k != K::LParen)
            return false;
        int close = Match(t_, open);
        int after = NextSig(t_, close);
        // Not when the call's result is subscripted or has a method taken.
        if (close >= e || (after < e && (t_[after].k == K::Dot || t_[after].k == K::LParen)))
            return false;
        return NestedTableCall(name, close);
    };
    if (!nested(PrevSig(t_, i)) && !nested(NextSig(t_, i)) && !left_call(PrevSig(t_, i)) &&
        !right_call(NextSig(t_, i)))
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
