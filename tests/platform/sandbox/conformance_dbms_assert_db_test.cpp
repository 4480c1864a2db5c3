// DBMS_ASSERT guards SQL built from strings: it must refuse what Oracle
// refuses (with ORA-44001..44004) and quote as Oracle quotes, or a caller's
// check passes a string that changes the statement it builds.
#include <gtest/gtest.h>

#include "plsql_client.h"

// Feeds DBMS_ASSERT calls one at a time through an anonymous block and compares the printed line
// with the returned string or the start of the error. The client's name is also the schema that
// the schema_name and sql_object_name cases look up, and the orders table has to exist before they
// run. After the loop the package is called from plain SQL and from a block with its own handler,
// so a refusal is also seen outside the catch-all block.
TEST(ConformanceDbmsAssert, ChecksAndQuotesAsOracle)
{
    plsqltest::Client c("VZ_CONF_ASSERT");
    ASSERT_TRUE(c.ok()) << plsqltest::LastError();
    // Unquoted, the name is stored as ORDERS, so 'orders' and "ORDERS" find the table while a
    // quoted lower-case "orders" does not.
    ASSERT_EQ(c.Run("CREATE TABLE orders (id NUMBER)"), "");
    struct Case {
        const char* expr;
        const char* result;  // the value, or the start of the error
    } cases[] = {
        {"dbms_assert.simple_sql_name('emp_1$#')", "emp_1$#"},
        {"dbms_assert.simple_sql_name('  emp  ')", "  emp  "},
        {"dbms_assert.simple_sql_name('\"a b\"\"c\"')", "\"a b\"\"c\""},
        {"dbms_assert.simple_sql_name('1abc')", "ORA-44003: invalid SQL name"},
        {"dbms_assert.simple_sql_name('a b')", "ORA-44003: invalid SQL name"},
        {"dbms_assert.simple_sql_name('x;drop table t')", "ORA-44003: invalid SQL name"},
        {"dbms_assert.simple_sql_name('\"a\"b\"')", "ORA-44003: invalid SQL name"},
        {"dbms_assert.qualified_sql_name('scott.emp@link.world')", "scott.emp@link.world"},
        {"dbms_assert.qualified_sql_name('a..b')", "ORA-44004: invalid qualified SQL name"},
        {"dbms_assert.qualified_sql_name('a.1b')", "ORA-44004: invalid qualified SQL name"},
        {"dbms_assert.schema_name('VZ_CONF_ASSERT')", "VZ_CONF_ASSERT"},
        // The name is compared as the catalog keeps it, not folded.
        {"dbms_assert.schema_name('vz_conf_assert')", "ORA-44001: invalid schema"},
        {"dbms_assert.schema_name('NOBODY_AT_ALL')", "ORA-44001: invalid schema"},
        {"dbms_assert.sql_object_name('orders')", "orders"},
        {"dbms_assert.sql_object_name('vz_conf_assert.\"ORDERS\"')", "vz_conf_assert.\"ORDERS\""},
        {"dbms_assert.sql_object_name('\"orders\"')", "ORA-44002: invalid object name"},
        {"dbms_assert.sql_object_name('no_such_table')", "ORA-44002: invalid object name"},
        {"dbms_assert.sql_object_name('orders..x')", "ORA-44002: invalid object name"},
        {"dbms_assert.enquote_name('emp')", "\"EMP\""},
        {"dbms_assert.enquote_name('emp', FALSE)", "\"emp\""},
        {"dbms_assert.enquote_name('\"Mixed\"')", "\"Mixed\""},
        {"dbms_assert.enquote_name('a\"b')", "ORA-06502: PL/SQL: numeric or value error"},
        {"dbms_assert.noop('anything; at all')", "anything; at all"},
    };
    for (const Case& k : cases) {
        // The handler prints SQLERRM, so a refused name and an accepted one come back by the same
        // route and Run stays empty for both.
        std::string block = std::string("BEGIN dbms_output.put_line(") + k.expr +
                            "); EXCEPTION WHEN OTHERS THEN dbms_output.put_line(SQLERRM); END;";
        ASSERT_EQ(c.Run(block), "") << k.expr;
        std::string out = c.Output();
        // Only as many characters as k.result holds are compared, so text after the expected start
        // is ignored; output shorter than that fails.
        EXPECT_EQ(out.substr(0, std::string(k.result).size()), k.result) << k.expr << " -> " << out;
    }
    // In SQL the client sees the same error, and a handler its number.
    EXPECT_EQ(c.Rows("SELECT dbms_assert.simple_sql_name('ok_name') FROM dual"), "ok_name");
    EXPECT_EQ(c.Rows("SELECT dbms_assert.enquote_name('orders') FROM dual"), "\"ORDERS\"");
    std::string err = c.Rows("SELECT dbms_assert.simple_sql_name('9lives') FROM dual");
    EXPECT_NE(err.find("ORA-44003: invalid SQL name"), std::string::npos) << err;
    // EXCEPTION_INIT ties bad_name to -44003 alone; a different error would pass this handler by
    // and Run would no longer return an empty string.
    ASSERT_EQ(c.Run("DECLARE bad_name EXCEPTION; PRAGMA EXCEPTION_INIT(bad_name, -44003);\n"
                    "  v VARCHAR2(30);\n"
                    "BEGIN v := dbms_assert.simple_sql_name('x y');\n"
                    "EXCEPTION WHEN bad_name THEN dbms_output.put_line('refused ' || SQLCODE); END;"),
              "");
    EXPECT_EQ(c.Output(), "refused -44003");
}
