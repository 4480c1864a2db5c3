// What kind of value an expression gives where PL/SQL's rules alone tell,
// beyond literals and variables: arithmetic of numbers and dates, built-ins
// whose result follows their argument, and the fields of a record of a
// query's rows (a cursor FOR loop's record, c%ROWTYPE), whose types are the
// query's columns. An overloaded call picks by these as Oracle does (an
// argument converts to the one overload that can take it), and a value of
// the wrong type is found (PLS-00382). Whatever is not sure stays unknown.
#include <set>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

bool Arithmetic(const Tok& k)
{
    return k.k == K::Op && (k.text == "+" || k.text == "-" || k.text == "*" || k.text == "/");
}

bool IsName(const Tok& k)
{
    return k.k == K::Ident || k.k == K::QIdent;
}

}  // namespace

BodyTranslator::ValueKind BodyTranslator::KindOfArithmetic(const std::vector<int>& s,
                                                           const std::function<ValueKind(int, int)>& operand) const
{
    // Operands between the operators at the top level.
    std::vector<std::pair<size_t, size_t>> operands;  // [first, last] in s
    std::vector<std::string> ops;
    size_t start = 0;
    bool any = false;
    for (size_t k = 0; k < s.size(); ++k) {
        if (t_[s[k]].k == K::LParen) {
            int close = Match(t_, s[k]);
            while (k + 1 < s.size() && s[k + 1] <= close)
                ++k;
            continue;
        }
        if (W(s[k], "CASE"))
            return ValueKind::kUnknown;
        if (!Arithmetic(t_[s[k]]))
            continue;
        // A sign: at the start or right after another operator.
        if (k == start) {
            if (t_[s[k]].text == "+" || t_[s[k]].text == "-") {
                ++start;
                continue;
            }
            return ValueKind::kUnknown;
        }
        operands.push_back({start, k - 1});
        ops.push_back(t_[s[k]].text);
        start = k + 1;
        any = true;
    }
    if (!any || start >= s.size())
        return ValueKind::kUnknown;
    operands.push_back({start, s.size() - 1});
    ValueKind acc = ValueKind::kUnknown;
    for (size_t k = 0; k < operands.size(); ++k) {
        int b = s[operands[k].first], e = s[operands[k].second] + 1;
        ValueKind kind = operand ? operand(b, e) : KindOfExpr(b, e);
        if (kind != ValueKind::kNumber && kind != ValueKind::kDate)
            return ValueKind::kUnknown;
        if (k == 0) {
            acc = kind;
            continue;
        }
        const std::string& op = ops[k - 1];
        if (acc == ValueKind::kNumber && kind == ValueKind::kNumber)
            acc = ValueKind::kNumber;
        else if (acc == ValueKind::kDate && kind == ValueKind::kNumber && (op == "+" || op == "-"))
            acc = ValueKind::kDate;
        else if (acc == ValueKind::kNumber && kind == ValueKind::kDate && op == "+")
            acc = ValueKind::kDate;
        else if (acc == ValueKind::kDate && kind == ValueKind::kDate && op == "-")
            acc = ValueKind::kNumber;
        else
            return ValueKind::kUnknown;
    }
    return acc;
}

