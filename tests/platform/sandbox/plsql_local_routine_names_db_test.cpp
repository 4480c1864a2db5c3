// A local procedure or function belongs to the block or unit that declares
// it: another block's routine of the same name and parameter types, in the
// same session or another, in a nested block of the same unit or inside
// another local routine, is another routine with its own body, its own
// result type and its own reach into enclosing variables. Local types
// likewise.
#include <string>

#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;
using plsqltest::Client;

constexpr char kUser[] = "VZ_LOCAL_NAMES";

// A local procedure that writes a variable of its block, and one of the
// same name and parameters that writes none.
const char* const kWrites =
    "DECLARE\n  n NUMBER := 1;\n  PROCEDURE bump(x NUMBER) IS BEGIN n := n + x; END;\n"
    "BEGIN\n  bump(5);\n  DBMS_OUTPUT.PUT_LINE('writes ' || n);\nEND;";
const char* const kReads =
    "DECLARE\n  PROCEDURE bump(x NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('reads ' || x); END;\n"
    "BEGIN\n  bump(7);\nEND;";

TEST(LocalRoutineNames, BlocksOfOneSessionKeepTheirOwnRoutines)
{
    Client client(kUser);
    ASSERT_TRUE(client.ok());
    plsqltest::ExpectBlocks(
        client, {
                    {kWrites, "writes 6"},
                    {kReads, "reads 7"},
                    {kWrites, "writes 6"},
                    // Same name and parameters, other bodies: each block runs its own.
                    {"DECLARE\n  FUNCTION f(x NUMBER) RETURN NUMBER IS BEGIN RETURN x * 2; END;\n"
                     "BEGIN\n  DBMS_OUTPUT.PUT_LINE(f(10));\nEND;",
                     "20"},
                    {"DECLARE\n  FUNCTION f(x NUMBER) RETURN NUMBER IS BEGIN RETURN x * 3; END;\n"
                     "BEGIN\n  DBMS_OUTPUT.PUT_LINE(f(10));\nEND;",
                     "30"},
                    // Another result type.
                    {"DECLARE\n  FUNCTION f(x NUMBER) RETURN VARCHAR2 IS BEGIN RETURN 'v' || x; END;\n"
                     "BEGIN\n  DBMS_OUTPUT.PUT_LINE(f(10));\nEND;",
                     "v10"},
                    // Two nested blocks of one block.
                    {"BEGIN\n"
                     "  DECLARE FUNCTION f(x NUMBER) RETURN NUMBER IS BEGIN RETURN x + 1; END;\n"
                     "  BEGIN DBMS_OUTPUT.PUT_LINE(f(10)); END;\n"
                     "  DECLARE FUNCTION f(x NUMBER) RETURN NUMBER IS BEGIN RETURN x + 2; END;\n"
                     "  BEGIN DBMS_OUTPUT.PUT_LINE(f(10)); END;\n"
                     "END;",
                     "11|12"},
                    // A forward declaration and its body are one routine.
                    {"DECLARE\n  PROCEDURE p(x NUMBER);\n"
                     "  PROCEDURE q IS BEGIN p(2); END;\n"
                     "  PROCEDURE p(x NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('p ' || x); END;\n"
                     "BEGIN\n  q;\nEND;",
                     "p 2"},
                });
    // An error inside the local routine is still reported at the block's lines.
    EXPECT_EQ(client.Run("DECLARE\n  PROCEDURE p IS\n  BEGIN\n    RAISE_APPLICATION_ERROR(-20001, 'boom');\n"
                         "  END;\nBEGIN\n  p;\nEND;"),
              "ORA-20001: boom\nORA-06512: at line 4\nORA-06512: at line 7");
}

TEST(LocalRoutineNames, TwoSessionsRunningSuchBlocksInTurn)
{
    Client first(std::string(kUser) + "2");
    ASSERT_TRUE(first.ok());
    Client second(std::string(kUser) + "2", Client::kExisting);
    ASSERT_TRUE(second.ok());
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(first.Run(kWrites), "");
        ASSERT_EQ(second.Run(kReads), "");
        EXPECT_EQ(first.Output(), "writes 6");
        EXPECT_EQ(second.Output(), "reads 7");
    }
}

TEST(LocalRoutineNames, StoredUnitsNestedSectionsAndRoutines)
{
    Client client(std::string(kUser) + "3");
    ASSERT_TRUE(client.ok());
    ASSERT_EQ(client.Run("CREATE OR REPLACE PROCEDURE nested_names IS\n"
                         "  total NUMBER := 0;\n"
                         "  PROCEDURE outer_p IS\n"
                         "    PROCEDURE step IS BEGIN DBMS_OUTPUT.PUT_LINE('inner step'); END;\n"
                         "  BEGIN\n    step;\n  END;\n"
                         "  PROCEDURE step IS BEGIN total := total + 1; DBMS_OUTPUT.PUT_LINE('step ' || total); END;\n"
                         "BEGIN\n"
                         "  outer_p;\n  step;\n"
                         "  DECLARE FUNCTION g RETURN NUMBER IS BEGIN RETURN 1; END;\n"
                         "  BEGIN DBMS_OUTPUT.PUT_LINE('g ' || g); END;\n"
                         "  DECLARE FUNCTION g RETURN VARCHAR2 IS BEGIN RETURN 'two'; END;\n"
                         "  BEGIN DBMS_OUTPUT.PUT_LINE('g ' || g); END;\n"
                         "END;"),
              "");
    plsqltest::ExpectBlocks(client, {{"BEGIN nested_names; END;", "inner step|step 1|g 1|g two"}});
    // A block calling the unit declares a routine of the unit's local name.
    plsqltest::ExpectBlocks(
        client, {{"DECLARE\n  PROCEDURE step IS BEGIN DBMS_OUTPUT.PUT_LINE('block step'); END;\n"
                  "BEGIN\n  step;\n  nested_names;\nEND;",
                  "block step|inner step|step 1|g 1|g two"}});
}

