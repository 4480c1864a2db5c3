// PL/SQL compiler settings and Java sources through the client layer, as
// Oracle documents them: PLSQL_WARNINGS from the session or from ALTER ...
// COMPILE (REUSE SETTINGS keeps the unit's), shown in
// ALL_PLSQL_OBJECT_SETTINGS with every category spelled out; Java sources
// kept with their text, status and DROP.
#include <gtest/gtest.h>

#include "plsql_client.h"
#include "sandbox/plsql_settings.h"

namespace {

// Checks how PLSQL_WARNINGS values are normalized, stored with compiled units and changed by
// recompiling, and how Java sources are created, listed and dropped. The normalizer is tested by
// direct calls without a connection; the other tests run statements through one shared client and
// read the catalog views back. A session setting lasts beyond the statement that makes it, so a
// test that changes one has to restore it for those that follow.
class PlsqlSettings : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_SETTINGS");
        ASSERT_TRUE(client_->ok());
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static std::string Warnings(const char* name, const char* type)
    {
        // Name and type are compared exactly, so callers pass them as the catalog stores them: a
        // unit created as w1 without quotes is looked up as W1.
        return client_->Rows(std::string("SELECT plsql_warnings FROM all_plsql_object_settings WHERE name = '") + name +
                             "' AND type = '" + type + "'");
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlSettings::client_ = nullptr;

}  // namespace

TEST(PlsqlWarningsValue, NormalizedAsTheCatalogShowsIt)
{
    // Categories that the value doesn't name come out as DISABLE, and the output order is fixed
    // whatever the input order. "ENABLE:(SEVERE, INFORMATIONAL)" thus starts with INFORMATIONAL
    // and gains DISABLE:PERFORMANCE. A later item overrides an earlier one: ENABLE:ALL followed by
    // DISABLE:PERFORMANCE turns off just that category.
    struct Case {
        const char* value;
        const char* shown;
    } cases[] = {
        {"ENABLE:ALL", "ENABLE:ALL"},
        {"disable:all", "DISABLE:ALL"},
        {"ENABLE:SEVERE", "DISABLE:INFORMATIONAL,DISABLE:PERFORMANCE,ENABLE:SEVERE"},
        {"ENABLE:PERFORMANCE,ENABLE:SEVERE", "DISABLE:INFORMATIONAL,ENABLE:PERFORMANCE,ENABLE:SEVERE"},
        {"ENABLE:ALL, DISABLE:PERFORMANCE", "ENABLE:INFORMATIONAL,DISABLE:PERFORMANCE,ENABLE:SEVERE"},
        {"ENABLE:(SEVERE, INFORMATIONAL)", "ENABLE:INFORMATIONAL,DISABLE:PERFORMANCE,ENABLE:SEVERE"},
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(sandbox::plsql::NormalizeWarnings(c.value, out)) << c.value;
        EXPECT_EQ(out, c.shown) << c.value;
    }
    // A marker value: a refused setting must leave the output argument as it was, which the check
    // after the loop confirms for all four bad values.
    std::string out = "kept";
    for (const char* bad : {"", "ENABLE", "SOMETIMES:ALL", "ENABLE:LOUD"})
        EXPECT_FALSE(sandbox::plsql::NormalizeWarnings(bad, out)) << bad;
    EXPECT_EQ(out, "kept");
}

// The steps build on each other: each expected value depends on the settings left by the
// statements before it.
TEST_F(PlsqlSettings, WarningsFromSessionAndCompile)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE w1 IS BEGIN NULL; END;"), "");
    EXPECT_EQ(Warnings("W1", "PROCEDURE"), "DISABLE:ALL");

    ASSERT_EQ(client_->Run("ALTER PROCEDURE w1 COMPILE PLSQL_WARNINGS = 'ENABLE:SEVERE'"), "");
    EXPECT_EQ(Warnings("W1", "PROCEDURE"), "DISABLE:INFORMATIONAL,DISABLE:PERFORMANCE,ENABLE:SEVERE");
    // DEBUG is given along with REUSE SETTINGS to show that another compile option doesn't reset
    // the unit's warnings.
    ASSERT_EQ(client_->Run("ALTER PROCEDURE w1 COMPILE DEBUG REUSE SETTINGS"), "");
    EXPECT_EQ(Warnings("W1", "PROCEDURE"), "DISABLE:INFORMATIONAL,DISABLE:PERFORMANCE,ENABLE:SEVERE");
    // Without REUSE SETTINGS the session's value applies again.
    ASSERT_EQ(client_->Run("ALTER PROCEDURE w1 COMPILE"), "");
    EXPECT_EQ(Warnings("W1", "PROCEDURE"), "DISABLE:ALL");

