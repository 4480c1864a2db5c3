/*
 * Splits a breakpoint condition into name, operator and value, and tests a variable's value
 * against it. Parsing happens once, in the constructor, and reports nothing; a bad operator or
 * number shows up when Compare throws.
 */
#include "plsql/condition_parser.h"

namespace {

bool IsOperatorChar(wxUniChar c)
{
    return c == '<' || c == '=' || c == '!' || c == '>';
}

// The whole text as a number, blanks around it allowed; false for anything
// else (an empty text included).
bool ToNumber(const wxString& text, double& out)
{
    wxString t = text;
    // ToCDouble reads a decimal point whatever the user's locale.
    t.Trim(true).Trim(false);
    return !t.empty() && t.ToCDouble(&out);
}

template <typename T>
bool Apply(int code, const T& left, const T& right)
{
    switch (code) {
    case 1: return left == right;
    case 2: return !(left == right);
    case 3: return left > right;
    case 4: return left >= right;
    case 5: return left < right;
    case 6: return left <= right;
    default: return false;
    }
}

}  // namespace

kxConditionParser::kxConditionParser(const wxString& text) : condition(text)
{
    Parse();
}

// "n >= 10" gives name n, operator >= and value 10. Without an operator the whole text becomes the
// name and op stays empty, which Compare rejects.
void kxConditionParser::Parse()
{
    size_t i = 0;
    const size_t n = condition.length();
    while (i < n && condition[i] == ' ')
        ++i;
    while (i < n && !IsOperatorChar(condition[i]))
        name += condition[i++];
    if (i < n) {
        op += condition[i++];
        if (i < n && (condition[i] == '=' || condition[i] == '>'))
            op += condition[i++];
    }
    while (i < n && condition[i] == ' ')
        ++i;
    // The quote has to be noticed before the loop below drops the quotes from the value.
    if (i < n && condition[i] == '\'')
        kind = 2;
    for (; i < n; ++i)
        if (condition[i] != '\'')
            value += condition[i];
    name.Trim(true);
    value.Trim(true);
}

int kxConditionParser::get_operator_id(const wxString& op)
{
    if (op == "=")
        return 1;
    if (op == "<>" || op == "!=")
        return 2;
    if (op == ">")
        return 3;
    if (op == ">=")
        return 4;
    if (op == "<")
        return 5;
    if (op == "<=")
        return 6;
    return -1;
}

bool kxConditionParser::Compare(const wxString& current) const
{
    const int code = get_operator_id(op);
    if (code == -1)
        throw "Invalid Operator";
    // Quoted values compare as text, where '10' sorts before '9'.
    if (kind == 2)
        return Apply(code, current, value);
    // Numbers compare as numbers: 5.7 is not 5.
    double left = 0, right = 0;
    if (!ToNumber(current, left) || !ToNumber(value, right))
        throw "Not a valid number";
    return Apply(code, left, right);
}
