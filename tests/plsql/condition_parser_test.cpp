/*
 * Checks a parser that splits a condition such as n>=10 into name, operator and value, then
 * compares a current value with it. Splitting accepts operators like == that comparing refuses, so
 * a bad condition shows up when Compare is called. A quoted value makes the comparison one of
 * texts, an unquoted one needs numbers on both sides.
 */
#include <gtest/gtest.h>

#include <string>

#include "plsql/condition_parser.h"

namespace {

struct Split {
    const char* condition;
    const char* name;
    const char* op;
    const char* value;
    bool text;
};

TEST(ConditionParser, SplitsNameOperatorAndValue)
{
    const Split cases[] = {
        {"n>=10", "n", ">=", "10", false},
        {"  v_sal  <>  3000  ", "v_sal", "<>", "3000", false},
        {"s = 'two words'", "s", "=", "two words", true},
        {"s = 'it''s'", "s", "=", "its", true},
        {"x=>5", "x", "=>", "5", false},
        {"x == 5", "x", "==", "5", false},
        {"no operator here", "no operator here", "", "", false},
    };
    for (const Split& c : cases) {
        kxConditionParser p(c.condition);
        EXPECT_EQ(p.GetName(), c.name) << c.condition;
        EXPECT_EQ(p.GetOperator(), c.op) << c.condition;
        EXPECT_EQ(p.GetValue(), c.value) << c.condition;
        EXPECT_EQ(p.IsText(), c.text) << c.condition;
    }
}

// `current` is the value on the left of the operator; the name in the condition plays no part in
// the result.
struct Comparison {
    const char* condition;
    const char* current;
    bool holds;
};

TEST(ConditionParser, ComparesNumbersAsNumbersAndTextsExactly)
{
    const Comparison cases[] = {
        {"x = 5", "5", true},
        // A fraction is not truncated: 5.7 is not 5, and 2.9 is below 2.95.
        {"x = 5", "5.7", false},
        {"x < 2.95", "2.9", true},
        {"x > 2", "2.5", true},
        {"x >= -1", "-1", true},
        {"x != 10", "10", false},
        {"x <= 1e3", "999.5", true},
        {"x = 'abc'", "abc", true},
        {"x = 'abc'", "ABC", false},
        {"x <> 'abc'", "abd", true},
        {"x > 'abc'", "abd", true},
        {"x < 'b'", "a", true},
    };
    for (const Comparison& c : cases)
        EXPECT_EQ(kxConditionParser(c.condition).Compare(c.current), c.holds)
            << c.condition << " with " << c.current;
}

TEST(ConditionParser, RejectsBadOperatorsAndNonNumbers)
{
    // Compare throws plain C strings, so the handler catches that type, and "" means nothing was
    // thrown. Returning std::string makes EXPECT_EQ compare characters instead of pointers.
    auto error = [](const char* condition, const char* current) -> std::string {
        try {
            kxConditionParser(condition).Compare(current);
        } catch (const char* e) {
            return e;
        }
        return "";
    };
    EXPECT_EQ(error("x == 5", "5"), "Invalid Operator");
    EXPECT_EQ(error("x=>5", "5"), "Invalid Operator");
    // A condition without an operator splits into a bare name and fails here on its empty
    // operator.
    EXPECT_EQ(error("x", "5"), "Invalid Operator");
    EXPECT_EQ(error("x > 5", "abc"), "Not a valid number");
    EXPECT_EQ(error("x > abc", "5"), "Not a valid number");
    // An empty current value is refused, not taken as zero.
    EXPECT_EQ(error("x > 5", ""), "Not a valid number");
}

}  // namespace
