// Arguments of calls to stored units, converted as PL/SQL converts them.
//
// The server picks a routine by the exact types of its arguments: a NUMBER
// given to a VARCHAR2 parameter, or a NUMBER expression given to a
// PLS_INTEGER one, finds no routine at all. Oracle converts such arguments
// implicitly, so each argument of a call whose parameters the server keeps
// with the unit (PackageSpec::signatures) is wrapped in the helper of its
// parameter's type (sql/plsql_arg_conversions.sql). A helper hands anything
// that does not convert on unchanged, and the server then refuses the call
// as Oracle does (PLS-00306 at the call's name).
//
// Overloads: an argument is converted where every overload the call can
// mean takes the same type there, or where the arguments' types show in
// their text and only one overload can take them, so a conversion never
// steers the server to an overload Oracle would not pick; elsewhere the
// server's own choice by exact types stands (or the call fails).
#include <algorithm>
#include <set>

#include "sandbox/plsql_arg_conversions.h"

#include "sandbox/builtin_specs.h"
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"
#include "sandbox/plsql_spec_registry.h"
#include "sandbox/text_case.h"
#include "sandbox/translator.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

// Words that stand before "(" but never name a stored unit (built-in
// functions, which win over a user's function of the same name, are
// IsSqlFunction's).
bool NeverUnit(const std::string& u)
{
    static const std::set<std::string> words = {
        "IN",     "VALUES", "EXISTS", "ANY",    "ALL",    "SOME",      "NOT",     "AND",      "OR",
        "THEN",   "ELSE",   "WHEN",   "RETURN", "INTO",   "FROM",      "WHERE",   "SELECT",   "ON",
        "OVER",   "AS",     "SET",    "BY",     "TABLE",  "CURSOR",    "USING",   "PRIOR",    "IF",
        "WHILE",  "ELSIF",  "CASE",   "BETWEEN", "LIKE",  "VARCHAR2",  "VARCHAR", "NVARCHAR2", "CHAR",
        "NCHAR",  "NUMBER", "RAW",    "FLOAT",  "TIMESTAMP", "INTERVAL", "DECIMAL", "RAISE_APPLICATION_ERROR"};
    return words.count(u) > 0;
}

// A type without its length or precision: "varchar(20)" -> "varchar".
std::string Bare(const std::string& type)
{
    if (type.empty() || type.back() != ')' || type.front() == '"')
        return type;
    return type.substr(0, type.rfind('('));
}

}  // namespace

int ParamIndex(const std::vector<Param>& params, const CallArg& a, size_t position)
{
    if (a.name.empty())
        return position < params.size() ? static_cast<int>(position) : -1;
    for (size_t p = 0; p < params.size(); ++p)
        if (params[p].name == a.name)
            return static_cast<int>(p);
    return -1;
}

bool CallFits(const std::vector<Param>& params, const std::vector<CallArg>& args)
{
    std::vector<bool> given(params.size(), false);
    for (size_t k = 0; k < args.size(); ++k) {
        int p = ParamIndex(params, args[k], k);
        if (p < 0 || given[p])
            return false;
        given[p] = true;
    }
    for (size_t p = 0; p < params.size(); ++p)
        if (!given[p] && !params[p].defaulted)
            return false;
    return true;
}

std::string ArgumentConversion(const std::string& server_type)
{
    const std::string t = Bare(server_type);
    // (A column's %TYPE comes as the server names the column's type.)
    if (t == "varchar" || t == "text" || t == "char" || t == "bpchar" || t == "character varying" ||
        t == "character")
        return "\"SYS\".\"plsql$arg_text\"";
    if (t == "numeric" || t == "\"SYS\".\"INTEGER\"" || t == "\"SYS\".\"FLOAT\"")
        return "\"SYS\".\"plsql$arg_number\"";
    if (t == "integer" || t == "int4")  // PLS_INTEGER and its subtypes, SIMPLE_INTEGER
        return "\"SYS\".\"plsql$arg_pls_integer\"";
    if (t == "oracle.date")
        return "\"SYS\".\"plsql$arg_date\"";
    if (t == "float8")
        return "\"SYS\".\"plsql$arg_binary_double\"";
    if (t == "float4")
        return "\"SYS\".\"plsql$arg_binary_float\"";
    return "";
}

