// Table functions through the client layer, with the results Oracle's PL/SQL
// Language Reference documents ("Pipelined Table Functions") and the SQL
// Reference's TABLE collection expression: PIPE ROW and RETURN in standalone
// and package functions over scalar, object and record elements, TABLE() of
// a function's collection and of a PL/SQL variable, COLUMN_VALUE for scalar
// elements, and ALL_PROCEDURES.PIPELINED.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_PLSQL_PIPELINED";
class PlsqlPipelined : public plsqltest::SampleTableSuite<kUser> {
protected:
    static void SetUpTestSuite()
    {
        plsqltest::SampleTableSuite<kUser>::SetUpTestSuite();
        for (const char* ddl : {
                 "CREATE OR REPLACE TYPE pl_nums AS TABLE OF NUMBER",
                 "CREATE OR REPLACE TYPE pl_row AS OBJECT (id NUMBER, name VARCHAR2(20))",
                 "CREATE OR REPLACE TYPE pl_rows AS TABLE OF pl_row",
                 "CREATE OR REPLACE FUNCTION pl_gen(n NUMBER) RETURN pl_nums PIPELINED IS\n"
                 "BEGIN\n"
                 "  FOR i IN 1 .. n LOOP\n"
                 "    PIPE ROW(i * 10);\n"
                 "  END LOOP;\n"
                 "  RETURN;\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION pl_people RETURN pl_rows PIPELINED IS\n"
                 "BEGIN\n"
                 "  FOR r IN (SELECT n, s FROM t ORDER BY n) LOOP\n"
                 "    IF r.n = 3 THEN RETURN; END IF;\n"
                 "    PIPE ROW(pl_row(r.n, UPPER(r.s)));\n"
                 "  END LOOP;\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION pl_odd RETURN pl_rows PIPELINED IS\n"
                 "BEGIN\n"
                 "  PIPE ROW(pl_row(1, 'a, \"b\" (c)'));\n"
                 "  PIPE ROW(pl_row(NULL, NULL));\n"
                 "  PIPE ROW(NULL);\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION pl_list RETURN pl_nums IS\n"
                 "BEGIN\n"
                 "  RETURN pl_nums(7, 8, 9);\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE pl_pkg IS\n"
                 "  TYPE kv IS RECORD (k NUMBER, v VARCHAR2(10));\n"
                 "  TYPE kvs IS TABLE OF kv;\n"
                 "  FUNCTION pairs(n NUMBER) RETURN kvs PIPELINED;\n"
                 "  FUNCTION plain RETURN NUMBER;\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE BODY pl_pkg IS\n"
                 "  FUNCTION pairs(n NUMBER) RETURN kvs PIPELINED IS\n"
                 "    r kv;\n"
                 "  BEGIN\n"
                 "    FOR i IN 1 .. n LOOP\n"
                 "      r.k := i; r.v := 'v' || i;\n"
                 "      PIPE ROW(r);\n"
                 "    END LOOP;\n"
                 "    RETURN;\n"
                 "  END;\n"
                 "  FUNCTION plain RETURN NUMBER IS BEGIN RETURN 1; END;\n"
                 "END;",
             })
            ASSERT_EQ(client_->Run(ddl), "") << ddl;
    }
};

