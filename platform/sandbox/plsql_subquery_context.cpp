// A subquery inside a PL/SQL expression (`x := (SELECT ...)`, `IF (SELECT
// COUNT(*) ...) > 0`, `x IN (SELECT ...)`): PL/SQL evaluates its own
// expressions without the SQL engine, so Oracle refuses it with PLS-00405
// at the subquery. The server would read the query's table as a PL/SQL name
// and report a misleading PLS-00201. Inside SQL statements (SELECT INTO,
// INSERT, UPDATE, a cursor's query) a subquery is SQL's and stays allowed.
#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

void BodyTranslator::CheckSubqueries(int stmt, int b, int e, bool item)
{
    for (int k = b; k < e; k = Next(k)) {
        if (t_[k].k != K::LParen)
            continue;
        int q = NextSig(t_, k);
        if (q >= e || (!W(q, "SELECT") && !W(q, "WITH")))
            continue;
        const std::string text = "PLS-00405: subquery not allowed in this context";
        if (item)
            IgnoreItem(stmt, k, 405, text);
        Semantic(stmt, k, 405, text.substr(11));
    }
}

} // namespace sandbox::plsql
