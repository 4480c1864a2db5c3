// Everyday packages as an application writes them, with the answers
// Oracle's PL/SQL language reference documents: a package body that calls
// another package compiles against that package's specification alone, a
// record type of a specification gives every variable of it its fields'
// defaults, a package's cursor keeps Oracle's cursor errors, and a function
// an UPDATE or DELETE calls may not read that statement's table.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;

class PackagesEveryday : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = plsqltest::ClientWithSampleTable("VZ_PLSQL_PACKAGES");
        ASSERT_TRUE(client_->ok());
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static void Expect(const std::vector<BlockCase>& cases) { plsqltest::ExpectBlocks(*client_, cases); }
    static plsqltest::Client* client_;
};
plsqltest::Client* PackagesEveryday::client_ = nullptr;

// Oracle compiles a body against the specifications it names: the usual
// install order (all specifications, then all bodies) leaves every body
// VALID, whatever order the bodies come in.
TEST_F(PackagesEveryday, BodiesCompileAgainstAnotherPackagesSpecification)
{
    for (const char* sql : {
             "CREATE OR REPLACE PACKAGE calc IS FUNCTION twice(n NUMBER) RETURN NUMBER; END;",
             "CREATE OR REPLACE PACKAGE tally IS total NUMBER := 0; PROCEDURE add_up(n NUMBER); "
             "FUNCTION calls RETURN NUMBER; END;",
             "CREATE OR REPLACE PACKAGE BODY calc IS\n"
             "  FUNCTION twice(n NUMBER) RETURN NUMBER IS\n"
             "  BEGIN\n"
             "    tally.add_up(n);\n"
             "    IF tally.calls > 100 THEN RETURN NULL; END IF;\n"
             "    RETURN 2 * n;\n"
             "  END;\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Rows("SELECT object_type || ' ' || status FROM user_objects WHERE object_name = 'CALC' "
                            "ORDER BY object_type"),
              "PACKAGE VALID|PACKAGE BODY VALID");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_errors WHERE name = 'CALC'"), "0");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY tally IS\n"
                           "  n_calls NUMBER := 0;\n"
                           "  PROCEDURE add_up(n NUMBER) IS BEGIN total := total + n; n_calls := n_calls + 1; END;\n"
                           "  FUNCTION calls RETURN NUMBER IS BEGIN RETURN n_calls; END;\n"
                           "END;"),
              "");
    EXPECT_EQ(client_->Rows("SELECT calc.twice(n) FROM t ORDER BY n"), "2|4|6");
    Expect({{"BEGIN DBMS_OUTPUT.PUT_LINE(tally.total || ' ' || tally.calls); END;", "6 3"}});
}

// A record type's field defaults are where every variable of the type
// starts: one a caller declares of the specification's type, the body's
// own, and the specification's variable.
TEST_F(PackagesEveryday, RecordTypesOfASpecificationStartWithTheirDefaults)
{
    for (const char* sql : {
             "CREATE OR REPLACE PACKAGE cfg IS\n"
             "  TYPE t_opts IS RECORD (retries PLS_INTEGER := 3, label VARCHAR2(10) DEFAULT 'def', "
             "active BOOLEAN := TRUE, note VARCHAR2(10));\n"
             "  g_opts t_opts;\n"
             "  FUNCTION fresh RETURN VARCHAR2;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE BODY cfg IS\n"
             "  FUNCTION fresh RETURN VARCHAR2 IS\n"
             "    o t_opts;\n"
             "  BEGIN\n"
             "    RETURN o.retries || ' ' || o.label;\n"
             "  END;\n"
             "END;",
             "CREATE OR REPLACE PROCEDURE double_retries(p IN OUT cfg.t_opts) IS BEGIN p.retries := p.retries * 2; END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    Expect({
        {"DECLARE o cfg.t_opts; BEGIN DBMS_OUTPUT.PUT_LINE(o.retries || ' ' || o.label || ' ' || "
         "CASE WHEN o.active THEN 'on' ELSE 'off' END || ' [' || o.note || ']'); END;",
         "3 def on []"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(cfg.fresh || ' ' || cfg.g_opts.retries || ' ' || cfg.g_opts.label); END;",
         "3 def 3 def"},
        {"DECLARE o cfg.t_opts; BEGIN double_retries(o); double_retries(o); DBMS_OUTPUT.PUT_LINE(o.retries); END;",
         "12"},
        // A default the caller's own declaration gives still wins.
        {"DECLARE o cfg.t_opts; p cfg.t_opts; BEGIN o.label := 'mine'; p := o; "
         "DBMS_OUTPUT.PUT_LINE(p.label || ' ' || p.retries); END;",
         "mine 3"},
    });
}

