// AFTER row triggers fire per row: the server would queue them to the end
// of the statement, so the trigger function only notes the row (from a
// BEFORE trigger that fires after all others of the row) and runs the notes
// from the first BEFORE trigger of the next row, or, for the last row, from
// the trigger's own AFTER trigger. A row that fails its checks never reaches
// either, as in Oracle.
#include "sandbox/plsql_after_rows.h"

#include "sandbox/sql_tokens.h"

namespace sandbox::plsql {

using tok::QuotedName;

std::vector<std::string> AfterRowParts(const std::string& trigger)
{
    // "$UPD$" keeps the dictionary and the recycle bin off the first; the
    // second ends in "$FOLLOWS$" for the same reason, and FOLLOWS renames it
    // after the place its trigger fires in (trigger_ordering.sql).
    return {"$UPD$!" + trigger, "~" + trigger + "$FOLLOWS$"};
}

std::string AfterRowBodyParams(const std::string& table)
{
    return "\"new\" " + table + ", \"old\" " + table + ", \"tg_op\" text, \"tg_name\" name";
}

std::string AfterRowDispatch()
{
    return "BEGIN "
           "IF \"tg_when\" = 'AFTER' THEN PERFORM \"SYS\".plsql$after_rows(); RETURN NULL; END IF; "
           "IF pg_catalog.left(\"tg_name\", 6) = '$UPD$!' THEN PERFORM \"SYS\".plsql$after_rows(); "
           "ELSE PERFORM \"SYS\".plsql$after_row_note(\"tg_relid\", \"tg_name\", \"tg_op\", \"new\"::text, "
           "\"old\"::text); END IF; "
           "RETURN CASE WHEN \"tg_op\" = 'DELETE' THEN \"old\" ELSE \"new\" END; END";
}

void AfterRowTriggers(const std::string& trigger, const std::string& clauses, const std::string& function,
                      std::vector<std::string>& ddl)
{
    std::string before = "BEFORE" + clauses.substr(clauses.find(' '));
    for (const std::string& part : AfterRowParts(trigger))
        ddl.push_back("CREATE OR REPLACE TRIGGER " + QuotedName(part) + " " + before + " EXECUTE FUNCTION " +
                      function + "()");
}

}  // namespace sandbox::plsql
