// An invoker's rights unit (AUTHID CURRENT_USER) runs with its caller's
// rights and finds the names of its SQL statements in the caller's schema,
// but its PL/SQL calls of procedures, functions and packages are bound when
// the owner compiles it: they name the routines the owner's schema (or the
// synonym the owner's compile found) holds, whoever runs the unit.
#include <string>

#include "sandbox/builtin_specs.h"
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"
#include "sandbox/plsql_spec_registry.h"

namespace sandbox::plsql {

std::string BodyTranslator::InvokerCallSchema(const std::string& unit, bool standalone) const
{
    if (!ctx_.invoker || unit.empty() || unit == ctx_.unit || unit == ctx_.package || IsBuiltinPackage(unit) ||
        IsBuiltinSpecPackage(unit))
        return "";
    const PackageSpec* spec = SpecOf(ctx_.owner, unit);
    // Object types keep their names: their constructors and methods are
    // not looked for by the caller's path alone.
    if (!spec || !spec->attributes.empty() || !spec->methods.empty())
        return "";
    bool routine = (spec->members.size() == 1 && spec->members[0].name == unit) ||
                   (spec->members.empty() && spec->signatures.size() == 1 && spec->signatures.count(unit));
    if (routine != standalone)
        return "";
    return tok::QuotedName(spec->synonym_owner.empty() ? ctx_.owner : spec->synonym_owner);
}

}  // namespace sandbox::plsql