std::vector<CallArg> CallArguments(const Toks& t, int open, int close)
{
    std::vector<CallArg> args;
    if (!HasSig(t, open + 1, close))
        return args;
    for (auto [ab, ae] : SplitCommas(t, open + 1, close)) {
        CallArg a{ab, ae, ab, ""};
        std::vector<int> s = SigIndexes(t, ab, ae);
        if (s.size() > 2 && (t[s[0]].k == K::Ident || t[s[0]].k == K::QIdent) && t[s[1]].k == K::Op &&
            t[s[1]].text == "=>") {
            a.name = NameOf(t[s[0]]);
            a.value = s[1] + 1;
        }
        args.push_back(a);
    }
    return args;
}

namespace {

using Overloads = std::vector<const std::vector<Param>*>;

// The overloads a call with these arguments can mean.
Overloads Fitting(const std::vector<std::vector<Param>>& overloads, const std::vector<CallArg>& args)
{
    Overloads fitting;
    for (const auto& params : overloads)
        if (CallFits(params, args))
            fitting.push_back(&params);
    return fitting;
}

// The parameter each argument goes to, where every overload the call can
// mean agrees on its mode and type (null elsewhere); empty when none fits.
std::vector<const Param*> AgreedParams(const Overloads& fitting, const std::vector<CallArg>& args)
{
    if (fitting.empty())
        return {};
    std::vector<const Param*> agreed(args.size());
    for (size_t k = 0; k < args.size(); ++k) {
        const Param* first = &(*fitting[0])[ParamIndex(*fitting[0], args[k], k)];
        bool same = true;
        for (size_t f = 1; f < fitting.size() && same; ++f) {
            const Param& p = (*fitting[f])[ParamIndex(*fitting[f], args[k], k)];
            same = p.mode == first->mode && Bare(p.server) == Bare(first->server);
        }
        agreed[k] = same ? first : nullptr;
    }
    return agreed;
}

std::vector<std::string> ArgumentHelpers(const std::vector<const Param*>& agreed)
{
    std::vector<std::string> helper(agreed.size());
    bool any = false;
    for (size_t k = 0; k < agreed.size(); ++k) {
        if (agreed[k] && agreed[k]->mode == "IN")
            helper[k] = ArgumentConversion(agreed[k]->server);
        any = any || !helper[k].empty();
    }
    return any ? helper : std::vector<std::string>{};
}

}  // namespace

std::vector<const Param*> AgreedParameters(const std::vector<std::vector<Param>>& overloads,
                                           const std::vector<CallArg>& args)
{
    return AgreedParams(Fitting(overloads, args), args);
}

const std::vector<std::vector<Param>>* StoredSignatures(const std::string& owner, const std::vector<std::string>& parts)
{
    if (parts.empty() || parts.size() > 3)
        return nullptr;
    const std::string& member = parts.back();
    auto in = [&](const PackageSpec* spec) -> const std::vector<std::vector<Param>>* {
        if (!spec)
            return nullptr;
        auto it = spec->signatures.find(member);
        return it == spec->signatures.end() ? nullptr : &it->second;
    };
    if (parts.size() == 1)
        return in(SpecOf(owner, parts[0]));
    if (parts.size() == 2) {
        if (const auto* found = in(SpecOf(owner, parts[0])))
            return found;
        return in(SpecOf(parts[0], member));
    }
    return in(SpecOf(parts[0], parts[1]));
}

