#pragma once
// Oracle's error stack for an error inside translated PL/SQL: the server's
// CONTEXT lines ("PL/pgSQL function "SCOTT"."PKG.M"(numeric) line 8 at RAISE")
// become ORA-06512 lines ('at "SCOTT.PKG", line 8', 'at line 3').
#include <functional>
#include <string>

namespace sandbox::plsql {

// The stored unit a server routine of `schema` belongs to, asked only for a
// routine whose name holds '$' outside a package ("P$X" is the procedure
// P$X or a local subprogram X of P; only the catalog can tell): the unit's
// name, or "" when not known.
using UnitOfRoutine = std::function<std::string(const std::string& schema, const std::string& routine)>;

// "\nORA-06512: ..." lines, innermost first, for the units in `context`;
// "" when none of them is a unit. `user` owns names the server printed
// without a schema. Without `unit_of` (or where it does not know) a '$' in
// such a routine's name ends the unit's name.
std::string ErrorStack(const std::string& context, const std::string& user, const UnitOfRoutine& unit_of = {});

// "\nORA-..." lines an application error raised with keep_errors carries
// in its detail (the errors it was raised over), or "".
std::string KeptErrors(const std::string& message, const std::string& detail);

// One "PL/pgSQL function ... line N at STATEMENT" line of a server context.
struct ContextFrame {
    std::string schema, name;
    int line = 0;
    std::string statement;     // "assignment", "SQL statement", "IF", ...
    bool anonymous = false;    // a block the client runs
    bool personality = false;  // a routine of the personality, not of a unit
};
// False when `line` is not such a line; `user` owns names printed bare.
bool ReadFrame(const std::string& line, const std::string& user, ContextFrame& f);

}  // namespace sandbox::plsql
