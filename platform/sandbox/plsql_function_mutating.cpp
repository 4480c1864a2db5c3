// A function that an UPDATE, DELETE or MERGE calls may not read or change
// the table that statement changes: Oracle raises ORA-04091 (the table is
// mutating) at the function's statement. The server lets it see the rows
// half-changed, so each SQL statement of a stored function that names
// tables asks first who called the function (`sql/plsql_function_mutating.sql`).
#include <set>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

std::string BodyTranslator::FunctionMutatingCheck(int b, int e) const
{
    if (!in_function_ || autonomous_ || ctx_.unit.empty() || ctx_.trigger)
        return "";
    // The names that stand where a table does: after FROM, JOIN, UPDATE,
    // INTO, USING, and after a comma of a FROM list.
    std::set<std::string> tables;
    bool from_list = false;
    for (int k = b; k < e; k = Next(k)) {
        if (t_[k].k == K::Ident) {
            if (W(k, "FROM"))
                from_list = true;
            else if (W(k, "WHERE") || W(k, "GROUP") || W(k, "ORDER") || W(k, "HAVING") || W(k, "CONNECT") ||
                     W(k, "START") || W(k, "UNION") || W(k, "INTERSECT") || W(k, "MINUS") || W(k, "SET") ||
                     W(k, "VALUES") || W(k, "ON") || W(k, "SELECT"))
                from_list = false;
        }
        if (t_[k].k != K::Ident && t_[k].k != K::QIdent)
            continue;
        int p = PrevSig(t_, k);
        if (p >= b && t_[p].k == K::Dot) {
            // owner.table: the table's name counts.
            int q = PrevSig(t_, p);
            if (q < b)
                continue;
            p = PrevSig(t_, q);
        }
        if (p < b)
            continue;
        int n = Next(k);
        if (n < e && t_[n].k == K::Dot && !(Next(n) < e && t_[Next(n)].k == K::LParen))
            continue;  // the owner of owner.table
        if (W(p, "FROM") || W(p, "JOIN") || W(p, "UPDATE") || W(p, "INTO") || W(p, "USING") ||
            (from_list && t_[p].k == K::Comma))
            tables.insert(NameOf(t_[k]));
    }
    if (tables.empty())
        return "";
    std::string list;
    for (const std::string& name : tables)
        list += std::string(list.empty() ? "" : ", ") + SqlLiteral(name);
    return "PERFORM \"SYS\".plsql$function_mutating_check(ARRAY[" + list + "], " + SqlLiteral(ctx_.owner) + "); ";
}

}  // namespace sandbox::plsql
