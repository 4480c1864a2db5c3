// Which statements of a block with handlers need a guard of their own, and
// guards for what the server evaluates outside any statement: a block's
// declarations, a CASE's selector and tests, a FOR loop's bounds and a
// query loop's opening and fetching.
//
// A guard is a subtransaction. Oracle's statement-level rollback only
// matters for statements that change the database, and PL/SQL variables
// are not transactional (the server keeps their values when it rolls a
// subtransaction back), so a run of statements that touch no table, call
// no routine of the user's and change no package state shares one guard:
// an error in any of them still reaches the handler its line and SQLCODE
// belong to, as the guard re-raises or saves the error as it was raised.
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using tok::K;

namespace {

// Words of statements and tests that run no SQL by themselves.
const std::set<std::string>& PureWords()
{
    static const std::set<std::string> words = {"IF",   "THEN", "ELSIF", "ELSE",  "END",  "LOOP",    "FOR",
                                                "IN",   "REVERSE", "WHILE", "EXIT", "WHEN", "CONTINUE", "AND",
                                                "OR",   "NOT",  "IS",    "NULL",  "TRUE", "FALSE",   "CASE",
                                                "LIKE", "BETWEEN"};
    return words;
}

// Built-in functions that compute a value from their arguments and neither
// read nor change tables or session state.
const std::set<std::string>& PureFunctions()
{
    static const std::set<std::string> names = {
        "ABS",     "CEIL",   "FLOOR",   "MOD",     "REMAINDER", "ROUND",     "TRUNC",   "SIGN",     "SQRT",
        "POWER",   "EXP",    "LN",      "LOG",     "GREATEST",  "LEAST",     "NVL",     "NVL2",     "COALESCE",
        "NULLIF",  "LENGTH", "SUBSTR",  "INSTR",   "UPPER",     "LOWER",     "INITCAP", "LPAD",     "RPAD",
        "LTRIM",   "RTRIM",  "TRIM",    "REPLACE", "TRANSLATE", "CHR",       "ASCII",   "CONCAT",   "TO_CHAR",
        "TO_NUMBER", "TO_DATE", "ADD_MONTHS", "LAST_DAY", "MONTHS_BETWEEN", "BITAND"};
    return names;
}

bool NameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '"';
}

// Where a label `<<"NAME">> ` that ends s[0, upto) (before blank space)
// starts, or npos.
size_t LabelStart(const std::string& s, size_t upto)
{
    size_t end = upto ? s.find_last_not_of(" \n", upto - 1) : std::string::npos;
    if (end == std::string::npos || end < 5 || s.compare(end - 1, 2, ">>") != 0)
        return std::string::npos;
    size_t start = s.rfind("<<\"", end);
    if (start == std::string::npos || s.find_first_of("\n;", start) < end)
        return std::string::npos;
    return start;
}

// The label just put before the statement being translated, taken out: a
// label must stand right before its loop, after what the guards put first.
std::string TakeLabel(std::string& s)
{
    size_t start = LabelStart(s, s.size());
    if (start == std::string::npos)
        return "";
    size_t end = s.find(">>", start) + 2;
    std::string label = s.substr(start, end - start);
    s.erase(start, end - start);
    return label + " ";
}

}  // namespace

int BodyTranslator::Nesting(int k) const
{
    int prev = tok::PrevSig(t_, k);
    if (prev >= 0 && W(prev, "END"))
        return 0;  // END IF, END LOOP, END CASE
    if (W(k, "BEGIN") || W(k, "IF") || W(k, "LOOP") || W(k, "CASE"))
        return 1;
    return W(k, "END") ? -1 : 0;
}

// The ; that ends the statement starting at i (compound statements whole).
int BodyTranslator::StatementEnd(int i) const
{
    int n = static_cast<int>(t_.size());
    int depth = 0;
    for (int k = i; k < n; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = tok::Match(t_, k);
            if (k >= n)
                return n;
            continue;
        }
        depth += Nesting(k);
        if (t_[k].k == K::Semi && depth <= 0)
            return k;
    }
    return n;
}

