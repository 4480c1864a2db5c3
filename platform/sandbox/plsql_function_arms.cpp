// Functions of other units called in the expressions of a guarded statement.
//
// A function returns into the middle of its statement: when it hands an
// error back as pending (plsql_call_errors.cpp) the rest of the statement
// would go on with its NULL result. So each such call runs first, on the
// statement's line and in its guard, armed as a procedure call is:
//
//   x := f(a) + 1;   ->   <arm "F">; "H$1" := ROW("F"(a)); <a pending error
//                         goes to the handlers>; x := ("H$1".f1) + 1;
//
// The calls in its arguments run before it, left to right, as Oracle
// evaluates them. A call that runs only on some paths (after AND or OR, in
// a CASE, DECODE, COALESCE or NVL2) is not run first: running it there could
// do work Oracle would not do. The construct that chooses its path runs
// before the statement instead (plsql_conditional_arms.cpp).
#include <set>
#include <string>

#include "sandbox/plsql_bare_calls.h"
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"
#include "sandbox/plsql_one_line.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using tok::K;
using tok::QuotedName;

namespace {

// Functions of PL/SQL's STANDARD package the SQL translator's list lacks,
// and words that stand before a parenthesis without calling anything.
bool StandardWord(const std::string& up)
{
    static const std::set<std::string> words = {
        "NVL", "DECODE", "SQLERRM", "SYS_GUID", "USERENV", "HEXTORAW", "RAWTOHEX", "TO_CLOB", "TO_BLOB",
        "TO_NCHAR", "TO_NCLOB", "TO_TIMESTAMP_TZ", "NUMTODSINTERVAL", "NUMTOYMINTERVAL", "TO_DSINTERVAL",
        "TO_YMINTERVAL", "EMPTY_CLOB", "EMPTY_BLOB", "SYS_EXTRACT_UTC", "FROM_TZ", "NEW_TIME", "ORA_HASH",
        "STANDARD_HASH", "TREAT", "CARDINALITY", "RAISE_APPLICATION_ERROR", "NLS_UPPER", "NLS_LOWER",
        "NLS_INITCAP", "UNISTR", "ASCIISTR", "NCHR", "BIN_TO_NUM", "TO_BINARY_DOUBLE", "TO_BINARY_FLOAT",
        "EXCEPTION_INIT", "IF", "ELSIF", "WHILE", "UNTIL", "RETURN", "VALUES", "TABLE", "NUMBER", "VARCHAR2",
        "VARCHAR", "CHAR", "NCHAR", "NVARCHAR2", "RAW", "DECIMAL", "FLOAT", "INTERVAL", "TIMESTAMP", "INTO",
        "WHERE", "OPEN", "FORALL", "OVER", "WITHIN", "RANGE"};
    return words.count(up) > 0;
}

bool IsName(const tok::Tok& t)
{
    return t.k == K::Ident || t.k == K::QIdent;
}

}  // namespace

bool BodyTranslator::ArmableCallAt(int at, int b, int e, int& close)
{
    switch (UnitFunctionAt(at, b, e, close)) {
    case CallKind::kNone:
        return false;
    case CallKind::kReadFurther:
        ++arm_left_;
        return false;
    case CallKind::kCall:
        break;
    }
    if (OnConditionalPath(arm_from_, at)) {
        ++arm_left_;
        return false;
    }
    return true;
}

BodyTranslator::CallKind BodyTranslator::UnitFunctionAt(int at, int b, int e, int& close)
{
    if (!IsName(t_[at]))
        return CallKind::kNone;
    int p = tok::PrevSig(t_, at);
    if (p >= b && t_[p].k == K::Dot)
        return CallKind::kNone;
    // The name chain: f, pkg.f or owner.pkg.f.
    std::vector<std::string> parts{NameOf(t_[at])};
    int last = at;
    for (;;) {
        int d = tok::NextSig(t_, last);
        int m = d < e ? tok::NextSig(t_, d) : e;
        if (parts.size() >= 3 || d >= e || t_[d].k != K::Dot || m >= e || !IsName(t_[m]))
            break;
        parts.push_back(NameOf(t_[m]));
        last = m;
    }
    int open = tok::NextSig(t_, last);
    if (open < e && t_[open].k == K::LParen)
        close = tok::Match(t_, open);
    else if (parts.size() == 1 && BareFunctionCall(at, b, e))
        close = at;
    else
        return CallKind::kNone;
    if (close >= e)
        return CallKind::kNone;
    // A field or an element of its result: left as it is.
    int after = tok::NextSig(t_, close);
    if (after < e && (t_[after].k == K::Dot || t_[after].k == K::LParen))
        return CallKind::kReadFurther;
    const std::string& head = parts[0];
    if (FindVar(head) || PackageCursor(head) || !ElementOf(head).empty() || !BlockLabel(head).empty())
        return CallKind::kNone;
    for (const Scope& sc : scopes_)
        if (sc.cursors.count(head) || sc.types.count(head) || sc.exceptions.count(head) || sc.elements.count(head))
            return CallKind::kNone;
    for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_})
        if (ps && (ps->variables.count(head) || ps->types.count(head) || ps->elements.count(head) ||
                   ps->cursors.count(head)))
            return CallKind::kNone;
    std::string up = Upper(t_[at].text);
    if (parts.size() > 1 && (IsBuiltinPackage(head) || IsSysFunctionPackage(head) || head == "SYS"))
        return CallKind::kNone;
    if (parts.size() == 1 && t_[at].k == K::Ident && (IsSqlFunction(up) || StandardWord(up) || NotCalls(up)))
        return CallKind::kNone;
    return CallKind::kCall;
}

