// Errors that leave a called unit for a caller that handles them.
//
// Oracle undoes only the failing statement: the called unit's earlier work
// stays when its caller (or a caller further up) handles the error. A guard
// is a server subtransaction, so an error raised through the caller's guard
// around the call would undo all of the call's work. Instead the guard arms
// the call:
//
//   caller:  BEGIN PERFORM set_config('vz.plsql_arm', '"P"|3:-1476', false);
//                  CALL "SCOTT"."P"();
//                  IF <pending error> THEN <take it; to the handlers> END IF;
//            EXCEPTION WHEN OTHERS THEN <the guard's own catch> END;
//   "P":     "G$" := the handlers armed for "P" (and the arm is cleared);
//            IF "G$" IS NOT NULL THEN BEGIN stmt; EXCEPTION WHEN OTHERS THEN
//              <raise it when no armed handler takes it; else pend it, RETURN>
//            END; ELSE stmt; END IF;                -- every simple statement
//
// The arm names the unit it is for, so a unit that does not know of arming
// (one compiled before, a server function) leaves it to the caller, which
// clears it when the call returns. Unarmed, a unit pays one test of "G$" per
// statement; an armed call pays one subtransaction per statement, as a block
// with handlers does. An error no armed handler takes is raised where it
// stands, with its own stack.
#include <algorithm>
#include <set>

#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"
#include "sandbox/plsql_one_line.h"

