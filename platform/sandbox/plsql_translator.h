#pragma once
// PL/SQL on the sandbox: anonymous blocks become temporary procedures, units
// (procedures, functions, packages, triggers) become one call of the
// server's compile function with the PL/pgSQL that stands for them. Bodies
// are padded so that line k of every PL/pgSQL body is line k of the user's
// unit: the server's errors, stacks and debugger then point at the user's
// own lines.
#include <string>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox::plsql {

// True when `t` (the tokens of `sql`) is PL/SQL this layer translates: a
// DECLARE/BEGIN block, CREATE of a unit, ALTER ... COMPILE, DROP of a unit,
// ALTER TRIGGER ENABLE|DISABLE. Fills `tr`.
bool TranslatePlsql(const tok::Toks& t, const std::string& sql, SessionState& session, Translation& tr);

// A stored unit compiled again from its own text (`CREATE OR REPLACE ` and
// the source the catalog keeps, translated for its owner), as its CREATE
// compiles it, under the name the catalog has for it (a trigger in the
// recycle bin keeps its source): what the server's compile takes, as JSON
// {"ddl": [...], "errors": [...], "arguments": [...]}; "" when the text is
// no unit.
std::string RecompileUnit(const std::string& sql, SessionState& session, const std::string& name);

// True when the specification of owner.package, translated by this process,
// declares a function `member`: in SQL, package.member without parentheses
// then calls it rather than naming a column.
bool IsPackageFunction(const std::string& owner, const std::string& package, const std::string& member);

// True when owner.name is a standalone function: in SQL and PL/SQL,
// schema.function without parentheses calls it.
bool IsStandaloneFunction(const std::string& owner, const std::string& name);

// True when owner.name is a collection type made by CREATE TYPE (a nested
// table or VARRAY): owner.name(...) is its constructor, in owner's schema.
bool IsSchemaCollectionType(const std::string& owner, const std::string& name);

// True when owner.package is a package whose header does not declare
// `member`: only its own body sees such a member.
bool HiddenPackageMember(const std::string& owner, const std::string& package, const std::string& member);
// The first call of such a member in the SQL statement `t` of a user's
// session, as Oracle names it in ORA-00904 ("PKG"."MEMBER"), with the
// offset of its name in `at`; "" for none.
std::string HiddenMemberCall(const tok::Toks& t, const std::string& owner, int& at);

// True when a statement PL/SQL runs dynamically is itself a PL/SQL block
// (it starts with BEGIN, DECLARE or a label).
bool IsDynamicBlock(const std::string& sql);
}  // namespace sandbox::plsql
