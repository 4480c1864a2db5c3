// Conformance: INTERVAL values written as text, in PL/SQL and SQL, and read
// by the client, in the forms Oracle prints (+01-02, +01 02:03:04.000000).
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

TEST(ConformanceIntervalText, PlsqlAndSqlWriteIntervalsAsOracle)
{
    plsqltest::Client c("VZ_IV_TEXT");
    ASSERT_TRUE(c.ok());
    plsqltest::ExpectBlocks(
        c, {
               {"DECLARE i INTERVAL DAY TO SECOND := INTERVAL '1 02:03:04' DAY TO SECOND; s VARCHAR2(40); "
                "BEGIN s := i; DBMS_OUTPUT.PUT_LINE(s); DBMS_OUTPUT.PUT_LINE(i); "
                "DBMS_OUTPUT.PUT_LINE('i=' || i); DBMS_OUTPUT.PUT_LINE(TO_CHAR(-i)); END;",
                "+01 02:03:04.000000|+01 02:03:04.000000|i=+01 02:03:04.000000|-01 02:03:04.000000"},
               {"DECLARE y INTERVAL YEAR TO MONTH := INTERVAL '1-2' YEAR TO MONTH; "
                "BEGIN DBMS_OUTPUT.PUT_LINE(y || ';' || TO_CHAR(INTERVAL '-3' MONTH)); END;",
                "+01-02;-00-03"},
               {"DECLARE t0 TIMESTAMP := TIMESTAMP '2024-01-01 10:00:00'; "
                "BEGIN DBMS_OUTPUT.PUT_LINE(TIMESTAMP '2024-01-01 10:00:01.25' - t0); END;",
                "+000000000 00:00:01.250000000"},  // a TIMESTAMP difference: DAY(9) TO SECOND(9)
           });
    EXPECT_EQ(c.Rows("SELECT 'x' || INTERVAL '5' MINUTE FROM dual"), "x+00 00:05:00.000000");
    // The client shows an interval column as Oracle's client does.
    EXPECT_EQ(c.Rows("SELECT INTERVAL '1 02:03:04' DAY TO SECOND FROM dual"), "+01 02:03:04.000000");
    EXPECT_EQ(c.Rows("SELECT INTERVAL '3-4' YEAR TO MONTH FROM dual"), "+03-04");
}

}  // namespace
