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

bool SubtypeRangeError(const std::string& message)
{
    static const std::string head = "value for domain ", tail = " violates check constraint \"plsql$range\"";
    return message.size() > head.size() + tail.size() && message.compare(0, head.size(), head) == 0 &&
           message.compare(message.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace sandbox::plsql
