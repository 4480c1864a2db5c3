// Package cursors, object methods and local routines as Oracle's PL/SQL
// Language Reference documents them: a cursor a package specification
// declares with RETURN (its query in the body) is opened, fetched and closed
// by other units and blocks, and keeps its state for the session; a method
// call's result takes further methods and attributes (`b.plus(a).plus(a)`,
// `o.m().attr`); an element of a collection or a field of a record is a
// variable an OUT or IN OUT argument writes; local overloads may differ in an
// OUT parameter's type alone.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;
using plsqltest::Client;

constexpr char kUser[] = "VZ_UNIT_TYPES";

class PlsqlUnitsAndTypes : public plsqltest::SampleTableSuite<kUser> {
protected:
    static std::string Ok(const std::string& sql) { return client_->Run(sql); }
};

TEST_F(PlsqlUnitsAndTypes, PackageCursorsWithTheirQueryInTheBodyServeOtherUnits)
{
    ASSERT_EQ(Ok("CREATE OR REPLACE PACKAGE rows_pkg IS\n"
                 "  CURSOR all_rows RETURN t%ROWTYPE;\n"
                 "  CURSOR above(p_min NUMBER) RETURN t%ROWTYPE;\n"
                 "END;"),
              "");
    ASSERT_EQ(Ok("CREATE OR REPLACE PACKAGE BODY rows_pkg IS\n"
                 "  CURSOR all_rows RETURN t%ROWTYPE IS SELECT * FROM t ORDER BY n;\n"
                 "  CURSOR above(p_min NUMBER) RETURN t%ROWTYPE IS SELECT * FROM t WHERE v > p_min ORDER BY n;\n"
                 "END;"),
              "");
    ASSERT_EQ(Ok("CREATE OR REPLACE PROCEDURE first_above(p NUMBER) IS\n"
                 "  r t%ROWTYPE;\n"
                 "BEGIN\n"
                 "  OPEN rows_pkg.above(p);\n"
                 "  FETCH rows_pkg.above INTO r;\n"
                 "  DBMS_OUTPUT.PUT_LINE(r.s || ' ' || rows_pkg.above%ROWCOUNT);\n"
                 "  CLOSE rows_pkg.above;\n"
                 "END;"),
              "");
    Expect({
        {"DECLARE\n"
         "  r t%ROWTYPE;\n"
         "BEGIN\n"
         "  IF NOT rows_pkg.all_rows%ISOPEN THEN DBMS_OUTPUT.PUT_LINE('closed'); END IF;\n"
         "  OPEN rows_pkg.all_rows;\n"
         "  LOOP\n"
         "    FETCH rows_pkg.all_rows INTO r;\n"
         "    EXIT WHEN rows_pkg.all_rows%NOTFOUND;\n"
         "    DBMS_OUTPUT.PUT_LINE(r.n || ' ' || r.s || ' ' || rows_pkg.all_rows%ROWCOUNT);\n"
         "  END LOOP;\n"
         "  IF rows_pkg.all_rows%ISOPEN THEN DBMS_OUTPUT.PUT_LINE('open'); END IF;\n"
         "  CLOSE rows_pkg.all_rows;\n"
         "END;",
         "closed|1 one 1|2 two 2|3 three 3|open"},
        {"BEGIN\n"
         "  FOR r IN rows_pkg.above(15) LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(r.s || ' ' || rows_pkg.above%ROWCOUNT);\n"
         "  END LOOP;\n"
         "  IF NOT rows_pkg.above%ISOPEN THEN DBMS_OUTPUT.PUT_LINE('closed'); END IF;\n"
         "END;",
         "two 1|three 2|closed"},
        {"BEGIN first_above(25); END;", "three 1"},
    });
    // The cursor is the package's: opened by one call, fetched by the next,
    // and a second OPEN while it is open is CURSOR_ALREADY_OPEN.
    Expect({
        {"BEGIN OPEN rows_pkg.all_rows; END;", ""},
        {"DECLARE r t%ROWTYPE; BEGIN FETCH rows_pkg.all_rows INTO r; DBMS_OUTPUT.PUT_LINE(r.s); END;", "one"},
        {"BEGIN OPEN rows_pkg.all_rows; EXCEPTION WHEN CURSOR_ALREADY_OPEN THEN DBMS_OUTPUT.PUT_LINE('06511'); END;",
         "06511"},
        {"BEGIN CLOSE rows_pkg.all_rows; END;", ""},
    });
}