TEST(LocalRoutineNames, TypesOfOneNameInNestedSections)
{
    Client client(std::string(kUser) + "4");
    ASSERT_TRUE(client.ok());
    plsqltest::ExpectBlocks(client,
                            {{"BEGIN\n"
                              "  DECLARE TYPE r IS RECORD (a NUMBER, b NUMBER); v r;\n"
                              "  BEGIN v.a := 1; v.b := 2; DBMS_OUTPUT.PUT_LINE(v.a + v.b); END;\n"
                              "  DECLARE TYPE r IS RECORD (s VARCHAR2(10)); v r;\n"
                              "  BEGIN v.s := 'x'; DBMS_OUTPUT.PUT_LINE(v.s); END;\n"
                              "END;",
                              "3|x"}});
    ASSERT_EQ(client.Run("CREATE OR REPLACE PROCEDURE nested_types IS\n"
                         "  TYPE t IS TABLE OF NUMBER INDEX BY PLS_INTEGER;\n"
                         "  x t;\n"
                         "BEGIN\n"
                         "  x(1) := 5;\n"
                         "  DECLARE\n"
                         "    TYPE t IS TABLE OF VARCHAR2(10) INDEX BY VARCHAR2(10);\n"
                         "    y t;\n"
                         "  BEGIN\n    y('k') := 'v';\n    DBMS_OUTPUT.PUT_LINE(x(1) || y('k'));\n  END;\n"
                         "END;"),
              "");
    plsqltest::ExpectBlocks(client, {{"BEGIN nested_types; END;", "5v"}});
}

// Overloads of one declarative section are told apart by their arguments'
// types; a forward-declared routine is called before its body with what
// the body uses of the enclosing block, as is a routine called from
// another one.
TEST(LocalRoutineNames, OverloadsAndForwardDeclarations)
{
    Client client(std::string(kUser) + "5");
    ASSERT_TRUE(client.ok());
    plsqltest::ExpectBlocks(
        client,
        {
            // Only the NUMBER overload writes n.
            {"DECLARE\n  n NUMBER := 0;\n"
             "  PROCEDURE p(x NUMBER) IS BEGIN n := n + x; DBMS_OUTPUT.PUT_LINE('num ' || x); END;\n"
             "  PROCEDURE p(x VARCHAR2) IS BEGIN DBMS_OUTPUT.PUT_LINE('str ' || x); END;\n"
             "BEGIN\n  p(1);\n  p('a');\n  p(2);\n  DBMS_OUTPUT.PUT_LINE('n ' || n);\nEND;",
             "num 1|str a|num 2|n 3"},
            {"DECLARE\n"
             "  FUNCTION f(x NUMBER) RETURN VARCHAR2 IS BEGIN RETURN 'number'; END;\n"
             "  FUNCTION f(x DATE) RETURN VARCHAR2 IS BEGIN RETURN 'date'; END;\n"
             "BEGIN\n  DBMS_OUTPUT.PUT_LINE(f(1) || ' ' || f(SYSDATE));\nEND;",
             "number date"},
            // Called before its body, from another routine and from the block.
            {"DECLARE\n  n NUMBER := 0;\n  PROCEDURE bump(by_ NUMBER);\n"
             "  PROCEDURE twice IS BEGIN bump(1); bump(1); END;\n"
             "  PROCEDURE bump(by_ NUMBER) IS BEGIN n := n + by_; END;\n"
             "BEGIN\n  twice;\n  bump(10);\n  DBMS_OUTPUT.PUT_LINE('n ' || n);\nEND;",
             "n 12"},
            // A routine calling one that writes the block's variable.
            {"DECLARE\n  n NUMBER := 0;\n  PROCEDURE bump IS BEGIN n := n + 1; END;\n"
             "  PROCEDURE go IS BEGIN bump; bump; END;\n"
             "BEGIN\n  go;\n  DBMS_OUTPUT.PUT_LINE('n ' || n);\nEND;",
             "n 2"},
        });
    ASSERT_EQ(client.Run("CREATE OR REPLACE PROCEDURE overloads_inside IS\n  total NUMBER := 0;\n"
                         "  PROCEDURE add_(x NUMBER);\n"
                         "  PROCEDURE add_(s VARCHAR2) IS BEGIN add_(LENGTH(s)); END;\n"
                         "  PROCEDURE add_(x NUMBER) IS BEGIN total := total + x; END;\n"
                         "BEGIN\n  add_(5);\n  add_('abc');\n  DBMS_OUTPUT.PUT_LINE('total ' || total);\nEND;"),
              "");
    plsqltest::ExpectBlocks(client, {{"BEGIN overloads_inside; END;", "total 8"}});
    // INTEGER is a subtype of NUMBER: no call can choose (PLS-00307).
    std::string err = client.Run("DECLARE\n  PROCEDURE q(a NUMBER) IS BEGIN NULL; END;\n"
                                 "  PROCEDURE q(b INTEGER) IS BEGIN NULL; END;\nBEGIN\n  q(1);\nEND;");
    EXPECT_NE(err.find("ORA-06550: line 5, column 3:\nPLS-00307: too many declarations of 'Q' match this call"),
              std::string::npos)
        << err;
    // A forward declaration needs its body in the same section.
    EXPECT_EQ(client.Run("DECLARE\n  n NUMBER := 0;\n  PROCEDURE bump;\nBEGIN\n  NULL;\nEND;"),
              "ORA-06550: line 3, column 3:\n"
              "PLS-00328: A subprogram body must be defined for the forward declaration of BUMP.");
}

}  // namespace
