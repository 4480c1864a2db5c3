// PL/SQL's integer subtypes with a range, as Oracle documents them: NATURAL
// (0 and up), NATURALN (the same, NOT NULL), POSITIVE (1 and up), POSITIVEN
// (the same, NOT NULL) and SIGNTYPE (-1, 0, 1). A value outside the range
// is ORA-06502 (VALUE_ERROR) where it is put: a declaration, an
// assignment, a SELECT INTO, a parameter it is passed to.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

// Runs small PL/SQL blocks and stored units against a database and compares the printed output or
// the error text with what the range of each subtype demands. Run hands back the error text, empty
// when the statement succeeded, while Expect takes pairs of a block and its output, with the
// printed lines joined by a bar. Most blocks catch VALUE_ERROR themselves and print VE, so that
// one block can go on past a refused value and show what its variables still hold. Stored units
// are created first and asserted, since the blocks after them depend on them.
constexpr char kUser[] = "VZ_INT_SUBTYPES";

// The base takes the user name as a template argument, which cannot be a string literal; hence the
// named array at namespace scope.
class IntegerSubtypes : public plsqltest::SampleTableSuite<kUser> {
protected:
    // Drops the ORA-06512 lines below the error itself. Text without a newline comes back whole,
    // because find then gives npos and substr takes everything.
    static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
};

// Each subtype takes each value by assignment; "VE" where VALUE_ERROR is
// raised, "null" where NULL is kept.
TEST_F(IntegerSubtypes, AssignmentKeepsTheRange)
{
    struct Case {
        const char* type;
        // Pasted straight after the type name. It has to lie inside the range, since a declaration
        // that fails in put is not caught by put's own handler.
        const char* init;  // the NOT NULL subtypes need a first value
        // Becomes the argument list of the nums constructor, so it must be a comma-separated list
        // of SQL literals.
        const char* values;
        // One word for each value, in the same order, separated by single spaces.
        const char* output;
    };
    // The values sit on both sides of each limit. -2147483648 still fits the base type, so it is
    // the subtype's range that refuses it and VE comes out; 2147483648 is one above the base
    // type's maximum and fails earlier, with another error. NULL gives VE only for the two NOT
    // NULL subtypes.
    const Case cases[] = {
        {"NATURAL", "", "0, 1, 2147483647, -1, -2147483648, NULL", "0 1 2147483647 VE VE null"},
        {"NATURALN", " := 0", "0, 7, -1, NULL", "0 7 VE VE"},
        {"POSITIVE", "", "1, 2147483647, 0, -1, NULL", "1 2147483647 VE VE null"},
        {"POSITIVEN", " := 1", "1, 5, 0, NULL", "1 5 VE VE"},
        {"SIGNTYPE", "", "-1, 0, 1, 2, -2, NULL", "-1 0 1 VE VE null"},
        // Its base type's range still holds: ORA-01426 is no VALUE_ERROR.
        {"NATURAL", "", "2147483648", "other -1426"},
    };
    for (const Case& c : cases) {
        // The list holds plain NUMBERs, so a bad value gets as far as the assignment in put and is
        // first checked there, where the handlers can see it. Each call declares a new x, so one
        // refused value cannot affect the next. The CASE has no ELSE and yields NULL for the first
        // value, which concatenates as nothing and leaves no leading space.
        const std::string block = std::string("DECLARE\n"
                                              "  TYPE nums IS TABLE OF NUMBER;\n"
                                              "  vals nums := nums(") +
                                  c.values +
                                  ");\n"
                                  "  line VARCHAR2(200);\n"
                                  "  FUNCTION put(v NUMBER) RETURN VARCHAR2 IS\n"
                                  "    x " + c.type + c.init + ";\n"
                                  "  BEGIN\n"
                                  "    x := v;\n"
                                  "    RETURN NVL(TO_CHAR(x), 'null');\n"
                                  "  EXCEPTION\n"
                                  "    WHEN VALUE_ERROR THEN RETURN 'VE';\n"
                                  "    WHEN OTHERS THEN RETURN 'other ' || SQLCODE;\n"
                                  "  END;\n"
                                  "BEGIN\n"
                                  "  FOR i IN 1 .. vals.COUNT LOOP\n"
                                  "    line := line || CASE WHEN i > 1 THEN ' ' END || put(vals(i));\n"
                                  "  END LOOP;\n"
                                  "  DBMS_OUTPUT.PUT_LINE(line);\n"
                                  "END;";
        // The string lives until the end of the iteration, so the pointer from c_str() is valid
        // for the whole call.
        Expect({{block.c_str(), c.output}});
    }
}