namespace sandbox::plsql {

using tok::SqlLiteral;

namespace {

// The last quoted name of a routine's qualified name or of a call's target.
std::string TargetName(const std::string& name)
{
    size_t end = name.find_last_not_of(" \t\r\n");
    if (end == std::string::npos || name[end] != '"')
        return "";
    // Quotes inside a quoted name come doubled; walk back to the opening one.
    size_t k = end;
    while (k > 0) {
        --k;
        if (name[k] != '"')
            continue;
        if (k > 0 && name[k - 1] == '"') {
            --k;
            continue;
        }
        return name.substr(k, end - k + 1);
    }
    return "";
}

// Where a caught error is held: "X$..." in a block with handlers (declared
// with its guards), "Y$..." in the guarded copies of a unit's statements.
std::string Saved(char p)
{
    std::string v = std::string("\"") + p + "$";
    return "ARRAY[" + v + "S\", " + v + "M\", " + v + "D\", " + v + "SC\", " + v + "T\", " + v +
           "C\", " + v + "N\", " + v + "X\"]::text";
}

std::string Diagnostics(char p)
{
    std::string v = std::string("\"") + p + "$";
    return "GET STACKED DIAGNOSTICS " + v + "S\" = RETURNED_SQLSTATE, " + v +
           "M\" = MESSAGE_TEXT, " + v + "D\" = PG_EXCEPTION_DETAIL, " + v + "SC\" = SCHEMA_NAME, " +
           v + "T\" = TABLE_NAME, " + v + "C\" = COLUMN_NAME, " + v + "N\" = CONSTRAINT_NAME, " +
           v + "X\" = PG_EXCEPTION_CONTEXT;";
}

} // namespace

int BodyTranslator::RoutineEnd(int is) const
{
    int n = static_cast<int>(t_.size());
    int k = Next(is);
    while (k < n && !W(k, "BEGIN")) {
        if (t_[k].k == tok::K::LParen) {
            k = Next(tok::Match(t_, k));
            continue;
        }
        if (W(k, "PROCEDURE") || W(k, "FUNCTION")) {
            int m = Next(k);
            while (m < n && !W(m, "IS") && !W(m, "AS") && t_[m].k != tok::K::Semi)
                m = t_[m].k == tok::K::LParen ? Next(tok::Match(t_, m)) : Next(m);
            k = m < n && t_[m].k != tok::K::Semi ? RoutineEnd(m) : m;
            if (k >= n)
                return n;
        }
        k = Next(k);
    }
    int depth = 0;
    for (; k < n; k = Next(k)) {
        if (t_[k].k == tok::K::LParen) {
            k = tok::Match(t_, k);
            if (k >= n)
                return n;
            continue;
        }
        int prev = PrevSig(t_, k);
        bool after_end = prev >= 0 && W(prev, "END");
        if (W(k, "BEGIN") || (!after_end && (W(k, "IF") || W(k, "LOOP") || W(k, "CASE"))))
            ++depth;
        else if (W(k, "END") && --depth <= 0)
            return k;
    }
    return n;
}

bool BodyTranslator::DoesWork(int from, int to) const
{
    // Work a caller's handler must not lose: SQL that changes data,
    // dynamic SQL, transaction control, and calls of other units (which
    // may do any of these). A routine that only computes has nothing to
    // lose and is not armed, which keeps its statements as they are.
    int n = std::min(to, static_cast<int>(t_.size()));
    auto word = [&](int k) { return k >= 0 && k < static_cast<int>(t_.size()) &&
                                    (t_[k].k == tok::K::Ident || t_[k].k == tok::K::QIdent); };
    // A declaration (or parameter) names its type next: v NUMBER, e EXCEPTION.
    auto declares = [&](int k) {
        int prev = PrevSig(t_, k);
        return word(k) && word(Next(k)) &&
               (prev < 0 || t_[prev].k == tok::K::Semi || t_[prev].k == tok::K::LParen ||
                t_[prev].k == tok::K::Comma || W(prev, "IS") || W(prev, "AS") || W(prev, "DECLARE"));
    };
    std::set<std::string> declared;
    for (int k = from; k < n; k = Next(k))
        if (declares(k))
            declared.insert(NameOf(t_[k]));
    // The parameters, in the heading before the routine's own text.
    for (int k = PrevSig(t_, from); k >= 0 && !W(k, "PROCEDURE") && !W(k, "FUNCTION") && t_[k].k != tok::K::Semi;
         k = PrevSig(t_, k))
        if (declares(k))
            declared.insert(NameOf(t_[k]));
    for (int k = from; k < n; k = Next(k)) {
        // v.DELETE is a collection's method, no SQL.
        int before = PrevSig(t_, k);
        bool member = before >= 0 && t_[before].k == tok::K::Dot;
        for (const char* w :
             {"INSERT", "UPDATE", "DELETE", "MERGE", "EXECUTE", "COMMIT", "ROLLBACK", "SAVEPOINT"})
            if (W(k, w) && !member)
                return true;
        if (!word(k))
            continue;
        int prev = PrevSig(t_, k);
        bool starts = prev < 0 || t_[prev].k == tok::K::Semi || W(prev, "BEGIN") ||
                      W(prev, "THEN") || W(prev, "ELSE") || W(prev, "LOOP") ||
                      (t_[prev].k == tok::K::Op && t_[prev].text == ">>");
        if (!starts || IsBuiltinPackage(NameOf(t_[k])) || IsSysFunctionPackage(NameOf(t_[k])))
            continue;
        static const char* const kStatements[] = {
            "IF",    "LOOP",    "FOR",   "WHILE",     "CASE",      "BEGIN",    "DECLARE",
            "END",   "RETURN",  "NULL",  "RAISE",     "EXIT",      "CONTINUE", "GOTO",
            "OPEN",  "FETCH",   "CLOSE", "SELECT",    "WITH",      "PRAGMA",   "FORALL",
            "ELSIF", "ELSE",    "WHEN",  "EXCEPTION", "PROCEDURE", "FUNCTION", "CURSOR",
            "TYPE",  "SUBTYPE", "LOCK",  "SET",       "PIPE"};
        bool keyword = false;
        for (const char* w : kStatements)
            keyword = keyword || W(k, w);
        if (keyword || declares(k))
            continue;
        // A collection method on the unit's own variable or parameter
        // (v.EXTEND, r.list.DELETE(i), v.TRIM) changes no table.
        if (declared.count(NameOf(t_[k]))) {
            int m = k;
            while (Next(m) < n && t_[Next(m)].k == tok::K::Dot && word(Next(Next(m))))
                m = Next(Next(m));
            int after = Next(m);
            if (m != k && (W(m, "EXTEND") || W(m, "DELETE") || W(m, "TRIM")) && after < n &&
                (t_[after].k == tok::K::Semi || t_[after].k == tok::K::LParen))
                continue;
        }
        // An assignment names its target before ":="; a call has none.
        bool assigns = false;
        for (int e = k; e < static_cast<int>(t_.size()) && t_[e].k != tok::K::Semi; e = Next(e))
            if (t_[e].k == tok::K::Op && t_[e].text == ":=") {
                assigns = true;
                break;
            }
        if (!assigns)
            return true;
    }
    return false;
}

std::string BodyTranslator::ArmedDeclarations(const std::string& qualified) const
{
    std::string mine = SqlLiteral(TargetName(qualified) + "|");
    return "\"G$\" text := CASE WHEN starts_with(current_setting('vz.plsql_arm', true), " + mine +
           ") THEN substr(current_setting('vz.plsql_arm', true), " +
           std::to_string(TargetName(qualified).size() + 2) +
           ") END; \"G$0\" text := CASE WHEN \"G$\" IS NOT NULL THEN set_config('vz.plsql_arm', "
           "'', false) END; "
           "\"Y$S\" text; \"Y$M\" text; \"Y$D\" text; \"Y$SC\" text; \"Y$T\" text; \"Y$C\" text; "
           "\"Y$N\" text; "
           "\"Y$X\" text; ";
}

std::string BodyTranslator::NotHandledHere() const
{
    // An armed unit hands an error its caller's handlers take back to them.
    if (!CallerHandles())
        return "RAISE;";
    return "IF \"SYS\".plsql$handler_of(\"X$S\", \"X$M\", \"X$X\", coalesce(\"G$\", '')) = 0 THEN "
           "RAISE; END IF; " +
           Pend('X');
}

void BodyTranslator::NoteCallVariables(int open, int close)
{
    // Oracle copies OUT and IN OUT parameters back only when the unit
    // completes; the server's CALL assigns them even when the unit returns
    // with a pending error. Every variable handed over gets back its value
    // when the call fails (an IN argument keeps it anyway).
    for (auto [b, e] : tok::SplitCommas(t_, open + 1, close)) {
        std::vector<int> a = tok::SigIndexes(t_, b, e);
        if (a.size() >= 3 && t_[a[1]].k == tok::K::Op && t_[a[1]].text == "=>")
            a.erase(a.begin(), a.begin() + 2);
        // A variable, or a field of one (the whole record is copied).
        if (a.empty() || (t_[a[0]].k != tok::K::Ident && t_[a[0]].k != tok::K::QIdent) ||
            (a.size() > 1 && t_[a[1]].k != tok::K::Dot))
            continue;
        std::string name = NameOf(t_[a[0]]);
        bool seen = false;
        for (const auto& v : call_vars_)
            seen = seen || v.first == tok::QuotedName(name);
        if (seen)
            continue;
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            auto v = it->vars.find(name);
            if (v == it->vars.end())
                continue;
            if (!v->second.empty() && !it->in_params.count(name))
                call_vars_.emplace_back(tok::QuotedName(name), v->second);
            break;
        }
    }
}

