#pragma once
// Specifications of stored units as every process sees them. What the
// translator needs of a package, object type or function (parameters and
// their modes, results, types, cursors, variables, attributes, methods) is
// kept in the server beside the unit: the compile stores it, and any
// translator reads it through the session it translates for. A process
// with no such session (translator tests) knows the units it compiled.
#include <functional>
#include <string>

#include "sandbox/plsql_body.h"
#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox::plsql {

// The text the server keeps for `spec`, and back; false for text that is
// not one.
std::string SerializeSpec(const PackageSpec& spec);
bool ParseSpec(const std::string& text, PackageSpec& spec);

// The DDL statement that stores the specification of a unit (type
// "PACKAGE", "TYPE", "FUNCTION") with its compile.
std::string StoreSpecStatement(const std::string& owner, const std::string& name, const std::string& type,
                               const PackageSpec& spec);

// The specification of a unit this statement's compile declares: later
// look-ups of the same translation, and this process, see it at once.
void RememberSpec(const std::string& owner, const std::string& name, const PackageSpec& spec);

// The specification of owner.name, or null. Valid until the translation
// that asked ends.
const PackageSpec* SpecOf(const std::string& owner, const std::string& name);

// Whether a translation is under way in this thread (a statement being
// translated is then part of a unit or block).
bool InTranslation();

// Runs `fn` outside any translation's look-ups (a translation of its own
// inside another), and restores them.
void WithoutSpecSession(const std::function<void()>& fn);

// While one lives, look-ups go to `session`'s server (SessionState::unit_spec)
// and each unit is asked for once. Nested ones (a statement inside a
// block) share the outer one's answers.
class SpecSession {
public:
    explicit SpecSession(SessionState& session);
    ~SpecSession();
    SpecSession(const SpecSession&) = delete;
    SpecSession& operator=(const SpecSession&) = delete;

private:
    SessionState* previous_;
};

}  // namespace sandbox::plsql
