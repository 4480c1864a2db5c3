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
class PlsqlSpecs : public plsqltest::SampleTableSuite<kUser> {
protected:
    // Runs each statement; every one must succeed.
    static void RunAll(std::initializer_list<std::string> statements)
    {
        for (const std::string& sql : statements)
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
};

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
    // Nor does SQL inside PL/SQL: the block does not compile.
    refused = client_->Run("DECLARE x NUMBER; BEGIN\n  SELECT next_of(n, v) INTO x FROM t WHERE n = 1;\nEND;");
    EXPECT_EQ(refused.rfind("ORA-06550: line 2, column 10:\nPL/SQL: ORA-06572: Function NEXT_OF has out arguments", 0), 0u)
        << refused;
}

// SQL reaches an object column's attributes and member functions through
// the table's alias: alias.column.attribute, alias.column.method(args).
TEST_F(PlsqlSpecs, SqlCallsMethodsOfObjectColumnsThroughTheAlias)
{
    RunAll({"CREATE OR REPLACE TYPE plot_t AS OBJECT (len NUMBER, wid NUMBER,\n"
            "  MEMBER FUNCTION area RETURN NUMBER, MEMBER FUNCTION scaled(f NUMBER) RETURN NUMBER)",
            "CREATE OR REPLACE TYPE BODY plot_t AS\n"
            "  MEMBER FUNCTION area RETURN NUMBER IS BEGIN RETURN len * wid; END;\n"
            "  MEMBER FUNCTION scaled(f NUMBER) RETURN NUMBER IS BEGIN RETURN len * wid * f * f; END;\n"
            "END;",
            "CREATE TABLE plots (id NUMBER, shape plot_t)", "INSERT INTO plots VALUES (1, plot_t(2, 3))",
            "INSERT INTO plots VALUES (2, plot_t(4, 5))"});
    EXPECT_EQ(client_->Rows("SELECT p.shape.len FROM plots p ORDER BY p.id"), "2|4");
    EXPECT_EQ(client_->Rows("SELECT p.shape.area() FROM plots p ORDER BY p.id"), "6|20");
    EXPECT_EQ(client_->Rows("SELECT p.id FROM plots p WHERE p.shape.scaled(2) > 30"), "2");
    // Whole objects compare equal attribute by attribute.
    EXPECT_EQ(client_->Rows("SELECT p.id FROM plots p, plots q WHERE p.shape = q.shape ORDER BY 1"), "1|2");
    // Without MAP or ORDER function objects only compare for equality.
    EXPECT_EQ(client_->Rows("SELECT p.id FROM plots p, plots q WHERE p.shape < q.shape").rfind(
                  "ORA-22950: cannot ORDER objects without MAP or ORDER method", 0),
              0u);
    // Without the alias the column is no qualifier.
    EXPECT_EQ(client_->Rows("SELECT shape.len FROM plots").rfind("ORA-00904: ", 0), 0u);
    EXPECT_EQ(client_->Run("DROP TABLE plots PURGE"), "");
}

// A MAP function orders objects by the values it maps them to; an ORDER
// function compares two objects itself. Comparisons, ORDER BY, DISTINCT and
// GROUP BY all follow it.
TEST_F(PlsqlSpecs, MapAndOrderFunctionsDecideHowObjectsCompare)
{
    RunAll({"CREATE OR REPLACE TYPE cash_t AS OBJECT (amount NUMBER, cur VARCHAR2(3),\n"
            "  MAP MEMBER FUNCTION in_cents RETURN NUMBER)",
            "CREATE OR REPLACE TYPE BODY cash_t AS\n"
            "  MAP MEMBER FUNCTION in_cents RETURN NUMBER IS\n"
            "  BEGIN RETURN amount * CASE cur WHEN 'EUR' THEN 110 ELSE 100 END; END;\n"
            "END;",
            "CREATE TABLE wallets (id NUMBER, m cash_t)", "INSERT INTO wallets VALUES (1, cash_t(10, 'USD'))",
            "INSERT INTO wallets VALUES (2, cash_t(5, 'EUR'))", "INSERT INTO wallets VALUES (3, cash_t(10, 'EUR'))",
            "INSERT INTO wallets VALUES (4, cash_t(11, 'USD'))"});
    EXPECT_EQ(client_->Rows("SELECT w.id FROM wallets w ORDER BY w.m, w.id"), "2|1|3|4");
    EXPECT_EQ(client_->Rows("SELECT w.id FROM wallets w ORDER BY w.m DESC, w.id"), "3|4|1|2");
    EXPECT_EQ(client_->Rows("SELECT w.id FROM wallets w, wallets v WHERE v.id = 1 AND w.m > v.m ORDER BY w.id"), "3|4");
    EXPECT_EQ(client_->Rows("SELECT w.id FROM wallets w, wallets v WHERE v.id = 3 AND w.m = v.m ORDER BY w.id"), "3|4");
    EXPECT_EQ(client_->Rows("SELECT COUNT(DISTINCT w.m) FROM wallets w"), "3");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM wallets w GROUP BY w.m ORDER BY 1"), "1|1|2");

    RunAll({"CREATE OR REPLACE TYPE version_t AS OBJECT (major NUMBER, minor NUMBER,\n"
            "  ORDER MEMBER FUNCTION compare(other version_t) RETURN INTEGER)",
            "CREATE OR REPLACE TYPE BODY version_t AS\n"
            "  ORDER MEMBER FUNCTION compare(other version_t) RETURN INTEGER IS\n"
            "  BEGIN\n"
            "    IF major <> other.major THEN RETURN major - other.major; END IF;\n"
            "    RETURN minor - other.minor;\n"
            "  END;\n"
            "END;",
            "CREATE TABLE releases (name VARCHAR2(10), v version_t)", "INSERT INTO releases VALUES ('b', version_t(1, 10))",
            "INSERT INTO releases VALUES ('a', version_t(2, 0))", "INSERT INTO releases VALUES ('c', version_t(1, 2))"});
    EXPECT_EQ(client_->Rows("SELECT r.name FROM releases r ORDER BY r.v"), "c|b|a");
    EXPECT_EQ(client_->Rows("SELECT r.name FROM releases r, releases s WHERE s.name = 'b' AND r.v < s.v"), "c");
    EXPECT_EQ(client_->Run("DROP TABLE wallets PURGE"), "");
    EXPECT_EQ(client_->Run("DROP TABLE releases PURGE"), "");
    // The type goes, and its ordering with it.
    EXPECT_EQ(client_->Run("DROP TYPE cash_t"), "");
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