TEST_F(IntegerSubtypes, DeclarationSelectIntoAndArithmetic)
{
    // Outside the range at the declaration: the block's own handler does
    // not see it.
    EXPECT_EQ(client_->Run("DECLARE\n  n NATURAL := -1;\nBEGIN\n  NULL;\nEND;"),
              "ORA-06502: PL/SQL: numeric or value error\nORA-06512: at line 2");
    // Had the handler caught the error, WHEN OTHERS THEN NULL would have swallowed it and the
    // result would be empty. Getting the error text proves that it left the block.
    EXPECT_EQ(FirstLine(client_->Run("DECLARE s SIGNTYPE := 2; BEGIN NULL; EXCEPTION WHEN OTHERS THEN NULL; END;")),
              "ORA-06502: PL/SQL: numeric or value error");
    // The line is counted from the start of the outermost block, not from the nested DECLARE: p :=
    // 0 is the fifth line of the text.
    EXPECT_EQ(client_->Run("BEGIN\n  DECLARE\n    p POSITIVE;\n  BEGIN\n    p := 0;\n  END;\nEND;"),
              "ORA-06502: PL/SQL: numeric or value error\nORA-06512: at line 5");
    // NATURALN and POSITIVEN want a first value.
    for (const char* block : {"DECLARE n NATURALN; BEGIN NULL; END;", "DECLARE p POSITIVEN; BEGIN NULL; END;"})
        EXPECT_NE(client_->Run(block).find("PLS-00218: a variable declared NOT NULL must have an initialization "
                                           "assignment"),
                  std::string::npos)
            << block;
    // In the first block n becomes 5, then 5 * 2 + 3 = 13, and s goes from -1 to 0. The SELECT of
    // -1 then fails and the handler still finds 13 in n. In the second, -3 to 3 add up to 0 and
    // the last SIGN(3) leaves 1; the index itself passes through values that SIGNTYPE would
    // refuse.
    Expect({
        {"DECLARE n NATURAL := 0; p POSITIVEN := 3; s SIGNTYPE := -1; BEGIN\n"
         "  SELECT 5 INTO n FROM dual;\n"
         "  n := n * 2 + p;\n"
         "  s := s + 1;\n"
         "  DBMS_OUTPUT.PUT_LINE(n || ' ' || p || ' ' || s);\n"
         "  SELECT -1 INTO n FROM dual;\n"
         "EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('VE ' || n || ' ' || SQLERRM);\nEND;",
         "13 3 0|VE 13 ORA-06502: PL/SQL: numeric or value error"},
        // A loop's index is a PLS_INTEGER whatever the bounds.
        {"DECLARE s SIGNTYPE; t NUMBER := 0; BEGIN\n"
         "  FOR i IN -3 .. 3 LOOP t := t + i; s := SIGN(i); END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(t || ' ' || s);\nEND;",
         "0 1"},
    });
}