BodyTranslator::ValueKind BodyTranslator::KindOfBuiltin(const std::vector<int>& s) const
{
    if (s.size() < 3 || t_[s[0]].k != K::Ident || t_[s[1]].k != K::LParen || Match(t_, s[1]) != s.back())
        return ValueKind::kUnknown;
    const std::string name = NameOf(t_[s[0]]);
    if (FindVar(name) || UserFunction(name) || LocalRoutine(name))
        return ValueKind::kUnknown;
    static const std::set<std::string> numbers = {"ABS",       "MOD",          "FLOOR",       "CEIL",
                                                  "POWER",     "SQRT",         "SIGN",        "EXP",
                                                  "LN",        "LOG",          "REMAINDER",   "ASCII",
                                                  "REGEXP_INSTR", "REGEXP_COUNT", "LENGTHB",  "INSTRB"};
    static const std::set<std::string> texts = {"LTRIM", "RTRIM", "TRIM", "CONCAT", "TRANSLATE", "REGEXP_REPLACE",
                                                "REGEXP_SUBSTR", "SOUNDEX", "SUBSTRB"};
    // The result's type follows the first argument's.
    static const std::set<std::string> follows = {"TRUNC", "ROUND", "NVL", "GREATEST", "LEAST"};
    if (numbers.count(name))
        return ValueKind::kNumber;
    if (texts.count(name))
        return ValueKind::kText;
    if (!follows.count(name))
        return ValueKind::kUnknown;
    std::vector<std::pair<int, int>> args = SplitCommas(t_, s[1] + 1, s.back());
    if (args.empty())
        return ValueKind::kUnknown;
    ValueKind first = KindOfExpr(args[0].first, args[0].second);
    // TRUNC and ROUND of a string: its conversion is not judged here.
    if ((name == "TRUNC" || name == "ROUND") && first != ValueKind::kNumber && first != ValueKind::kDate)
        return ValueKind::kUnknown;
    return first == ValueKind::kBoolean ? ValueKind::kUnknown : first;
}

int BodyTranslator::RowQueryOf(const std::string& name) const
{
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        auto q = it->row_queries.find(name);
        if (q != it->row_queries.end())
            return q->second;
        if (it->vars.count(name))
            return -1;
    }
    return -1;
}

BodyTranslator::ValueKind BodyTranslator::KindOfRowField(const std::string& record, const std::string& field) const
{
    return KindOfSelectItem(RowQueryOf(record), field);
}