// A package's cursor stays open between calls; OPEN of it while open is
// ORA-06511 (CURSOR_ALREADY_OPEN), as for a local cursor, also unhandled.
TEST_F(PackagesEveryday, PackageCursorsOpenedTwiceAreAlreadyOpen)
{
    for (const char* sql : {
             "CREATE OR REPLACE PACKAGE feed IS\n"
             "  CURSOR c_rows(p_min NUMBER) IS SELECT s FROM t WHERE n >= p_min ORDER BY n;\n"
             "  PROCEDURE start_at(p NUMBER);\n"
             "  FUNCTION next_row RETURN VARCHAR2;\n"
             "  PROCEDURE finish;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE BODY feed IS\n"
             "  PROCEDURE start_at(p NUMBER) IS\n"
             "  BEGIN\n"
             "    OPEN c_rows(p);\n"
             "  END;\n"
             "  FUNCTION next_row RETURN VARCHAR2 IS\n"
             "    v t.s%TYPE;\n"
             "  BEGIN\n"
             "    FETCH c_rows INTO v;\n"
             "    RETURN v;\n"
             "  END;\n"
             "  PROCEDURE finish IS BEGIN IF c_rows%ISOPEN THEN CLOSE c_rows; END IF; END;\n"
             "END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    ASSERT_EQ(client_->Run("BEGIN feed.start_at(2); END;"), "");
    Expect({{"BEGIN DBMS_OUTPUT.PUT_LINE(feed.next_row); END;", "two"},
            {"BEGIN feed.start_at(1); EXCEPTION WHEN CURSOR_ALREADY_OPEN THEN "
             "DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM || ' ' || feed.next_row); END;",
             "-6511 ORA-06511: PL/SQL: cursor already open three"}});
    // judgment: Oracle may list the cursor's declaration line above the OPEN's.
    EXPECT_EQ(client_->Run("BEGIN\n  feed.start_at(1);\nEND;"),
              "ORA-06511: PL/SQL: cursor already open\n"
              "ORA-06512: at \"VZ_PLSQL_PACKAGES.FEED\", line 4\n"
              "ORA-06512: at line 2");
    Expect({{"BEGIN feed.finish; feed.finish; feed.start_at(3); DBMS_OUTPUT.PUT_LINE(feed.next_row); feed.finish; END;",
             "three"}});
}

// A function called from an UPDATE or DELETE that queries the table the
// statement changes: ORA-04091 at the function's query, and the statement
// changes nothing. Called from a query, or from DML on another table, it
// reads the table as usual.
TEST_F(PackagesEveryday, FunctionsCalledFromDmlDoNotSeeTheChangingTable)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION avg_v RETURN NUMBER IS\n"
                           "  a NUMBER;\n"
                           "BEGIN\n"
                           "  SELECT AVG(v) INTO a FROM t;\n"
                           "  RETURN a;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE TABLE t_copy (n NUMBER, v NUMBER)"), "");
    const std::string mutating = "ORA-04091: table VZ_PLSQL_PACKAGES.T is mutating, trigger/function may not see it\n"
                                 "ORA-06512: at \"VZ_PLSQL_PACKAGES.AVG_V\", line 4";
    EXPECT_EQ(client_->Run("UPDATE t SET v = avg_v WHERE n = 1"), mutating);
    EXPECT_EQ(client_->Run("DELETE FROM t WHERE v > avg_v()"), mutating);
    EXPECT_EQ(client_->Rows("SELECT n || ':' || v FROM t ORDER BY n"), "1:10|2:20|3:30");
    EXPECT_EQ(client_->Rows("SELECT avg_v FROM dual"), "20");
    EXPECT_EQ(client_->Run("INSERT INTO t_copy SELECT n, v FROM t"), "");
    EXPECT_EQ(client_->Run("UPDATE t_copy SET v = avg_v WHERE n = 1"), "");
    EXPECT_EQ(client_->Rows("SELECT v FROM t_copy WHERE n = 1"), "20");
    Expect({{"BEGIN UPDATE t SET v = avg_v WHERE n = 2; EXCEPTION WHEN OTHERS THEN "
             "DBMS_OUTPUT.PUT_LINE(SQLCODE); END;",
             "-4091"}});
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

// FORALL ... SAVE EXCEPTIONS runs SQL: a value too long or too large for
// its column is noted with the SQL error's code, as Oracle's
// SQL%BULK_EXCEPTIONS(j).ERROR_CODE gives it.
TEST_F(PackagesEveryday, BulkExceptionsNoteTheSqlErrorsCodes)
{
    ASSERT_EQ(client_->Run("CREATE TABLE t_small (s VARCHAR2(3), v NUMBER(2))"), "");
    Expect({{"DECLARE\n"
             "  TYPE t_str IS TABLE OF VARCHAR2(10);\n"
             "  TYPE t_num IS TABLE OF NUMBER;\n"
             "  s t_str := t_str('a', 'toolong', 'c');\n"
             "  v t_num := t_num(1, 2, 300);\n"
             "BEGIN\n"
             "  FORALL i IN 1 .. s.COUNT SAVE EXCEPTIONS INSERT INTO t_small VALUES (s(i), v(i));\n"
             "EXCEPTION WHEN OTHERS THEN\n"
             "  DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQL%BULK_EXCEPTIONS.COUNT);\n"
             "  FOR j IN 1 .. SQL%BULK_EXCEPTIONS.COUNT LOOP\n"
             "    DBMS_OUTPUT.PUT_LINE(SQL%BULK_EXCEPTIONS(j).ERROR_INDEX || ' ' || SQL%BULK_EXCEPTIONS(j).ERROR_CODE);\n"
             "  END LOOP;\n"
             "END;",
             "-24381 2|2 12899|3 1438"}});
    EXPECT_EQ(client_->Rows("SELECT s FROM t_small"), "a");
    EXPECT_EQ(client_->Run("ROLLBACK"), "");
}

}  // namespace
