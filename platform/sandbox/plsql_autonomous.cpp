/*
 * Builds the PL/pgSQL text for routines that run autonomously. The real body lives in a routine of
 * its own, named by AutonomousBodyName, and the caller's body assembles a CALL of it as text at
 * run time, hands that to "SYS"."PLSQL$AUTONOMOUS" and reads the values back from a text array.
 * Since values cross as text in both directions, IsScalarForAutonomous tells which types are plain
 * scalars. Functions and triggers get their own wrapping, because a function's result and a
 * trigger's row also have to come back through that array.
 */
#include "sandbox/plsql_autonomous.h"

#include <set>

#include "sandbox/sql_tokens.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using tok::QuotedName;
using tok::SqlLiteral;

std::string AutonomousBodyName(const std::string& qualified)
{
    // The suffix has to land inside the closing quote: "A"."F" becomes "A"."F$AT", while an
    // unquoted f becomes f$AT.
    if (!qualified.empty() && qualified.back() == '"')
        return qualified.substr(0, qualified.size() - 1) + "$AT\"";
    return qualified + "$AT";
}

bool IsScalarForAutonomous(const std::string& oracle)
{
    const std::string u = Upper(oracle);
    // A column's or variable's %TYPE is a scalar; %ROWTYPE is a record.
    if (u.size() > 5 && u.compare(u.size() - 5, 5, "%TYPE") == 0)
        return true;
    // Cuts at the first length, qualifier, attribute or blank: VARCHAR2(20) gives VARCHAR2, and
    // TIMESTAMP WITH TIME ZONE gives TIMESTAMP.
    size_t end = u.find_first_of("(.% ");
    std::string base = u.substr(0, end);
    // A name cut at a dot or percent sign, such as PKG.T or EMP%ROWTYPE, is refused even if its
    // first part matches a scalar's name.
    if (end != std::string::npos && u[end] != '(' && u[end] != ' ')
        return false;
    static const std::set<std::string> scalars = {
        "NUMBER",   "INTEGER",   "INT",       "PLS_INTEGER", "BINARY_INTEGER", "NATURAL",       "NATURALN",
        "POSITIVE", "POSITIVEN", "SIGNTYPE",  "SIMPLE_INTEGER", "FLOAT",      "REAL",          "DOUBLE",
        "BINARY_DOUBLE", "BINARY_FLOAT", "DECIMAL", "DEC", "NUMERIC",         "SMALLINT",      "VARCHAR2",
        "VARCHAR",  "NVARCHAR2", "CHAR",      "NCHAR",       "CHARACTER",      "STRING",        "LONG",
        "CLOB",     "NCLOB",     "BLOB",      "RAW",         "DATE",           "TIMESTAMP",     "INTERVAL",
        "BOOLEAN",  "ROWID",     "UROWID"};
    return scalars.count(base) > 0;
}

std::string AutonomousCallerBody(const std::string& body_name, const std::vector<AutonomousArg>& args,
                                 bool returns_result, bool result_param, int line, const std::string& result_type)
{
    // Values come back as the server writes them; a DATE's ISO text is read
    // as such, whatever the session's date format.
    auto taken = [](const std::string& type, const std::string& value) {
        return type == "oracle.date" ? "\"SYS\".ora_as_date_or_iso(" + value + ")" : value;
    };
    // The values travel as literals typed by the body's own parameters; a
    // %TYPE cannot be written as a cast, so those stay untyped.
    std::string call = SqlLiteral("CALL " + body_name + "(");
    bool first = true;
    for (const AutonomousArg& a : args) {
        std::string cast = a.type.find('%') == std::string::npos ? "::" + a.type : "";
        call += first ? " || " : " || ', ' || ";
        first = false;
        // quote_nullable turns a null into the word NULL; a plain null would make the whole
        // concatenated CALL null.
        if (a.in)
            call += "pg_catalog.quote_nullable(" + QuotedName(a.name) + ") || " + SqlLiteral(cast);
        else
            call += SqlLiteral("NULL" + cast);
    }
    if (returns_result)
        call += std::string(first ? " || " : " || ', ' || ") + SqlLiteral("NULL");
    call += " || ')'";
    std::string body(line > 1 ? line - 1 : 0, '\n');
    body += "DECLARE \"AT$\" text[]; BEGIN \"AT$\" := \"SYS\".\"PLSQL$AUTONOMOUS\"(" + call + "); ";
    // Counts only the arguments that come back, from 1 as server arrays do. With a IN, b OUT and a
    // result, b is element 1 and the result element 2, so the result must be read last.
    int k = 0;
    for (const AutonomousArg& a : args)
        if (a.out)
            body += QuotedName(a.name) + " := " + taken(a.type, "\"AT$\"[" + std::to_string(++k) + "]") + "; ";
    if (returns_result)
        body += (result_param ? "\"RETURN$\" := " : "RETURN ") +
                taken(result_type, "\"AT$\"[" + std::to_string(++k) + "]") + "; ";
    return body + "END";
}

std::string AutonomousFunctionBody(const std::string& body)
{
    // The body becomes an inner block: its RETURN leaves the procedure, the
    // end of the block goes on to the error. The directive stays first.
    const std::string directive = "#variable_conflict use_column ";
    std::string inner = body.compare(0, directive.size(), directive) == 0 ? body.substr(directive.size()) : body;
    // A shorter inner text means the directive was stripped, so it is put back ahead of the outer
    // BEGIN.
    std::string head = inner.size() == body.size() ? "" : directive;
    size_t last = inner.find_last_not_of(" \t\r\n");
    bool closed = last != std::string::npos && inner[last] == ';';
    return head + "BEGIN " + inner + (closed ? " " : "; ") +
           "RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-06503: PL/SQL: Function returned without value'; "
           "END";
}

std::string AutonomousTriggerBody(const std::string& body_name, const std::string& table, bool row, int line,
                                  bool after_row)
{
    std::string call = SqlLiteral("CALL " + body_name + "(");
    if (row)
        call += " || pg_catalog.quote_nullable(\"new\") || " + SqlLiteral("::" + table + ", ") +
                " || pg_catalog.quote_nullable(\"old\") || " + SqlLiteral("::" + table + ", ");
    call += " || pg_catalog.quote_literal(\"tg_op\") || ', ' || pg_catalog.quote_literal(\"tg_name\") || ')'";
    std::string body(line > 1 ? line - 1 : 0, '\n');
    body += "DECLARE \"AT$\" text[]; BEGIN \"AT$\" := \"SYS\".\"PLSQL$AUTONOMOUS\"(" + call + "); ";
    // This form ends without a RETURN and ignores the array, so no changed row is taken back.
    if (after_row)
        return body + "END";
    if (row)
        return body + "IF \"tg_op\" <> 'DELETE' THEN \"new\" := (\"AT$\"[1])::" + table +
               "; RETURN \"new\"; END IF; RETURN \"old\"; END";
    return body + "RETURN NULL; END";
}

}  // namespace sandbox::plsql
