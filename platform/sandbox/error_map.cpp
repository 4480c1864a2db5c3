#include <cctype>
#include <cstdlib>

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

OracleError MapServerError(const ServerDiagnostics& d, const Translation* t)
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
    if (s == "42P01")
        return make(942, "table or view does not exist");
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
        if (m.find("operator") != std::string::npos)
            return make(932, "inconsistent datatypes");
        std::string name = m.substr(0, m.find('('));
        size_t sp = name.rfind(' ');
        name = sp == std::string::npos ? name : name.substr(sp + 1);
        return make(904, "\"" + Upper(name) + "\": invalid identifier");
    }
    if (s == "42601") {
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
    if (s == "23514")
        return make(2290, "check constraint (" + Qualified(d, d.constraint) + ") violated");
    if (s == "22001")
        return make(12899, "value too large for column" +
                               (d.column.empty() ? std::string() : " \"" + d.column + "\""));
    if (s == "22003")
        return make(1438, "value larger than specified precision allowed for this column");
    if (s == "22012")
        return make(1476, "divisor is equal to zero");
    if (s == "22P02")
        return make(1722, "invalid number");
    if (s == "22007" || s == "22008")
        return make(1861, "literal does not match format string");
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
    if (s.rfind("08", 0) == 0 || s == "57P01" || s == "57P02" || s == "57P03" ||
        (s.empty() && (m.find("server closed the connection") != std::string::npos ||
                       m.find("no connection to the server") != std::string::npos ||
                       m.find("terminating connection") != std::string::npos)))
        return OracleError::Make(3113, "end-of-file on communication channel");
    if (s == "25006")
        return make(1456, "may not perform insert/delete/update operation inside a READ ONLY transaction");
    if (s == "25P02")
        return make(2091, "transaction rolled back");
    if (t && (t->type == StatementType::Begin || t->type == StatementType::Declare))
        return make(6550, "line 1, column " + std::to_string(offset + 1) + ":\nPLS-00103: " + m);
    return make(20000, m.empty() ? "unknown server error" : m);
}

}  // namespace sandbox
