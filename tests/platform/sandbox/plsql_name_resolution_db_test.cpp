// Names in the SQL of package bodies and what DROP leaves behind, as Oracle
// documents them: inside a SQL statement a column of a table in scope wins
// over a PL/SQL variable of the same name, local or package; only a
// qualified pkg.name reaches the variable. DROP of a unit removes it
// wholly, and dropping a function others use makes them INVALID.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_SQL_NAME_RESOLUTION";

class SqlNameResolution : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new Client(kUser);
        ASSERT_TRUE(client_->ok());
        ASSERT_EQ(client_->Run("CREATE TABLE nt (n NUMBER, v NUMBER)"), "");
        ASSERT_EQ(client_->Run("INSERT INTO nt SELECT level, level * 10 FROM dual CONNECT BY level <= 3"), "");
        ASSERT_EQ(client_->Run("COMMIT"), "");
        ASSERT_EQ(client_->Run("CREATE PACKAGE other_pk AS n NUMBER := 500; END;"), "");
        ASSERT_EQ(client_->Run("CREATE PACKAGE pk AS\n"
                               "  n NUMBER := 100;\n"
                               "  FUNCTION total RETURN NUMBER;\n"
                               "  FUNCTION total_of(which VARCHAR2) RETURN NUMBER;\n"
                               "  PROCEDURE bump;\n"
                               "  PROCEDURE copy_first;\n"
                               "  PROCEDURE insert_values;\n"
                               "END;"),
                  "");
        ASSERT_EQ(client_->Run("CREATE PACKAGE BODY pk AS\n"
                               "  v NUMBER := 7;\n"
                               "  FUNCTION total RETURN NUMBER IS s NUMBER;\n"
                               "  BEGIN\n"
                               "    SELECT SUM(n) INTO s FROM nt;\n"
                               "    RETURN s;\n"
                               "  END;\n"
                               "  FUNCTION total_of(which VARCHAR2) RETURN NUMBER IS s NUMBER; n NUMBER := 1000;\n"
                               "  BEGIN\n"
                               "    IF which = 'QUALIFIED' THEN SELECT SUM(pk.n) INTO s FROM nt;\n"
                               "    ELSIF which = 'OTHER' THEN SELECT SUM(other_pk.n) INTO s FROM nt;\n"
                               "    ELSIF which = 'LOCAL' THEN SELECT SUM(n) INTO s FROM nt;\n"
                               "    ELSIF which = 'WHERE' THEN SELECT COUNT(*) INTO s FROM nt WHERE v = 20 AND nt.v > 0;\n"
                               "    ELSE SELECT SUM(v) INTO s FROM dual; END IF;\n"
                               "    RETURN s;\n"
                               "  END;\n"
                               "  PROCEDURE bump IS BEGIN UPDATE nt SET v = v + n WHERE n = 1; END;\n"
                               "  PROCEDURE copy_first IS BEGIN INSERT INTO nt (n, v) SELECT n + 10, v FROM nt WHERE n = 1; END;\n"
                               "  PROCEDURE insert_values IS BEGIN INSERT INTO nt (n, v) VALUES (n, v); END;\n"
                               "END;"),
                  "");
        ASSERT_EQ(client_->Rows("SELECT line || ':' || text FROM user_errors ORDER BY sequence"), "");
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static inline Client* client_ = nullptr;
};

