/*
 * Turns PL/SQL names and exceptions into the text that generated server code carries: quoted
 * routine and parameter names, session setting keys, SQLSTATEs and RAISE statements. The functions
 * keep no state beyond constant tables, so equal arguments give equal text, and separately
 * translated units meet on the same routine, setting or exception. The raise builders only return
 * a statement for the caller to place; nothing is raised here.
 */
#include "sandbox/plsql_names.h"

#include <cstdio>
#include <set>

#include "sandbox/sql_tokens.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

// The dot between package and member sits inside one quoted identifier, so the server sees a
// two-part name: schema, then routine.
std::string MemberName(const std::string& owner, const std::string& package, const std::string& member)
{
    return tok::QuotedName(owner) + "." + tok::QuotedName(package + "." + member);
}

std::string BindParam(const std::string& name) { return tok::QuotedName("B$" + name); }

bool IsBuiltinPackage(const std::string& name)
{
    // Entries must be upper case, since the lookup folds the name first.
    static const std::set<std::string> p = {"DBMS_OUTPUT", "DBMS_PIPE",   "DBMS_ALERT", "DBMS_UTILITY",
                                            "DBMS_LOCK",   "DBMS_RANDOM", "DBMS_ASSERT", "UTL_FILE",
                                            "PLVSTR",      "PLVDATE",     "PLVCHR",      "PLUNIT",
                                            "DBMS_MVIEW",  "DBMS_SNAPSHOT", "DBMS_SESSION",
                                            "DBMS_STATS",  "DBMS_APPLICATION_INFO"};
    return p.count(Upper(name)) > 0;
}

bool IsSysFunctionPackage(const std::string& name)
{
    static const std::set<std::string> p = {"DBMS_AQADM", "DBMS_JOB", "DIUTIL", "DBMS_PROFILER", "DBMS_SQL", "DBMS_LOB"};
    return p.count(Upper(name)) > 0;
}

bool IsSysProcedurePackage(const std::string& name)
{
    // These names are in the function-package set too, so a caller that must tell procedures apart
    // has to ask this question as well.
    return Upper(name) == "DBMS_JOB" || Upper(name) == "DBMS_SQL" || Upper(name) == "DBMS_LOB";
}

namespace {

// Makes one lower-case piece of a setting name. Any byte other than a letter, digit or underscore
// becomes an underscore and two hex digits, so A$B gives a_24b. An empty piece or a leading digit
// gets an underscore in front: 1X gives _1x.
std::string KeyPart(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '_') {
            out += static_cast<char>(std::tolower(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", c);
            out += std::string("_") + hex;
        }
    }
    return out.empty() || std::isdigit(static_cast<unsigned char>(out[0])) ? "_" + out : out;
}

}  // namespace

// SCOTT, PKG and V give plsql.scott__pkg__v. Emptiness is tested before KeyPart, which would turn
// an empty member into an underscore.
std::string StateKey(const std::string& owner, const std::string& package, const std::string& member)
{
    return "plsql." + KeyPart(owner) + "__" + KeyPart(package) + (member.empty() ? "" : "__" + KeyPart(member));
}

// The separator stays when the column is empty, so that result is a true prefix of the trigger's
// column keys.
std::string UpdatingKey(const std::string& owner, const std::string& trigger, const std::string& column)
{
    return "plsqlupd." + KeyPart(owner) + "__" + KeyPart(trigger) + "__" + (column.empty() ? "" : KeyPart(column));
}

// Hashes the bytes as given, so every unit must pass the same spelling and case.
std::string UserExceptionState(const std::string& qualified)
{
    // FNV-1a: stable across builds and machines.
    unsigned long h = 2166136261u;
    for (unsigned char c : qualified) {
        h ^= c;
        // Keeps 32 bits where unsigned long is wider, so the state doesn't depend on the platform.
        h = (h * 16777619u) & 0xffffffffu;
    }
    static const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s = "U";
    // Four base-36 digits, lowest first, fill the five-character SQLSTATE: a hash of 100 would
    // give US200.
    for (int k = 0; k < 4; ++k) {
        s += digits[h % 36];
        h /= 36;
    }
    return s;
}

