// Everyday collection shapes as Oracle's PL/SQL language reference documents
// them: a collection of an explicit cursor's rows (`TABLE OF c%ROWTYPE`,
// nested or INDEX BY PLS_INTEGER) filled batch by batch with FETCH ... BULK
// COLLECT INTO ... LIMIT n, whose fields are the columns (and aliases) of the
// cursor's query; and a query loop's record stored whole as an element of a
// collection of a table's %ROWTYPE; another package's collection variable
// assigned element by element and emptied with DELETE.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

constexpr char kUser[] = "VZ_PLSQL_COLLECTION_SHAPES";

class CollectionShapes : public plsqltest::SampleTableSuite<kUser> {
protected:
    void TearDown() override { EXPECT_EQ(client_->Run("ROLLBACK"), ""); }
};

TEST_F(CollectionShapes, CollectionsOfACursorsRowsTakeBulkCollectBatches)
{
    Expect({
        // The batch loop: LIMIT 2 over three rows gives batches of 2, 1, 0.
        {"DECLARE\n"
         "  CURSOR c IS SELECT * FROM t ORDER BY n;\n"
         "  TYPE rows_t IS TABLE OF c%ROWTYPE;\n"
         "  l rows_t;\n"
         "BEGIN\n"
         "  OPEN c;\n"
         "  LOOP\n"
         "    FETCH c BULK COLLECT INTO l LIMIT 2;\n"
         "    EXIT WHEN l.COUNT = 0;\n"
         "    FOR i IN 1 .. l.COUNT LOOP\n"
         "      DBMS_OUTPUT.PUT_LINE(l.COUNT || ':' || l(i).n || ' ' || l(i).s || ' ' || l(i).v);\n"
         "    END LOOP;\n"
         "  END LOOP;\n"
         "  CLOSE c;\n"
         "END;",
         "2:1 one 10|2:2 two 20|1:3 three 30"},
        // INDEX BY PLS_INTEGER; the fields are the query's columns and aliases.
        {"DECLARE\n"
         "  CURSOR c IS SELECT n, s, v * 2 AS dbl FROM t WHERE n > 1 ORDER BY n DESC;\n"
         "  TYPE rows_t IS TABLE OF c%ROWTYPE INDEX BY PLS_INTEGER;\n"
         "  l rows_t;\n"
         "BEGIN\n"
         "  OPEN c;\n"
         "  FETCH c BULK COLLECT INTO l LIMIT 100;\n"
         "  CLOSE c;\n"
         "  DBMS_OUTPUT.PUT_LINE(l.COUNT || ' ' || l(l.FIRST).s || ' ' || l(l.LAST).dbl);\n"
         "END;",
         "2 three 40"},
        // A cursor's parameters and the variables its query names (a
        // column of the same name comes first).
        {"DECLARE\n"
         "  lo NUMBER := 1;\n"
         "  s VARCHAR2(20) := 'none';\n"
         "  CURSOR c(hi NUMBER) IS SELECT s, v FROM t WHERE n > lo AND n <= hi AND s = s ORDER BY n;\n"
         "  TYPE rows_t IS TABLE OF c%ROWTYPE;\n"
         "  l rows_t;\n"
         "BEGIN\n"
         "  OPEN c(3);\n"
         "  FETCH c BULK COLLECT INTO l;\n"
         "  CLOSE c;\n"
         "  DBMS_OUTPUT.PUT_LINE(l.COUNT || ' ' || l(1).s || ' ' || l(2).v);\n"
         "END;",
         "2 two 30"},
    });
}

