// A NULL given to an overloaded stored routine, chosen as PL/SQL chooses.
//
// The server reads a bare NULL as a value of no type yet and prefers a
// string parameter for it, so `fmt.show(NULL)` quietly ran the VARCHAR2 one
// of show(NUMBER), show(DATE), show(VARCHAR2), show(BOOLEAN). In PL/SQL a
// NULL converts to every type alike: when the overloads the call can mean
// still differ in the parameters its NULLs go to, no overload is chosen
// (PLS-00307), except within the numeric family, where PL/SQL takes
// PLS_INTEGER first, then NUMBER, BINARY_FLOAT and BINARY_DOUBLE.
//
// Calls whose other arguments' types the translator cannot tell, or whose
// overloads those arguments alone tell apart, are left to the server.
#include <set>

#include "sandbox/plsql_arg_conversions.h"
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

// A type without its length or precision: "varchar(20)" -> "varchar".
std::string BareType(const std::string& type)
{
    if (type.empty() || type.back() != ')' || type.front() == '"')
        return type;
    return type.substr(0, type.rfind('('));
}

// Where a server type stands in PL/SQL's order of numeric types, or -1.
// INTEGER and FLOAT are NUMBER's subtypes: one rank with it, so overloads
// of those stay undecided, as in Oracle.
int NumericRank(const std::string& server)
{
    const std::string t = BareType(server);
    if (t == "integer" || t == "int4")
        return 0;
    if (t == "numeric" || t == "\"SYS\".\"INTEGER\"" || t == "\"SYS\".\"FLOAT\"")
        return 1;
    if (t == "float4")
        return 2;
    if (t == "float8")
        return 3;
    return -1;
}

} // namespace

bool BodyTranslator::BareNull(const CallArg& a) const
{
    std::vector<int> s = SigIndexes(t_, a.value, a.e);
    while (s.size() >= 3 && t_[s.front()].k == K::LParen && Match(t_, s.front()) == s.back())
        s = SigIndexes(t_, s.front() + 1, s.back());
    return s.size() == 1 && t_[s[0]].k == K::Ident && Upper(t_[s[0]].text) == "NULL";
}

