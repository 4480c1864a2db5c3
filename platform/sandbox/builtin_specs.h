#pragma once
// Specifications of the personality's own packages whose members are
// hand-written server routines (SYS.DBMS_DEBUG): a block that uses their
// record types, constants and OUT parameters is translated as if this
// process had compiled the specification itself.
#include <string>

namespace sandbox::plsql {

// True for the upper-case name of such a package.
bool IsBuiltinSpecPackage(const std::string& package);

// Translates the package's specification once per process (owner SYS), so
// FindSpec and the calls with OUT parameters know it.
void EnsureBuiltinSpec(const std::string& package);

// SYS.DBMS_DEBUG becomes DBMS_DEBUG and [SYS.]DBMS_DEBUG_VC2COLL the
// package's DBMS_DEBUG.VC2COLL, blanks keeping every other offset where it
// was. True when the text changed.
bool NormalizeBuiltinNames(std::string& sql);

}  // namespace sandbox::plsql
