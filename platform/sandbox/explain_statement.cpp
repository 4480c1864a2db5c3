/*
 * Recognises EXPLAIN PLAN and ALTER SESSION SET SQL_TRACE and turns each into a SELECT that calls
 * a function in "SYS"; a separate pass unwraps TABLE(f(...)) to f(...) in a token list. The two
 * recognisers read only the significant tokens, ignore trailing semicolons, and return false with
 * the Translation untouched when the statement is not theirs. Once EXPLAIN PLAN is recognised the
 * answer is true even for a malformed statement, whose error then becomes the translated text. The
 * explained statement itself goes through Translate with the same session before it is embedded.
 */
#include "sandbox/explain_statement.h"
#include "sandbox/table_collections.h"

#include "sandbox/text_case.h"

namespace sandbox {

using namespace tok;

namespace {

// The error travels as a statement: the text becomes a call of ora_raise with the code and
// message, anchored at `pos` in the user's text. Callers return true after it, because false would
// mean that the statement is no EXPLAIN PLAN at all.
void Fail(Translation& tr, int code, const std::string& message, int pos)
{
    tr.text = "SELECT \"SYS\".ora_raise(" + std::to_string(code) + ", " + SqlLiteral(message) + ")";
    tr.anchors = {{0, pos}};
}

// Drops the outer quotes and reads each doubled quote as one, so 'it''s' gives it's. A token
// shorter than two characters gives an empty string.
std::string StringValue(const Tok& literal)
{
    std::string v = literal.text.size() >= 2 ? literal.text.substr(1, literal.text.size() - 2) : "";
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        out += v[i];
        if (v[i] == '\'' && i + 1 < v.size() && v[i + 1] == '\'')
            ++i;
    }
    return out;
}

}  // namespace

bool ExplainPlanStatement(const Toks& t, const std::string& sql, SessionState& session, Translation& tr)
{
    // `s` holds indexes into `t`, so t[s[k]] is the k-th significant token. With trailing
    // semicolons popped, one found later must stand between statements.
    std::vector<int> s = SigIndexes(t);
    while (!s.empty() && t[s.back()].k == K::Semi)
        s.pop_back();
    if (s.size() < 2 || !Is(t, s[0], "EXPLAIN") || !Is(t, s[1], "PLAN"))
        return false;
    tr.type = StatementType::Unknown;
    size_t k = 2;
    std::string statement_id;
    bool has_id = false;
    if (k < s.size() && Is(t, s[k], "SET")) {
        if (!(k + 2 < s.size() && Is(t, s[k + 1], "STATEMENT_ID") && t[s[k + 2]].k == K::Op &&
              t[s[k + 2]].text == "=")) {
            Fail(tr, 905, "missing keyword", t[s[k]].pos);
            return true;
        }
        k += 3;
        if (k >= s.size() || t[s[k]].k != K::String) {
            Fail(tr, 1780, "string literal required", k < s.size() ? t[s[k]].pos : 0);
            return true;
        }
        statement_id = StringValue(t[s[k]]);
        has_id = true;
        ++k;
    }
    // Unqualified, the plan table is found as any table name is.
    std::string table = QuotedName("PLAN_TABLE");
    if (k < s.size() && Is(t, s[k], "INTO")) {
        ++k;
        if (k >= s.size() || !IsNameTok(t[s[k]])) {
            Fail(tr, 903, "invalid table name", k < s.size() ? t[s[k]].pos : 0);
            return true;
        }
        table = QuotedName(NameOf(t[s[k++]]));
        // A dot with no name after it is not consumed, so the FOR test below refuses it with 905.
        if (k + 1 < s.size() && t[s[k]].k == K::Dot && IsNameTok(t[s[k + 1]])) {
            table += "." + QuotedName(NameOf(t[s[k + 1]]));
            k += 2;
        }
    }
    if (k >= s.size() || !Is(t, s[k], "FOR") || k + 1 >= s.size()) {
        Fail(tr, 905, "missing keyword", k < s.size() ? t[s[k]].pos : 0);
        return true;
    }
    // One statement only: a script of several planned nothing and said
    // nothing, where Oracle refuses the ";" between them.
    for (size_t i = k + 1; i < s.size(); ++i) {
        if (t[s[i]].k == K::Semi) {
            Fail(tr, 911, "invalid character", t[s[i]].pos);
            return true;
        }
    }
    const Tok& first = t[s[k + 1]];
    // To the end of the text: a token's text is not always what was written
    // (a bind keeps its name without the colon); Translate drops a ";".
    const std::string statement = sql.substr(first.pos);
    const std::string verb = Upper(first.text);
    if (first.k != K::Ident ||
        !(verb == "SELECT" || verb == "WITH" || verb == "INSERT" || verb == "UPDATE" || verb == "DELETE" ||
          verb == "MERGE")) {
        Fail(tr, 905, "missing keyword", first.pos);
        return true;
    }
    Translation inner = Translate(statement, session);
    // The plan call carries a single statement text, so a translation that also needs setup, runs
    // locally or opens a cursor cannot be explained. What must come before it is handed on through
    // `before`.
    if (inner.local_only || !inner.setup.empty() || inner.opens_cursor) {
        Fail(tr, 905, "missing keyword", first.pos);
        return true;
    }
    tr.before = inner.before;
    // The translated statement is passed as a literal, with only the number of its binds; no bind
    // is added to `tr`.
    tr.text = "SELECT \"SYS\".ora_explain_plan(" + (has_id ? SqlLiteral(statement_id) : std::string("NULL")) +
              ", " + SqlLiteral(table) + ", " + SqlLiteral(inner.text) + ", " +
              std::to_string(inner.binds.size()) + ")";
    tr.anchors = {{0, first.pos}};
    return true;
}

}  // namespace sandbox