std::string BodyTranslator::HoistArmedCall(int at, int close)
{
    // An expression translated twice still runs the call once.
    auto done = armed_at_.find(at);
    if (done != armed_at_.end())
        return "(" + done->second + ".f1)";
    int number = ++hoist_counter_;
    std::string rec = QuotedName("H$" + std::to_string(number));
    armed_at_[at] = rec;
    scopes_.back().extras += " " + rec + " record;";
    int saved = arm_skip_;
    arm_skip_ = at;
    std::string call = Expr(at, close + 1);
    arm_skip_ = saved;
    // Unarmed, the call stays where it stands.
    hoisted_ += kArmOpen + ArmedHoist(call, rec + " := ROW(" + call + ");") + " " + kArmClose;
    hoisted_calls_[number] = {"(" + rec + ".f1)", "(" + call + ")"};
    return "(" + rec + ".f1)";
}

std::string BodyTranslator::ArmedHoist(const std::string& call, const std::string& run) const
{
    std::string unit = call.substr(0, call.find('('));
    return kArmOpen + ArmFor(unit) + kArmClose + run + kArmOpen + AfterFor(unit, false) + kArmClose;
}

std::string BodyTranslator::ArmedTest(int b, int e, const std::string& before, const std::string& after,
                                     std::string& condition)
{
    size_t first = hoisted_.size();
    bool saved = arm_calls_;
    int saved_from = arm_from_;
    bool guards = InHandledBody() && !in_run_;
    // An armed unit's test outside its own handled blocks: its calls are
    // armed for the caller's handlers, as its statements are.
    bool twin = !guards && !in_run_ && CallerHandles();
    arm_calls_ = guards || twin;
    arm_from_ = b;
    condition = Expr(b, e);
    arm_calls_ = saved;
    arm_from_ = saved_from;
    std::string calls = hoisted_.substr(first);
    hoisted_.resize(first);
    if (calls.empty())
        return GuardsCondition(condition) ? TestOf(condition, before, after) : "";
    if (twin)
        return ArmedTwinTest(calls, condition, before, after);
    if (!guards)
        return WithArms(calls, false) + before + condition + after;
    // The calls have a guard of their own: their errors reach the handlers,
    // and their work stays when the test then fails.
    return "BEGIN " + WithArms(calls, true) + GuardCatch() + " " + TestOf(condition, before, after);
}

std::string BodyTranslator::ArmedTwinTest(const std::string& calls, const std::string& condition,
                                          const std::string& before, const std::string& after)
{
    std::string plain_calls = WithArms(calls, false), plain = WithArms(condition, false);
    std::string armed_calls, armed;
    if (!OnOneLine(WithArms(calls, true), armed_calls) || !OnOneLine(condition, armed))
        return plain_calls + before + plain + after;
    std::string value = QuotedName("H$" + std::to_string(++hoist_counter_));
    scopes_.back().extras += " " + value + " boolean;";
    // As in ArmedTwin, the compile's check reads the plain form only.
    return "IF \"G$\" IS NOT NULL THEN BEGIN PERFORM plpgsql_check_pragma('disable:check'); " + armed_calls +
           value + " := (" + armed + ");" + ArmedCatch() + " ELSE " + plain_calls + value + " := (" + plain +
           "); END IF; " + before + value + after;
}

void BodyTranslator::KeepForCall(Out& o, size_t at)
{
    if (unit_call_.empty() || handling_ids_.empty() || !handling_ids_.back())
        return;
    std::string previous = QuotedName("KE$" + std::to_string(++hoist_counter_));
    scopes_.back().extras += " " + previous + " text;";
    std::string e = "\"E$" + std::to_string(handling_ids_.back()) + "\"";
    o.s.insert(at, previous + " := \"SYS\".plsql$keep_for_call(\"SYS\".plsql$kept_errors(true, \"SQLERRM$\", " + e +
                       "[3])); ");
    o.Put(" PERFORM set_config('vz_plsql.kept', " + previous + ", false);");
}

std::string BodyTranslator::WithArms(const std::string& text, bool armed) const
{
    std::string out;
    out.reserve(text.size());
    int depth = 0;  // arming parts nest: a whole hoisted call holds its arm
    for (char c : text) {
        if (c == kArmOpen || c == kArmClose) {
            depth += c == kArmOpen ? 1 : -1;
            continue;
        }
        if (depth == 0 || armed)
            out += c;
    }
    if (armed)
        return out;
    // An outer call's text holds the inner ones' records: again until none is left.
    for (bool replaced = true; replaced;) {
        replaced = false;
        for (const auto& [number, h] : hoisted_calls_)
            for (size_t at = out.find(h.first); at != std::string::npos; at = out.find(h.first, at + h.second.size())) {
                out.replace(at, h.first.size(), h.second);
                replaced = true;
            }
    }
    return out;
}

}  // namespace sandbox::plsql
