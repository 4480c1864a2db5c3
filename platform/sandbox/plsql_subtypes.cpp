/*
 * Names server domains for PL/SQL subtypes and recognises their errors; the constraint name
 * plsql$range must stay the same in the DDL and the error test.
 */
#include "sandbox/plsql_subtypes.h"

#include "sandbox/text_case.h"

namespace sandbox::plsql {

std::string IntegerSubtypeDomain(const std::string& oracle_type)
{
    const std::string u = Upper(oracle_type);
    for (const char* name : {"NATURAL", "NATURALN", "POSITIVE", "POSITIVEN", "SIGNTYPE"})
        if (u == name)
            return "\"SYS\".\"PLSQL$" + u + "\"";
    return "";
}

std::string NotNullFieldDomainDdl(const std::string& domain, const std::string& base)
{
    const std::string ddl = "CREATE DOMAIN " + domain + " AS " + base + " CONSTRAINT \"plsql$range\" CHECK (VALUE IS NOT NULL)";
    // A spliced base closes the string literal and concatenates a catalog lookup, which works only
    // inside EXECUTE's quoted text, hence the DO block.
    if (base.find("' || (SELECT pg_catalog.format_type") == std::string::npos)
        return ddl;
    return "DO $rec$ BEGIN EXECUTE '" + ddl + "'; END $rec$";
}

bool SubtypeRangeError(const std::string& message)
{
    static const std::string head = "value for domain ", tail = " violates check constraint \"plsql$range\"";
    // Requiring a longer message keeps the tail offset from wrapping below zero.
    return message.size() > head.size() + tail.size() && message.compare(0, head.size(), head) == 0 &&
           message.compare(message.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace sandbox::plsql
