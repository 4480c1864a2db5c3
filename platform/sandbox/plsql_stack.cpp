#include "sandbox/plsql_stack.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace sandbox::plsql {

namespace {

// Reads a name that may be quoted ("a""b" -> a"b) starting at s[i].
std::string ReadName(const std::string& s, size_t& i)
{
    std::string out;
    if (i < s.size() && s[i] == '"') {
        ++i;
        while (i < s.size()) {
            if (s[i] == '"') {
                if (i + 1 < s.size() && s[i + 1] == '"') {
                    out += '"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            out += s[i++];
        }
        return out;
    }
    while (i < s.size() && s[i] != '.' && s[i] != '(')
        out += s[i++];
    return out;
}

}  // namespace

bool ReadFrame(const std::string& line, const std::string& user, ContextFrame& f)
{
    const std::string lead = "PL/pgSQL function ";
    if (line.compare(0, lead.size(), lead) != 0)
        return false;
    size_t i = lead.size();
    std::vector<std::string> parts{ReadName(line, i)};
    while (i < line.size() && line[i] == '.') {
        ++i;
        parts.push_back(ReadName(line, i));
    }
    size_t at = line.find(") line ", i);
    if (at == std::string::npos)
        return false;
    f.schema = parts.size() > 1 ? parts[0] : user;
    f.name = parts.back();
    f.line = std::atoi(line.c_str() + at + 7);
    // "line 5 at assignment"; "line 2 during statement block local variable
    // initialization" for a declaration's initial value.
    size_t what = line.find(" at ", at + 7);
    if (what == std::string::npos && (what = line.find(" during ", at + 7)) != std::string::npos)
        what += 4;
    f.statement = what == std::string::npos ? "" : line.substr(what + 4);
    // The personality's own functions: its schemas, lower case names, the
    // PL/SQL helpers; the client's anonymous blocks are the user's.
    const std::string& schema = f.schema;
    const std::string& name = f.name;
    // "PUBLIC" holds only routines that hand a call on (public synonyms,
    // other_schema.unit): Oracle's stack names the unit they stand for.
    bool helper = schema == "SYS" || schema == "PUBLIC" || schema == "oracle" || schema == "pg_catalog" ||
                  schema == "public" ||
                  schema == "dbms_output" || name.empty() || name.compare(0, 6, "PLSQL$") == 0;
    for (char c : name)
        helper = helper || (c >= 'a' && c <= 'z');
    f.anonymous = schema.compare(0, 7, "pg_temp") == 0 && name.compare(0, 5, "ANON$") == 0;
    f.personality = helper && !f.anonymous;
    return true;
}

std::string ErrorStack(const std::string& context, const std::string& user, const UnitOfRoutine& unit_of)
{
    std::string out;
    std::istringstream in(context);
    std::string line;
    std::string previous;  // schema.name of the frame before
    // A package being instantiated: its state is set up lazily by the first
    // member or variable the caller reaches, which Oracle does before the
    // call, so the package's frames above its initialisation are left out.
    std::string instantiating;
    // AFTER row triggers run from whichever trigger fires next for the table
    // (trigger_after_rows.sql): that one is no caller of theirs.
    bool after_rows_host = false;
    while (std::getline(in, line)) {
        ContextFrame f;
        if (!ReadFrame(line, user, f))
            continue;
        if (after_rows_host && !f.personality) {
            after_rows_host = false;
            continue;
        }
        if (f.name == "plsql$after_rows")
            after_rows_host = true;
        const std::string& schema = f.schema;
        std::string name = f.name;
        int number = f.line;
        // An autonomous routine's body ("P$AT", run in a session of its own)
        // already named the unit: the routine that called it is the same frame.
        bool autonomous_caller = previous == schema + "." + name + "$AT";
        previous = schema + "." + name;
        if (autonomous_caller)
            continue;
        if (name.size() > 3 && name.compare(name.size() - 3, 3, "$AT") == 0)
            name.resize(name.size() - 3);
        if (f.personality)
            continue;
        bool temp = schema.compare(0, 7, "pg_temp") == 0;
        if (f.anonymous) {
            out += "\nORA-06512: at line " + std::to_string(number);
            continue;
        }
        if (temp)
            continue;
        // The unit: "PKG.M" -> PKG, "P$LOCAL" -> P, "T$TRG" -> T. A unit's
        // own name may hold '$' (PKG$UTIL, BIN$... in the recycle bin):
        // what stands before a package member's '.' is the package's name.
        bool trigger = name.size() > 4 && name.compare(name.size() - 4, 4, "$TRG") == 0;
        std::string unit;
        size_t dot = name.find('.');
        if (trigger) {
            unit = name.substr(0, name.size() - 4);
        } else if (dot != std::string::npos) {
            unit = name.substr(0, dot);
            // A compound trigger's subprograms ("T$CMP.F").
            if (unit.size() > 4 && unit.compare(unit.size() - 4, 4, "$CMP") == 0)
                unit.resize(unit.size() - 4);
        } else if (name.find('$') != std::string::npos && name[0] != '$') {
            unit = unit_of ? unit_of(schema, name) : std::string();
            if (unit.empty())
                unit = name.substr(0, name.find('$'));
        } else {
            unit = name.substr(0, name.find('$'));
        }
        auto ends = [&name](const char* tail) {
            size_t n = std::char_traits<char>::length(tail);
            return name.size() > n && name.compare(name.size() - n, n, tail) == 0;
        };
        // The initialisation of declarations and the body's initialisation
        // section stand at the unit's own lines.
        bool init = ends("$BODY$INIT") || ends("$SPEC$INIT");
        bool state = !init && (name.find("$INIT") != std::string::npos || ends("$SET"));
        if (!instantiating.empty() && instantiating == schema + "." + unit)
            continue;
        instantiating.clear();
        // The package's entry ("PKG.$INIT"): what fails there (its state
        // discarded) fails the call into the package, before it runs.
        if (ends(".$INIT")) {
            instantiating = schema + "." + unit;
            continue;
        }
        if (unit.empty() || state)
            continue;
        if (init)
            instantiating = schema + "." + unit;
        out += "\nORA-06512: at \"" + schema + "." + unit + "\", line " + std::to_string(number);
        if (trigger)
            out += "\nORA-04088: error during execution of trigger '" + schema + "." + unit + "'";
    }
    return out;
}

std::string KeptErrors(const std::string& message, const std::string& detail)
{
    // Only RAISE_APPLICATION_ERROR's errors (ORA-20000 .. ORA-20999) keep any.
    bool application = message.size() > 10 && message.compare(0, 6, "ORA-20") == 0 &&
                       std::isdigit(static_cast<unsigned char>(message[6])) &&
                       std::isdigit(static_cast<unsigned char>(message[7])) &&
                       std::isdigit(static_cast<unsigned char>(message[8])) && message[9] == ':';
    if (!application || detail.compare(0, 4, "ORA-") != 0)
        return "";
    return "\n" + detail;
}

}  // namespace sandbox::plsql