namespace {

// Oracle's own function of that name: an unqualified call of it is never a
// stored unit's (NVL and DECODE are translated apart from the others).
bool BuiltinCall(const std::string& u)
{
    return IsSqlFunction(u) || u == "NVL" || u == "DECODE";
}

// The name of the unit whose call opens at `open` (its parts), or none.
std::vector<std::string> CalledName(const Toks& t, int open, int b)
{
    std::vector<std::string> parts;
    int q = PrevSig(t, open);
    while (q >= b && (t[q].k == K::Ident || t[q].k == K::QIdent) && parts.size() < 3) {
        parts.insert(parts.begin(), NameOf(t[q]));
        int dot = PrevSig(t, q);
        if (dot < b || t[dot].k != K::Dot) {
            q = dot;
            break;
        }
        q = PrevSig(t, dot);
    }
    // a.b.c.d(, x%attr(, a table's column list: not a unit's call.
    if (q >= b && (t[q].k == K::Dot || (t[q].k == K::Op && t[q].text == "%") || Is(t, q, "INTO") ||
                   Is(t, q, "TABLE") || Is(t, q, "FROM") || Is(t, q, "JOIN") || Is(t, q, "UPDATE")))
        return {};
    if (parts.empty() || IsBuiltinPackage(parts[0]) || IsSysFunctionPackage(parts[0]) ||
        IsBuiltinSpecPackage(parts[0]) || parts[0] == "SYS" || parts[0] == "PUBLIC" ||
        (parts.size() == 1 && (NeverUnit(parts[0]) || (t[PrevSig(t, open)].k == K::Ident && BuiltinCall(parts[0])))))
        return {};
    return parts;
}

// An argument a PL/SQL statement's translation converted already (SQL
// inside PL/SQL is translated again as SQL).
bool ConvertedAlready(const Toks& t, const CallArg& a)
{
    std::vector<int> s = SigIndexes(t, a.value, a.e);
    return s.size() > 3 && t[s[0]].k == K::QIdent && t[s[0]].text == "\"SYS\"" && t[s[1]].k == K::Dot &&
           IsNameTok(t[s[2]]) && NameOf(t[s[2]]).compare(0, 10, "plsql$arg_") == 0;
}

// An argument the server takes as the helper would give it: a literal or a
// variable (`var_type`, "" when not one) of the parameter's own kind. Left
// as written, so a unit compiled again from its translation still finds a
// called unit whose parameter's type changed.
bool TakenAsWritten(const Toks& t, const CallArg& a, const std::string& helper, const std::string& var_type)
{
    std::vector<int> s = SigIndexes(t, a.value, a.e);
    if (s.size() != 1)
        return false;
    const Tok& v = t[s[0]];
    const std::string kind = helper.substr(helper.find("plsql$arg_") + 10);
    if (v.k == K::Ident && Upper(v.text) == "NULL")
        return true;
    if (v.k == K::String)
        return kind == "text\"";
    if (v.k == K::Number)
        // A number literal is the server's numeric (or integer), which a
        // NUMBER takes as it is, and a PLS_INTEGER an integer that fits.
        return kind == "number\"" || (kind == "pls_integer\"" && v.text.size() <= 9 &&
                                        v.text.find_first_not_of("0123456789") == std::string::npos);
    const std::string type = Bare(var_type);
    return (kind == "text\"" && (type == "varchar" || type == "text")) || (kind == "number\"" && type == "numeric") ||
           (kind == "pls_integer\"" && type == "integer") || (kind == "date\"" && type == "oracle.date");
}

}  // namespace

