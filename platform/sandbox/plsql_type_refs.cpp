// Declarations typed after a table's column (`v emp.sal%TYPE`): a column
// the table lacks is Oracle's PLS-00302 at the declaration, found here with
// the client's column lookup, since the server only reports a syntax error
// at the "%".
#include <algorithm>

#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

void BodyTranslator::CheckColumnTypeReference(int stmt, const std::vector<int>& ts)
{
    const size_t n = ts.size();
    if (!session_.table_columns || n < 5 || t_[ts[n - 2]].k != K::Op || t_[ts[n - 2]].text != "%" ||
        !Is(t_, ts[n - 1], "TYPE"))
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
    if (SyntaxFailed())
        throw Abort{};
    Note(stmt, 0, "PL/SQL: Item ignored");
    Refuse(ts[0], 302, "PLS-00302: component '" + column + "' must be declared");
}

}  // namespace sandbox::plsql
