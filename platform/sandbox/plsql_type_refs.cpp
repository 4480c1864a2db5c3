// Declarations typed after a table's column (`v emp.sal%TYPE`) or row
// (`r emp%ROWTYPE`): a column the table lacks is Oracle's PLS-00302 at the
// declaration, a table that is not there PLS-00201, found here with the
// client's column lookup, since the server reports a syntax error at the
// "%" or a missing relation.
#include <algorithm>

#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

void BodyTranslator::CheckColumnTypeReference(int stmt, const std::vector<int>& ts)
{
    const size_t n = ts.size();
    if (!session_.table_columns || n < 3 || t_[ts[n - 2]].k != K::Op || t_[ts[n - 2]].text != "%")
        return;
    if (Is(t_, ts[n - 1], "ROWTYPE")) {
        // [owner .] table % ROWTYPE of no table (nor a cursor of the unit's):
        // the server's ORA-00942 is Oracle's PLS-00201 here.
        std::string table, written;
        if (n == 3) {
            table = QuotedName(NameOf(t_[ts[0]]));
            written = NameOf(t_[ts[0]]);
        } else if (n == 5 && t_[ts[1]].k == K::Dot) {
            table = QuotedName(NameOf(t_[ts[0]])) + "." + QuotedName(NameOf(t_[ts[2]]));
            written = NameOf(t_[ts[0]]) + "." + NameOf(t_[ts[2]]);
        } else {
            return;
        }
        const std::string first = NameOf(t_[ts[0]]);
        PackageSpec package;  // pkg.cursor%ROWTYPE
        if (FindVar(first) || (spec_ && spec_->cursors.count(first)) || own_.cursors.count(first) ||
            (n == 5 && (first == ctx_.package || FindSpec(ctx_.owner, first, package))))
            return;
        for (const Scope& sc : scopes_)
            if (sc.cursors.count(first))
                return;
        if (!session_.table_columns(table).empty())
            return;
        IgnoreItem(stmt, ts[0], 201, "PLS-00201: identifier '" + written + "' must be declared");
    }
    if (n < 5 || !Is(t_, ts[n - 1], "TYPE"))
        return;
    // [owner .] table . column % TYPE
    std::string table;
    if (n == 5 && t_[ts[1]].k == K::Dot)
        table = QuotedName(NameOf(t_[ts[0]]));
    else if (n == 7 && t_[ts[1]].k == K::Dot && t_[ts[3]].k == K::Dot)
        table = QuotedName(NameOf(t_[ts[0]])) + "." + QuotedName(NameOf(t_[ts[2]]));
    else
        return;
    // rec.field%TYPE and pkg.var%TYPE name no table.
    if (FindVar(NameOf(t_[ts[0]])))
        return;
    const std::vector<std::string> columns = session_.table_columns(table);
    const std::string column = NameOf(t_[ts[n - 3]]);
    if (columns.empty() || std::find(columns.begin(), columns.end(), column) != columns.end())
        return;
    IgnoreItem(stmt, ts[0], 302, "PLS-00302: component '" + column + "' must be declared");
}

}  // namespace sandbox::plsql