std::string BodyTranslator::SaveCallVariables() const
{
    if (TargetName(unit_call_).empty() || call_vars_.empty())
        return "";
    std::string d = "DECLARE ";
    for (size_t k = 0; k < call_vars_.size(); ++k)
        d += "\"K$" + std::to_string(k + 1) + "\" " + call_vars_[k].second + " := " + call_vars_[k].first + "; ";
    return d;
}

std::string BodyTranslator::ArmCall() const
{
    return ArmFor(unit_call_);
}

std::string BodyTranslator::ArmFor(const std::string& call) const
{
    std::string unit = TargetName(call);
    if (unit.empty())
        return "";
    int innermost = 0;
    std::string blocks = HandledBlocks(innermost);
    std::string arm = SqlLiteral(unit + "|" + blocks);
    if (CallerHandles())
        arm += blocks.empty() ? " || \"G$\"" : " || coalesce(';' || \"G$\", '')";
    return "PERFORM set_config('vz.plsql_arm', " + arm + ", false); ";
}

std::string BodyTranslator::Pend(char held) const
{
    return "PERFORM set_config('vz.plsql_pending', " + Saved(held) + ", false); RETURN" +
           (in_function_ && !out_function_ ? " NULL" : "") + ";";
}

std::string BodyTranslator::AfterCall() const
{
    return AfterFor(unit_call_, true);
}

