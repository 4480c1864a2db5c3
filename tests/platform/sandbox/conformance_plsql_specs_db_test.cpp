// What one session compiles, every other session and the server's own
// translator (EXECUTE IMMEDIATE) must know: functions with OUT parameters,
// package functions called without parentheses in SQL, methods of object
// types. Expected results are those Oracle documents for the same calls.
#include <gtest/gtest.h>

#include "db_session.h"
#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;

constexpr char kUser[] = "VZ_PLSQL_SPECS";
class PlsqlSpecs : public plsqltest::SampleTableSuite<kUser> {};

TEST_F(PlsqlSpecs, AnotherSessionCallsWhatThisOneCompiled)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION split_at(p_text VARCHAR2, p_tail OUT VARCHAR2) RETURN VARCHAR2 IS\n"
                           "BEGIN\n"
                           "  p_tail := SUBSTR(p_text, INSTR(p_text, '-') + 1);\n"
                           "  RETURN SUBSTR(p_text, 1, INSTR(p_text, '-') - 1);\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE shapes IS\n"
                           "  TYPE pair IS RECORD (a NUMBER, b NUMBER);\n"
                           "  origin NUMBER := 7;\n"
                           "  FUNCTION sum_of(p pair, total OUT NUMBER) RETURN BOOLEAN;\n"
                           "  FUNCTION version RETURN VARCHAR2;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY shapes IS\n"
                           "  FUNCTION sum_of(p pair, total OUT NUMBER) RETURN BOOLEAN IS\n"
                           "  BEGIN\n"
                           "    total := p.a + p.b;\n"
                           "    RETURN total > 0;\n"
                           "  END;\n"
                           "  FUNCTION version RETURN VARCHAR2 IS BEGIN RETURN 'v1'; END;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE amount_t AS OBJECT (\n"
                           "  amount NUMBER, cur VARCHAR2(3),\n"
                           "  MEMBER FUNCTION label RETURN VARCHAR2)"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TYPE BODY amount_t AS\n"
                           "  MEMBER FUNCTION label RETURN VARCHAR2 IS BEGIN RETURN amount || ' ' || cur; END;\n"
                           "END;"),
              "");

    plsqltest::Client other(kUser, plsqltest::Client::kExisting);
    ASSERT_TRUE(other.ok());
    // A record type of the specification, an OUT function of it and of the
    // schema, a package variable, an object method.
    plsqltest::ExpectBlocks(
        other,
        {{"DECLARE p shapes.pair; t NUMBER; tail VARCHAR2(20); head VARCHAR2(20); m amount_t := amount_t(5, 'EUR'); BEGIN\n"
          "  p.a := 2; p.b := 3;\n"
          "  IF shapes.sum_of(p, t) THEN DBMS_OUTPUT.PUT_LINE('sum ' || t); END IF;\n"
          "  head := split_at('ab-cd', tail);\n"
          "  DBMS_OUTPUT.PUT_LINE(head || '|' || tail);\n"
          "  DBMS_OUTPUT.PUT_LINE(shapes.origin);\n"
          "  DBMS_OUTPUT.PUT_LINE(m.label());\n"
          "END;",
          "sum 5|ab|cd|7|5 EUR"}});
    // A package function without parentheses in SQL.
    EXPECT_EQ(other.Rows("SELECT shapes.version FROM dual"), "v1");
}

TEST_F(PlsqlSpecs, TheServerKeepsTheLatestSpecification)
{
    // Compiled by the server's own translator, out of this process's sight.
    ASSERT_EQ(client_->Run("DECLARE ddl VARCHAR2(200) := 'CREATE OR REPLACE FUNCTION halve(x NUMBER, r OUT NUMBER) "
                           "RETURN NUMBER IS BEGIN r := MOD(x, 2); RETURN TRUNC(x / 2); END;'; "
                           "BEGIN EXECUTE IMMEDIATE ddl; END;"),
              "");
    Expect({{"DECLARE q NUMBER; r NUMBER; BEGIN q := halve(7, r); DBMS_OUTPUT.PUT_LINE(q || ' r ' || r); END;",
             "3 r 1"}});
    // Replaced without the OUT parameter: callers see the new form.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION halve(x NUMBER) RETURN NUMBER IS BEGIN RETURN x / 2; END;"), "");
    Expect({{"DECLARE q NUMBER; BEGIN q := halve(9); DBMS_OUTPUT.PUT_LINE(q); END;", "4.5"}});
}

