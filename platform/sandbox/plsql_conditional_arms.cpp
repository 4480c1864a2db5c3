// Functions of other units called on only some paths of an expression.
//
// PL/SQL evaluates AND and OR from left to right and stops as soon as the
// result is known; a CASE tries its WHEN tests in order and evaluates only
// the chosen result; DECODE compares its search values one at a time and
// COALESCE stops at the first value that is not NULL. A call there cannot
// run before its statement as other calls do (plsql_function_arms.cpp): it
// might not run at all. So the construct that chooses runs before the
// statement instead, as IFs in Oracle's order, each call armed inside the
// IF that reaches it:
//
//   x := a OR f(1);  ->  "H$2" := (a); IF "H$2" IS DISTINCT FROM TRUE THEN
//                        <arm "F">; "H$1" := ROW("F"(1)); <pending test>;
//                        "H$2" := "H$2" OR (("H$1".f1)); END IF;
//                        x := ("H$2");
//
// A value other than a BOOLEAN goes into a record. Every path assigns it
// ROW(CASE WHEN false THEN <the construct, its calls in place> ELSE <the
// path's value> END): the server never evaluates past the constant test but
// types the value as the whole construct, so the record has one type on
// every path (a statement is prepared once, and reads it on all of them).
// Unarmed, the construct stays where it stood.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using tok::K;
using tok::QuotedName;

