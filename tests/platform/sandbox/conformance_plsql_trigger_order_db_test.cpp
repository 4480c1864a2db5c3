// Trigger firing order set by FOLLOWS, and assignments to another package's
// constant, with the answers Oracle's PL/SQL language reference documents:
// a trigger that FOLLOWS another fires after it whatever their names, the
// order shows in USER_TRIGGER_ORDERING; a CONSTANT is no assignment target
// (PLS-00363) from any unit.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlTriggerOrder : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_TRG_ORDER");
        ASSERT_TRUE(client_->ok());
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlTriggerOrder::client_ = nullptr;

// Each BEFORE ROW trigger appends its mark to the new row: the row tells
// the order they fired in. The names sort against the order FOLLOWS asks.
TEST_F(PlsqlTriggerOrder, FollowsSetsTheFiringOrder)
{
    auto& c = *client_;
    for (const char* sql : {
             "CREATE TABLE t (id NUMBER, s VARCHAR2(20))",
             "CREATE OR REPLACE TRIGGER t_b BEFORE INSERT ON t FOR EACH ROW BEGIN :new.s := :new.s || 'b'; END;",
             "CREATE OR REPLACE TRIGGER t_a BEFORE INSERT ON t FOR EACH ROW FOLLOWS t_b\n"
             "BEGIN :new.s := :new.s || 'a'; END;",
             "CREATE OR REPLACE TRIGGER t_0 BEFORE INSERT ON t FOR EACH ROW FOLLOWS t_a\n"
             "BEGIN :new.s := :new.s || '0'; END;",
         })
        ASSERT_EQ(c.Run(sql), "") << sql;
    auto inserted = [&](int id) {
        EXPECT_EQ(c.Run("INSERT INTO t (id) VALUES (" + std::to_string(id) + ")"), "");
        return c.Rows("SELECT s FROM t WHERE id = " + std::to_string(id));
    };
    EXPECT_EQ(inserted(1), "ba0");
    EXPECT_EQ(c.Rows("SELECT trigger_name || ' ' || ordering_type || ' ' || referenced_trigger_owner || '.' || "
                     "referenced_trigger_name FROM user_trigger_ordering ORDER BY trigger_name"),
              "T_0 FOLLOWS VZ_PLSQL_TRG_ORDER.T_A|T_A FOLLOWS VZ_PLSQL_TRG_ORDER.T_B");
    // The dictionary knows the three triggers and nothing more.
    EXPECT_EQ(c.Rows("SELECT trigger_name || ' ' || status FROM user_triggers ORDER BY trigger_name"),
              "T_0 ENABLED|T_A ENABLED|T_B ENABLED");
    EXPECT_EQ(c.Rows("SELECT count(*) FROM user_objects WHERE object_type = 'TRIGGER'"), "3");

    // A disabled trigger does not fire; the one after it still does.
    ASSERT_EQ(c.Run("ALTER TRIGGER t_a DISABLE"), "");
    EXPECT_EQ(inserted(2), "b0");
    ASSERT_EQ(c.Run("ALTER TRIGGER t_a ENABLE"), "");
    EXPECT_EQ(inserted(3), "ba0");

    // Made again without FOLLOWS, T_A fires once, and T_0 still after it.
    ASSERT_EQ(c.Run("CREATE OR REPLACE TRIGGER t_a BEFORE INSERT ON t FOR EACH ROW\n"
                    "BEGIN :new.s := :new.s || 'a'; END;"),
              "");
    c.Run("INSERT INTO t (id) VALUES (4)");
    EXPECT_EQ(c.Rows("SELECT length(s) || ' ' || CASE WHEN instr(s, 'a') < instr(s, '0') THEN 'a0' END "
                     "FROM t WHERE id = 4"),
              "3 a0");

    // Dropped, its place goes with it.
    ASSERT_EQ(c.Run("DROP TRIGGER t_a"), "");
    c.Run("INSERT INTO t (id) VALUES (5)");
    EXPECT_EQ(c.Rows("SELECT length(s) FROM t WHERE id = 5"), "2");
    EXPECT_EQ(c.Rows("SELECT trigger_name FROM user_triggers ORDER BY trigger_name"), "T_0|T_B");
    c.Run("ROLLBACK");
}

// A CONSTANT of another package cannot be assigned: the unit is compiled
// with errors, the statement ignored at the assignment.
TEST_F(PlsqlTriggerOrder, AnotherPackagesConstantIsNoAssignmentTarget)
{
    auto& c = *client_;
    ASSERT_EQ(c.Run("CREATE OR REPLACE PACKAGE limits IS\n"
                    "  max_items CONSTANT NUMBER := 10;\n"
                    "  current_items NUMBER := 0;\n"
                    "END;"),
              "");
    c.Run("CREATE OR REPLACE PROCEDURE raise_limit IS\n"
          "BEGIN\n"
          "  limits.current_items := 5;\n"
          "  limits.max_items := 20;\n"
          "END;");
    EXPECT_EQ(c.Rows("SELECT line || '/' || position || ' ' || text FROM user_errors "
                     "WHERE name = 'RAISE_LIMIT' ORDER BY sequence"),
              "4/3 PL/SQL: Statement ignored|"
              "4/3 PLS-00363: expression 'LIMITS.MAX_ITEMS' cannot be used as an assignment target");
    EXPECT_EQ(c.Rows("SELECT status FROM user_objects WHERE object_name = 'RAISE_LIMIT'"), "INVALID");
    // A block is refused at the assignment, and the constant keeps its value.
    EXPECT_EQ(c.Run("BEGIN limits.max_items := 20; END;").rfind("ORA-06550: line 1, column 7:", 0), 0u);
    c.Output();
    EXPECT_EQ(c.Run("BEGIN DBMS_OUTPUT.PUT_LINE(limits.max_items); END;"), "");
    EXPECT_EQ(c.Output(), "10");
    // The package's variable stays assignable, its constant readable.
    EXPECT_EQ(c.Run("BEGIN limits.current_items := limits.max_items + 1; END;"), "");
}

}  // namespace
