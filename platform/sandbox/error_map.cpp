#include <cctype>
#include <cstdlib>

#include "sandbox/plsql_value_errors.h"
#include "sandbox/statement_names.h"
#include "sandbox/text_case.h"
#include "sandbox/translator.h"

namespace sandbox {

namespace {

// The quoted name in a server message: column "x" does not exist -> x.
std::string Quoted(const std::string& msg)
{
    size_t a = msg.find('"');
    if (a == std::string::npos)
        return "";
    size_t b = msg.find('"', a + 1);
    return b == std::string::npos ? "" : msg.substr(a + 1, b - a - 1);
}

std::string Qualified(const ServerDiagnostics& d, const std::string& name)
{
    return d.schema.empty() ? name : d.schema + "." + name;
}

}  // namespace

OracleError MapServerError(const std::string& sqlstate, const std::string& server_message,
                           int server_position, const Translation* t)
{
    ServerDiagnostics d;
    d.sqlstate = sqlstate;
    d.message = server_message;
    d.position = server_position;
    return MapServerError(d, t);
}

// Whether the innermost statement of a failing PL/SQL unit (the first the
// server's context names) is an UPDATE: the server words a NULL set by
// UPDATE as one inserted.
static bool InnermostStatementIsUpdate(const std::string& context)
{
    static const std::string lead = "SQL statement \"";
    if (context.compare(0, lead.size(), lead) != 0)
        return false;
    size_t at = lead.size();
    for (;;) {
        at = context.find_first_not_of(" \t\r\n", at);
        if (at == std::string::npos)
            return false;
        if (context.compare(at, 2, "/*") != 0)
            break;
        size_t end = context.find("*/", at + 2);
        if (end == std::string::npos)
            return false;
        at = end + 2;
    }
    std::string word = Upper(context.substr(at, 7));
    return word.compare(0, 6, "UPDATE") == 0 && (word.size() == 6 || !std::isalnum(static_cast<unsigned char>(word[6])));
}

// Whether the innermost statement of a failing PL/SQL unit is a COMMIT.
static bool InnermostStatementIsCommit(const std::string& context)
{
    static const std::string tail = " at COMMIT";
    const std::string first = context.substr(0, context.find('\n'));
    return first.size() > tail.size() &&
           first.compare(first.size() - tail.size(), tail.size(), tail) == 0;
}

namespace {

OracleError MapDiagnostics(const ServerDiagnostics& d, const Translation* t)
{
    int offset = 0;
    if (d.position > 0)
        offset = t ? t->OriginalOffset(d.position - 1) : d.position - 1;
    const std::string& s = d.sqlstate;
    const std::string& m = d.message;
    auto make = [&](int code, const std::string& text) {
        return OracleError::Make(code, text, offset);
    };
    // Errors the personality raises itself already speak Oracle.
    if (m.size() > 10 && m.compare(0, 4, "ORA-") == 0 && std::isdigit(static_cast<unsigned char>(m[4]))) {
        OracleError e{std::atoi(m.c_str() + 4), m, offset};
        return e;
    }
    // A value that does not convert or fit in a PL/SQL statement.
    if (OracleError e; plsql::ProceduralValueError(d, e)) {
        e.offset = offset;
        return e;
    }
    // Statements of the wrong shape, which Oracle numbers apart.
    auto has = [&](const char* part) { return m.find(part) != std::string::npos; };
    if (s == "42601" && (has("more expressions than target columns") || has("too many columns")))
        return make(913, "too many values");
    if (s == "42601" && (has("more target columns than expressions") || has("too few columns")))
        return make(947, "not enough values");
    if (s == "42601" && has("must have the same number of columns"))
        return make(1789, "query block has incorrect number of result columns");
    if (s == "42804" && (has("UNION types") || has("INTERSECT types") || has("EXCEPT types")))
        return make(1790, "expression must have same datatype as corresponding expression");
    if (s == "42804" && has("must be type boolean"))
        return make(920, "invalid relational operator");
    if (s == "42P01" && has("missing FROM-clause entry")) {
        std::string name = t && d.position > 0 ? NameAt(t->text, d.position) : "";
        return make(904, (name.empty() ? "\"" + Upper(Quoted(m)) + "\"" : name) + ": invalid identifier");
    }
    if (s == "42P01" && t &&
        (t->text.find("nextval('\"" + Quoted(m) + "\"") != std::string::npos ||
         t->text.find("currval('\"" + Quoted(m) + "\"") != std::string::npos))
        return make(2289, "sequence does not exist");
    // DROP SEQUENCE of none: the server says so of the sequence itself.
    if (s == "42P01" && m.rfind("sequence \"", 0) == 0 && has("\" does not exist"))
        return make(2289, "sequence does not exist");
    if (s == "42P10" && has("ORDER BY position"))
        return make(1785, "ORDER BY item must be the number of a SELECT-list expression");
    if (s == "42830")
        return make(2270, "no matching unique or primary key for this column-list");
    if (s == "42P16" && has("multiple primary keys"))
        return make(2260, "table can have only one primary key");
    if (s == "40001")
        return make(8177, "can't serialize access for this transaction");
    if (s == "42P01")
        return make(942, "table or view does not exist");
    // A type the user may not use is one it does not know, as for a type
    // that is nowhere (a table's column, an object table).
    if (s == "42501" && m.rfind("permission denied for type ", 0) == 0)
        return make(902, "invalid datatype");
    if (s == "42501")
        return m.find("relation") != std::string::npos || m.find("table") != std::string::npos ||
                       m.find("view") != std::string::npos
                   ? make(942, "table or view does not exist")
                   : make(1031, "insufficient privileges");
    if (s == "42703") {
        std::string name = Quoted(m);
        return make(904, (name.empty() ? std::string() : "\"" + Upper(name) + "\": ") +
                             "invalid identifier");
    }
    if (s == "42883") {
        // Oracle's SQL has no exponent operator: `2 ** 3` is not an expression.
        if (m.find("operator does not exist") != std::string::npos && m.find(" ** ") != std::string::npos)
            return make(936, "missing expression");
        if (m.find("operator") != std::string::npos)
            return make(932, "inconsistent datatypes");
        std::string name = m.substr(0, m.find('('));
        size_t sp = name.rfind(' ');
        name = sp == std::string::npos ? name : name.substr(sp + 1);
        return make(904, "\"" + Upper(name) + "\": invalid identifier");
    }
    if (s == "42725" && m.find(") is not unique") != std::string::npos) {
        // Overloads of a unit that the call's arguments match alike.
        std::string name = m.substr(0, m.find('('));
        name = name.substr(name.rfind(' ') + 1);
        name = name.substr(name.rfind('.') + 1);
        return make(6553, "PLS-307: too many declarations of '" + Upper(name) + "' match this call");
    }
    if (s == "42601") {
        if (m.find("unterminated quoted string") != std::string::npos)
            return make(1756, "quoted string not properly terminated");
        if (m.find("unterminated quoted identifier") != std::string::npos)
            return make(1740, "missing double quote in identifier");
        if (m.find("at end of input") != std::string::npos)
            return make(921, "unexpected end of SQL command");
        if (offset == 0)
            return make(900, "invalid SQL statement");
        return make(933, "SQL command not properly ended");
    }
    if (s == "42P07" || s == "42710" || s == "42723")
        return make(955, "name is already used by an existing object");
    if (s == "42804" || s == "42846")
        return make(932, "inconsistent datatypes");
    if (s == "23505")
        return make(1, "unique constraint (" + Qualified(d, d.constraint) + ") violated");
    if (s == "23502" && ((t && t->type == StatementType::Update) || InnermostStatementIsUpdate(d.context)))
        return make(1407, "cannot update (\"" + d.schema + "\".\"" + d.table + "\".\"" + d.column +
                              "\") to NULL");
    if (s == "23502")
        return make(1400, "cannot insert NULL into (\"" + d.schema + "\".\"" + d.table + "\".\"" +
                              d.column + "\")");
    if (s == "23503") {
        if (m.find("update or delete") != std::string::npos)
            return make(2292, "integrity constraint (" + Qualified(d, d.constraint) +
                                  ") violated - child record found");
        return make(2291, "integrity constraint (" + Qualified(d, d.constraint) +
                              ") violated - parent key not found");
    }
    // A VARRAY of the schema (a domain with this check) given more
    // elements than its limit.
    if (s == "23514" && d.constraint == "VARRAY_LIMIT")
        return make(22909, "exceeded maximum VARRAY limit");
    // A row past every partition's bound (the server says it in a check's code).
    if (s == "23514" && d.constraint.empty() && m.rfind("no partition of relation", 0) == 0)
        return make(14400, "inserted partition key does not map to any partition");
    if (s == "23514")
        return make(2290, "check constraint (" + Qualified(d, d.constraint) + ") violated");
    if (s == "22001") {
        // The server names no column; the length coercion tells the value's
        // length in bytes after the limit ("character varying(10) (actual: 12)").
        size_t open = m.find('(');
        size_t max = open == std::string::npos ? 0 : std::strtoul(m.c_str() + open + 1, nullptr, 10);
        size_t said = m.find("(actual: ");
        size_t actual = 0;
        std::string column = t && max > 0 ? OversizedColumn(t->text, max, actual) : "";
        if (actual == 0 && said != std::string::npos)
            actual = std::strtoul(m.c_str() + said + 9, nullptr, 10);
        std::string sizes;
        if (max > 0)
            sizes = " (" + (actual ? "actual: " + std::to_string(actual) + ", " : std::string()) +
                    "maximum: " + std::to_string(max) + ")";
        return make(12899, "value too large for column" + (column.empty() ? std::string() : " " + column) + sizes);
    }
    if (s == "22003")
        return m.find("out of range") != std::string::npos || m.find("overflows") != std::string::npos
                   ? make(1426, "numeric overflow")
                   : make(1438, "value larger than specified precision allowed for this column");
    if (s == "2201E" || s == "2201F")
        return make(1428, "argument is out of range");
    // A change through a view the server cannot pass to one base table.
    // Expressions and whole-query shapes (DISTINCT, GROUP BY, set operators,
    // aggregates) Oracle refuses as well; a join view it would take in part,
    // so that refusal keeps the server's own words rather than claim an
    // Oracle reason that may not hold.
    if ((s == "0A000" || s == "55000") && (m.rfind("cannot update column ", 0) == 0 || m.rfind("cannot insert into column ", 0) == 0) &&
        d.detail.find("not columns of their base relation") != std::string::npos)
        return make(1733, "virtual column not allowed here");
    if (s == "55000" &&
        (m.rfind("cannot update view ", 0) == 0 || m.rfind("cannot delete from view ", 0) == 0 ||
         m.rfind("cannot insert into view ", 0) == 0)) {
        static const char* const shapes[] = {"Views containing DISTINCT ", "Views containing GROUP BY ",
                                             "Views containing HAVING ", "Views containing UNION, INTERSECT, or EXCEPT ",
                                             "Views that return aggregate functions ",
                                             "Views that return window functions "};
        for (const char* shape : shapes)
            if (d.detail.rfind(shape, 0) == 0)
                return make(1732, "data manipulation operation not legal on this view");
    }
    if (s == "55000" && m.find("currval of sequence") != std::string::npos)
        return make(8002, "sequence " + Quoted(m) + ".CURRVAL is not yet defined in this session");
    if (s == "2200H") {
        bool max_side = m.find("maximum") != std::string::npos;
        return make(8004, "sequence " + Quoted(m) + ".NEXTVAL " +
                              (max_side ? "exceeds MAXVALUE" : "goes below MINVALUE") + " and cannot be instantiated");
    }
    if (s == "22023" && m.find("must be less than MAXVALUE") != std::string::npos)
        return make(4004, "MINVALUE must be less than MAXVALUE");
    if (s == "42803") {
        if (m.find("GROUP BY") != std::string::npos) {
            // Without any GROUP BY the column stands beside a group function
            // in a block that makes one group.
            bool grouped = true;
            if (t) {
                std::string upper = Upper(t->text);
                grouped = false;
                for (size_t at = upper.find("GROUP"); at != std::string::npos && !grouped;
                     at = upper.find("GROUP", at + 5)) {
                    size_t by = upper.find_first_not_of(" \t\r\n", at + 5);
                    grouped = by != std::string::npos && upper.compare(by, 2, "BY") == 0;
                }
            }
            return grouped ? make(979, "not a GROUP BY expression")
                           : make(937, "not a single-group group function");
        }
        if (m.find("nested") != std::string::npos)
            return make(935, "group function is nested too deeply");
        return make(934, "group function is not allowed here");
    }
    if (s == "428C9")
        return m.find("updated") != std::string::npos
                   ? make(32796, "cannot update a generated always identity column")
                   : make(32795, "cannot insert into a generated always identity column");
    if (s == "42702")
        return make(918, "column ambiguously defined");
    if (s == "42701")
        return m.find("already exists") != std::string::npos
                   ? make(1430, "column being added already exists in table")
                   : make(957, "duplicate column name");
    if (s == "42704" && m.rfind("type ", 0) == 0)
        return make(902, "invalid datatype");
    if (s == "2BP01" && d.detail.find("constraint") != std::string::npos)
        return make(2449, "unique/primary keys in table referenced by foreign keys");
    if (s == "22012")
        return make(1476, "divisor is equal to zero");
    if (s == "22P02")
        return make(1722, "invalid number");
    if (s == "22007" && m.find("round/trunc format") != std::string::npos)
        return make(1899, "bad precision specifier");
    if (s == "22007" || s == "22008") {
        if (m.find("for \"MON") != std::string::npos || m.find("for \"MM\"") != std::string::npos)
            return make(1843, "not a valid month");
        bool not_digit = d.detail.find("must be an integer") != std::string::npos;
        size_t q = m.find(": \"");
        if (m.find("invalid input syntax") != std::string::npos && q != std::string::npos && q + 3 < m.size() &&
            !std::isdigit(static_cast<unsigned char>(m[q + 3])))
            not_digit = true;
        if (not_digit)
            return make(1858, "a non-numeric character was found where a numeric was expected");
        return make(1861, "literal does not match format string");
    }
    if (s == "21000")
        return make(1427, "single-row subquery returns more than one row");
    if (s == "28P01" || s == "28000")
        return OracleError::Make(1017, "invalid username/password; logon denied");
    if (s == "55P03")
        return make(54, "resource busy and acquire with NOWAIT specified or timeout expired");
    if (s == "40P01")
        return make(60, "deadlock detected while waiting for resource");
    if (s == "57014")
        return OracleError::Make(1013, "user requested cancel of current operation");
    if (s == "P0002")
        return make(1403, "no data found");
    if (s == "P0003")
        return make(1422, "exact fetch returns more than requested number of rows");
    if (s == "08003")
        return OracleError::Make(3114, "not connected to ORACLE");
    if (s.rfind("08", 0) == 0 || s == "57P01" || s == "57P02" || s == "57P03" || s == "57P05" ||
        (s.empty() && (m.find("server closed the connection") != std::string::npos ||
                       m.find("no connection to the server") != std::string::npos ||
                       m.find("terminating connection") != std::string::npos)))
        return OracleError::Make(3113, "end-of-file on communication channel");
    if (s == "25006")
        return make(1456, "may not perform insert/delete/update operation inside a READ ONLY transaction");
    if (s == "25P02")
        return make(2091, "transaction rolled back");
    if (s == "20000")
        return make(6592, "CASE not found while executing CASE statement");
    // A package's cursor opened again while open, or read after it closed:
    // its portal's name is taken, or gone.
    if (s == "42P03" && m.find("already in use") != std::string::npos)
        return make(6511, "PL/SQL: cursor already open");
    if (s == "34000" && m.rfind("cursor ", 0) == 0)
        return make(1001, "invalid cursor");
    // FETCH from or CLOSE of a cursor variable never opened.
    if (s == "22004" && m.rfind("cursor variable \"", 0) == 0 && m.rfind("\" is null") == m.size() - 9)
        return make(1001, "invalid cursor");
    if (s == "2F005")
        return make(6503, "PL/SQL: Function returned without value");
    // A COMMIT or ROLLBACK the server refuses: in a function (a query's), or
    // where a savepoint's subtransaction stands.
    if (s == "2D000")
        return make(14552, "cannot perform a DDL, commit or rollback inside a query or DML");
    // Only a block the server could not take is a compile error: a fault
    // the block met while it ran is no syntax error of the user's.
    if (t && (t->type == StatementType::Begin || t->type == StatementType::Declare) && s.compare(0, 2, "42") == 0)
        return make(6550, "line 1, column " + std::to_string(offset + 1) + ":\nPLS-00103: " + m);
    return make(20000, m.empty() ? "unknown server error" : m);
}

}  // namespace

OracleError MapServerError(const ServerDiagnostics& d, const Translation* t)
{
    OracleError e = MapDiagnostics(d, t);
    // A deferred constraint violated at COMMIT: the server has rolled the
    // transaction back, which Oracle reports above the violation.
    if (t && t->transaction == TransactionControl::Commit && d.sqlstate.compare(0, 2, "23") == 0 && e.code != 0) {
        e.message = "ORA-02091: transaction rolled back\n" + e.message;
        e.code = 2091;
        e.offset = 0;
        return e;
    }
    // A COMMIT in a unit that the server refused (a deferred constraint, a
    // conflict) or that was cancelled while it waited has rolled the
    // transaction back, which Oracle reports above the cause as it does for
    // the COMMIT statement. A COMMIT refused where none may run (ORA-14552)
    // ends nothing.
    const bool ending = d.sqlstate.compare(0, 2, "23") == 0 ||
                        d.sqlstate.compare(0, 2, "40") == 0 || d.sqlstate == "57014";
    if (ending && e.code != 0 && e.code != 2091 && InnermostStatementIsCommit(d.context)) {
        e.message = "ORA-02091: transaction rolled back\n" + e.message;
        e.code = 2091;
        e.offset = 0;
    }
    // A block that only runs one dynamic statement ran that statement
    // itself: its error leaves the block unhandled at the statement's line.
    if (t && t->dynamic_statement_line > 0 && !e.message.empty()) {
        e.message += "\nORA-06512: at line " + std::to_string(t->dynamic_statement_line);
        e.offset = 0;
    }
    return e;
}

}  // namespace sandbox
