#pragma once
// PRAGMA AUTONOMOUS_TRANSACTION: the routine's body becomes a procedure of
// its own (a function's result comes back as its last in/out parameter), and
// the routine itself only hands a CALL of it to "SYS"."PLSQL$AUTONOMOUS",
// which runs it in a session of its own and returns the OUT values as texts.
#include <string>
#include <vector>

namespace sandbox::plsql {

struct AutonomousArg {
    std::string name;  // the parameter as the server names it (unquoted)
    std::string type;  // the server's type, as in the parameter list
    bool in = true;    // its value goes to the body
    bool out = false;  // the body hands a value back
};

// "OWNER"."NAME" -> "OWNER"."NAME$AT": the procedure holding the body.
std::string AutonomousBodyName(const std::string& qualified);

// Whether a parameter or result of Oracle type `oracle` (as written: NUMBER,
// VARCHAR2(20), EMP.SAL%TYPE) can pass by value between the sessions.
bool IsScalarForAutonomous(const std::string& oracle);

// The PL/pgSQL body of the routine that calls `body_name` autonomously:
// IN values go as literals, OUT values come back into the parameters, and
// with `returns_result` the last value is the function's result (into the
// parameter "RETURN$" instead when `result_param`). The call stands on
// line `line` of the body, so an error the body ends with without a line
// of its own (ORA-06519) is reported there. `result_type` is the result's
// server type.
std::string AutonomousCallerBody(const std::string& body_name, const std::vector<AutonomousArg>& args,
                                 bool returns_result, bool result_param, int line, const std::string& result_type = "");

// A function's PL/pgSQL body made the body of its procedure: running off
// its end raises ORA-06503, as the function would.
std::string AutonomousFunctionBody(const std::string& body);

// The trigger function that runs an autonomous trigger's body `body_name`
// (parameters "new" and "old" of the row type `table` for a row trigger,
// then "tg_op" and "tg_name"): a BEFORE trigger gets the row the body left.
// An AFTER row trigger's (`after_row`) is a routine of those values that
// hands nothing back.
std::string AutonomousTriggerBody(const std::string& body_name, const std::string& table, bool row, int line,
                                  bool after_row = false);

}  // namespace sandbox::plsql