TEST_F(SqlNameResolution, ColumnWinsOverPackageVariableInSql)
{
    plsqltest::ExpectBlocks(*client_, {
        // SUM of the column n (1+2+3), not three times the package's 100.
        {"BEGIN DBMS_OUTPUT.PUT_LINE(pk.total); END;", "6"},
        // A qualified name reaches the variable, of this package or another.
        {"BEGIN DBMS_OUTPUT.PUT_LINE(pk.total_of('QUALIFIED')); END;", "300"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(pk.total_of('OTHER')); END;", "1500"},
        // A local variable of the name loses to the column too.
        {"BEGIN DBMS_OUTPUT.PUT_LINE(pk.total_of('LOCAL')); END;", "6"},
        // WHERE compares the column v (10, 20, 30), not the body's v = 7.
        {"BEGIN DBMS_OUTPUT.PUT_LINE(pk.total_of('WHERE')); END;", "1"},
        // Without a table that has the column the variable is meant.
        {"BEGIN DBMS_OUTPUT.PUT_LINE(pk.total_of('NONE')); END;", "7"},
    });
}

TEST_F(SqlNameResolution, DmlUsesTheColumns)
{
    // UPDATE SET v = v + n and WHERE n = 1: the row's own values.
    ASSERT_EQ(client_->Run("BEGIN pk.bump; END;"), "");
    EXPECT_EQ(client_->Rows("SELECT n || ':' || v FROM nt ORDER BY n"), "1:11|2:20|3:30");
    // INSERT ... SELECT reads the columns of the query's table.
    ASSERT_EQ(client_->Run("BEGIN pk.copy_first; END;"), "");
    EXPECT_EQ(client_->Rows("SELECT n || ':' || v FROM nt WHERE n > 3 ORDER BY n"), "11:11");
    // VALUES sees no table's columns: the package's variables.
    ASSERT_EQ(client_->Run("BEGIN pk.insert_values; END;"), "");
    EXPECT_EQ(client_->Rows("SELECT n || ':' || v FROM nt WHERE n > 11 ORDER BY n"), "100:7");
    ASSERT_EQ(client_->Run("ROLLBACK"), "");
}

TEST_F(SqlNameResolution, ABodyCompiledAgainOnUseStillReadsTheColumn)
{
    // A new other_pk leaves pk's body INVALID; its next call compiles it again.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE other_pk AS n NUMBER := 500; m NUMBER; END;"), "");
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'PK' AND object_type = 'PACKAGE BODY'"),
              "INVALID");
    // The session had pk's state: the first call says it was discarded.
    EXPECT_EQ(client_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(pk.total); END;").substr(0, 9), "ORA-04068");
    client_->Output();
    plsqltest::ExpectBlocks(*client_, {{"BEGIN DBMS_OUTPUT.PUT_LINE(pk.total || ' ' || pk.total_of('OTHER')); END;",
                                        "6 1500"}});
}

TEST_F(SqlNameResolution, DropRemovesTheUnitWholly)
{
    ASSERT_EQ(client_->Run("CREATE FUNCTION df RETURN NUMBER IS BEGIN RETURN 5; END;"), "");
    ASSERT_EQ(client_->Run("CREATE PROCEDURE dp(x NUMBER DEFAULT df) IS BEGIN DBMS_OUTPUT.PUT_LINE(x); END;"), "");
    plsqltest::ExpectBlocks(*client_, {{"BEGIN dp; END;", "5"}});
    EXPECT_EQ(client_->Run("DROP PROCEDURE dp"), "");
    EXPECT_EQ(client_->Run("DROP FUNCTION df"), "");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM user_objects WHERE object_name IN ('DP', 'DF')"), "0");
    // A name used from another schema as owner.dp is gone with it.
    EXPECT_NE(client_->Run("BEGIN " + std::string(kUser) + ".dp; END;"), "");
}

TEST_F(SqlNameResolution, DroppingAUsedFunctionInvalidatesItsUsers)
{
    ASSERT_EQ(client_->Run("CREATE FUNCTION uf RETURN NUMBER IS BEGIN RETURN 5; END;"), "");
    ASSERT_EQ(client_->Run("CREATE PROCEDURE up(x NUMBER DEFAULT uf) IS BEGIN DBMS_OUTPUT.PUT_LINE(x); END;"), "");
    EXPECT_EQ(client_->Run("DROP FUNCTION uf"), "");
    EXPECT_EQ(client_->Rows("SELECT object_name || ':' || status FROM user_objects WHERE object_name IN ('UP', 'UF')"),
              "UP:INVALID");
    // Its call recompiles it, which fails while uf is missing.
    EXPECT_NE(client_->Run("BEGIN up; END;"), "");
    EXPECT_EQ(client_->Run("DROP PROCEDURE up"), "");
}

}  // namespace
