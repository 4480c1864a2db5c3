// PL/SQL does the arithmetic of PLS_INTEGER values in 32 bits: a sum,
// difference or product of two of them (variables, or integer literals,
// which PL/SQL takes for PLS_INTEGER) beyond -2^31..2^31-1 is ORA-01426,
// also when the result goes into a NUMBER. When every operand is a
// SIMPLE_INTEGER (or a literal beside one) the result wraps around instead.
// The server's operators would widen both to 64 bits (integer literals of
// SQL are NUMBERs), so the translator writes these operations itself: the
// server's own 32-bit operator, or a wrap of the 64-bit result, each in
// parentheses of its own so that the named operator's lower precedence
// changes nothing.
//
// Only operations whose operands are plain: a variable of the block or of a
// package, a field of a record type of the unit, a collection's element, a
// call of a function whose result type the translator knows (a local one, a
// package's, a standalone one by its stored heading) or a literal, or an
// operation of this kind bound tighter. Anything else keeps Oracle's NUMBER
// arithmetic.
#include <algorithm>
#include <cstdlib>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

enum class Kind { None, Pls, Simple, Literal };

// The kind of a value of the Oracle type `oracle` (PLS_INTEGER, one of its
// subtypes, SIMPLE_INTEGER), None for any other.
Kind OfOracleType(const std::string& oracle)
{
    const std::string u = Upper(oracle);
    if (u == "SIMPLE_INTEGER")
        return Kind::Simple;
    for (const char* name : {"PLS_INTEGER", "BINARY_INTEGER", "NATURAL", "NATURALN", "POSITIVE", "POSITIVEN", "SIGNTYPE"})
        if (u == name)
            return Kind::Pls;
    return Kind::None;
}

// The same of a server type.
Kind OfServerType(const std::string& type)
{
    return type == "integer" ? Kind::Pls : type == "int4" ? Kind::Simple : Kind::None;
}

// The result kind of the package function `name` that `spec` declares:
// the one all its overloads agree on.
Kind PackageFunctionKind(const PackageSpec& spec, const std::string& name)
{
    Kind kind = Kind::None;
    bool found = false;
    for (const PackageSpec::Member& m : spec.members) {
        if (m.name != name)
            continue;
        const size_t r = m.header.rfind(")RETURN ");
        const Kind k = m.header.compare(0, 9, "FUNCTION(") == 0 && r != std::string::npos
                           ? OfOracleType(m.header.substr(r + 8))
                           : Kind::None;
        if (found && k != kind)
            return Kind::None;
        kind = k;
        found = true;
    }
    return kind;
}

// The kind of an operation on two operands of these kinds.
Kind Combined(Kind a, Kind b)
{
    if (a == Kind::Pls || b == Kind::Pls)
        return Kind::Pls;
    if (a == Kind::Simple || b == Kind::Simple)
        return Kind::Simple;
    return Kind::Pls;  // two literals
}

bool OpIs(const Toks& t, int i, const char* op)
{
    return i >= 0 && i < static_cast<int>(t.size()) && t[i].k == K::Op && t[i].text == op;
}

bool Comparison(const Tok& k)
{
    static const char* const ops[] = {":=", "=>", "=", "<>", "!=", "^=", "~=", "<", ">", "<=", ">="};
    if (k.k != K::Op)
        return false;
    for (const char* op : ops)
        if (k.text == op)
            return true;
    return false;
}

// Whether what stands before an operand starting at `first` lets the
// operation at `level` (1: + -, 2: *) take it as its left operand.
bool LeftOpen(const Toks& t, int before, int b, int level)
{
    if (before < b)
        return true;
    const Tok& k = t[before];
    if (k.k == K::LParen || k.k == K::Comma || k.k == K::Ident || Comparison(k))
        return true;
    return level == 2 && (OpIs(t, before, "+") || OpIs(t, before, "-") || OpIs(t, before, "||"));
}

