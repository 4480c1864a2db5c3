#pragma once
// A breakpoint condition: a variable name, a comparison operator and a value
// ("n >= 10", "s = 'abc'"). It holds no link to the database: the debugger
// reads the variable and asks whether the condition holds for its value.
#include <wx/string.h>

class kxConditionParser {
public:
    explicit kxConditionParser(const wxString& condition);

    const wxString& GetName() const { return name; }
    const wxString& GetOperator() const { return op; }
    const wxString& GetValue() const { return value; }
    bool IsText() const { return kind == 2; }

    // 1 =, 2 <> or !=, 3 >, 4 >=, 5 <, 6 <=, -1 anything else.
    static int get_operator_id(const wxString& op);

    // Whether the condition holds for the variable's current value (trailing
    // blanks already removed). Throws a narrow text: "Invalid Operator", or
    // "Not a valid number" when a number comparison meets a non-number.
    bool Compare(const wxString& current) const;

private:
    void Parse();

    wxString name;
    wxString op;
    wxString value;
    wxString condition;
    int kind = 1;  // 1 number, 2 text (the value was quoted)
};