const std::vector<Param>* BodyTranslator::NullArgumentsChoice(int open, int b, int e,
                                                              bool& undecided) const
{
    undecided = false;
    const int close = Match(t_, open);
    if (close >= e)
        return nullptr;
    std::vector<CallArg> args = CallArguments(t_, open, close);
    std::vector<bool> null(args.size());
    bool any = false;
    for (size_t k = 0; k < args.size(); ++k)
        any = any || (null[k] = BareNull(args[k]));
    if (!any)
        return nullptr;
    const std::vector<std::vector<Param>>* overloads = StoredSignatures(open, b);
    int callee = PrevSig(t_, open);
    if (!overloads && callee >= b && IsNameTok(t_[callee]) &&
        (PrevSig(t_, callee) < b || t_[PrevSig(t_, callee)].k != K::Dot)) {
        // The unit's own overloads of a local name, the innermost first.
        const std::string name = NameOf(t_[callee]);
        for (auto it = scopes_.rbegin(); !FindVar(name) && it != scopes_.rend(); ++it) {
            if (!it->routines.count(name))
                continue;
            auto found = it->overload_params.find(name);
            if (found != it->overload_params.end() && !it->ambiguous.count(name))
                overloads = &found->second;
            break;
        }
    }
    if (!overloads || overloads->size() < 2)
        return nullptr;
    std::vector<const std::vector<Param>*> fitting;
    for (const auto& params : *overloads)
        if (CallFits(params, args))
            fitting.push_back(&params);
    if (fitting.size() < 2)
        return nullptr;
    auto type_at = [&](const std::vector<Param>* f, size_t k) -> const Param& {
        return (*f)[ParamIndex(*f, args[k], k)];
    };
    // The other arguments first: where overloads differ at one, its type
    // must show in its text and tell those types apart by kind.
    std::vector<ValueKind> kinds(args.size(), ValueKind::kUnknown);
    for (size_t k = 0; k < args.size(); ++k) {
        if (null[k])
            continue;
        std::set<std::string> types;
        std::set<ValueKind> type_kinds;
        for (const auto* f : fitting) {
            types.insert(BareType(type_at(f, k).server));
            type_kinds.insert(KindOfType(type_at(f, k).server));
        }
        if (types.size() < 2)
            continue;
        if (type_kinds.size() != types.size() || type_kinds.count(ValueKind::kUnknown))
            return nullptr;
        kinds[k] = KindOfExpr(args[k].value, args[k].e);
        if (kinds[k] == ValueKind::kUnknown)
            return nullptr;
    }
    // The overloads that take those arguments as they are; failing that,
    // the ones they convert to.
    auto converts = [](ValueKind from, ValueKind to) {
        return from == to ||
               (from == ValueKind::kText && (to == ValueKind::kNumber || to == ValueKind::kDate)) ||
               (to == ValueKind::kText && (from == ValueKind::kNumber || from == ValueKind::kDate));
    };
    std::vector<const std::vector<Param>*> takers;
    for (bool exact : {true, false}) {
        for (const auto* f : fitting) {
            bool takes = true;
            for (size_t k = 0; k < args.size() && takes; ++k) {
                if (kinds[k] == ValueKind::kUnknown)
                    continue;
                ValueKind p = KindOfType(type_at(f, k).server);
                takes = exact ? p == kinds[k] : converts(kinds[k], p);
            }
            if (takes)
                takers.push_back(f);
        }
        if (!takers.empty())
            break;
    }
    if (takers.size() < 2)
        return nullptr;
    // Left to the NULLs: the overloads must agree everywhere else, and take
    // them as IN parameters.
    bool differ = false;
    for (size_t k = 0; k < args.size(); ++k) {
        for (const auto* f : takers) {
            if (null[k] && type_at(f, k).mode != "IN")
                return nullptr;
            if (BareType(type_at(f, k).server) == BareType(type_at(takers[0], k).server))
                continue;
            // (A record takes no NULL; a collection or an object does: left
            // to the server.)
            if (!null[k] || KindOfType(type_at(f, k).server) == ValueKind::kUnknown ||
                KindOfType(type_at(takers[0], k).server) == ValueKind::kUnknown)
                return nullptr;
            differ = true;
        }
    }
    if (!differ)
        return nullptr;
    // One that PL/SQL's numeric order puts before each other one at every
    // NULL where they differ.
    for (const auto* c : takers) {
        bool first = true;
        for (const auto* d : takers) {
            if (d == c)
                continue;
            bool before = false;
            for (size_t k = 0; k < args.size() && first; ++k) {
                if (!null[k])
                    continue;
                const std::string tc = BareType(type_at(c, k).server),
                                  td = BareType(type_at(d, k).server);
                if (tc == td)
                    continue;
                int rc = NumericRank(tc), rd = NumericRank(td);
                if (rc < 0 || rd < 0 || rc >= rd)
                    first = false;
                else
                    before = true;
            }
            first = first && before;
        }
        if (first)
            return c;
    }
    undecided = true;
    return nullptr;
}

void BodyTranslator::CheckNullArguments(int stmt, int b, int e, bool item)
{
    // Cheap first: a NULL that stands alone as an argument.
    bool candidate = false;
    for (int k = b; k < e && !candidate; k = Next(k)) {
        if (t_[k].k != K::Ident || Upper(t_[k].text) != "NULL")
            continue;
        int p = PrevSig(t_, k), n = NextSig(t_, k);
        candidate = p >= b && n < e &&
                    (t_[p].k == K::LParen || t_[p].k == K::Comma ||
                     (t_[p].k == K::Op && t_[p].text == "=>")) &&
                    (t_[n].k == K::RParen || t_[n].k == K::Comma);
    }
    if (!candidate)
        return;
    for (int k = b; k < e; k = Next(k)) {
        // A query inside is SQL, which the server resolves.
        if (W(k, "SELECT"))
            return;
        if (t_[k].k != K::LParen || k == b)
            continue;
        bool undecided = false;
        const std::vector<Param>* chosen = NullArgumentsChoice(k, b, e, undecided);
        if (chosen) {
            null_choices_[k] = chosen;
            continue;
        }
        if (!undecided)
            continue;
        int name = PrevSig(t_, k);
        while (PrevSig(t_, name) >= b && t_[PrevSig(t_, name)].k == K::Dot &&
               PrevSig(t_, PrevSig(t_, name)) >= b)
            name = PrevSig(t_, PrevSig(t_, name));
        const std::string text = "PLS-00307: too many declarations of '" +
                                 NameOf(t_[PrevSig(t_, k)]) + "' match this call";
        if (item)
            IgnoreItem(stmt, name, 307, text);
        Semantic(stmt, name, 307, text.substr(11));
    }
}

} // namespace sandbox::plsql