std::string BodyTranslator::AfterFor(const std::string& call, bool restore_vars) const
{
    if (TargetName(call).empty())
        return "";
    std::string test = " IF set_config('vz.plsql_arm', '', false) = '' AND "
                       "current_setting('vz.plsql_pending', true) > '' THEN ";
    int target = 0;
    std::string blocks = HandledBlocks(target);
    if (!target) // only handlers further up take it: it goes on to them as it is
        return test + "RETURN" + std::string(in_function_ && !out_function_ ? " NULL" : "") +
               "; END IF;";
    std::string restore;
    for (size_t k = 0; restore_vars && k < call_vars_.size(); ++k)
        restore += call_vars_[k].first + " := \"K$" + std::to_string(k + 1) + "\"; ";
    std::string not_taken =
        CallerHandles()
            ? Pend('X')
            : "RAISE EXCEPTION USING ERRCODE = \"X$S\", MESSAGE = \"X$M\", DETAIL = \"X$D\";";
    return test + restore +
           "SELECT p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8] INTO \"X$S\", \"X$M\", \"X$D\", "
           "\"X$SC\", "
           "\"X$T\", \"X$C\", \"X$N\", \"X$X\" FROM \"SYS\".plsql$take_pending() p; \"W$\" := "
           "\"SYS\".plsql$handler_of(\"X$S\", \"X$M\", \"X$X\", '" +
           blocks + "'); IF \"W$\" = 0 THEN " + not_taken + " END IF; EXIT \"EXC$" +
           std::to_string(target) + "\"; END IF;";
}

std::string BodyTranslator::ArmedCatch() const
{
    return " EXCEPTION WHEN OTHERS THEN " + Diagnostics('Y') +
           " IF \"SYS\".plsql$handler_of(\"Y$S\", \"Y$M\", \"Y$X\", \"G$\") = 0 THEN RAISE; END "
           "IF; " +
           Pend('Y') + " END;";
}

void BodyTranslator::ArmedTwin(Out& o, size_t at) const
{
    // Functions the statement calls run armed before it (their parts
    // between \x03 and \x04), then the statement's own call is armed.
    std::string text = WithArms(o.s.substr(at), false);
    std::string armed = WithArms(o.s.substr(at), true);
    if (size_t mark = text.find(kCallMark); mark != std::string::npos)
        text.erase(mark, 1);
    std::string flat, marked;
    if (!OnOneLine(armed, marked)) {
        o.s.replace(at, std::string::npos, text);
        return;
    }
    flat = marked;
    if (size_t mark = flat.find(kCallMark); mark != std::string::npos)
        flat.replace(mark, 1, ArmCall());
    // The compile's check reads the plain form; the same findings twice
    // would be listed twice.
    o.s.replace(at, std::string::npos,
                "IF \"G$\" IS NOT NULL THEN " +
                    UnlessCommits(marked, SaveCallVariables() +
                                              "BEGIN PERFORM plpgsql_check_pragma('disable:check'); " + flat +
                                              AfterCall() + ArmedCatch()) +
                    " ELSE " + text + " END IF;");
}

} // namespace sandbox::plsql