namespace sandbox {

bool SqlTraceStatement(const Toks& t, Translation& tr)
{
    std::vector<int> s = SigIndexes(t);
    while (!s.empty() && t[s.back()].k == K::Semi)
        s.pop_back();
    // Exactly six tokens must remain, as in ALTER SESSION SET SQL_TRACE = TRUE; a longer
    // statement, or a value other than TRUE or FALSE, is left to the caller.
    if (s.size() != 6 || !Is(t, s[0], "ALTER") || !Is(t, s[1], "SESSION") || !Is(t, s[2], "SET") ||
        !Is(t, s[3], "SQL_TRACE") || t[s[4]].k != K::Op || t[s[4]].text != "=")
        return false;
    const bool on = Is(t, s[5], "TRUE");
    if (!on && !Is(t, s[5], "FALSE"))
        return false;
    tr.type = StatementType::Alter;
    tr.text = std::string("SELECT \"SYS\".ora_sql_trace(") + (on ? "true" : "false") + ")";
    tr.anchors = {{0, t[s[0]].pos}};
    return true;
}

}  // namespace sandbox

namespace sandbox {

// Works on a copy and unwraps in place, reading the size anew each turn because the list shrinks.
// After an unwrap `i` stands on the function's name, so a TABLE inside its arguments is still
// visited.
Toks TableFunctionCalls(const Toks& t)
{
    Toks out = t;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        if (!Is(out, i, "TABLE"))
            continue;
        const int open = NextSig(out, i);
        const int before = PrevSig(out, i);
        if (open >= static_cast<int>(out.size()) || out[open].k != K::LParen || before < 0 ||
            !(Is(out, before, "FROM") || Is(out, before, "JOIN") || out[before].k == K::Comma) ||
            !ReadsBuiltinTableFunction(out, i))
            continue;
        const int close = Match(out, open);
        // Only a call: a name (perhaps qualified) and its own parentheses.
        const int name = NextSig(out, open);
        // With `name` at or past `close` the parentheses are empty, and there is nothing to
        // unwrap.
        if (close >= static_cast<int>(out.size()) || name >= close || !IsNameTok(out[name]))
            continue;
        // The closing parenthesis goes first, since erasing it leaves `i` and `open` valid. In
        // FROM TABLE ( f ( x ) ), counted from 0 without spaces, token 7 goes, then 1 and 2,
        // leaving FROM f ( x ).
        out.erase(out.begin() + close);
        out.erase(out.begin() + i, out.begin() + open + 1);
    }
    return out;
}

}  // namespace sandbox
