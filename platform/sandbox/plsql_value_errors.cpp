#include "sandbox/plsql_value_errors.h"

#include <sstream>

#include "sandbox/plsql_stack.h"
#include "sandbox/plsql_subtypes.h"

namespace sandbox::plsql {

namespace {

// The statement kind of the innermost frame of the user's PL/SQL; routines
// of the personality (a built-in called in an assignment) are passed by.
// `in_query` tells whether the error arose while a SQL statement ran (the
// server names that statement before the frame) rather than afterwards.
std::string InnermostStatement(const std::string& context, bool& in_query)
{
    std::istringstream in(context);
    std::string line;
    in_query = false;
    while (std::getline(in, line)) {
        if (line.compare(0, 15, "SQL statement \"") == 0)
            in_query = true;
        ContextFrame f;
        if (ReadFrame(line, "", f) && !f.personality)
            return f.statement;
    }
    return "";
}

// A call statement's (CALL, PERFORM) own failure is its arguments'
// conversion: what the called unit raises comes with its own frame.
bool Procedural(const std::string& statement)
{
    return statement == "assignment" || statement == "IF" || statement == "RETURN" || statement == "WHILE" ||
           statement == "CASE" || statement == "EXIT" || statement == "FOR with integer loop variable" ||
           statement == "CALL" || statement == "PERFORM" ||
           statement == "statement block local variable initialization";
}

// SELECT INTO, FETCH INTO and EXECUTE IMMEDIATE INTO hand their row to the
// variables after the query has run: a value too long or too large for a
// variable fails that assignment, which PL/SQL reports as ORA-06502.
bool IntoVariables(const std::string& statement)
{
    return statement == "SQL statement" || statement == "FETCH" || statement == "EXECUTE";
}

}  // namespace

bool ProceduralValueError(const ServerDiagnostics& d, OracleError& e)
{
    const std::string& s = d.sqlstate;
    const std::string& m = d.message;
    if (s == "23514" && SubtypeRangeError(m)) {
        e = OracleError::Make(6502, "PL/SQL: numeric or value error");
        return true;
    }
    // A RAW(n) variable (a domain with that check) given a longer value.
    const std::string raw_check = ")_check";
    const std::string& c = d.constraint;
    const bool raw_length = s == "23514" && c.rfind("RAW(", 0) == 0 && c.size() > raw_check.size() &&
                            c.compare(c.size() - raw_check.size(), raw_check.size(), raw_check) == 0;
    if (d.context.empty() || (s != "22P02" && s != "22001" && s != "22003" && s != "22004" && !raw_length))
        return false;
    bool in_query = false;
    const std::string statement = InnermostStatement(d.context, in_query);
    if (!Procedural(statement) &&
        !(IntoVariables(statement) && !in_query && (s == "22001" || s == "22003" || raw_length)))
        return false;
    const std::string value_error = "PL/SQL: numeric or value error";
    auto starts = [&](const char* text) { return m.compare(0, std::string(text).size(), text) == 0; };
    if (s == "22P02" && (starts("invalid input syntax for type numeric") ||
                         starts("invalid input syntax for type integer") ||
                         starts("invalid input syntax for type bigint") ||
                         starts("invalid input syntax for type smallint") ||
                         starts("invalid input syntax for type double precision")))
        e = OracleError::Make(6502, value_error + ": character to number conversion error");
    else if (s == "22001")
        e = OracleError::Make(6502, value_error + ": character string buffer too small");
    else if (raw_length)
        e = OracleError::Make(6502, value_error + ": raw variable length too long");
    else if (s == "22003" && starts("numeric field overflow"))
        e = OracleError::Make(6502, value_error + ": number precision too large");
    else if (s == "22004")
        e = OracleError::Make(6502, value_error);
    else
        return false;
    return true;
}

}  // namespace sandbox::plsql
