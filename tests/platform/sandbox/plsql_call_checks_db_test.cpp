// A session remembers which called units it found valid, and which names
// are server functions; a change another session commits (a unit made
// INVALID, a unit that now has errors) must be seen by the next call as a
// fresh session sees it, never answered from what was remembered before.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

TEST(PlsqlCallChecks, AnotherSessionsChangeOfACalledUnitIsSeenByTheNextCall)
{
    plsqltest::Client a("VZ_CALL_CHECKS");
    ASSERT_TRUE(a.ok());
    ASSERT_EQ(a.Run("CREATE TABLE fees (kind VARCHAR2(1), amount NUMBER)"), "");
    ASSERT_EQ(a.Run("INSERT INTO fees VALUES ('A', 5)"), "");
    ASSERT_EQ(a.Run("COMMIT"), "");
    ASSERT_EQ(a.Run("CREATE OR REPLACE PROCEDURE show_fee IS\n  v NUMBER;\nBEGIN\n"
                    "  SELECT amount INTO v FROM fees;\n  DBMS_OUTPUT.PUT_LINE(v);\nEND;"),
              "");
    ASSERT_EQ(a.Run("CREATE OR REPLACE PROCEDURE show_all IS\nBEGIN\n  FOR i IN 1..3 LOOP\n    show_fee;\n"
                    "  END LOOP;\nEND;"),
              "");
    const char* block = "BEGIN\n  show_all;\nEND;";
    a.Output();
    ASSERT_EQ(a.Run(block), "");
    EXPECT_EQ(a.Output(), "5|5|5");

    // Another session gives SHOW_FEE errors: every later call fails.
    {
        plsqltest::Client b("VZ_CALL_CHECKS", plsqltest::Client::kExisting);
        ASSERT_TRUE(b.ok());
        b.Run("CREATE OR REPLACE PROCEDURE show_fee IS\nBEGIN\n  DBMS_OUTPUT.PUT_LINE(no_such_thing);\nEND;");
        EXPECT_EQ(b.Rows("SELECT status FROM user_objects WHERE object_name = 'SHOW_FEE'"), "INVALID");
    }
    plsqltest::Client fresh("VZ_CALL_CHECKS", plsqltest::Client::kExisting);
    ASSERT_TRUE(fresh.ok());
    std::string expected = fresh.Run(block);
    // judgment: which of Oracle's errors names the invalid unit depends on
    // when the block is compiled; the session that called before must give
    // the one a fresh session gives, and print nothing.
    EXPECT_NE(expected, "");
    a.Output();
    EXPECT_EQ(a.Run(block), expected);
    EXPECT_EQ(a.Output(), "");

    // Put right by yet another session: the next call runs it again.
    {
        plsqltest::Client b("VZ_CALL_CHECKS", plsqltest::Client::kExisting);
        ASSERT_EQ(b.Run("CREATE OR REPLACE PROCEDURE show_fee IS\nBEGIN\n  DBMS_OUTPUT.PUT_LINE('fixed');\nEND;"),
                  "");
    }
    a.Output();
    EXPECT_EQ(a.Run(block), "");
    EXPECT_EQ(a.Output(), "fixed|fixed|fixed");
}

}  // namespace
