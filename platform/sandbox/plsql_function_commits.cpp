// Stored functions that commit or roll back when PL/SQL calls them: the
// procedure form beside the function, and the assignments that call it.
//
//   x := f(a);   ->   IF "SYS".plsql$may_commit_unit('"S"."F$$C"') THEN
//                       CALL "S"."F$$C"(a, "RETURN$" => "FC$1"); x := "FC$1";
//                     ELSE x := "S"."F"(a); END IF;
//
// The form takes the arms meant for the function (it is translated under the
// function's name), so to a guarded statement the assignment is a call of
// the unit F, which runs outside its guard when F may commit
// (plsql_commit_calls.cpp).
#include "sandbox/plsql_function_commits.h"

#include "sandbox/plsql_autonomous.h"
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_labels.h"
#include "sandbox/plsql_names.h"
#include "sandbox/sql_tokens.h"

namespace sandbox::plsql {

using tok::K;

std::string CommitTwinName(const std::string& qualified)
{
    if (!qualified.empty() && qualified.back() == '"')
        return qualified.substr(0, qualified.size() - 1) + "$$C\"";
    return qualified + "$$C";
}

std::string CommitTwinBody(const std::string& body, const std::string& armed_catch)
{
    // Running off the end raises ORA-06503 at the END, in the body's own
    // block: armed, the caller's handlers take it as a pending error, since
    // the procedure form runs outside the caller's guard.
    size_t end = body.rfind("END");
    size_t after = end == std::string::npos ? end : body.find_first_not_of(" \t\r\n", end + 3);
    if (after != std::string::npos && body[after] == '"')
        after = body.find_first_not_of(" \t\r\n", body.find('"', after + 1) + 1);
    if (after != std::string::npos && body[after] == ';')
        after = body.find_first_not_of(" \t\r\n", after + 1);
    if (end == std::string::npos || after != std::string::npos)
        return AutonomousFunctionBody(body);
    const std::string raise =
        "RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-06503: PL/SQL: Function returned without value';";
    std::string fall_off = raise;
    if (!armed_catch.empty())
        fall_off = "IF \"G$\" IS NOT NULL THEN BEGIN " + raise + armed_catch + " END IF; " + raise;
    return body.substr(0, end) + " " + fall_off + " " + body.substr(end);
}

bool BodyTranslator::WantsCommitTwin(const std::string& qualified, bool function) const
{
    // Stored functions and package functions: not local ones (their own
    // names hold a "$"), methods or trigger sections, which PL/SQL calls
    // through other paths.
    if (!function || !self_type_.empty() || ctx_.trigger)
        return false;
    size_t dot = qualified.rfind(".\"");
    std::string unit = dot == std::string::npos ? qualified : qualified.substr(dot + 1);
    return unit.find('$') == std::string::npos;
}

void BodyTranslator::AddCommitTwin(BodyTranslator& maker, int at, const std::string& qualified)
{
    maker.commit_twin_ = true;
    maker.ddl.clear();
    try {
        maker.Routine(at, qualified, nullptr);
    } catch (const std::exception&) {
        // The function translated; its second reading cannot fail otherwise.
        return;
    }
    if (!maker.ddl.empty())
        ddl.push_back(maker.ddl.back());
}

bool BodyTranslator::CommitTwinCall(int i, int assign, int semi) const
{
    if (ctx_.trigger)
        return false;
    // The target: a scalar variable or parameter the CALL can hand back to,
    // or a bind of the block.
    std::vector<int> ts = tok::SigIndexes(t_, i, assign);
    if (ts.size() == 1 && t_[ts[0]].k == K::Bind)
        return FunctionCallValue(assign, semi);
    if (ts.size() != 1 || (t_[ts[0]].k != K::Ident && t_[ts[0]].k != K::QIdent))
        return false;
    std::string var = NameOf(t_[ts[0]]);
    const Scope* declared = FindVar(var);
    if (!declared || declared->in_params.count(var) || !ElementOf(var).empty())
        return false;
    const std::string& type = declared->vars.at(var);
    if (type.empty() || type == "record" || type == "refcursor")
        return false;
    return FunctionCallValue(assign, semi);
}

bool BodyTranslator::FunctionCallValue(int assign, int semi) const
{
    // f, pkg.f or owner.pkg.f, with or without arguments.
    std::vector<int> rs = tok::SigIndexes(t_, Next(assign), semi);
    size_t k = 0;
    std::vector<std::string> parts;
    while (k < rs.size() && (t_[rs[k]].k == K::Ident || t_[rs[k]].k == K::QIdent)) {
        parts.push_back(NameOf(t_[rs[k]]));
        if (k + 1 < rs.size() && t_[rs[k + 1]].k == K::Dot && parts.size() < 3) {
            k += 2;
        } else {
            ++k;
            break;
        }
    }
    if (parts.empty() || FindVar(parts[0]) || LocalRoutine(parts[0]) || IsBuiltinPackage(parts[0]) ||
        IsSysFunctionPackage(parts[0]) || parts[0] == "SYS")
        return false;
    return k == rs.size() || (t_[rs[k]].k == K::LParen && tok::Match(t_, rs[k]) == rs.back());
}

std::string BodyTranslator::ThroughCommitTwin(const std::string& call, const std::string& target,
                                              const std::string& value, const std::string& type,
                                              const std::string& target_type, int assign, int semi)
{
    if (type.empty())
        return "";
    // The translated call: "F"(args) or "OWNER"."F"(args), the parenthesis
    // closing at its end.
    size_t open = call.find('(');
    if (call.empty() || call[0] != '"' || open == std::string::npos || call.back() != ')' ||
        call.compare(0, 6, "\"SYS\".") == 0)
        return "";
    std::string name = call.substr(0, open);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (name.size() < 3 || name.back() != '"')
        return "";
    int depth = 0;
    bool quoted = false, literal = false;
    for (size_t c = open; c < call.size(); ++c) {
        char ch = call[c];
        if (ch == '"' && !literal)
            quoted = !quoted;
        else if (ch == '\'' && !quoted)
            literal = !literal;
        else if (!quoted && !literal && (ch == '(' || ch == ')'))
            depth += ch == '(' ? 1 : -1;
        if (depth == 0 && c + 1 < call.size())
            return "";
    }
    std::string args = call.substr(open + 1, call.size() - open - 2);
    bool no_args = args.find_first_not_of(" \t\r\n") == std::string::npos;
    // A call whose arguments call nothing is armed for the statement, as a
    // procedure's is: no other unit runs between the arm and the call.
    int parens = 0;
    for (int c : tok::SigIndexes(t_, Next(assign), semi))
        parens += t_[c].k == K::LParen;
    // An error the caller handles leaves the target as it was.
    if (parens <= 1 || (arm_calls_ && arm_left_ == 0)) {
        unit_call_ = name;
        call_vars_.emplace_back(target, target_type);
    }
    std::string twin = CommitTwinName(name);
    // The result goes into a variable without the target's length first, so
    // that storing it fails as the assignment would (VALUE_ERROR), in a
    // guard of its own where the call ran outside the statement's.
    std::string result = "\"FC$" + std::to_string(++commit_results_) + "\"";
    scopes_.back().extras += " " + result + " " + type + ";";
    std::string store = target + " := " + result + ";";
    if (Guarded(statement_at_))
        store = "BEGIN " + store + GuardCatch();
    else if (CallerHandles() && !in_run_)
        store = "IF \"G$\" IS NOT NULL THEN BEGIN " + store + ArmedCatch() + " ELSE " + store + " END IF;";
    // The compile's check reads the function's call: the procedure form may
    // not exist (nothing to commit) and would be reported missing.
    return "IF \"SYS\".plsql$may_commit_unit(" + tok::SqlLiteral(twin) +
           ") THEN BEGIN PERFORM plpgsql_check_pragma('disable:check'); CALL " + twin + "(" +
           (no_args ? std::string() : args + ", ") + "\"RETURN$\" => " + result + "); END; " + store + " ELSE " +
           target + " := " + value + "; END IF;";
}

bool BodyTranslator::ReturnThroughCommitTwin(int i, int semi, const std::string& type, Out& o)
{
    if (!FunctionCallValue(i, semi))
        return false;
    int saved = hoist_skip_;
    hoist_skip_ = tok::NextSig(t_, i);
    std::string call = Expr(Next(i), semi);
    hoist_skip_ = saved;
    std::string text = ThroughCommitTwin(call, "\"RET$\"", call, type, return_type_, i, semi);
    o.Put((text.empty() ? "\"RET$\" := " + call + ";" : text) + " \"RETURN$\" := \"RET$\"; RETURN;");
    return true;
}

bool BodyTranslator::PassesOnFunctionResult(int from, int to) const
{
    int n = static_cast<int>(t_.size());
    for (int k = from; k < to && k < n; k = Next(k)) {
        if (!W(k, "RETURN") && !(t_[k].k == K::Op && t_[k].text == ":="))
            continue;
        std::vector<int> rs;
        for (int q = Next(k); q < to && q < n && t_[q].k != K::Semi; q = Next(q))
            rs.push_back(q);
        // name(...) or pkg.name(...), a function of a stored unit.
        if (rs.size() >= 3 && t_[rs[1]].k == K::LParen && UserFunction(NameOf(t_[rs[0]])))
            return true;
        if (rs.size() >= 5 && t_[rs[1]].k == K::Dot && t_[rs[3]].k == K::LParen &&
            UnitFunction(NameOf(t_[rs[0]]), NameOf(t_[rs[2]])))
            return true;
    }
    return false;
}

bool BodyTranslator::BlockPrefix(const std::vector<int>& ss) const
{
    if (ss.size() < 3 || t_[ss[0]].k != K::String || t_[ss[1]].k != K::Op || t_[ss[1]].text != "||")
        return false;
    // BEGIN or DECLARE as the literal's first word, after labels.
    const std::string& lit = t_[ss[0]].text;
    if (lit.size() < 2 || lit[0] != '\'')
        return false;
    tok::Toks words = tok::Tokenize(lit.substr(1, lit.size() - 2));
    std::vector<int> ws = tok::SigIndexes(words);
    return !ws.empty() && BlockAfterLabels(words, ws[0]) >= 0;
}

}  // namespace sandbox::plsql
