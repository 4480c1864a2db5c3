// Values PL/SQL computes and the errors it raises while it runs: built-ins,
// number-to-text conversion, values too large for their variables, NOT NULL
// record fields, object variables that hold no object, and the comparisons
// and column rules Oracle refuses outright. Expected answers are Oracle's
// documented results and error texts.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlRuntimeValues : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_RT_VALUES");
        ASSERT_TRUE(client_->ok());
        for (const char* sql : {
                 "CREATE TYPE t_point AS OBJECT (x NUMBER, y NUMBER)",
                 "CREATE TYPE t_counter AS OBJECT (n NUMBER, MEMBER FUNCTION twice RETURN NUMBER, "
                 "MEMBER PROCEDURE bump)",
                 "CREATE TYPE BODY t_counter AS\n"
                 "  MEMBER FUNCTION twice RETURN NUMBER IS BEGIN RETURN n * 2; END;\n"
                 "  MEMBER PROCEDURE bump IS BEGIN n := n + 1; END;\n"
                 "END;",
                 "CREATE FUNCTION f_limit(n NUMBER) RETURN NUMBER IS BEGIN RETURN n; END;",
                 "CREATE PACKAGE pk_limits AS FUNCTION low RETURN NUMBER; END;",
                 "CREATE PACKAGE BODY pk_limits AS FUNCTION low RETURN NUMBER IS BEGIN RETURN 0; END; END;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static void Expect(const std::vector<plsqltest::BlockCase>& cases) { plsqltest::ExpectBlocks(*client_, cases); }
    static std::string Errors(const char* name)
    {
        return client_->Rows(std::string("SELECT line || '/' || position || ' ' || text FROM user_errors "
                                         "WHERE name = '") +
                             name + "' ORDER BY sequence");
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlRuntimeValues::client_ = nullptr;

struct ErrorCase {
    const char* block;
    const char* error;  // the whole error text Run gives
};

// SQL functions inside PL/SQL, with Oracle's results.
TEST_F(PlsqlRuntimeValues, BuiltinsGiveOraclesValues)
{
    Expect({
        {"BEGIN DBMS_OUTPUT.PUT_LINE(SUBSTR('abcdef', -3) || ' ' || SUBSTR('abcdef', -3, 2) || ' ' || "
         "NVL(SUBSTR('abcdef', -10), 'null') || ' ' || INSTR('abcabc', 'b', -1) || ' ' || "
         "INSTR('abcabc', 'b', -1, 2) || ' ' || INSTR('abcabc', 'b', 1, 2)); END;",
         "def de null 5 2 5"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE('[' || TO_CHAR(1234.5, '9,999.99') || '][' || TO_CHAR(1234.5, '999.99') || "
         "'][' || TO_CHAR(0.5, '0.00') || '][' || TO_CHAR(-12, '999') || '][' || TO_CHAR(12, 'FM999') || ']'); END;",
         "[ 1,234.50][#######][ 0.50][ -12][12]"},
        // SYSDATE and its kin: each SQL statement (static or dynamic) has
        // its own moment, and each evaluation in PL/SQL is a call.
        {"DECLARE TYPE t IS TABLE OF TIMESTAMP INDEX BY PLS_INTEGER; a t; b t; r VARCHAR2(100);\n"
         "  PROCEDURE take(x IN OUT t, o PLS_INTEGER) IS BEGIN\n"
         "    SELECT SYSDATE, SYSTIMESTAMP, CURRENT_TIMESTAMP, LOCALTIMESTAMP, CURRENT_DATE\n"
         "      INTO x(o + 1), x(o + 2), x(o + 3), x(o + 4), x(o + 5) FROM dual;\n"
         "    EXECUTE IMMEDIATE 'SELECT SYSDATE, SYSTIMESTAMP, CURRENT_TIMESTAMP, LOCALTIMESTAMP, CURRENT_DATE FROM dual'\n"
         "      INTO x(o + 6), x(o + 7), x(o + 8), x(o + 9), x(o + 10);\n"
         "    x(o + 11) := SYSDATE; x(o + 12) := SYSTIMESTAMP; x(o + 13) := CURRENT_TIMESTAMP;\n"
         "    x(o + 14) := LOCALTIMESTAMP; x(o + 15) := CURRENT_DATE;\n"
         "  END;\n"
         "BEGIN take(a, 0); DBMS_SESSION.SLEEP(1.1); take(b, 0);\n"
         "  FOR i IN 1 .. 15 LOOP r := r || CASE WHEN b(i) > a(i) THEN '+' ELSE '=' END; END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(r); END;",
         "+++++++++++++++"},
        {"DECLARE d BINARY_DOUBLE := -1E200D; BEGIN DBMS_OUTPUT.PUT_LINE('[' || TO_CHAR(1E100, '9.99EEEE') || "
         "'][' || TO_CHAR(d, '9.9EEEE') || '][' || TO_CHAR(1.5E-130, 'FM9.9EEEE') || ']'); END;",
         "[ 1.00E+100][-1.0E+200][1.5E-130]"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(TO_CHAR(DATE '2024-03-05', 'fmDay, Month DD') || ' ' || "
         "TO_NUMBER('1,234.50', '9,999.99') || ' ' || TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'YYYY-MM-DD')); END;",
         "Tuesday, March 5 1234.5 2024-03-05"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(TO_CHAR(TRUNC(DATE '2024-03-05', 'MM'), 'YYYY-MM-DD') || ' ' || "
         "TO_CHAR(ROUND(DATE '2024-03-20', 'MM'), 'YYYY-MM-DD') || ' ' || TRUNC(123.456, 1) || ' ' || "
         "ROUND(123.456, -1) || ' ' || ROUND(-2.5) || ' ' || TRUNC(-2.5)); END;",
         "2024-03-01 2024-04-01 123.4 120 -3 -2"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(TO_CHAR(ADD_MONTHS(DATE '2024-01-31', 1), 'YYYY-MM-DD') || ' ' || "
         "MONTHS_BETWEEN(DATE '2024-03-31', DATE '2024-02-29') || ' ' || (DATE '2024-03-05' - DATE '2024-03-01') "
         "|| ' ' || ('1' + 1) || ' ' || MOD(-7, 3) || ' ' || REMAINDER(7, 4) || ' ' || COALESCE(NULL, NULL, 3)); END;",
         "2024-02-29 1 4 2 -1 -1 3"},
        {"DECLARE s VARCHAR2(10) := ''; BEGIN IF s IS NULL THEN DBMS_OUTPUT.PUT_LINE('null'); END IF; "
         "DBMS_OUTPUT.PUT_LINE('x' || NULL || 'y'); DBMS_OUTPUT.PUT_LINE(NVL(LENGTH(''), -1)); END;",
         "null|xy|-1"},
        // Numbers become text without a leading zero; the smallest and
        // largest NUMBERs read back as themselves.
        {"BEGIN DBMS_OUTPUT.PUT_LINE(.5); DBMS_OUTPUT.PUT_LINE(-0.5); DBMS_OUTPUT.PUT_LINE(1/3); "
         "DBMS_OUTPUT.PUT_LINE(1E-5); DBMS_OUTPUT.PUT_LINE(10/4); END;",
         ".5|-.5|.3333333333333333333333333333333333333333|.00001|2.5"},
        // Functions of integers are NUMBERs: they join and keep their digits.
        {"DECLARE i PLS_INTEGER := -4; BEGIN DBMS_OUTPUT.PUT_LINE(1 || CEIL(2) || FLOOR(3) || ROUND(4) || TRUNC(5) || "
         "SIGN(i) || COS(0)); DBMS_OUTPUT.PUT_LINE(ROUND(123456789012345678)); END;",
         "12345-11|123456789012345678"},
        // BINARY_DOUBLE and BINARY_FLOAT: the shortest exact text in
        // scientific form; IS [NOT] NAN and IS [NOT] INFINITE in PL/SQL and
        // in its SQL, unknown for NULL.
        {"DECLARE n BINARY_DOUBLE := BINARY_DOUBLE_NAN; i BINARY_FLOAT := -BINARY_FLOAT_INFINITY; "
         "x BINARY_DOUBLE; s VARCHAR2(30); c PLS_INTEGER;\n"
         "BEGIN\n"
         "  IF n IS NAN AND i IS INFINITE AND 1.5d IS NOT NAN AND n IS NOT INFINITE THEN "
         "DBMS_OUTPUT.PUT_LINE('yes'); END IF;\n"
         "  IF x IS NAN OR x IS NOT NAN OR x IS INFINITE OR x IS NOT INFINITE THEN NULL; "
         "ELSE DBMS_OUTPUT.PUT_LINE('unknown'); END IF;\n"
         "  SELECT COUNT(*) INTO c FROM dual WHERE n IS NAN AND i IS NOT NAN;\n"
         "  s := 1e300d;\n"
         "  DBMS_OUTPUT.PUT_LINE(c || ' ' || TO_CHAR(0.1d + 0.2d) || ' ' || s || ' ' || 2.5f);\n"
         "END;",
         "yes|unknown|1 3.0000000000000004E-001 1.0E+300 2.5E+000"},
        {"BEGIN IF TO_NUMBER(TO_CHAR(1E-130)) = 1E-130 AND TO_NUMBER(TO_CHAR(-1.5E-100)) = -1.5E-100 "
         "AND TO_NUMBER(TO_CHAR(1E125)) = 1E125 THEN DBMS_OUTPUT.PUT_LINE('same'); END IF; END;",
         "same"},
    });
}

// ORA-06502 with the reason Oracle gives, at the line that assigned.
TEST_F(PlsqlRuntimeValues, ValuesThatDoNotFitAreOra06502)
{
    const ErrorCase cases[] = {
        {"DECLARE\n  n NUMBER(3);\nBEGIN\n  n := 1000;\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: number precision too large\nORA-06512: at line 4"},
        {"DECLARE\n  v VARCHAR2(3);\nBEGIN\n  v := 'abcd';\nEND;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\nORA-06512: at line 4"},
        // A NOT NULL field of a record takes no NULL, however it comes.
        {"DECLARE\n  TYPE r_t IS RECORD (a NUMBER NOT NULL := 0, b VARCHAR2(10));\n  r r_t;\n  z NUMBER;\n"
         "BEGIN\n  r.b := 'x';\n  r.a := z;\nEND;",
         "ORA-06502: PL/SQL: numeric or value error\nORA-06512: at line 7"},
        {"DECLARE\n  TYPE r_t IS RECORD (a NUMBER NOT NULL := 0);\n  r r_t;\nBEGIN\n"
         "  SELECT NULL INTO r.a FROM dual;\nEND;",
         "ORA-06502: PL/SQL: numeric or value error\nORA-06512: at line 5"},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(client_->Run(c.block), c.error) << c.block;
    Expect({
        {"DECLARE TYPE r_t IS RECORD (a NUMBER NOT NULL := 5, b DATE); r r_t; BEGIN "
         "DBMS_OUTPUT.PUT_LINE(r.a); r.a := 6; DBMS_OUTPUT.PUT_LINE(r.a); r.a := NULL; "
         "EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || r.a); END;",
         "5|6|-6502 6"},
    });
}

// An object variable that holds no object reads its attributes as NULL and
// IS NULL; setting an attribute is ORA-06530 and calling a member method
// ORA-30625. An object whose attributes are all NULL is an object.
TEST_F(PlsqlRuntimeValues, ObjectVariablesThatHoldNoObject)
{
    Expect({
        {"DECLARE p t_point; BEGIN DBMS_OUTPUT.PUT_LINE('[' || p.x || ']'); "
         "IF p IS NULL THEN DBMS_OUTPUT.PUT_LINE('null'); END IF; END;",
         "[]|null"},
        {"DECLARE p t_point := t_point(NULL, NULL); BEGIN "
         "IF p IS NULL THEN DBMS_OUTPUT.PUT_LINE('null'); ELSE DBMS_OUTPUT.PUT_LINE('object'); END IF; "
         "IF p IS NOT NULL THEN p.x := 1; END IF; DBMS_OUTPUT.PUT_LINE(p.x); "
         "p := NULL; IF p IS NULL THEN DBMS_OUTPUT.PUT_LINE('null again'); END IF; END;",
         "object|1|null again"},
        {"DECLARE p t_point; BEGIN p.x := 1; EXCEPTION WHEN ACCESS_INTO_NULL THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
         "ORA-06530: Reference to uninitialized composite"},
        {"DECLARE c t_counter; n NUMBER; BEGIN n := c.twice(); EXCEPTION WHEN SELF_IS_NULL THEN "
         "DBMS_OUTPUT.PUT_LINE(SQLCODE); END;",
         "-30625"},
        {"DECLARE c t_counter := t_counter(1); BEGIN c.bump; c.bump(); DBMS_OUTPUT.PUT_LINE(c.twice); END;", "6"},
    });
    const ErrorCase cases[] = {
        {"DECLARE\n  p t_point;\nBEGIN\n  p.y := 2;\nEND;",
         "ORA-06530: Reference to uninitialized composite\nORA-06512: at line 4"},
        {"DECLARE\n  c t_counter;\nBEGIN\n  c.bump;\nEND;",
         "ORA-30625: method dispatch on NULL SELF argument is disallowed\nORA-06512: at line 4"},
        {"DECLARE\n  c t_counter;\nBEGIN\n  DBMS_OUTPUT.PUT_LINE(c.twice());\nEND;",
         "ORA-30625: method dispatch on NULL SELF argument is disallowed\nORA-06512: at line 4"},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(client_->Run(c.block), c.error) << c.block;
}

// Records cannot be tested natively for equality or nullity, and a NOT NULL
// field needs a value.
TEST_F(PlsqlRuntimeValues, WholeRecordComparisonsDoNotCompile)
{
    struct Case {
        const char* name;
        const char* ddl;
        const char* errors;
    } cases[] = {
        // judgment: the column Oracle gives is taken to be the first operand's.
        {"P_REC_EQ",
         "CREATE OR REPLACE PROCEDURE p_rec_eq IS\n"
         "  TYPE r_t IS RECORD (a NUMBER, b VARCHAR2(10));\n"
         "  r1 r_t;\n  r2 r_t;\n"
         "BEGIN\n"
         "  IF r1 = r2 THEN NULL; END IF;\n"
         "END;",
         "6/3 PL/SQL: Statement ignored|6/6 PLS-00306: wrong number or types of arguments in call to '='"},
        {"P_REC_NULL",
         "CREATE OR REPLACE PROCEDURE p_rec_null IS\n"
         "  r dual%ROWTYPE;\n"
         "BEGIN\n"
         "  IF r IS NULL THEN NULL; END IF;\n"
         "END;",
         "4/3 PL/SQL: Statement ignored|4/6 PLS-00306: wrong number or types of arguments in call to 'IS NULL'"},
        // judgment: the column is the field's name.
        {"P_REC_NN",
         "CREATE OR REPLACE PROCEDURE p_rec_nn IS\n"
         "  TYPE r_t IS RECORD (a NUMBER NOT NULL);\n"
         "BEGIN\n"
         "  NULL;\n"
         "END;",
         "2/23 PLS-00218: a variable declared NOT NULL must have an initialization assignment"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(client_->Run(c.ddl), "") << c.name;
        EXPECT_EQ(Errors(c.name), c.errors) << c.name;
    }
}

// A CHECK constraint or a column DEFAULT cannot call the user's functions.
TEST_F(PlsqlRuntimeValues, ColumnRulesCallNoStoredFunction)
{
    ASSERT_EQ(client_->Run("CREATE TABLE t_rules (a NUMBER)"), "");
    const ErrorCase cases[] = {
        // judgment: Oracle takes the function for an unknown column there.
        {"CREATE TABLE t_rule1 (a NUMBER CHECK (f_limit(a) > 0))", "ORA-00904: \"F_LIMIT\": invalid identifier"},
        {"CREATE TABLE t_rule2 (a NUMBER, CONSTRAINT c_low CHECK (a > pk_limits.low()))",
         "ORA-00904: \"PK_LIMITS\".\"LOW\": invalid identifier"},
        {"ALTER TABLE t_rules ADD CONSTRAINT c_rules CHECK (f_limit(a) > 0)",
         "ORA-00904: \"F_LIMIT\": invalid identifier"},
        {"CREATE TABLE t_rule3 (a NUMBER DEFAULT f_limit(1) NOT NULL)",
         "ORA-04044: procedure, function, package, or type is not allowed here"},
        {"ALTER TABLE t_rules ADD (b NUMBER DEFAULT pk_limits.low())",
         "ORA-04044: procedure, function, package, or type is not allowed here"},
        {"ALTER TABLE t_rules MODIFY (a DEFAULT f_limit(2))",
         "ORA-04044: procedure, function, package, or type is not allowed here"},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(client_->Run(c.block), c.error) << c.block;
    // Oracle's own functions stay allowed.
    EXPECT_EQ(client_->Run("CREATE TABLE t_rule4 (a NUMBER DEFAULT ROUND(1.5) CHECK (ABS(a) IN (1, 2)), "
                           "d DATE DEFAULT TRUNC(SYSDATE))"),
              "");
    EXPECT_EQ(client_->Rows("SELECT table_name FROM user_tables WHERE table_name LIKE 'T\\_RULE%' ESCAPE '\\' "
                            "ORDER BY 1"),
              "T_RULE4|T_RULES");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_tab_columns WHERE table_name = 'T_RULES'"), "1");
}

}  // namespace