// Oracle calls a function with OUT parameters wherever PL/SQL takes an
// expression; each call hands its OUT values back when it returns.
TEST_F(PlsqlSpecs, FunctionsWithOutParametersStandWhereverAnExpressionMay)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION next_of(p_n IN OUT NUMBER, p_was OUT NUMBER) RETURN NUMBER IS\n"
                           "BEGIN\n  p_was := p_n;\n  p_n := p_n + 1;\n  RETURN p_n * 10;\nEND;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION twice_next(x NUMBER) RETURN NUMBER IS n NUMBER := x; w NUMBER;\n"
                           "BEGIN\n  RETURN next_of(n, w) * 2;\nEND;"),
              "");
    Expect({
        {"DECLARE n NUMBER := 1; w NUMBER; BEGIN\n"
         "  IF next_of(n, w) > 15 THEN DBMS_OUTPUT.PUT_LINE('if'); END IF;\n"
         "  DBMS_OUTPUT.PUT_LINE(n || ' ' || w);\n"
         "  DBMS_OUTPUT.PUT_LINE(next_of(p_was => w, p_n => n));\n"
         "  DBMS_OUTPUT.PUT_LINE(n || ' ' || w);\n"
         "END;",
         "if|2 1|30|3 2"},
        // An ELSIF test runs its call only when reached.
        {"DECLARE n NUMBER := 3; w NUMBER; BEGIN\n"
         "  IF n > 100 THEN NULL; ELSIF next_of(n, w) = 40 THEN DBMS_OUTPUT.PUT_LINE('elsif'); END IF;\n"
         "  IF n > 0 THEN DBMS_OUTPUT.PUT_LINE('first'); ELSIF next_of(n, w) > 0 THEN NULL; END IF;\n"
         "  DBMS_OUTPUT.PUT_LINE(n);\n"
         "END;",
         "elsif|first|4"},
        // WHILE and EXIT WHEN tests call it on every round.
        {"DECLARE n NUMBER := 0; w NUMBER; r NUMBER; BEGIN\n"
         "  WHILE next_of(n, w) < 40 LOOP DBMS_OUTPUT.PUT_LINE(w); END LOOP;\n"
         "  LOOP EXIT WHEN next_of(n, w) > 60; END LOOP;\n"
         "  r := next_of(n, w) * 2 + 1;\n"
         "  DBMS_OUTPUT.PUT_LINE(n || ' ' || w || ' ' || r);\n"
         "END;",
         "0|1|2|8 7 161"},
    });
    EXPECT_EQ(client_->Rows("SELECT twice_next(1) FROM dual"), "40");
    // SQL cannot take OUT values.
    std::string refused = client_->Rows("SELECT next_of(n, v) FROM t");
    EXPECT_EQ(refused.rfind("ORA-06572: Function NEXT_OF has out arguments", 0), 0u) << refused;
}

// The kept specification follows its unit: replaced, broken, dropped.
TEST(PlsqlSpecRows, FollowTheirUnit)
{
    sbtest::Session s("VZ_SPEC_ROWS", sbtest::FreshUser("VZ_SPEC_ROWS"));
    ASSERT_TRUE(s.ok());
    auto kept = [&](const char* name) {
        std::string q = std::string("SELECT (\"SYS\".plsql$spec('VZ_SPEC_ROWS', '") + name + "') IS NOT NULL)::int";
        PGresult* r = PQexec(s.conn(), q.c_str());
        std::string n = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : PQresultErrorMessage(r);
        PQclear(r);
        return n;
    };
    s.Run("CREATE OR REPLACE PACKAGE p IS FUNCTION f(a OUT NUMBER) RETURN NUMBER; END;");
    EXPECT_EQ(kept("P"), "1");
    // A form with a syntax error declares nothing.
    s.Run("CREATE OR REPLACE PACKAGE p IS FUNCTION f(a OUT NUMBER) RETURN; END;");
    EXPECT_EQ(kept("P"), "0");
    s.Run("CREATE OR REPLACE PACKAGE p IS FUNCTION f(a OUT NUMBER) RETURN NUMBER; END;");
    s.Run("ALTER PACKAGE p COMPILE");
    EXPECT_EQ(kept("P"), "1");
    s.Run("DROP PACKAGE p");
    EXPECT_EQ(kept("P"), "0");
}

}  // namespace
