// A name standing alone in a PL/SQL expression that nothing in scope
// declares is, by PL/SQL's name resolution, a call of a function without
// arguments (`x := f;`, `IF f THEN`, `g(f)`). Words of the language and
// functions the server knows without parentheses stay as they are.
#include <set>
#include <string>

#include "sandbox/plsql_bare_calls.h"

#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

const std::set<std::string>& NotCallWords()
{
    static const std::set<std::string> words = {
        // operators, literals and expression words
        "AND", "OR", "NOT", "NULL", "TRUE", "FALSE", "IS", "IN", "LIKE", "LIKEC", "LIKE2", "LIKE4", "BETWEEN",
        "ESCAPE", "CASE", "WHEN", "THEN", "ELSE", "END", "AS", "MOD", "REM", "EXISTS", "PRIOR", "DISTINCT", "ALL",
        "ANY", "SOME", "MEMBER", "OF", "MULTISET", "SUBMULTISET", "EXCEPT", "INTERSECT", "UNION", "TO", "DAY",
        "MONTH", "YEAR", "HOUR", "MINUTE", "SECOND", "DATE", "TIMESTAMP", "INTERVAL", "AT", "TIME", "ZONE", "LOCAL",
        "EMPTY", "SET", "NAN", "INFINITE", "A", "TYPE", "ONLY", "DEFAULT", "CURSOR", "SELECT", "FROM", "WHERE",
        "LOOP", "REVERSE", "USING", "INTO", "BULK", "COLLECT", "LIMIT", "RETURNING", "RETURN", "SAVE",
        "EXCEPTIONS", "INDICES", "VALUES", "BOTH", "LEADING", "TRAILING", "WITH", "FIRST", "LAST", "NULLS", "OVER",
        "PARTITION", "ORDER", "BY", "KEEP", "ROWS", "RANGE", "UNBOUNDED", "PRECEDING", "FOLLOWING", "CURRENT", "ROW",
        "JSON", "FORMAT", "ON", "ERROR", "OVERFLOW", "TRUNCATE", "WITHOUT", "COUNT", "CHARACTER", "CHAR_CS",
        "NCHAR_CS", "NOCOPY",
        // functions the server knows without parentheses
        "SYSDATE", "SYSTIMESTAMP", "CURRENT_DATE", "CURRENT_TIMESTAMP", "LOCALTIMESTAMP", "USER", "UID",
        "SESSIONTIMEZONE", "DBTIMEZONE", "ROWNUM", "LEVEL", "ROWID", "SQLCODE", "SQLERRM", "SQL",
        // trigger predicates and correlation names
        "INSERTING", "UPDATING", "DELETING", "NEW", "OLD", "PARENT", "SELF"};
    return words;
}

}  // namespace

bool NotCalls(const std::string& word) { return NotCallWords().count(word) > 0; }

bool BodyTranslator::BareFunctionCall(int i, int b, int e) const
{
    const Tok& k = t_[i];
    if (no_bare_calls_ || (k.k != K::Ident && k.k != K::QIdent))
        return false;
    std::string name = NameOf(k);
    if (k.k == K::Ident && NotCalls(name))
        return false;
    int n = NextSig(t_, i);
    if (n < e) {
        const Tok& next = t_[n];
        // f(...), f.x, f%TYPE, name => value, DATE 'literal'
        if (next.k == K::LParen || next.k == K::Dot || next.k == K::String ||
            (next.k == K::Op && (next.text == "%" || next.text == "=>")))
            return false;
    }
    int p = PrevSig(t_, i);
    if (p >= b && (t_[p].k == K::Dot || Is(t_, p, "AS") || Is(t_, p, "OF")))
        return false;
    if (FindVar(name) || PackageCursor(name))
        return false;
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
        if (it->cursors.count(name) || it->types.count(name) || it->exceptions.count(name) ||
            it->routines.count(name))
            return false;
    for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_})
        if (ps && (ps->variables.count(name) || ps->cursors.count(name) || ps->types.count(name) ||
                   ps->exceptions.count(name) || ps->exception_codes.count(name)))
            return false;
    return true;
}

}  // namespace sandbox::plsql