    // Set before the package is created, since a unit takes the session's value when it is
    // compiled.
    ASSERT_EQ(client_->Run("ALTER SESSION SET PLSQL_WARNINGS = 'ENABLE:ALL'"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE wp AS PROCEDURE p; END;"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY wp AS PROCEDURE p IS BEGIN NULL; END; END;"), "");
    EXPECT_EQ(Warnings("WP", "PACKAGE"), "ENABLE:ALL");
    EXPECT_EQ(Warnings("WP", "PACKAGE BODY"), "ENABLE:ALL");
    // Names neither SPECIFICATION nor BODY, so both parts are recompiled and both must show the
    // new value.
    ASSERT_EQ(client_->Run("ALTER PACKAGE wp COMPILE PLSQL_WARNINGS = 'ENABLE:PERFORMANCE'"), "");
    EXPECT_EQ(Warnings("WP", "PACKAGE"), "DISABLE:INFORMATIONAL,ENABLE:PERFORMANCE,DISABLE:SEVERE");
    EXPECT_EQ(Warnings("WP", "PACKAGE BODY"), "DISABLE:INFORMATIONAL,ENABLE:PERFORMANCE,DISABLE:SEVERE");
    // Back to the value the first check of this test expects as the default, because the session
    // is shared.
    ASSERT_EQ(client_->Run("ALTER SESSION SET PLSQL_WARNINGS = 'DISABLE:ALL'"), "");

    EXPECT_NE(client_->Run("ALTER SESSION SET PLSQL_WARNINGS = 'LOUD:ALL'").find("ORA-02248"), std::string::npos);
    EXPECT_NE(client_->Run("ALTER PROCEDURE w1 COMPILE PLSQL_WARNINGS = 'x'").find("ORA-02248"), std::string::npos);
}

TEST_F(PlsqlSettings, SpecificationOnlyPackageCompiles)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE lone AS c CONSTANT NUMBER := 1; END;"), "");
    // With no part named, the compile covers a body too if there is one; its absence must not be
    // an error.
    EXPECT_EQ(client_->Run("ALTER PACKAGE lone COMPILE"), "");
    EXPECT_EQ(client_->Run("ALTER PACKAGE lone COMPILE SPECIFICATION"), "");
    EXPECT_EQ(client_->Rows("SELECT status FROM all_objects WHERE object_name = 'LONE'"), "VALID");
}

TEST_F(PlsqlSettings, JavaSourcesAreKeptAndListed)
{
    // The quoted name keeps its case, so the lookups below use 'Hello'. The semicolon inside the
    // Java string must not end the statement early.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"Hello\" AS\n"
                           "public class Hello {\n"
                           "  public static String hi() { return \"hi; there\"; }\n"
                           "}"),
              "");
    EXPECT_EQ(client_->Rows("SELECT object_type || ' ' || status FROM all_objects WHERE object_name = 'Hello'"),
              "JAVA SOURCE VALID");
    // Each source line is one row, joined by "|" in the result; rtrim removes a line feed that may
    // be stored at its end.
    EXPECT_EQ(client_->Rows("SELECT rtrim(text, chr(10)) FROM all_source WHERE name = 'Hello' "
                            "AND type = 'JAVA SOURCE' ORDER BY line"),
              "public class Hello {|  public static String hi() { return \"hi; there\"; }|}");
    // CREATE without OR REPLACE of a name in use.
    EXPECT_NE(client_->Run("CREATE JAVA SOURCE NAMED \"Hello\" AS class Hello {}").find("ORA-00955"),
              std::string::npos);
    EXPECT_EQ(client_->Run("ALTER JAVA SOURCE \"Hello\" COMPILE"), "");
    EXPECT_EQ(client_->Run("DROP JAVA SOURCE \"Hello\""), "");
    EXPECT_EQ(client_->Rows("SELECT count(*) FROM all_objects WHERE object_name = 'Hello'"), "0");
    // Once dropped, the name is unknown to ALTER as well as gone from the catalog.
    EXPECT_NE(client_->Run("ALTER JAVA SOURCE \"Hello\" COMPILE").find("ORA-04043"), std::string::npos);
}
