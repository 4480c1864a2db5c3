#include "sandbox/constructor_text.h"

#include "sandbox/plsql_spec_registry.h"
#include "sandbox/sql_tokens.h"

namespace sandbox {

std::string ConstructorTextType(const SessionState& session, const std::string& owner, const std::string& name)
{
    if (const plsql::PackageSpec* spec = plsql::SpecOf(owner, name)) {
        // A collection type keeps its element type; any other unit of the
        // name is no type of one attribute.
        auto elem = spec->elements.find(name);
        if (elem == spec->elements.end() || !spec->methods.empty() || elem->second.find('%') != std::string::npos)
            return "";
        std::string base = elem->second;
        if (!base.empty() && base.back() == ')' && base.find('"') == std::string::npos)
            base.resize(base.rfind('('));
        return base;
    }
    if (!session.table_columns || !session.column_type || IsSqlFunction(name))
        return "";
    // An object type is a composite type: its attributes are its columns.
    const std::string server = tok::QuotedName(owner) + "." + tok::QuotedName(name);
    const std::vector<std::string> attributes = session.table_columns(server);
    if (attributes.size() != 1)
        return "";
    std::string type = session.column_type(server, attributes[0]);
    // A CHAR attribute: the server's "character" alone is CHAR(1).
    if (type == "character")
        type = "bpchar";
    return type;
}

}  // namespace sandbox