const std::vector<std::vector<Param>>* BodyTranslator::StoredSignatures(int open, int b) const
{
    std::vector<std::string> parts = CalledName(t_, open, b);
    if (parts.empty())
        return nullptr;
    const std::string& first = parts[0];
    if (FindVar(first) || !BlockLabel(first).empty() || (ctx_.trigger && TriggerRow(first)))
        return nullptr;
    if (parts.size() == 1 && LocalRoutine(first)) {
        // A package body's member called by its own name: the overloads
        // its specification declares, when the body adds none of its own.
        bool inner = ctx_.package.empty() || !spec_;
        for (size_t s = package_scope_ + 1; !inner && s < scopes_.size(); ++s)
            inner = scopes_[s].routines.count(first) > 0;
        if (inner)
            return nullptr;
        auto it = spec_->signatures.find(first);
        auto bodies = member_bodies_.find(first);
        if (it == spec_->signatures.end() || bodies == member_bodies_.end() || bodies->second != it->second.size())
            return nullptr;
        return &it->second;
    }
    if (parts.size() == 2 && first == ctx_.package) {
        if (!spec_)
            return nullptr;
        auto it = spec_->signatures.find(parts[1]);
        return it == spec_->signatures.end() ? nullptr : &it->second;
    }
    return plsql::StoredSignatures(ctx_.owner.empty() ? Upper(session_.user) : ctx_.owner, parts);
}

// Overloads that differ where the arguments' types show in their text
// (literals, variables, a few built-ins): Oracle converts an argument
// implicitly to the overload that alone can take it (a DATE where one
// overload takes a VARCHAR2 and another a NUMBER). That overload, when
// exactly one can take the arguments; null when the call is not judged so.
const std::vector<Param>* BodyTranslator::OnlyTaker(const std::vector<const std::vector<Param>*>& fitting,
                                                    const std::vector<CallArg>& args,
                                                    const std::vector<const Param*>& agreed) const
{
    if (fitting.size() < 2 || agreed.size() != args.size())
        return nullptr;
    auto converts = [](ValueKind from, ValueKind to) {
        return from == to || (from == ValueKind::kText && (to == ValueKind::kNumber || to == ValueKind::kDate)) ||
               (to == ValueKind::kText && (from == ValueKind::kNumber || from == ValueKind::kDate));
    };
    const std::vector<Param>* taker = nullptr;
    int takers = 0;
    for (const std::vector<Param>* f : fitting) {
        bool takes = true;
        for (size_t k = 0; k < args.size(); ++k) {
            if (agreed[k])
                continue;
            ValueKind a = KindOfExpr(args[k].value, args[k].e);
            ValueKind p = KindOfType((*f)[ParamIndex(*f, args[k], k)].server);
            if (a == ValueKind::kUnknown || p == ValueKind::kUnknown)
                return nullptr;
            takes = takes && converts(a, p);
        }
        if (takes) {
            taker = f;
            ++takers;
        }
    }
    return takers == 1 ? taker : nullptr;
}

int BodyTranslator::FieldOfCallResult(int i, int b, int e) const
{
    if (t_[i].k != K::Ident && t_[i].k != K::QIdent)
        return -1;
    int p = PrevSig(t_, i);
    if (p >= b && t_[p].k == K::Dot)
        return -1;
    int open = NextSig(t_, i);
    for (int parts = 1; open < e && t_[open].k == K::Dot && parts < 3; ++parts) {
        int m = NextSig(t_, open);
        if (m >= e || (t_[m].k != K::Ident && t_[m].k != K::QIdent))
            return -1;
        open = NextSig(t_, m);
    }
    if (open >= e || t_[open].k != K::LParen)
        return -1;
    int close = Match(t_, open);
    int dot = NextSig(t_, close);
    int field = dot < e ? NextSig(t_, dot) : e;
    if (close >= e || dot >= e || t_[dot].k != K::Dot || field >= e ||
        (t_[field].k != K::Ident && t_[field].k != K::QIdent))
        return -1;
    // Its field, not a method of an object or collection it returns.
    int after = NextSig(t_, field);
    if (after < e && t_[after].k == K::LParen)
        return -1;
    static const std::set<std::string> methods = {"COUNT", "FIRST", "LAST", "LIMIT", "EXISTS", "NEXT", "PRIOR"};
    if (t_[field].k == K::Ident && methods.count(Upper(t_[field].text)))
        return -1;
    bool local = open == NextSig(t_, i) && LocalRoutine(NameOf(t_[i]));
    return local || StoredSignatures(open, b) ? close : -1;
}