bool BodyTranslator::PureStatement(int i) const
{
    int n = static_cast<int>(t_.size());
    if (i >= n || (t_[i].k != K::Ident && t_[i].k != K::QIdent))
        return false;
    bool starts = FindVar(NameOf(t_[i])) != nullptr;
    for (const char* w : {"IF", "CASE", "LOOP", "WHILE", "FOR", "EXIT", "CONTINUE", "NULL"})
        starts = starts || (t_[i].k == K::Ident && W(i, w));
    if (!starts)
        return false;
    int end = StatementEnd(i);
    if (end >= n)
        return false;
    std::set<std::string> loop_vars;
    auto range_dot = [&](int q) {
        // "a..b" reads as a, ".", ".", b or a, ".", ".b" (a number).
        int after = q + 1;
        return t_[q].k == K::Dot && after < n &&
               (t_[after].k == K::Dot || (t_[after].k == K::Number && t_[after].text[0] == '.'));
    };
    for (int k = i; k < end; k = Next(k)) {
        const tok::Tok& x = t_[k];
        switch (x.k) {
        case K::Number:
        case K::String:
        case K::Comma:
        case K::Semi:
        case K::LParen:
        case K::RParen:
        case K::Dot:
            continue;
        case K::Op:
            // %FOUND, %ROWCOUNT read cursor state; << starts a label.
            if (x.text == "%" || (x.text == "<" && Next(k) < end && t_[Next(k)].text == "<"))
                return false;
            continue;
        case K::Ident:
        case K::QIdent:
            break;
        default:
            return false;
        }
        int prev = tok::PrevSig(t_, k);
        if (prev >= 0 && t_[prev].k == K::Dot && !(prev > 0 && (range_dot(prev - 1) || range_dot(prev))))
            return false;  // a member of something other than a local variable
        std::string name = NameOf(x);
        std::string up = Upper(x.text);
        int next = Next(k);
        bool call = next < n && t_[next].k == K::LParen;
        if (x.k == K::Ident && !call && PureWords().count(up)) {
            if (up == "FOR") {
                // Numeric FOR loops only: a cursor's loop runs its query.
                if (next >= end || (t_[next].k != K::Ident && t_[next].k != K::QIdent))
                    return false;
                bool range = false;
                for (int q = Next(next); q < end && !W(q, "LOOP"); q = Next(q)) {
                    if (t_[q].k == K::LParen)
                        q = tok::Match(t_, q);
                    range = range || (q < n && range_dot(q));
                }
                if (!range)
                    return false;
                loop_vars.insert(NameOf(t_[next]));
                k = next;
            } else if ((up == "EXIT" || up == "CONTINUE" || (up == "LOOP" && prev >= 0 && W(prev, "END"))) &&
                       next < end &&
                       (t_[next].k == K::Ident || t_[next].k == K::QIdent) && !W(next, "WHEN")) {
                k = next;  // a loop's label
            }
            continue;
        }
        if (call && x.k == K::Ident && PureFunctions().count(up) && !LocalRoutine(name))
            continue;
        if (FindVar(name) || loop_vars.count(name)) {
            // Its fields, elements and collection methods.
            while (Next(k) < end && t_[Next(k)].k == K::Dot && Next(Next(k)) < end &&
                   (t_[Next(Next(k))].k == K::Ident || t_[Next(Next(k))].k == K::QIdent))
                k = Next(Next(k));
            continue;
        }
        if (x.k == K::Ident && !call && (up == "SYSDATE" || up == "SYSTIMESTAMP"))
            continue;
        return false;
    }
    return true;
}

bool BodyTranslator::LocalRoutine(const std::string& name) const
{
    for (const Scope& sc : scopes_)
        if (sc.routines.count(name))
            return true;
    return false;
}

int BodyTranslator::GuardedRun(int i, Out& o)
{
    if (!InHandledBody() || in_run_ || !goto_targets_.empty() || !PureStatement(i))
        return i;
    int n = static_cast<int>(t_.size());
    o.To(LineOf(i));
    o.Put("BEGIN " + TakeLabel(o.s));
    in_run_ = true;
    while (i < n && PureStatement(i))
        i = Statement(i, o);
    in_run_ = false;
    o.Put(GuardCatch());
    return i;
}

bool BodyTranslator::MayFail(const std::string& translated)
{
    char last = ' ';
    for (char c : translated) {
        bool fine = NameChar(c) || c == ' ' || c == '\n' || c == '\t' || c == '.' || c == '=' || c == '<' ||
                    c == '>' || c == '!' || c == ',' || c == ')' || (c == '(' && !NameChar(last));
        if (!fine)
            return true;
        if (c != ' ' && c != '\n' && c != '\t')
            last = c;
    }
    return false;
}

bool BodyTranslator::GuardsDeclarations(int i, int end, const std::string& text) const
{
    if (!InHandledBody() || in_run_ || !W(i, "DECLARE"))
        return false;
    // A guard is a subtransaction, where COMMIT and ROLLBACK cannot run.
    for (int k = i; k < end; k = Next(k))
        if (W(k, "COMMIT") || W(k, "ROLLBACK") || W(k, "SAVEPOINT"))
            return false;
    size_t begin = text.find("BEGIN ");
    return text.find(":=") < begin;
}

