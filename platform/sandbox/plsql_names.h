#pragma once
// How PL/SQL names and exceptions look on the server: the names of the
// routines that stand for units and package members, bind parameters, the
// SQLSTATEs of user exceptions and the predefined exceptions.
#include <string>

namespace sandbox::plsql {

// "SCOTT"."PKG.M"
std::string MemberName(const std::string& owner, const std::string& package, const std::string& member);
// The parameter of a block's procedure that carries bind :name.
std::string BindParam(const std::string& name);
// DBMS_OUTPUT, DBMS_LOCK, ...: server functions, called with PERFORM.
bool IsBuiltinPackage(const std::string& name);
// Packages of SYS whose routines the sandbox keeps as functions named
// "SYS"."PACKAGE.ROUTINE" (DBMS_AQADM, DIUTIL, DBMS_JOB), called with or
// without SYS.
bool IsSysFunctionPackage(const std::string& name);
// Those of them whose routines are procedures (OUT parameters): DBMS_JOB.
bool IsSysProcedurePackage(const std::string& name);
// The session setting that holds a package variable ("" member: the
// package's initialised flag).
std::string StateKey(const std::string& owner, const std::string& package, const std::string& member);
// The session setting that says a trigger's statement sets `column` (without
// the trigger depth that ends it); with an empty column, the common prefix.
std::string UpdatingKey(const std::string& owner, const std::string& trigger, const std::string& column);

// A user exception's SQLSTATE: "U" and four characters from its full name,
// the same in every unit that names it.
std::string UserExceptionState(const std::string& qualified);

struct Predefined {
    const char* name;
    int code;             // SQLCODE (+100 for NO_DATA_FOUND)
    const char* state;    // SQLSTATE raised
    const char* message;  // "ORA-01403: no data found"
};
const Predefined* FindPredefined(const std::string& name);

// RAISE statements.
std::string RaiseUser(const std::string& state, int code);  // code != 0: EXCEPTION_INIT'ed
std::string RaisePredefined(const Predefined& p);

}  // namespace sandbox::plsql
