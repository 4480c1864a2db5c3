// Built-in SQL functions that PL/SQL's STANDARD declares, called in a PL/SQL
// expression with a number of arguments no overload of theirs takes
// (`LENGTH('a', 'b')`, `NVL(x)`, `UPPER()`). The server would pick one of its
// own functions of the name that happens to take them, or report a routine
// of its own; Oracle refuses the call: PLS-00306 at the function's name.
#include <map>
#include <utility>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

constexpr int kMany = 1000;

// The fewest and most arguments STANDARD's overloads of each take. Functions
// with words of their own between the parentheses (TRIM, EXTRACT, CAST,
// TRANSLATE ... USING) and those whose overloads vary by release are left
// out.
const std::map<std::string, std::pair<int, int>>& Arity()
{
    static const std::map<std::string, std::pair<int, int>> arity = {
        {"ABS", {1, 1}},          {"ACOS", {1, 1}},          {"ADD_MONTHS", {2, 2}},
        {"ASCII", {1, 1}},        {"ASIN", {1, 1}},          {"ATAN", {1, 1}},
        {"ATAN2", {2, 2}},        {"BITAND", {2, 2}},        {"CEIL", {1, 1}},
        {"CONCAT", {2, 2}},       {"COS", {1, 1}},           {"COSH", {1, 1}},
        {"EXP", {1, 1}},          {"FLOOR", {1, 1}},         {"GREATEST", {1, kMany}},
        {"HEXTORAW", {1, 1}},     {"INITCAP", {1, 1}},       {"INSTR", {2, 4}},
        {"INSTRB", {2, 4}},       {"LAST_DAY", {1, 1}},      {"LEAST", {1, kMany}},
        {"LENGTH", {1, 1}},       {"LENGTHB", {1, 1}},       {"LN", {1, 1}},
        {"LOG", {2, 2}},          {"LOWER", {1, 1}},         {"LPAD", {2, 3}},
        {"LTRIM", {1, 2}},        {"MOD", {2, 2}},           {"MONTHS_BETWEEN", {2, 2}},
        {"NANVL", {2, 2}},        {"NEXT_DAY", {2, 2}},      {"NULLIF", {2, 2}},
        {"NVL", {2, 2}},          {"POWER", {2, 2}},         {"RAWTOHEX", {1, 1}},
        {"REGEXP_COUNT", {2, 4}}, {"REGEXP_INSTR", {2, 7}},  {"REGEXP_LIKE", {2, 3}},
        {"REGEXP_REPLACE", {2, 6}}, {"REGEXP_SUBSTR", {2, 6}}, {"REMAINDER", {2, 2}},
        {"REPLACE", {2, 3}},      {"ROUND", {1, 2}},         {"RPAD", {2, 3}},
        {"RTRIM", {1, 2}},        {"SIGN", {1, 1}},          {"SIN", {1, 1}},
        {"SINH", {1, 1}},         {"SOUNDEX", {1, 1}},       {"SQRT", {1, 1}},
        {"SUBSTR", {2, 3}},       {"SUBSTRB", {2, 3}},       {"TAN", {1, 1}},
        {"TANH", {1, 1}},         {"TO_CHAR", {1, 3}},       {"TO_DATE", {1, 3}},
        {"TO_NUMBER", {1, 3}},    {"TO_TIMESTAMP", {1, 3}},  {"TRUNC", {1, 2}},
        {"UPPER", {1, 1}},
    };
    return arity;
}

}  // namespace

void BodyTranslator::CheckBuiltinArguments(int stmt, int b, int e, bool item)
{
    const auto& arity = Arity();
    for (int k = b; k < e; k = Next(k)) {
        // A query inside is SQL, whose errors the server's check reports.
        if (W(k, "SELECT"))
            return;
        if (t_[k].k != K::Ident)
            continue;
        auto found = arity.find(Upper(t_[k].text));
        if (found == arity.end())
            continue;
        int p = PrevSig(t_, k), open = NextSig(t_, k);
        // A member of a record, package or object (`r.length`), or a name
        // that is not called.
        if ((p >= 0 && (t_[p].k == K::Dot || (t_[p].k == K::Op && t_[p].text == "%"))) || open >= e ||
            t_[open].k != K::LParen)
            continue;
        const std::string name = found->first;
        // The unit's own names come first.
        if (FindVar(name) || UserFunction(name) || LocalRoutine(name))
            continue;
        const int close = Match(t_, open);
        if (close >= e)
            continue;
        int count = 0;
        bool words = false;
        for (int a = NextSig(t_, open); a < close; a = Next(a)) {
            if (count == 0)
                count = 1;
            if (t_[a].k == K::LParen)
                a = Match(t_, a);
            else if (t_[a].k == K::Comma)
                ++count;
            // Named arguments, or words of a call's own syntax.
            else if ((t_[a].k == K::Op && t_[a].text == "=>") || W(a, "USING"))
                words = true;
        }
        if (words || (count >= found->second.first && count <= found->second.second))
            continue;
        const std::string text = "PLS-00306: wrong number or types of arguments in call to '" + name + "'";
        if (item)
            IgnoreItem(stmt, k, 306, text);
        Semantic(stmt, k, 306, text.substr(11));
    }
}

}  // namespace sandbox::plsql