TEST_F(PlsqlUnitsAndTypes, MethodCallsChainOnTheirResults)
{
    ASSERT_EQ(Ok("CREATE OR REPLACE TYPE num_t AS OBJECT (\n"
                 "  n NUMBER,\n"
                 "  MEMBER FUNCTION plus(o num_t) RETURN num_t,\n"
                 "  MEMBER FUNCTION twice RETURN num_t\n"
                 ");"),
              "");
    ASSERT_EQ(Ok("CREATE OR REPLACE TYPE BODY num_t AS\n"
                 "  MEMBER FUNCTION plus(o num_t) RETURN num_t IS BEGIN RETURN num_t(n + o.n); END;\n"
                 "  MEMBER FUNCTION twice RETURN num_t IS BEGIN RETURN num_t(n * 2); END;\n"
                 "END;"),
              "");
    Expect({
        {"DECLARE\n"
         "  a num_t := num_t(1);\n"
         "  b num_t := num_t(10);\n"
         "  c num_t;\n"
         "BEGIN\n"
         "  c := b.plus(a).plus(a);\n"
         "  DBMS_OUTPUT.PUT_LINE(c.n);\n"
         "  DBMS_OUTPUT.PUT_LINE(b.plus(a).n);\n"
         "  DBMS_OUTPUT.PUT_LINE(b.twice().twice().plus(a).n);\n"
         "  DBMS_OUTPUT.PUT_LINE(num_t(3).twice().n);\n"
         "END;",
         "12|11|41|6"},
    });
}

TEST_F(PlsqlUnitsAndTypes, ElementsAndFieldsAreOutArgumentsOfLocalRoutines)
{
    Expect({
        {"DECLARE\n"
         "  TYPE nt IS TABLE OF NUMBER;\n"
         "  TYPE vt IS VARRAY(3) OF NUMBER;\n"
         "  TYPE at IS TABLE OF VARCHAR2(10) INDEX BY PLS_INTEGER;\n"
         "  TYPE rt IS RECORD (f NUMBER, g VARCHAR2(10));\n"
         "  TYPE rl IS TABLE OF rt;\n"
         "  c nt := nt(1, 2);\n"
         "  v vt := vt(1, 2);\n"
         "  a at;\n"
         "  r rt;\n"
         "  l rl := rl(NULL);\n"
         "  PROCEDURE o(x OUT NUMBER) IS BEGIN x := 42; END;\n"
         "  PROCEDURE io(x IN OUT NUMBER) IS BEGIN x := x * 10; END;\n"
         "  PROCEDURE s(x OUT VARCHAR2) IS BEGIN x := 'set'; END;\n"
         "BEGIN\n"
         "  o(c(1));\n"
         "  io(c(2));\n"
         "  io(v(2));\n"
         "  s(a(5));\n"
         "  o(r.f);\n"
         "  s(r.g);\n"
         "  o(l(1).f);\n"
         "  DBMS_OUTPUT.PUT_LINE(c(1) || ' ' || c(2) || ' ' || v(2));\n"
         "  DBMS_OUTPUT.PUT_LINE(a(5) || ' ' || a.COUNT || ' ' || r.f || ' ' || r.g || ' ' || l(1).f);\n"
         "END;",
         "42 20 20|set 1 42 set 42"},
    });
    // The element is looked up before the call: one past the count fails
    // there (ORA-06533), and the routine does not run.
    client_->Output();
    std::string error = Ok("DECLARE\n"
                           "  TYPE vt IS VARRAY(3) OF NUMBER;\n"
                           "  v vt := vt(1, 2);\n"
                           "  PROCEDURE io(x IN OUT NUMBER) IS BEGIN DBMS_OUTPUT.PUT_LINE('ran'); END;\n"
                           "BEGIN\n"
                           "  io(v(3));\n"
                           "END;");
    EXPECT_NE(error.find("ORA-06533"), std::string::npos) << error;
    EXPECT_NE(error.find("ORA-06512: at line 6"), std::string::npos) << error;
    EXPECT_EQ(client_->Output(), "");
}

TEST_F(PlsqlUnitsAndTypes, LocalOverloadsMayDifferInAnOutParametersTypeAlone)
{
    Expect({
        {"DECLARE\n"
         "  n NUMBER;\n"
         "  s VARCHAR2(20);\n"
         "  d DATE;\n"
         "  PROCEDURE g(x OUT NUMBER) IS BEGIN x := 1; END;\n"
         "  PROCEDURE g(x OUT VARCHAR2) IS BEGIN x := 'one'; END;\n"
         "  PROCEDURE g(x OUT DATE) IS BEGIN x := DATE '2020-01-02'; END;\n"
         "BEGIN\n"
         "  n := 5;\n"
         "  g(n);\n"
         "  g(s);\n"
         "  g(d);\n"
         "  DBMS_OUTPUT.PUT_LINE(n || ' ' || s || ' ' || TO_CHAR(d, 'YYYY-MM-DD'));\n"
         "END;",
         "1 one 2020-01-02"},
    });
}

}  // namespace
