// Everyday collection shapes as Oracle's PL/SQL language reference documents
// them: a collection of an explicit cursor's rows (`TABLE OF c%ROWTYPE`,
// nested or INDEX BY PLS_INTEGER) filled batch by batch with FETCH ... BULK
// COLLECT INTO ... LIMIT n, whose fields are the columns (and aliases) of the
// cursor's query; and a query loop's record stored whole as an element of a
// collection of a table's %ROWTYPE.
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
    });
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

}  // namespace