TEST_F(PlsqlPipelined, SelectFromTableOfAFunction)
{
    const char* cases[][2] = {
        {"SELECT column_value FROM TABLE(pl_gen(3))", "10|20|30"},
        {"SELECT SUM(column_value) FROM TABLE(pl_gen(4))", "100"},
        {"SELECT COUNT(*) FROM TABLE(pl_gen(0))", "0"},
        {"SELECT x.column_value FROM TABLE(pl_gen(2)) x WHERE x.column_value > 10", "20"},
        // Elements of an object type give their attributes as columns.
        {"SELECT id || ':' || name FROM TABLE(pl_people()) ORDER BY id", "1:ONE|2:TWO"},
        {"SELECT p.name FROM TABLE(pl_people()) p WHERE p.id = 2", "TWO"},
        // Values that need quoting, NULL attributes and a NULL object.
        {"SELECT NVL(TO_CHAR(id), '-') || '/' || NVL(name, '-') FROM TABLE(pl_odd())", "1/a, \"b\" (c)|-/-|-/-"},
        // A join with a table, and a non-pipelined function's collection.
        {"SELECT t.s FROM t, TABLE(pl_gen(3)) g WHERE g.column_value = t.v ORDER BY t.n", "one|two|three"},
        {"SELECT column_value FROM TABLE(pl_list()) ORDER BY 1 DESC", "9|8|7"},
        // A package's pipelined function over a record type.
        {"SELECT k || '=' || v FROM TABLE(pl_pkg.pairs(2))", "1=v1|2=v2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(client_->Rows(c[0]), c[1]);
    }
}

// In PL/SQL: a query over TABLE() of a variable, and a cursor loop over a
// pipelined function.
TEST_F(PlsqlPipelined, TableOfVariablesInPlsql)
{
    Expect({
        {"DECLARE v pl_nums := pl_nums(5, 1, 3); n NUMBER; BEGIN\n"
         "  SELECT SUM(column_value) INTO n FROM TABLE(v);\n"
         "  DBMS_OUTPUT.PUT_LINE(n);\n"
         "  FOR r IN (SELECT column_value c FROM TABLE(v) ORDER BY 1) LOOP DBMS_OUTPUT.PUT_LINE(r.c); END LOOP;\n"
         "  FOR r IN (SELECT * FROM TABLE(pl_gen(2))) LOOP DBMS_OUTPUT.PUT_LINE(r.column_value); END LOOP;\n"
         "END;",
         "9|1|3|5|10|20"},
    });
}

// A function without arguments named alone in TABLE() is called, in the
// client's SQL, in a view and in the SQL of PL/SQL.
TEST_F(PlsqlPipelined, TableOfAFunctionNamedWithoutParentheses)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE VIEW pl_list_v AS SELECT column_value v FROM TABLE(pl_list)"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE pl_sum_list IS\n  n NUMBER;\nBEGIN\n"
                           "  SELECT SUM(column_value) INTO n FROM TABLE(pl_list);\n"
                           "  DBMS_OUTPUT.PUT_LINE(n);\nEND;"),
              "");
    const char* cases[][2] = {
        {"SELECT column_value FROM TABLE(pl_list)", "7|8|9"},
        {"SELECT COUNT(*) FROM TABLE(pl_people) p", "2"},
        {"SELECT t.s FROM t, TABLE(pl_list) l WHERE l.column_value = t.n + 6 ORDER BY 1", "one|three|two"},
        {"SELECT SUM(v) FROM pl_list_v", "24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(client_->Rows(c[0]), c[1]);
    }
    Expect({
        {"BEGIN pl_sum_list; END;", "24"},
        {"BEGIN\n  FOR r IN (SELECT name FROM TABLE(pl_people) ORDER BY id) LOOP DBMS_OUTPUT.PUT_LINE(r.name); "
         "END LOOP;\nEND;",
         "ONE|TWO"},
        // A variable of that name is the variable.
        {"DECLARE pl_list pl_nums := pl_nums(1, 2); n NUMBER;\n"
         "BEGIN SELECT SUM(column_value) INTO n FROM TABLE(pl_list); DBMS_OUTPUT.PUT_LINE(n); END;",
         "3"},
    });
}

// PIPE ROW belongs to pipelined functions, whose RETURN has no value.
TEST_F(PlsqlPipelined, PipeRowOnlyInPipelinedFunctions)
{
    client_->Run("CREATE OR REPLACE FUNCTION pl_not_piped RETURN pl_nums IS\nBEGIN\n  PIPE ROW(1);\n  RETURN NULL;\nEND;");
    client_->Run("CREATE OR REPLACE FUNCTION pl_valued RETURN pl_nums PIPELINED IS\nBEGIN\n  RETURN pl_nums(1);\nEND;");
    EXPECT_EQ(client_->Rows("SELECT name || ' ' || line || ' ' || text FROM user_errors "
                            "WHERE name IN ('PL_NOT_PIPED', 'PL_VALUED') AND text LIKE 'PLS-%' ORDER BY name"),
              "PL_NOT_PIPED 3 PLS-00629: PIPE statement cannot be used in non-pipelined functions|"
              "PL_VALUED 3 PLS-00633: RETURN statement in a pipelined function cannot contain an expression");
}

TEST_F(PlsqlPipelined, AllProceduresShowsPipelined)
{
    EXPECT_EQ(client_->Rows("SELECT object_name || '.' || procedure_name || '=' || pipelined FROM user_procedures "
                            "WHERE object_name IN ('PL_GEN', 'PL_LIST', 'PL_PKG') AND object_type <> 'PACKAGE' "
                            "OR procedure_name IS NOT NULL AND object_name = 'PL_PKG' ORDER BY 1"),
              "PL_GEN.=YES|PL_LIST.=NO|PL_PKG.PAIRS=YES|PL_PKG.PLAIN=NO");
}

}  // namespace