TEST_F(CollectionShapes, StoredUnitsKeepCollectionsOfTheirCursorsRows)
{
    // A procedure and a package whose specification declares the cursor
    // and the type; dropping the procedure drops its types with it, and
    // the table stays free to go.
    for (const char* sql : {"CREATE TABLE shapes_src AS SELECT n, s FROM t",
                            "CREATE OR REPLACE PROCEDURE shapes_batches IS\n"
                            "  CURSOR c IS SELECT s, n FROM shapes_src ORDER BY n;\n"
                            "  TYPE rows_t IS TABLE OF c%ROWTYPE INDEX BY PLS_INTEGER;\n"
                            "  l rows_t;\n"
                            "BEGIN\n"
                            "  OPEN c;\n"
                            "  LOOP\n"
                            "    FETCH c BULK COLLECT INTO l LIMIT 2;\n"
                            "    EXIT WHEN l.COUNT = 0;\n"
                            "    DBMS_OUTPUT.PUT_LINE(l.COUNT || ' ' || l(l.LAST).s);\n"
                            "  END LOOP;\n"
                            "  CLOSE c;\n"
                            "END;",
                            "CREATE OR REPLACE PACKAGE shapes_pkg IS\n"
                            "  CURSOR c IS SELECT s FROM t WHERE n > 1 ORDER BY n;\n"
                            "  TYPE rows_t IS TABLE OF c%ROWTYPE;\n"
                            "  PROCEDURE run;\n"
                            "END;",
                            "CREATE OR REPLACE PACKAGE BODY shapes_pkg IS\n"
                            "  PROCEDURE run IS\n"
                            "    l rows_t;\n"
                            "  BEGIN\n"
                            "    OPEN c;\n"
                            "    FETCH c BULK COLLECT INTO l;\n"
                            "    CLOSE c;\n"
                            "    DBMS_OUTPUT.PUT_LINE(l.COUNT || ' ' || l(1).s);\n"
                            "  END;\n"
                            "END;"})
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_errors"), "0");
    Expect({{"BEGIN shapes_batches; shapes_pkg.run; END;", "2 two|1 three|2 two"}});
    for (const char* sql : {"DROP PROCEDURE shapes_batches", "DROP PACKAGE shapes_pkg", "DROP TABLE shapes_src"})
        EXPECT_EQ(client_->Run(sql), "") << sql;
}

TEST_F(CollectionShapes, QueryLoopRecordsBecomeElements)
{
    Expect({
        {"DECLARE\n"
         "  TYPE rows_t IS TABLE OF t%ROWTYPE;\n"
         "  l rows_t := rows_t();\n"
         "  i PLS_INTEGER := 0;\n"
         "BEGIN\n"
         "  FOR r IN (SELECT * FROM t ORDER BY n) LOOP\n"
         "    i := i + 1;\n"
         "    l.EXTEND;\n"
         "    l(i) := r;\n"
         "  END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(l.COUNT || ' ' || l(1).s || ' ' || l(3).v);\n"
         "END;",
         "3 one 30"},
        {"DECLARE\n"
         "  TYPE rows_t IS TABLE OF t%ROWTYPE INDEX BY PLS_INTEGER;\n"
         "  l rows_t;\n"
         "  i PLS_INTEGER := 0;\n"
         "BEGIN\n"
         "  FOR r IN (SELECT * FROM t ORDER BY n DESC) LOOP\n"
         "    i := i + 1;\n"
         "    l(i) := r;\n"
         "  END LOOP;\n"
         "  DBMS_OUTPUT.PUT_LINE(l.COUNT || ' ' || l(1).s || ' ' || l(l.LAST).n);\n"
         "END;",
         "3 three 1"},
    });
}

TEST_F(CollectionShapes, OtherPackagesCollectionsAreChangedInPlace)
{
    for (const char* sql : {"CREATE OR REPLACE PACKAGE shapes_state IS\n"
                            "  TYPE names_t IS TABLE OF VARCHAR2(20) INDEX BY PLS_INTEGER;\n"
                            "  names names_t;\n"
                            "  TYPE nums_t IS TABLE OF NUMBER;\n"
                            "  nums nums_t := nums_t(1, 2, 3);\n"
                            "END;",
                            "CREATE OR REPLACE PROCEDURE shapes_fill IS\n"
                            "BEGIN\n"
                            "  shapes_state.names(1) := 'a';\n"
                            "  shapes_state.names(2) := 'b';\n"
                            "  shapes_state.nums(2) := 9;\n"
                            "  shapes_state.names.DELETE(1);\n"
                            "END;"})
        ASSERT_EQ(client_->Run(sql), "") << sql;
    Expect({
        {"BEGIN\n"
         "  shapes_fill;\n"
         "  DBMS_OUTPUT.PUT_LINE(shapes_state.names.COUNT || ' ' || shapes_state.names.FIRST || ' ' ||\n"
         "                       shapes_state.names(2) || ' ' || shapes_state.nums(2));\n"
         "  shapes_state.names.DELETE;\n"
         "  DBMS_OUTPUT.PUT_LINE(shapes_state.names.COUNT);\n"
         "END;",
         "1 2 b 9|0"},
    });
    for (const char* sql : {"DROP PROCEDURE shapes_fill", "DROP PACKAGE shapes_state"})
        EXPECT_EQ(client_->Run(sql), "") << sql;
}

}  // namespace
