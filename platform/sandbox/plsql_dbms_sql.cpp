// Calls of DBMS_SQL's procedures that write into the caller's variable
// (COLUMN_VALUE, VARIABLE_VALUE, DESCRIBE_COLUMNS): the server takes a variable for an OUT
// parameter only when the overload picked has the variable's own type, and
// it picks by exact types first. So every other argument is given the
// parameter's type, and the variable alone tells the overloads apart.
#include <string>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

std::string BodyTranslator::DbmsSqlCall(int member, int semi)
{
    std::string name = Upper(t_[member].text);
    const char* const* types = nullptr;
    static const char* const column_value[] = {"numeric", "numeric", nullptr};
    static const char* const variable_value[] = {"numeric", "text", nullptr};
    static const char* const describe_columns[] = {"numeric", nullptr, nullptr};
    if (name == "COLUMN_VALUE")
        types = column_value;
    else if (name == "VARIABLE_VALUE")
        types = variable_value;
    else if (name == "DESCRIBE_COLUMNS")
        types = describe_columns;
    int open = Next(member);
    if (!types || open >= semi || t_[open].k != K::LParen)
        return "";
    int close = Match(t_, open);
    if (close >= semi)
        return "";
    std::vector<std::pair<int, int>> args = SplitCommas(t_, Next(open), close);
    for (int k = open; k < close; k = Next(k))
        if (t_[k].k == K::Op && t_[k].text == "=>")
            return "";  // named notation: left as written
    std::string out;
    for (size_t a = 0; a < args.size(); ++a) {
        std::string value = Expr(args[a].first, args[a].second);
        if (a < 2 && types[a])
            value = "(" + value + ")::" + types[a];
        out += (a ? ", " : "") + value;
    }
    return "\"SYS\".\"DBMS_SQL." + name + "\"(" + out + ")";
}

}  // namespace sandbox::plsql