TEST_F(IntegerSubtypes, ParametersTakeOnlyValuesInRange)
{
    // The default lets a call leave q out, but an explicit NULL is still refused because NATURALN
    // is NOT NULL.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE show_pos(p POSITIVE, q NATURALN := 0) IS\n"
                           "BEGIN\n"
                           "  DBMS_OUTPUT.PUT_LINE(NVL(TO_CHAR(p), 'null') || ' ' || q);\n"
                           "END;"),
              "");
    // Only the parameter is restricted: the result is a NUMBER, so -1 may give -10.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION sign_of(s SIGNTYPE) RETURN NUMBER IS\n"
                           "BEGIN\n"
                           "  RETURN s * 10;\n"
                           "END;"),
              "");
    // The parameters of try are plain PLS_INTEGERs, so a bad value enters it freely and fails at
    // the call of show_pos, inside the body whose handler prints VE. The first three calls fail on
    // p = 0, q = -1 and q = NULL. sign_of(2) is called from the block itself and ends in the outer
    // handler.
    Expect({
        {"BEGIN show_pos(1); show_pos(NULL, 5); show_pos(2147483647); DBMS_OUTPUT.PUT_LINE(sign_of(-1)); END;",
         "1 0|null 5|2147483647 0|-10"},
        {"DECLARE\n"
         "  PROCEDURE try(p PLS_INTEGER, q PLS_INTEGER) IS\n"
         "  BEGIN\n"
         "    show_pos(p, q);\n"
         "  EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('VE');\n"
         "  END;\n"
         "BEGIN\n"
         "  try(0, 0); try(1, -1); try(1, NULL); try(3, 3);\n"
         "  DBMS_OUTPUT.PUT_LINE(sign_of(1));\n"
         "  DBMS_OUTPUT.PUT_LINE(sign_of(2));\n"
         "EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('VE ' || SQLCODE);\nEND;",
         "VE|VE|VE|3 3|10|VE -6502"},
    });
}

