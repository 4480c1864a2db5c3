// A SQL statement whose ";" was forgotten runs on into the next PL/SQL
// statement (`SELECT ... WHERE empno = p` then `RETURN v;` on the next line).
// Oracle's SQL parse of it stops where the SQL cannot go on: "PL/SQL:
// ORA-00933: SQL command not properly ended" there, and the statement is
// ignored. The server would report its own syntax error instead.
#include <set>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

// Words after which a SQL operand is not complete.
bool OpenWord(const std::string& u)
{
    static const std::set<std::string> words = {
        "SELECT", "FROM",   "WHERE",  "AND",     "OR",        "NOT",    "IN",     "IS",     "BY",
        "ON",     "JOIN",   "AS",     "HAVING",  "GROUP",     "ORDER",  "INTO",   "SET",    "VALUES",
        "LIKE",   "BETWEEN", "CASE",  "WHEN",    "THEN",      "ELSE",   "DISTINCT", "ALL", "ANY",
        "SOME",   "UNION",  "MINUS",  "INTERSECT", "EXISTS",  "PRIOR",  "WITH",   "CONNECT", "START",
        "USING",  "LEFT",   "RIGHT",  "INNER",   "OUTER",     "FULL",   "CROSS",  "NATURAL", "UPDATE",
        "DELETE", "INSERT", "ESCAPE", "MOD",     "BULK",      "COLLECT", "RETURNING", "RETURN"};
    return words.count(u) > 0;
}

// Words that only start a PL/SQL statement.
bool StatementWord(const std::string& u)
{
    // (FOR and FETCH go on a query: FOR UPDATE, FETCH FIRST.)
    static const std::set<std::string> words = {"RETURN", "IF",   "RAISE", "EXIT", "COMMIT",
                                                "ROLLBACK", "LOOP", "WHILE", "GOTO"};
    return words.count(u) > 0;
}

}  // namespace

void BodyTranslator::CheckSqlEnd(int i, int semi)
{
    const bool query = W(i, "SELECT") || W(i, "WITH");
    for (int k = Next(i); k < semi; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        int p = PrevSig(t_, k);
        if (p <= i || LineOf(k) == LineOf(p))
            continue;
        const Tok& prev = t_[p];
        bool complete = prev.k == K::Number || prev.k == K::String || prev.k == K::RParen || prev.k == K::Bind ||
                        prev.k == K::QIdent || (prev.k == K::Ident && !OpenWord(Upper(prev.text)));
        if (!complete)
            continue;
        // A PL/SQL statement's start: a word of its own (RETURN in DML
        // begins its RETURNING clause), an assignment or a call.
        int n = Next(k);
        bool starts = false;
        if (t_[k].k == K::Ident && StatementWord(Upper(t_[k].text)))
            starts = query || !W(k, "RETURN");
        else if (IsNameTok(t_[k])) {
            int q = n;
            while (q < semi && t_[q].k == K::Dot && IsNameTok(t_[Next(q)]))
                q = Next(Next(q));
            starts = q < semi && ((t_[q].k == K::Op && t_[q].text == ":=") || (t_[q].k == K::LParen && q > n));
        }
        if (!starts)
            continue;
        // A table named without an alias takes the word as its alias (IF
        // is reserved): the SQL stops at the token after it.
        int pp = PrevSig(t_, p);
        int at = k;
        if (IsNameTok(prev) && pp > i && (W(pp, "FROM") || W(pp, "JOIN") || t_[pp].k == K::Comma) &&
            t_[k].k == K::Ident && !W(k, "IF")) {
            bool from = false;
            for (int q = Next(i); q < p; q = Next(q)) {
                if (t_[q].k == K::LParen)
                    q = Match(t_, q);
                else if (W(q, "FROM"))
                    from = true;
                else if (W(q, "WHERE") || W(q, "GROUP") || W(q, "ORDER") || W(q, "CONNECT") || W(q, "START"))
                    from = false;
            }
            if (from)
                at = n;
        }
        if (at >= semi)
            return;
        if (SyntaxFailed()) {
            Ignored ignored;
            ignored.statement = i;
            throw ignored;
        }
        Note(i, 0, "PL/SQL: SQL Statement ignored");
        Note(at, 0, "PL/SQL: ORA-00933: SQL command not properly ended");
        Ignored ignored;
        ignored.statement = i;
        throw ignored;
    }
}

}  // namespace sandbox::plsql