int BodyTranslator::GuardedCase(int i, int when, Out& o, bool twin)
{
    int n = static_cast<int>(t_.size());
    // The WHEN of each branch, and the ELSE, at this CASE's own depth.
    std::vector<int> branches;
    bool has_else = false;
    int depth = 0;
    for (int k = when; k < n; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = tok::Match(t_, k);
            continue;
        }
        int prev = tok::PrevSig(t_, k);
        if (depth == 0) {
            int before = prev >= 0 ? tok::PrevSig(t_, prev) : -1;
            bool exit_when = prev >= 0 && (W(prev, "EXIT") || W(prev, "CONTINUE") ||
                                           (before >= 0 && (W(before, "EXIT") || W(before, "CONTINUE"))));
            if (W(k, "WHEN") && !exit_when) {
                branches.push_back(k);
                continue;
            }
            if (W(k, "ELSE"))
                has_else = true;
            if (W(k, "END"))
                break;
        }
        depth += Nesting(k);
    }
    // The tests run once, in order, on the CASE's line: the server's own
    // CASE raises CASE_NOT_FOUND there when no branch is taken.
    std::string chosen = twin ? "\"H$" + std::to_string(++hoist_counter_) + "\"" : "\"CB$\"";
    std::string tests = ArmedCaseTests(Next(i), when, branches, has_else, chosen);
    if (twin) {
        // An armed unit outside its own handled blocks: the tests armed when
        // the unit is, with their calls in place otherwise.
        if (tests.empty())
            return -1;
        scopes_.back().extras += " " + chosen + " integer;";
        o.Put("IF \"G$\" IS NOT NULL THEN BEGIN PERFORM plpgsql_check_pragma('disable:check'); " +
              WithArms(tests, true) + ArmedCatch() + " ELSE " + WithArms(tests, false) + " END IF; CASE " + chosen +
              " ");
    } else {
        std::string test = WithArms(tests, true);
        if (test.empty()) {
            test = "CASE " + (when > Next(i) ? Expr(Next(i), when) : "") + " ";
            for (size_t b = 0; b < branches.size(); ++b) {
                int then = ThenOf(Next(branches[b]));
                test += "WHEN (" + Expr(Next(branches[b]), then) + ") THEN \"CB$\" := " + std::to_string(b + 1) + "; ";
            }
            if (has_else)
                test += "ELSE \"CB$\" := 0; ";
            test += "END CASE;";
        }
        o.Put("BEGIN " + test + GuardCatch() + " CASE \"CB$\" ");
    }
    i = when;
    for (size_t b = 0; b < branches.size() && W(i, "WHEN"); ++b) {
        o.To(LineOf(i));
        o.Put("WHEN " + std::to_string(b + 1) + " THEN ");
        i = Statements(AfterWord(ThenOf(Next(i))), o);
    }
    return i;
}

std::string BodyTranslator::GuardedBounds(std::string& lo, std::string& hi)
{
    // A bound other than a number may also be NULL: VALUE_ERROR.
    auto number = [](const std::string& s) {
        return s.find_first_not_of("0123456789. ") == std::string::npos && s.find_first_of("0123456789") != std::string::npos;
    };
    if (!InHandledBody() || in_run_ || (!MayFail(lo) && !MayFail(hi) && number(lo) && number(hi)))
        return "";
    std::string guard = "BEGIN \"FL$\" := " + lo + "; \"FH$\" := " + hi +
                        "; IF \"FL$\" IS NULL OR \"FH$\" IS NULL THEN RAISE EXCEPTION USING ERRCODE = 'P0001', "
                        "MESSAGE = 'ORA-06502: PL/SQL: numeric or value error'; END IF;" + GuardCatch() + " ";
    lo = "\"FL$\"";
    hi = "\"FH$\"";
    return guard;
}

std::string BodyTranslator::GuardedQueryLoop(const std::string& record, const std::string& query, Out& o,
                                             std::string& close)
{
    // A cursor and record of the loop's own, the cursor bound to the query
    // where it stands (so a check of the unit knows the record's fields),
    // opened afresh each time:
    // a loop left early leaves its own portal open, not a shared one.
    std::string cur = "\"CUR$" + std::to_string(++guard_counter_) + "\"";
    close = " CLOSE " + cur + "; END;";
    return "DECLARE " + cur + " CURSOR FOR " + query + "; " + record + " record; BEGIN " + cur + " := NULL; BEGIN OPEN " + cur + ";" +
           GuardCatch() + " " + TakeLabel(o.s) + "LOOP BEGIN FETCH " + cur + " INTO " + record + ";" + GuardCatch() +
           " EXIT WHEN NOT FOUND; ";
}

size_t BodyTranslator::GuardStart(const std::string& s, size_t at)
{
    size_t label = LabelStart(s, at);
    return label == std::string::npos ? at : label;
}

std::string BodyTranslator::TakeLoopLabel(Out& o)
{
    return TakeLabel(o.s);
}

}  // namespace sandbox::plsql
