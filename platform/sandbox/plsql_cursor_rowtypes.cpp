// A collection of a cursor's rows (`TYPE t IS TABLE OF c%ROWTYPE`): the
// server keeps no array of a bare record, so the cursor's row gets a
// composite type of its own, with the columns and types its query yields.
#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using namespace tok;

std::string BodyTranslator::CursorQuery(const std::string& cursor, std::vector<std::string>& names) const
{
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        auto q = it->cursor_queries.find(cursor);
        if (q != it->cursor_queries.end()) {
            names = q->second.second;
            return q->second.first;
        }
        if (it->cursors.count(cursor))
            return "";
    }
    for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_}) {
        if (!ps)
            continue;
        auto c = ps->cursors.find(cursor);
        // "(params) FOR query": a parameterless cursor only.
        if (c != ps->cursors.end() && c->second.compare(0, 5, " FOR ") == 0)
            return c->second.substr(5);
    }
    return "";
}

std::string BodyTranslator::CursorRowType(int b, int e, const std::string& name, std::vector<std::string>& ddl)
{
    std::vector<int> s = SigIndexes(t_, b, e);
    if (s.size() != 3 || t_[s[0]].k != K::Ident || t_[s[1]].k != K::Op || t_[s[1]].text != "%" ||
        !Is(t_, s[2], "ROWTYPE"))
        return "";
    std::vector<std::string> names;
    std::string query = CursorQuery(NameOf(t_[s[0]]), names);
    if (query.empty())
        return "";
    // The query is described through an empty table of this session that
    // is gone again at once (so the type depends on none of the query's
    // tables); its parameters and variables are declared NULLs there.
    std::string declare;
    for (const std::string& d : names)
        declare += d + "; ";
    std::string type = LocalTypeName(name, "$ROW");
    ddl.push_back("DROP TYPE IF EXISTS " + type + " CASCADE");
    ddl.push_back(
        "DO $plsql_rowtype$ #variable_conflict use_column DECLARE " + declare +
        "cols text; BEGIN "
        "DROP TABLE IF EXISTS pg_temp.\"plsql$cursor_row\"; "
        "CREATE TEMP TABLE \"plsql$cursor_row\" AS " +
        query +
        " WITH NO DATA; "
        "SELECT string_agg(pg_catalog.quote_ident(attname) || ' ' || pg_catalog.format_type(atttypid, atttypmod), "
        "', ' ORDER BY attnum) INTO cols FROM pg_catalog.pg_attribute "
        "WHERE attrelid = 'pg_temp.\"plsql$cursor_row\"'::regclass AND attnum > 0 AND NOT attisdropped; "
        "DROP TABLE pg_temp.\"plsql$cursor_row\"; "
        "EXECUTE 'CREATE TYPE " +
        type + " AS (' || cols || ')'; END $plsql_rowtype$");
    return type;
}

}  // namespace sandbox::plsql
