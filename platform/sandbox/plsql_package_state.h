#pragma once
// What makes a package stateful, and how a session enters one.
#include <map>
#include <string>

#include "sandbox/sql_tokens.h"

namespace sandbox::plsql {

// Whether the initial value between tokens b and e is known when the unit
// compiles (literals and operators on them): a package whose constants are
// all such holds no state. b < 0: there is none.
bool CompileTimeConstant(const tok::Toks& t, int b, int e);

// How a session instantiates a package: its state belongs to the form it
// started; a later form discards it with ORA-04068 unless it has none.
enum class Instantiation {
    Stateful,          // variables, cursors or constants computed at run time
    Stateless,         // constants of literals only, or nothing
    SeriallyReusable,  // starts afresh with every call of the client's
    PerStatement,      // a compound trigger's state
};

// The body of "PKG.$INIT", the package's lazy initialiser that every member
// and variable runs first: once per instantiation the body's initialiser
// when there is a body, else the specification's. `reset` empties the
// variables first (serially reusable).
std::string InstantiationBody(const std::string& owner, const std::string& package, Instantiation kind,
                              const std::string& reset);

// The declaration a package member starts with: it enters the package
// (instantiating it, or failing with ORA-04068) unless the session's
// instantiation is current, which costs no PL/SQL call.
std::string MemberEntryDeclaration(const std::string& owner, const std::string& package);

// The statement a package body's initialiser starts with when the body
// holds state of its own.
std::string BodyStateStatement(const std::string& owner, const std::string& package);

}  // namespace sandbox::plsql
