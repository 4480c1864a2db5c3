#pragma once
// AFTER row triggers that fire right after their row, as Oracle's do: the
// body is a routine of the row's values, and the trigger's server triggers
// note each row and run what was noted (sql/trigger_after_rows.sql).
#include <string>
#include <vector>

namespace sandbox::plsql {

// The names of the two BEFORE row triggers beside the trigger's own: the
// one that runs the rows noted before (it sorts before every BEFORE trigger)
// and the one that notes the row (it sorts after them).
std::vector<std::string> AfterRowParts(const std::string& trigger);
// The parameters of the body routine, for rows of `table`.
std::string AfterRowBodyParams(const std::string& table);
// The trigger function's body: it notes the row, or runs the notes.
std::string AfterRowDispatch();
// CREATE TRIGGER statements for the two parts; `clauses` are the trigger's
// own ("AFTER events ON table FOR EACH ROW").
void AfterRowTriggers(const std::string& trigger, const std::string& clauses, const std::string& function,
                      std::vector<std::string>& ddl);

}  // namespace sandbox::plsql