// Whether what follows a right operand ending at `last` lets the operation
// at `level` end there.
bool RightClosed(const Toks& t, int after, int e, int level)
{
    if (after >= e)
        return true;
    const Tok& k = t[after];
    if (k.k == K::RParen || k.k == K::Comma || k.k == K::Semi || k.k == K::Ident || Comparison(k))
        return true;
    if (OpIs(t, after, "+") || OpIs(t, after, "-") || OpIs(t, after, "||"))
        return true;
    return level == 2 && (OpIs(t, after, "*") || OpIs(t, after, "/"));
}

}  // namespace

BodyTranslator::IntegerPlan BodyTranslator::PlanIntegerArithmetic(int b, int e) const
{
    IntegerPlan plan;
    const std::vector<int> s = SigIndexes(t_, b, e);
    const int n = static_cast<int>(s.size());
    bool any = false;
    for (int j = 1; j + 1 < n && !any; ++j)
        any = OpIs(t_, s[j], "+") || OpIs(t_, s[j], "-") || OpIs(t_, s[j], "*");
    if (!any)
        return plan;

    // The kind of a field of a record type the server keeps (a package's),
    // by the type's attributes.
    auto stored_field_kind = [&](const std::string& record_type, const std::string& field) {
        if (!session_.column_type || record_type.empty())
            return Kind::None;
        return OfServerType(session_.column_type(record_type, field));
    };
    // The kind of a name standing alone (`a`, first == last) or qualified
    // (`a.b`, first + 2 == last; a package's record `pkg.r.f`, first + 4 ==
    // last), called when `call`.
    auto name_kind = [&](int first, int last, bool call) {
        const std::string a = NameOf(t_[s[first]]);
        const Scope* sc = FindVar(a);
        if (first + 4 == last) {
            if (call || sc)
                return Kind::None;
            const std::string var = NameOf(t_[s[first + 2]]);
            PackageSpec other;
            const PackageSpec* ps =
                a == ctx_.package && spec_ ? spec_ : FindSpec(ctx_.owner, a, other) ? &other : nullptr;
            if (!ps || !ps->variables.count(var))
                return Kind::None;
            return stored_field_kind(ps->variables.at(var), NameOf(t_[s[last]]));
        }
        if (first == last) {
            // A variable called is a collection's element.
            for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
                if (it->vars.count(a))
                    return OfServerType(call ? ElementOf(a) : it->vars.at(a));
                if (it->returns.count(a))
                    return OfOracleType(it->returns.at(a));
            }
            if (!ctx_.package.empty()) {
                for (const PackageSpec* ps : {&own_, spec_}) {
                    if (ps && ps->variables.count(a))
                        return OfServerType(call ? ElementOf(a) : ps->variables.at(a));
                }
                if (spec_ && spec_->functions.count(a))
                    return PackageFunctionKind(*spec_, a);
            }
            // A standalone function: its stored heading gives its result.
            PackageSpec unit;
            if (call && FindSpec(ctx_.owner, a, unit) && unit.functions.count(a))
                return PackageFunctionKind(unit, a);
            return Kind::None;
        }
        const std::string b = NameOf(t_[s[last]]);
        if (sc) {
            // a record's field
            const std::string& type = sc->vars.at(a);
            for (auto it = scopes_.rbegin(); it != scopes_.rend() && !call; ++it) {
                auto f = it->fields.find(type);
                if (f != it->fields.end())
                    return f->second.count(b) ? OfServerType(f->second.at(b)) : Kind::None;
            }
            return Kind::None;
        }
        // a field of a record variable of the unit's own package
        if (!ctx_.package.empty() && !call) {
            for (const PackageSpec* own : {&own_, spec_})
                if (own && own->variables.count(a))
                    return stored_field_kind(own->variables.at(a), b);
        }
        PackageSpec other;
        const PackageSpec* ps = a == ctx_.package && spec_ ? spec_ : FindSpec(ctx_.owner, a, other) ? &other : nullptr;
        if (!ps)
            return Kind::None;
        if (ps->variables.count(b))
            return call ? Kind::None : OfServerType(ps->variables.at(b));
        return PackageFunctionKind(*ps, b);
    };
    auto is_name = [&](int j) { return j >= 0 && j < n && (t_[s[j]].k == K::Ident || t_[s[j]].k == K::QIdent); };
    auto is_dot = [&](int j) { return j >= 0 && j < n && t_[s[j]].k == K::Dot; };
    // Where the name that ends at `last` starts: `a`, `a.b` or `a.b.c`; -1
    // for a longer name.
    auto name_start = [&](int last) {
        if (!is_name(last))
            return -1;
        int first = last;
        for (int k = 0; k < 2 && is_dot(first - 1) && is_name(first - 2); ++k)
            first -= 2;
        return is_dot(first - 1) ? -1 : first;
    };

    auto operand = [&](int j) {
        const Tok& k = t_[s[j]];
        const int next = j + 1 < n ? s[j + 1] : e;
        if (k.k == K::Number) {
            if (k.text.find_first_not_of("0123456789") != std::string::npos || k.text.size() > 10)
                return Kind::None;
            return std::strtoll(k.text.c_str(), nullptr, 10) <= 2147483647LL ? Kind::Literal : Kind::None;
        }
        if (k.k != K::Ident && k.k != K::QIdent)
            return Kind::None;
        if (j > 0 && t_[s[j - 1]].k == K::Dot)
            return Kind::None;
        if (next < e && (t_[next].k == K::Dot || t_[next].k == K::LParen || OpIs(t_, next, "%")))
            return Kind::None;
        return name_kind(j, j, false);
    };

    // Operations planned so far, by their position in s: the one whose
    // operands span [first, last], found by either end.
    struct Group {
        int first = -1, last = -1;
        Kind kind = Kind::None;
    };
    std::vector<Group> ending(n), starting(n);
    std::map<int, std::string> opens;  // by position in s: outermost first
    std::vector<int> closes(n, 0);

    // Parentheses: each one's partner, and how deep each position stands
    // (a parenthesis itself at the depth outside it).
    std::vector<int> partner(n, -1), depth(n, 0);
    std::vector<std::pair<int, int>> pairs;  // (depth, open)
    {
        std::vector<int> open;
        for (int j = 0; j < n; ++j) {
            const K k = t_[s[j]].k;
            if (k == K::RParen && !open.empty()) {
                partner[j] = open.back();
                partner[open.back()] = j;
                open.pop_back();
            }
            depth[j] = static_cast<int>(open.size());
            if (k == K::LParen) {
                pairs.push_back({depth[j], j});
                open.push_back(j);
            }
        }
    }
    // A parenthesised operation planned whole is an operand too; a call's
    // or a list's parentheses are not.
    auto parenthesised = [&](int open) {
        const int close = open >= 0 ? partner[open] : -1;
        if (close < 0 || starting[open + 1].first != open + 1 || starting[open + 1].last != close - 1)
            return Group{};
        if (open > 0 && (t_[s[open - 1]].k == K::Ident || t_[s[open - 1]].k == K::QIdent)) {
            static const char* const words[] = {"RETURN", "THEN", "ELSE", "WHEN", "AND", "OR", "NOT", "IF", "ELSIF", "WHILE"};
            bool word = false;
            for (const char* w : words)
                word = word || Is(t_, s[open - 1], w);
            if (!word)
                return Group{};
        }
        return Group{open, close, starting[open + 1].kind};
    };
    // A call `f(...)` or `p.f(...)` whose arguments end at `close`.
    auto call_ending = [&](int close) {
        const int open = partner[close];
        const int first = open > 0 ? name_start(open - 1) : -1;
        if (first < 0)
            return Group{};
        return Group{first, close, name_kind(first, open - 1, true)};
    };
    auto left_of = [&](int j) {
        if (ending[j - 1].first >= 0)
            return ending[j - 1];
        if (t_[s[j - 1]].k == K::RParen) {
            const Group g = partner[j - 1] >= 0 ? parenthesised(partner[j - 1]) : Group{};
            return g.first >= 0 || partner[j - 1] < 0 ? g : call_ending(j - 1);
        }
        if (const int first = name_start(j - 1); first >= 0 && first < j - 1)
            return Group{first, j - 1, name_kind(first, j - 1, false)};
        return Group{j - 1, j - 1, operand(j - 1)};
    };
    auto right_of = [&](int j, int level) {
        if (t_[s[j + 1]].k == K::LParen)
            return parenthesised(j + 1);
        if (level == 1 && starting[j + 1].first >= 0)
            return starting[j + 1];
        if (is_name(j + 1) && !is_dot(j)) {
            int last = is_dot(j + 2) && is_name(j + 3) ? j + 3 : j + 1;
            if (last == j + 3 && is_dot(j + 4) && is_name(j + 5))
                last = j + 5;
            if (last + 1 < n && t_[s[last + 1]].k == K::LParen && partner[last + 1] >= 0)
                return call_ending(partner[last + 1]);
            if (last > j + 1 && !is_dot(last + 1) && !(last + 1 < n && OpIs(t_, s[last + 1], "%")))
                return Group{j + 1, last, name_kind(j + 1, last, false)};
        }
        return Group{j + 1, j + 1, operand(j + 1)};
    };
    // The operations at depth d between positions lo and hi: products
    // first, then sums and differences, which may take a planned product as
    // an operand; each pass left to right, so a planned operation on the
    // left is the left operand of the next of its level.
    auto plan_range = [&](int lo, int hi, int d) {
        for (int level = 2; level >= 1; --level) {
            for (int j = std::max(lo, 1); j < hi && j + 1 < n; ++j) {
                const std::string& text = t_[s[j]].text;
                if (depth[j] != d || t_[s[j]].k != K::Op || (level == 2 ? text != "*" : text != "+" && text != "-"))
                    continue;
                const Group l = left_of(j);
                const Group r = right_of(j, level);
                if (l.kind == Kind::None || r.kind == Kind::None ||
                    !LeftOpen(t_, l.first > 0 ? s[l.first - 1] : b - 1, b, level) ||
                    !RightClosed(t_, r.last + 1 < n ? s[r.last + 1] : e, e, level))
                    continue;
                const Group g{l.first, r.last, Combined(l.kind, r.kind)};
                const bool wrap = g.kind == Kind::Simple;
                opens[g.first] = (wrap ? "\"SYS\".plsql$wrap(" : "(") + opens[g.first];
                closes[g.last] += 1;
                plan.op[s[j]] = (wrap ? "::bigint" : "") + std::string(" OPERATOR(pg_catalog.") + text + ") ";
                ending[g.last] = g;
                starting[g.first] = g;
            }
        }
    };
    // Innermost parentheses first, so that the outside sees their plan.
    std::sort(pairs.rbegin(), pairs.rend());
    for (const auto& [d, open] : pairs)
        if (partner[open] >= 0)
            plan_range(open + 1, partner[open], d + 1);
    plan_range(0, n, 0);
    for (const auto& [j, text] : opens)
        plan.before[s[j]] = text;
    for (int j = 0; j < n; ++j)
        if (closes[j])
            plan.after[s[j]] = std::string(closes[j], ')');
    return plan;
}

bool BodyTranslator::IntegerPlan::Emit(int i, const Tok& k, Toks& x) const
{
    auto o = op.find(i);
    if (o != op.end()) {
        x.push_back(Raw(o->second, k.pos));
        return true;
    }
    // An operand's own translation follows its opening parenthesis.
    auto open = before.find(i);
    if (open != before.end())
        x.push_back(Raw(open->second, k.pos));
    return false;
}

}  // namespace sandbox::plsql