namespace {

// Functions that evaluate their arguments after the first only as needed.
bool LazyFunction(const std::string& up)
{
    return up == "DECODE" || up == "COALESCE" || up == "NVL2";
}

// Words that end an expression inside a statement or a CASE.
bool EndsExpression(const std::string& up)
{
    return up == "THEN" || up == "WHEN" || up == "ELSE" || up == "LOOP" || up == "INTO" || up == "USING" ||
           up == "FROM" || up == "BULK" || up == "RETURNING";
}

// The end of the expression from s (its AND and OR at the top collected in
// `ops`, true for OR): a closing parenthesis, a comma, a word that ends it.
int ChainEnd(const tok::Toks& t, int s, int e, std::vector<std::pair<int, bool>>& ops)
{
    int cases = 0;
    bool between = false;
    int k = s;
    for (; k >= 0 && k < e; k = tok::NextSig(t, k)) {
        if (t[k].k == K::LParen) {
            k = tok::Match(t, k);
            if (k >= e)
                return e;
            continue;
        }
        if (t[k].k == K::RParen || t[k].k == K::Comma || t[k].k == K::Semi)
            break;
        if (t[k].k == K::Op && (t[k].text == "=>" || t[k].text == ":=")) {
            // A parameter's name or an assignment's target: the expression starts after it.
            ops.clear();
            return k;
        }
        if (t[k].k != K::Ident)
            continue;
        std::string up = Upper(t[k].text);
        if (up == "CASE") {
            ++cases;
        } else if (up == "END") {
            if (cases == 0)
                break;
            --cases;
        } else if (cases > 0) {
            continue;
        } else if (EndsExpression(up)) {
            break;
        } else if (up == "BETWEEN") {
            between = true;
        } else if (up == "AND" && between) {
            between = false;
        } else if (up == "AND" || up == "OR") {
            ops.push_back({k, up == "OR"});
        }
    }
    return k < e ? k : e;
}

// The END of the CASE at i, or e.
int CaseEnd(const tok::Toks& t, int i, int e)
{
    int depth = 0;
    for (int k = i; k >= 0 && k < e; k = tok::NextSig(t, k)) {
        if (t[k].k == K::LParen) {
            k = tok::Match(t, k);
            if (k >= e)
                break;
            continue;
        }
        if (t[k].k != K::Ident)
            continue;
        std::string up = Upper(t[k].text);
        if (up == "CASE")
            ++depth;
        else if (up == "END" && --depth == 0)
            return k;
    }
    return e;
}

// A line break inside a literal or a quoted name in [b, e]: the text
// cannot go onto one line.
bool BreakInQuotes(const tok::Toks& t, int b, int e)
{
    for (int q = b; q >= 0 && q <= e && q < static_cast<int>(t.size()); ++q)
        if ((t[q].k == K::String || t[q].k == K::QIdent) && t[q].text.find('\n') != std::string::npos)
            return true;
    return false;
}

// The construct goes before the statement on the statement's line.
std::string Flat(std::string s)
{
    for (char& c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    return s;
}

}  // namespace

bool BodyTranslator::OnConditionalPath(int from, int at) const
{
    struct Level {
        bool lazy = false, cases = false, between = false, after_test = false;
        int arg = 0, part = 0;
    };
    std::vector<Level> levels(1);
    int n = static_cast<int>(t_.size());
    for (int k = from; k >= 0 && k < at && k < n; k = Next(k)) {
        const tok::Tok& t = t_[k];
        Level& l = levels.back();
        if (t.k == K::LParen) {
            Level inner;
            int p = tok::PrevSig(t_, k);
            inner.lazy = p >= from && t_[p].k == K::Ident && LazyFunction(Upper(t_[p].text));
            levels.push_back(inner);
        } else if (t.k == K::RParen) {
            if (levels.size() > 1)
                levels.pop_back();
        } else if (t.k == K::Comma) {
            ++l.arg;
            l.after_test = l.between = false;
        } else if (t.k == K::Ident) {
            std::string up = Upper(t.text);
            if (up == "CASE") {
                Level c;
                c.cases = true;
                levels.push_back(c);
            } else if (l.cases && (up == "WHEN" || up == "THEN" || up == "ELSE")) {
                ++l.part;
                l.after_test = l.between = false;
            } else if (l.cases && up == "END") {
                if (levels.size() > 1)
                    levels.pop_back();
            } else if (up == "BETWEEN") {
                l.between = true;
            } else if (up == "AND" && l.between) {
                l.between = false;
            } else if (up == "AND" || up == "OR") {
                l.after_test = true;
            }
        }
    }
    // A CASE's selector and first test always run; a lazy function's first argument too.
    for (const Level& l : levels)
        if (l.after_test || (l.lazy && l.arg > 0) || (l.cases && l.part >= 2))
            return true;
    return false;
}

bool BodyTranslator::HasUnitFunction(int b, int e, bool conditional)
{
    for (int k = b; k >= 0 && k < e; k = Next(k)) {
        int close = -1;
        if (k == arm_skip_ || k == hoist_skip_ || UnitFunctionAt(k, b, e, close) != CallKind::kCall)
            continue;
        if (!conditional || OnConditionalPath(b, k))
            return true;
    }
    return false;
}

std::string BodyTranslator::ArmedPart(int b, int e, std::string& hoists)
{
    size_t mark = hoisted_.size();
    int saved_from = arm_from_;
    arm_from_ = b;
    std::string text = Expr(b, e);
    arm_from_ = saved_from;
    hoists = hoisted_.substr(mark);
    hoisted_.resize(mark);
    return text;
}

std::string BodyTranslator::PlainPart(int b, int e)
{
    size_t mark = hoisted_.size();
    bool saved = arm_calls_;
    arm_calls_ = false;
    std::string text = Expr(b, e);
    arm_calls_ = saved;
    hoisted_.resize(mark);
    return text;
}

int BodyTranslator::ConditionalConstruct(int i, int b, int e, tok::Toks& x)
{
    const tok::Tok& k = t_[i];
    if (k.k == K::Space || k.k == K::Comment)
        return -1;
    int last = -1;
    bool chain = false;
    std::vector<std::pair<int, bool>> ops;
    int p = tok::PrevSig(t_, i);
    if (p < b || t_[p].k == K::LParen || t_[p].k == K::Comma ||
        (t_[p].k == K::Op && (t_[p].text == "=>" || t_[p].text == ":="))) {
        int end = ChainEnd(t_, i, e, ops);
        if (!ops.empty() && HasUnitFunction(ops[0].first + 1, end, false)) {
            last = tok::PrevSig(t_, end);
            chain = true;
        }
    }
    if (!chain && k.k == K::Ident) {
        std::string up = Upper(k.text);
        int open = Next(i);
        int end = -1;
        if (up == "CASE")
            end = CaseEnd(t_, i, e);
        else if (LazyFunction(up) && open < e && t_[open].k == K::LParen && !FindVar(NameOf(k)) &&
                 !LocalRoutine(NameOf(k)))
            end = tok::Match(t_, open);
        if (end >= 0 && end < e && HasUnitFunction(i, end + 1, true))
            last = end;
    }
    if (last < i)
        return -1;
    if (BreakInQuotes(t_, i, last))
        return -1;
    // A function with OUT parameters runs before the statement as it did:
    // its record is read wherever the construct stands.
    for (int q = i; q <= last; q = Next(q)) {
        int close = -1;
        if (OutCallAt(q, last + 1, close))
            return -1;
    }
    int lines = 0;
    for (int q = i; q <= last; ++q)
        lines += static_cast<int>(std::count(t_[q].text.begin(), t_[q].text.end(), '\n'));
    // An expression translated twice still runs the construct once.
    std::string ref;
    if (auto done = armed_at_.find(-2 - i); done != armed_at_.end()) {
        ref = done->second;
    } else {
        int number = 0;
        std::string plain = Flat(PlainPart(i, last + 1));
        std::string text = chain ? BooleanChain(i, last + 1, ops, number) : ChosenValue(i, last, plain, number);
        if (text.empty())
            return -1;
        ref = chain ? "(" + QuotedName("H$" + std::to_string(number)) + ")"
                    : "(" + QuotedName("H$" + std::to_string(number)) + ".f1)";
        hoisted_calls_[number] = {ref, "(" + plain + ")"};
        armed_at_[-2 - i] = ref;
        hoisted_ += kArmOpen + Flat(text) + kArmClose;
    }
    x.push_back(tok::Raw(ref, k.pos));
    if (lines)
        x.push_back(tok::Tok{K::Space, std::string(lines, '\n'), -1});
    return last;
}

std::string BodyTranslator::BooleanChain(int s, int end, const std::vector<std::pair<int, bool>>& ops, int& number)
{
    // The operands, split at the ORs and each at its ANDs.
    std::vector<std::vector<std::pair<int, int>>> ors(1);
    int from = s;
    for (const auto& [at, is_or] : ops) {
        ors.back().push_back({from, at});
        if (is_or)
            ors.emplace_back();
        from = at + 1;
    }
    ors.back().push_back({from, end});
    auto variable = [this](int& id) {
        id = ++hoist_counter_;
        std::string v = QuotedName("H$" + std::to_string(id));
        scopes_.back().extras += " " + v + " boolean;";
        return v;
    };
    auto value_of = [&](const std::vector<std::pair<int, int>>& ands, std::string& hoists) {
        if (ands.size() == 1)
            return ArmedPart(ands[0].first, ands[0].second, hoists);
        int id = 0;
        std::string w = variable(id);
        for (size_t a = 0; a < ands.size(); ++a) {
            std::string h;
            std::string value = ArmedPart(ands[a].first, ands[a].second, h);
            // FALSE decides an AND; NULL does not.
            hoists += a == 0 ? h + w + " := (" + value + "); "
                             : "IF " + w + " IS DISTINCT FROM FALSE THEN " + h + w + " := " + w + " AND (" + value +
                                   "); END IF; ";
        }
        return w;
    };
    std::string text;
    std::vector<std::pair<std::string, std::string>> parts;
    for (const auto& ands : ors) {
        std::string h;
        std::string value = value_of(ands, h);
        parts.push_back({h, value});
    }
    std::string v = variable(number);
    for (size_t g = 0; g < parts.size(); ++g)
        text += g == 0 ? parts[g].first + v + " := (" + parts[g].second + "); "
                       : "IF " + v + " IS DISTINCT FROM TRUE THEN " + parts[g].first + v + " := " + v + " OR (" +
                             parts[g].second + "); END IF; ";
    return text;
}

std::string BodyTranslator::ChosenValue(int i, int last, const std::string& plain, int& number)
{
    auto record = [this](int& id) {
        id = ++hoist_counter_;
        std::string r = QuotedName("H$" + std::to_string(id));
        scopes_.back().extras += " " + r + " record;";
        return r;
    };
    std::string up = Upper(t_[i].text);
    // CASE: its selector, its WHEN and THEN tokens, what follows ELSE.
    std::vector<std::pair<int, int>> tests, args;
    int selector_to = -1, else_from = -1;
    if (up == "CASE") {
        int depth = 0;
        for (int k = Next(i); k < last; k = Next(k)) {
            if (t_[k].k == K::LParen) {
                k = tok::Match(t_, k);
                continue;
            }
            if (W(k, "CASE"))
                ++depth;
            else if (W(k, "END"))
                --depth;
            else if (depth == 0 && W(k, "WHEN"))
                tests.push_back({k, -1});
            else if (depth == 0 && W(k, "THEN") && !tests.empty())
                tests.back().second = k;
            else if (depth == 0 && W(k, "ELSE"))
                else_from = k + 1;
        }
        if (tests.empty())
            return "";
        for (const auto& w : tests)
            if (w.second < 0)
                return "";
        selector_to = tests[0].first;
    } else {
        args = tok::SplitCommas(t_, Next(i) + 1, last);
        if ((up == "DECODE" && args.size() < 3) || (up == "COALESCE" && args.size() < 2) ||
            (up == "NVL2" && args.size() != 3))
            return "";
    }
    std::string rec = record(number);
    std::string ref = "(" + rec + ".f1)";
    auto set = [&](const std::string& value) {
        return rec + " := ROW(CASE WHEN false THEN (" + plain + ") ELSE (" + value + ") END); ";
    };
    std::string text, h, closing;
    // The value when no test holds: "" for NULL.
    std::string otherwise, otherwise_hoists;
    bool has_otherwise = false;
    if (up == "CASE") {
        std::string selector;
        if (selector_to > Next(i)) {
            int id = 0;
            std::string value = ArmedPart(Next(i), selector_to, h);
            selector = record(id);
            text += h + selector + " := ROW(" + value + "); ";
        }
        for (size_t w = 0; w < tests.size(); ++w) {
            int result_to = w + 1 < tests.size() ? tests[w + 1].first : else_from >= 0 ? else_from - 1 : last;
            std::string test = ArmedPart(tests[w].first + 1, tests[w].second, h);
            if (!selector.empty())
                test = "(" + selector + ".f1) = (" + test + ")";
            std::string rh;
            std::string result = ArmedPart(tests[w].second + 1, result_to, rh);
            text += h + "IF (" + test + ") THEN " + rh + set(result) + "ELSE ";
            closing += "END IF; ";
        }
        if (else_from >= 0) {
            otherwise = ArmedPart(else_from, last, otherwise_hoists);
            has_otherwise = true;
        }
    } else if (up == "DECODE") {
        // As the plain DECODE: NULL matches NULL; after a string first
        // result every result is text.
        int first = Next(args[2].first - 1);
        bool as_text = first < args[2].second && t_[first].k == K::String;
        auto result = [as_text](const std::string& r) { return as_text ? "CAST((" + r + ") AS varchar)" : r; };
        int id = 0;
        std::string value = ArmedPart(args[0].first, args[0].second, h);
        std::string selector = record(id);
        text += h + selector + " := ROW(" + value + "); ";
        size_t a = 1;
        for (; a + 1 < args.size(); a += 2) {
            std::string search = ArmedPart(args[a].first, args[a].second, h);
            std::string rh;
            std::string r = ArmedPart(args[a + 1].first, args[a + 1].second, rh);
            text += h + "IF (" + selector + ".f1) IS NOT DISTINCT FROM (" + search + ") THEN " + rh +
                    set(result(r)) + "ELSE ";
            closing += "END IF; ";
        }
        if (a < args.size()) {
            otherwise = result(ArmedPart(args[a].first, args[a].second, otherwise_hoists));
            has_otherwise = true;
        }
    } else if (up == "COALESCE") {
        for (size_t a = 0; a < args.size(); ++a) {
            std::string value = ArmedPart(args[a].first, args[a].second, h);
            text += a == 0 ? h + set(value) : "IF " + ref + " IS NULL THEN " + h + set(value) + "END IF; ";
        }
        return text;
    } else {  // NVL2
        std::string test = ArmedPart(args[0].first, args[0].second, h);
        std::string sh;
        std::string when_set = ArmedPart(args[1].first, args[1].second, sh);
        text += h + "IF (" + test + ") IS NOT NULL THEN " + sh + set(when_set) + "ELSE ";
        closing = "END IF; ";
        otherwise = ArmedPart(args[2].first, args[2].second, otherwise_hoists);
        has_otherwise = true;
    }
    text += has_otherwise ? otherwise_hoists + set(otherwise)
                          : rec + " := ROW(CASE WHEN false THEN (" + plain + ") END); ";
    return text + closing;
}

std::string BodyTranslator::ArmedCaseTests(int selector, int when, const std::vector<int>& branches, bool has_else,
                                           const std::string& chosen)
{
    bool calls = selector < when && HasUnitFunction(selector, when, false);
    for (size_t b = 0; b < branches.size() && !calls; ++b)
        calls = HasUnitFunction(Next(branches[b]), ThenOf(Next(branches[b])), false);
    if (!calls || branches.empty() || BreakInQuotes(t_, selector, ThenOf(Next(branches.back()))))
        return "";
    // The tests run in order, each one's calls only when it is reached.
    bool saved = arm_calls_;
    arm_calls_ = true;
    std::string text, h;
    std::string value;
    if (selector < when) {
        int id = ++hoist_counter_;
        value = QuotedName("H$" + std::to_string(id));
        scopes_.back().extras += " " + value + " record;";
        std::string s = ArmedPart(selector, when, h);
        text += h + value + " := ROW(" + s + "); ";
    }
    for (size_t b = 0; b < branches.size(); ++b) {
        std::string test = ArmedPart(Next(branches[b]), ThenOf(Next(branches[b])), h);
        if (!value.empty())
            test = "(" + value + ".f1) = (" + test + ")";
        text += h + "IF (" + test + ") THEN " + chosen + " := " + std::to_string(b + 1) + "; ELSE ";
    }
    // No branch and no ELSE: the server's own CASE raises CASE_NOT_FOUND.
    text += has_else ? chosen + " := 0; " : "CASE WHEN false THEN NULL; END CASE; ";
    for (size_t b = 0; b < branches.size(); ++b)
        text += "END IF; ";
    arm_calls_ = saved;
    return Flat(text);
}

}  // namespace sandbox::plsql