// The range holds wherever a value of the subtype is kept: package
// variables (the specification's and the body's own), OUT and IN OUT
// parameters and record fields. A failed assignment leaves the old value.
TEST_F(IntegerSubtypes, PackageVariablesOutParametersAndFieldsKeepTheRange)
{
    // Package variables keep their values for the session, so what one block assigns is what the
    // next one finds.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE sub_pkg IS\n"
                           "  n NATURAL := 0;\n"
                           "  pn POSITIVEN := 1;\n"
                           "  s SIGNTYPE;\n"
                           "  PROCEDURE set_both(v PLS_INTEGER);\n"
                           "  FUNCTION hidden_value RETURN PLS_INTEGER;\n"
                           "END;"),
              "");
    // set_both assigns n before hidden, and the order shows when only one of them accepts the
    // value. hidden is declared in the body alone, so callers can read it only through
    // hidden_value.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY sub_pkg IS\n"
                           "  hidden POSITIVE := 1;\n"
                           "  PROCEDURE set_both(v PLS_INTEGER) IS BEGIN n := v; hidden := v; END;\n"
                           "  FUNCTION hidden_value RETURN PLS_INTEGER IS BEGIN RETURN hidden; END;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE out_nat(v PLS_INTEGER, o OUT NATURAL) IS\n"
                           "BEGIN\n"
                           "  o := v;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE add_pos(v PLS_INTEGER, io IN OUT POSITIVE) IS\n"
                           "BEGIN\n"
                           "  io := io + v;\n"
                           "END;"),
              "");
    // The cases depend on their order: each starts from the state the one before it left. The four
    // words printed are n, pn, s and hidden. After set_both(3) they are 3 1 -1 3, and set_both(-1)
    // changes none of them, because n refuses -1 before hidden is reached.
    struct Case {
        const char* statement;
        const char* output;  // what `shown` prints after it, "VE" on VALUE_ERROR
    } cases[] = {
        {"sub_pkg.n := 5;", "5 1 null 1"},
        {"sub_pkg.n := -1;", "VE 5 1 null 1"},
        {"sub_pkg.pn := 0;", "VE 5 1 null 1"},
        {"sub_pkg.pn := NULL;", "VE 5 1 null 1"},
        {"sub_pkg.s := -1;", "5 1 -1 1"},
        {"sub_pkg.s := 2;", "VE 5 1 -1 1"},
        {"sub_pkg.set_both(3);", "3 1 -1 3"},
        {"sub_pkg.set_both(-1);", "VE 3 1 -1 3"},
        {"sub_pkg.set_both(0);", "VE 0 1 -1 3"},  // n takes 0, hidden (POSITIVE) does not
        {"sub_pkg.n := 7; sub_pkg.set_both(2147483647);", "2147483647 1 -1 2147483647"},
    };
    for (const Case& c : cases) {
        // The inner block catches the error so that the state is printed in either case. PUT ends
        // no line, so VE and the four values come out as one line.
        const std::string block = std::string("BEGIN\n  BEGIN\n    ") + c.statement +
                                  "\n  EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT('VE ');\n  END;\n"
                                  "  DBMS_OUTPUT.PUT_LINE(sub_pkg.n || ' ' || sub_pkg.pn || ' ' || "
                                  "NVL(TO_CHAR(sub_pkg.s), 'null') || ' ' || sub_pkg.hidden_value);\n"
                                  "END;";
        Expect({{block.c_str(), c.output}});
    }
    // An OUT argument gets its value only when the call returns normally. x goes 9, 3, stays 3
    // after the refused -1, then takes 4 and -1; y goes from 5 to 6 and stays there, as 6 - 6 = 0
    // is not positive. In the second block p starts at 1 from the record type's default, and the
    // four refused values leave 4 -1 1.
    Expect({
        {"DECLARE\n"
         "  x PLS_INTEGER := 9;\n"
         "  y PLS_INTEGER := 5;\n"
         "  PROCEDURE sign_out(v PLS_INTEGER, s OUT SIGNTYPE) IS BEGIN s := v; END;\n"
         "  PROCEDURE pos_out(v PLS_INTEGER, p OUT POSITIVEN) IS BEGIN p := v; END;\n"
         "  PROCEDURE out_of(v PLS_INTEGER) IS\n"
         "  BEGIN\n"
         "    out_nat(v, x);\n"
         "  EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('VE out_nat ' || v);\n"
         "  END;\n"
         "BEGIN\n"
         "  out_of(3); out_of(-1);\n"
         "  DBMS_OUTPUT.PUT_LINE(x);\n"
         "  add_pos(1, y);\n"
         "  DBMS_OUTPUT.PUT_LINE(y);\n"
         "  BEGIN add_pos(-6, y); EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('VE add_pos'); END;\n"
         "  DBMS_OUTPUT.PUT_LINE(y);\n"
         "  pos_out(4, x);\n"
         "  BEGIN pos_out(NULL, x); EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('VE pos_out ' || x); END;\n"
         "  sign_out(-1, x);\n"
         "  DBMS_OUTPUT.PUT_LINE(x);\n"
         "  sign_out(-2, x);\n"
         "EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('VE sign_out ' || x);\n"
         "END;",
         "VE out_nat -1|3|6|VE add_pos|6|VE pos_out 4|-1|VE sign_out -1"},
        {"DECLARE\n"
         "  TYPE pair IS RECORD (k NATURAL, s SIGNTYPE, p POSITIVE := 1);\n"
         "  r pair;\n"
         "  PROCEDURE failed(what VARCHAR2) IS BEGIN DBMS_OUTPUT.PUT_LINE('VE ' || what); END;\n"
         "BEGIN\n"
         "  r.k := 4; r.s := -1;\n"
         "  BEGIN r.k := -1; EXCEPTION WHEN VALUE_ERROR THEN failed('k'); END;\n"
         "  BEGIN r.s := 2; EXCEPTION WHEN VALUE_ERROR THEN failed('s'); END;\n"
         "  BEGIN r.p := 0; EXCEPTION WHEN VALUE_ERROR THEN failed('p'); END;\n"
         "  BEGIN SELECT -5 INTO r.k FROM dual; EXCEPTION WHEN VALUE_ERROR THEN failed('into'); END;\n"
         "  DBMS_OUTPUT.PUT_LINE(r.k || ' ' || r.s || ' ' || r.p);\n"
         "END;",
         "VE k|VE s|VE p|VE into|4 -1 1"},
    });
    // EXPECT rather than ASSERT, so a failed drop does not keep the others from running.
    for (const char* drop : {"DROP PACKAGE sub_pkg", "DROP PROCEDURE out_nat", "DROP PROCEDURE add_pos"})
        EXPECT_EQ(client_->Run(drop), "") << drop;
}

}  // namespace