const Predefined* FindPredefined(const std::string& name)
{
    // Many rows share P0001, so the state alone doesn't identify the exception; the ORA number in
    // the message does.
    static const Predefined table[] = {
        {"NO_DATA_FOUND", 100, "P0002", "ORA-01403: no data found"},
        {"TOO_MANY_ROWS", -1422, "P0003", "ORA-01422: exact fetch returns more than requested number of rows"},
        {"ZERO_DIVIDE", -1476, "22012", "ORA-01476: divisor is equal to zero"},
        {"DUP_VAL_ON_INDEX", -1, "23505", "ORA-00001: unique constraint violated"},
        {"VALUE_ERROR", -6502, "P0001", "ORA-06502: PL/SQL: numeric or value error"},
        {"INVALID_NUMBER", -1722, "P0001", "ORA-01722: invalid number"},
        {"INVALID_CURSOR", -1001, "P0001", "ORA-01001: invalid cursor"},
        {"CURSOR_ALREADY_OPEN", -6511, "P0001", "ORA-06511: PL/SQL: cursor already open"},
        {"CASE_NOT_FOUND", -6592, "P0001", "ORA-06592: CASE not found while executing CASE statement"},
        {"PROGRAM_ERROR", -6501, "P0001", "ORA-06501: PL/SQL: program error"},
        {"STORAGE_ERROR", -6500, "P0001", "ORA-06500: PL/SQL: storage error"},
        {"ROWTYPE_MISMATCH", -6504, "P0001",
         "ORA-06504: PL/SQL: Return types of Result Set variables or query do not match"},
        {"COLLECTION_IS_NULL", -6531, "P0001", "ORA-06531: Reference to uninitialized collection"},
        {"SUBSCRIPT_BEYOND_COUNT", -6533, "P0001", "ORA-06533: Subscript beyond count"},
        {"SUBSCRIPT_OUTSIDE_LIMIT", -6532, "P0001", "ORA-06532: Subscript outside of limit"},
        {"ACCESS_INTO_NULL", -6530, "P0001", "ORA-06530: Reference to uninitialized composite"},
        {"SELF_IS_NULL", -30625, "P0001", "ORA-30625: method dispatch on NULL SELF argument is disallowed"},
        {"TIMEOUT_ON_RESOURCE", -51, "P0001", "ORA-00051: timeout occurred while waiting for a resource"},
        {"LOGIN_DENIED", -1017, "P0001", "ORA-01017: invalid username/password; logon denied"},
        {"NOT_LOGGED_ON", -1012, "P0001", "ORA-01012: not logged on"},
        {"SYS_INVALID_ROWID", -1410, "P0001", "ORA-01410: invalid ROWID"},
    };
    std::string u = Upper(name);
    for (const auto& p : table)
        if (u == p.name)
            return &p;
    return nullptr;
}

// A nonzero code overrides the state: P0001 is raised and the server looks up the text when the
// statement runs. Otherwise the state is spliced in unescaped, so it must contain no quote.
std::string RaiseUser(const std::string& state, int code)
{
    if (code != 0)
        return "RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = \"SYS\".\"PLSQL$ERROR_TEXT\"(" +
               std::to_string(code) + ");";
    return "RAISE EXCEPTION USING ERRCODE = '" + state +
           "', MESSAGE = 'ORA-06510: PL/SQL: unhandled user-defined exception';";
}

std::string RaisePredefined(const Predefined& p)
{
    return std::string("RAISE EXCEPTION USING ERRCODE = '") + p.state + "', MESSAGE = " + tok::SqlLiteral(p.message) +
           ";";
}

}  // namespace sandbox::plsql