BodyTranslator::ValueKind BodyTranslator::KindOfSelectItem(int q, const std::string& field) const
{
    const int n = static_cast<int>(t_.size());
    while (q >= 0 && q < n && t_[q].k == K::LParen)
        q = Next(q);
    if (q < 0 || q >= n || !W(q, "SELECT"))
        return ValueKind::kUnknown;
    // The query's end: an unmatched ")" or its ";".
    int from = -1, end = n;
    for (int k = Next(q); k < n; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if (t_[k].k == K::RParen || t_[k].k == K::Semi) {
            end = k;
            break;
        }
        if (from < 0 && W(k, "FROM"))
            from = k;
    }
    if (from < 0)
        return ValueKind::kUnknown;
    int items = Next(q);
    if (W(items, "DISTINCT") || W(items, "ALL") || W(items, "UNIQUE"))
        items = Next(items);
    // The select list's item of the field's name (a scalar subquery's one
    // item).
    std::vector<int> expr;
    const std::vector<std::pair<int, int>> listed = SplitCommas(t_, items, from);
    if (field.empty() && listed.size() != 1)
        return ValueKind::kUnknown;
    for (auto [b, e] : listed) {
        std::vector<int> it = SigIndexes(t_, b, e);
        if (it.empty())
            return ValueKind::kUnknown;
        std::string named;
        size_t len = it.size();
        if (it.size() >= 2 && IsName(t_[it.back()])) {
            const Tok& before = t_[it[it.size() - 2]];
            if (W(it[it.size() - 2], "AS")) {
                named = NameOf(t_[it.back()]);
                len = it.size() - 2;
            } else if (IsName(before) || before.k == K::RParen || before.k == K::String || before.k == K::Number) {
                named = NameOf(t_[it.back()]);
                len = it.size() - 1;
            }
        }
        if (named.empty() && IsName(t_[it.back()]) && (it.size() == 1 || t_[it[it.size() - 2]].k == K::Dot))
            named = NameOf(t_[it.back()]);
        if (!field.empty() && named != field)
            continue;
        expr.assign(it.begin(), it.begin() + static_cast<long>(len));
        break;
    }
    if (expr.empty())
        return ValueKind::kUnknown;
    // A column: of the one table the query reads, or of the table its
    // qualifier names.
    static const std::set<std::string> clause_ends = {"WHERE", "GROUP", "ORDER", "CONNECT", "START", "HAVING",
                                                      "UNION", "INTERSECT", "MINUS", "FOR", "FETCH", "OFFSET"};
    int from_end = end;
    for (int k = Next(from); k < end; k = Next(k))
        if (t_[k].k == K::Ident && clause_ends.count(Upper(t_[k].text))) {
            from_end = k;
            break;
        }
    // The tables: those a comma lists, and each side of a JOIN (up to its
    // ON or USING).
    std::vector<std::pair<int, int>> tables;
    static const std::set<std::string> joining = {"INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL", "JOIN"};
    for (auto [b, e] : SplitCommas(t_, Next(from), from_end)) {
        int start = b;
        bool condition = false;
        for (int k = b; k < e; k = Next(k)) {
            if (t_[k].k == K::LParen) {
                k = Match(t_, k);
                continue;
            }
            if (t_[k].k == K::Ident && joining.count(Upper(t_[k].text))) {
                if (start >= 0 && !condition)
                    tables.emplace_back(start, k);
                start = W(k, "JOIN") ? Next(k) : -1;
                condition = false;
            } else if (W(k, "ON") || W(k, "USING")) {
                if (start >= 0 && !condition)
                    tables.emplace_back(start, k);
                condition = true;
            }
        }
        if (start >= 0 && !condition)
            tables.emplace_back(start, e);
    }
    auto column_kind = [&](const std::vector<int>& c) {
        const std::string qualifier = c.size() == 3 ? NameOf(t_[c[0]]) : "";
        std::string table;
        for (auto [b, e] : tables) {
            std::vector<int> it = SigIndexes(t_, b, e);
            std::string name, server, alias;
            if ((it.size() == 1 || it.size() == 2) && IsName(t_[it[0]])) {
                name = NameOf(t_[it[0]]);
                server = QuotedName(name);
                alias = it.size() == 2 && IsName(t_[it[1]]) ? NameOf(t_[it[1]]) : "";
            } else if ((it.size() == 3 || it.size() == 4) && IsName(t_[it[0]]) && t_[it[1]].k == K::Dot &&
                       IsName(t_[it[2]])) {
                name = NameOf(t_[it[2]]);
                server = QuotedName(NameOf(t_[it[0]])) + "." + QuotedName(name);
                alias = it.size() == 4 && IsName(t_[it[3]]) ? NameOf(t_[it[3]]) : "";
            } else {
                return ValueKind::kUnknown;  // a join, a subquery: not judged
            }
            if (it.size() == 2 && !IsName(t_[it[1]]))
                return ValueKind::kUnknown;
            if (qualifier.empty() ? tables.size() == 1 : (qualifier == alias || (alias.empty() && qualifier == name)))
                table = server;
        }
        if (table.empty() || !session_.column_type)
            return ValueKind::kUnknown;
        return KindOfType(ColumnType(table, NameOf(t_[c.back()])));
    };
    // An item of columns, numbers and + - * / (sal * 12): its operands are
    // the query's columns, not the unit's variables.
    std::function<ValueKind(int, int)> item_kind = [&](int b, int e) {
        std::vector<int> c = SigIndexes(t_, b, e);
        while (c.size() >= 2 && t_[c.front()].k == K::LParen && Match(t_, c.front()) == c.back())
            c = SigIndexes(t_, c.front() + 1, c.back());
        if ((c.size() == 1 && IsName(t_[c[0]])) ||
            (c.size() == 3 && IsName(t_[c[0]]) && t_[c[1]].k == K::Dot && IsName(t_[c[2]])))
            return column_kind(c);
        if (c.size() == 1 && t_[c[0]].k == K::Number)
            return ValueKind::kNumber;
        ValueKind computed = KindOfArithmetic(c, item_kind);
        return computed != ValueKind::kUnknown ? computed : KindOfExpr(b, e);
    };
    return item_kind(expr.front(), expr.back() + 1);
}

}  // namespace sandbox::plsql