bool BodyTranslator::ConvertedArguments(int open, int b, int e, bool sql, Toks& x, int& last)
{
    const std::vector<std::vector<Param>>* overloads = StoredSignatures(open, b);
    if (!overloads)
        return false;
    int close = Match(t_, open);
    if (close >= e)
        return false;
    std::vector<CallArg> args = CallArguments(t_, open, close);
    Overloads fitting = Fitting(*overloads, args);
    std::vector<const Param*> agreed = AgreedParams(fitting, args);
    // NULLs that PL/SQL's numeric order gives to one overload go to it typed.
    auto null_choice = null_choices_.find(open);
    const std::vector<Param>* by_nulls = null_choice == null_choices_.end() ? nullptr : null_choice->second;
    if (by_nulls)
        agreed = AgreedParams({by_nulls}, args);
    else if (const std::vector<Param>* only = OnlyTaker(fitting, args, agreed))
        agreed = AgreedParams({only}, args);
    std::vector<std::string> helper = ArgumentHelpers(agreed);
    // The statement's own procedure call: a variable given to an OUT or IN
    // OUT parameter of another type gets the value through a variable of
    // the parameter's type, converted back after the call (and in, for IN
    // OUT), as PL/SQL converts it; the server's call wants the exact type.
    std::vector<std::string> through(args.size());
    int name_start = PrevSig(t_, open);
    while (PrevSig(t_, name_start) >= b && t_[PrevSig(t_, name_start)].k == K::Dot)
        name_start = PrevSig(t_, PrevSig(t_, name_start));
    for (size_t k = 0; call_statement_ && name_start == b && k < args.size(); ++k) {
        if (!agreed.empty() && agreed[k] && agreed[k]->mode != "IN") {
            std::vector<int> v = SigIndexes(t_, args[k].value, args[k].e);
            // A block's bind of another type than the parameter's (a string
            // for an OUT NUMBER): the value goes through a variable of the
            // parameter's type, converted as an assignment converts it.
            if (v.size() == 1 && t_[v[0]].k == K::Bind && ctx_.anonymous && !ctx_.trigger) {
                const std::string in = ArgumentConversion(agreed[k]->server);
                if (in.empty() || in == ArgumentConversion("text"))
                    continue;
                const std::string name = Upper(t_[v[0]].text);
                if (std::find(binds.begin(), binds.end(), name) == binds.end())
                    binds.push_back(name);
                if (shadow_binds_)
                    shadowed_.insert(name);
                const std::string bind = shadow_binds_ ? BindShadow(name) : BindParam(name);
                through[k] = "\"O$" + std::to_string(++out_counter_) + "\"";
                DeclareOnce(through[k], Bare(agreed[k]->server));
                if (agreed[k]->mode == "IN/OUT")
                    out_before_ += through[k] + " := " + in + "(" + bind + "); ";
                out_after_ += " " + bind + " := " + through[k] + ";";
                continue;
            }
            // An element of a local collection (`c(i)`, `c(i).f`): the call
            // writes a variable of the element's type, stored into the
            // element after it, as for the unit's own subprograms.
            if (v.size() >= 4 && IsNameTok(t_[v[0]]) && t_[v[1]].k == K::LParen && FindVar(NameOf(t_[v[0]])) &&
                !ElementOf(NameOf(t_[v[0]])).empty()) {
                if (!ElementArgument(*agreed[k], args[k].value, args[k].e, through[k]))
                    through[k].clear();
                continue;
            }
            if (ParameterTypedArgument(*agreed[k], args[k].value, args[k].e, through[k]))
                continue;
            const Scope* scope = v.size() == 1 && (t_[v[0]].k == K::Ident || t_[v[0]].k == K::QIdent)
                                     ? FindVar(NameOf(t_[v[0]]))
                                     : nullptr;
            if (!scope)
                continue;
            const std::string var = NameOf(t_[v[0]]);
            const std::string back = ArgumentConversion(scope->vars.at(var));
            const std::string in = ArgumentConversion(agreed[k]->server);
            if (back.empty() || in.empty() || back == in)
                continue;
            through[k] = "\"O$" + std::to_string(++out_counter_) + "\"";
            DeclareOnce(through[k], Bare(agreed[k]->server));
            if (agreed[k]->mode == "IN/OUT")
                out_before_ += through[k] + " := " + in + "(" + QuotedName(var) + "); ";
            out_after_ += " " + QuotedName(var) + " := " + back + "(" + through[k] + ");";
        }
    }
    helper.resize(args.size());
    bool any = false;
    for (size_t k = 0; k < args.size(); ++k) {
        if (!helper[k].empty()) {
            std::vector<int> v = SigIndexes(t_, args[k].value, args[k].e);
            const Scope* scope = v.size() == 1 && (t_[v[0]].k == K::Ident || t_[v[0]].k == K::QIdent)
                                     ? FindVar(NameOf(t_[v[0]]))
                                     : nullptr;
            if (TakenAsWritten(t_, args[k], helper[k], scope ? scope->vars.at(NameOf(t_[v[0]])) : ""))
                helper[k].clear();
        }
        any = any || !helper[k].empty() || !through[k].empty() || (by_nulls && BareNull(args[k]));
    }
    if (!any)
        return false;
    // The parentheses stay tokens of their kind: the emitter reads
    // owner.pkg.member( by them.
    x.push_back(t_[open]);
    for (size_t k = 0; k < args.size(); ++k) {
        if (k)
            x.push_back(Raw(","));
        for (int q = args[k].b; q < args[k].value; ++q) {
            // The parameter's name as the server knows it, and the blanks
            // and line breaks around it.
            if (t_[q].k == K::Ident || t_[q].k == K::QIdent)
                x.push_back(Raw(QuotedName(NameOf(t_[q])), t_[q].pos));
            else if (t_[q].k == K::Comment)
                x.push_back(Raw(std::string(std::count(t_[q].text.begin(), t_[q].text.end(), '\n'), '\n') + " "));
            else
                x.push_back(t_[q]);
        }
        if (!through[k].empty()) {
            x.push_back(Raw(" " + through[k]));
            continue;
        }
        if (by_nulls && agreed.size() == args.size() && agreed[k] && BareNull(args[k])) {
            x.push_back(Raw("CAST(NULL AS " + Bare(agreed[k]->server) + ")", t_[args[k].value].pos));
            continue;
        }
        Toks value = Prepare(args[k].value, args[k].e, sql);
        if (helper[k].empty()) {
            x.insert(x.end(), value.begin(), value.end());
            continue;
        }
        x.push_back(Raw(helper[k] + "("));
        x.insert(x.end(), value.begin(), value.end());
        x.push_back(Raw(")"));
    }
    x.push_back(t_[close]);
    last = close;
    return true;
}

bool SqlCallConversions(const Toks& t, int open, int close, const std::string& user, std::vector<CallArg>& args,
                        std::vector<std::string>& helpers)
{
    std::vector<std::string> parts = CalledName(t, open, 0);
    const std::vector<std::vector<Param>>* overloads = parts.empty() ? nullptr : StoredSignatures(user, parts);
    if (!overloads)
        return false;
    args = CallArguments(t, open, close);
    helpers = ArgumentHelpers(AgreedParams(Fitting(*overloads, args), args));
    for (size_t k = 0; k < helpers.size(); ++k)
        if (!helpers[k].empty() && (ConvertedAlready(t, args[k]) || TakenAsWritten(t, args[k], helpers[k], "")))
            helpers[k].clear();
    for (const std::string& h : helpers)
        if (!h.empty())
            return true;
    return false;
}

}  // namespace sandbox::plsql
