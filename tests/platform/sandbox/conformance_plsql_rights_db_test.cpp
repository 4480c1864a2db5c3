// Whose rights and whose names a stored unit uses, as Oracle's Database
// Security Guide and PL/SQL Language Reference describe them:
// - all roles are disabled in a definer's rights unit (the default, and
//   every trigger): its SQL reaches other users' tables only through grants
//   made to its owner directly (or to PUBLIC), when it is compiled
//   (PL/SQL: ORA-00942) and when it runs; anonymous blocks and plain SQL
//   keep the session's roles;
// - an invoker's rights unit (AUTHID CURRENT_USER) resolves the names of
//   its SQL statements in the invoker's schema, but its PL/SQL calls of
//   procedures, functions and packages are bound when its owner compiles
//   it, to the owner's units.
#include <gtest/gtest.h>

#include <string>

#include "db_session.h"
#include "plsql_client.h"
#include "sandbox/test_access.h"

namespace {

sbtest::Session& System()
{
    static sbtest::Session session("SYSTEM", sandbox::test::SystemPassword());
    return session;
}

// Runs `block` and returns its error text, or its output.
std::string RunBlock(plsqltest::Client& client, const std::string& block)
{
    client.Output();
    std::string error = client.Run(block);
    return error.empty() ? client.Output() : error;
}

// VZ_RG_HOLDER's tables: rg_role is granted to a role VZ_RG_OWNER holds,
// rg_direct to VZ_RG_OWNER itself.
class RoleGrants : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        System().Run("DROP ROLE vz_rg_readers");
        ASSERT_EQ(System().Run("CREATE ROLE vz_rg_readers").error.code, 0);
        holder_ = new plsqltest::Client("VZ_RG_HOLDER");
        owner_ = new plsqltest::Client("VZ_RG_OWNER");
        ASSERT_TRUE(holder_->ok() && owner_->ok());
        for (const char* sql : {
                 "CREATE TABLE rg_role (n NUMBER)",
                 "INSERT INTO rg_role VALUES (1)",
                 "INSERT INTO rg_role VALUES (2)",
                 "CREATE TABLE rg_direct (n NUMBER)",
                 "INSERT INTO rg_direct VALUES (7)",
                 "COMMIT",
                 "GRANT SELECT, INSERT ON rg_role TO vz_rg_readers",
                 "GRANT SELECT ON rg_direct TO vz_rg_owner",
             })
            ASSERT_EQ(holder_->Run(sql), "") << sql;
        ASSERT_EQ(System().Run("GRANT vz_rg_readers TO vz_rg_owner").error.code, 0);
        // A login made after the grant holds the role.
        delete owner_;
        owner_ = new plsqltest::Client("VZ_RG_OWNER", plsqltest::Client::kExisting);
        ASSERT_TRUE(owner_->ok());
    }
    static void TearDownTestSuite()
    {
        delete owner_;
        delete holder_;
        System().Run("DROP ROLE vz_rg_readers");
    }
    static inline plsqltest::Client* holder_ = nullptr;
    static inline plsqltest::Client* owner_ = nullptr;
};

// SQL and anonymous blocks run with the session's roles.
TEST_F(RoleGrants, SqlAndAnonymousBlocksUseTheRole)
{
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM vz_rg_holder.rg_role"), "2");
    EXPECT_EQ(RunBlock(*owner_, "DECLARE c NUMBER; BEGIN SELECT COUNT(*) INTO c FROM vz_rg_holder.rg_role;\n"
                                "  DBMS_OUTPUT.PUT_LINE(c); END;"),
              "2");
}

// A stored unit's SQL does not see what only the role grants: the unit
// compiles with errors. Direct grants count.
TEST_F(RoleGrants, DefinersRightsUnitsCompileWithDirectGrantsOnly)
{
    ASSERT_EQ(owner_->Run("CREATE TABLE rg_src (n NUMBER)"), "");
    plsqltest::CompileAndExpect(
        *owner_,
        {
            {"RG_COUNT", "FUNCTION",
             "CREATE OR REPLACE FUNCTION rg_count RETURN NUMBER IS\n"
             "  c NUMBER;\n"
             "BEGIN\n"
             "  SELECT COUNT(*) INTO c FROM vz_rg_holder.rg_role;\n"
             "  RETURN c;\n"
             "END;",
             // judgment: the error stands at the table's own name (as
             // SQL*Plus marks ORA-00942), the statement's at its first word.
             "4/3 PL/SQL: SQL Statement ignored|4/44 PL/SQL: ORA-00942: table or view does not exist"},
            {"RG_ADD", "PROCEDURE",
             "CREATE OR REPLACE PROCEDURE rg_add IS\n"
             "BEGIN\n"
             "  INSERT INTO vz_rg_holder.rg_role VALUES (3);\n"
             "END;",
             "3/3 PL/SQL: SQL Statement ignored|3/28 PL/SQL: ORA-00942: table or view does not exist"},
            // A trigger always runs with its owner's rights; its lines
            // count from its block.
            {"RG_COPY", "TRIGGER",
             "CREATE OR REPLACE TRIGGER rg_copy AFTER INSERT ON rg_src FOR EACH ROW\n"
             "BEGIN\n"
             "  INSERT INTO vz_rg_holder.rg_role VALUES (:NEW.n);\n"
             "END;",
             "2/3 PL/SQL: SQL Statement ignored|2/28 PL/SQL: ORA-00942: table or view does not exist"},
            {"RG_DIRECT", "FUNCTION",
             "CREATE OR REPLACE FUNCTION rg_direct RETURN NUMBER IS\n"
             "  c NUMBER;\n"
             "BEGIN\n"
             "  SELECT MAX(n) INTO c FROM vz_rg_holder.rg_direct;\n"
             "  RETURN c;\n"
             "END;",
             ""},
        },
        [](const std::string& name, const std::string& type) { return plsqltest::UnitErrors(*owner_, name, type); });
    EXPECT_EQ(owner_->Rows("SELECT rg_direct FROM dual"), "7");
    EXPECT_EQ(owner_->Rows("SELECT status FROM user_objects WHERE object_name = 'RG_COUNT'"), "INVALID");
}

// What the unit's text does not name the compile cannot see: the statement
// fails when it runs, as Oracle's does, whoever called the unit.
TEST_F(RoleGrants, DynamicSqlOfADefinersRightsUnitFailsWithoutADirectGrant)
{
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE PROCEDURE rg_dynamic(t VARCHAR2) IS\n"
                          "  c NUMBER;\n"
                          "BEGIN\n"
                          "  EXECUTE IMMEDIATE 'SELECT COUNT(*) FROM vz_rg_holder.' || t INTO c;\n"
                          "  DBMS_OUTPUT.PUT_LINE(t || ' ' || c);\n"
                          "END;"),
              "");
    EXPECT_EQ(RunBlock(*owner_, "BEGIN rg_dynamic('rg_direct'); END;"), "rg_direct 1");
    std::string error = RunBlock(*owner_, "BEGIN rg_dynamic('rg_role'); END;");
    EXPECT_EQ(error.rfind("ORA-00942: table or view does not exist\nORA-06512: at \"VZ_RG_OWNER.RG_DYNAMIC\", line 4", 0),
              0u)
        << error;
    EXPECT_EQ(RunBlock(*owner_, "BEGIN rg_dynamic('rg_role'); EXCEPTION WHEN OTHERS THEN\n"
                                "  DBMS_OUTPUT.PUT_LINE(SQLCODE); END;"),
              "-942");
    // The session's roles are back once the unit has ended.
    EXPECT_EQ(owner_->Rows("SELECT COUNT(*) FROM vz_rg_holder.rg_role"), "2");
    EXPECT_EQ(RunBlock(*owner_, "BEGIN EXECUTE IMMEDIATE 'INSERT INTO vz_rg_holder.rg_role VALUES (9)'; ROLLBACK;\n"
                                "  DBMS_OUTPUT.PUT_LINE('inserted'); END;"),
              "inserted");
}

// SYSTEM holds SELECT ANY TABLE itself, not through DBA: its units read
// other users' tables.
TEST(SystemUnits, ReadOtherUsersTables)
{
    sbtest::Session& system = System();
    ASSERT_EQ(system.Run("CREATE OR REPLACE FUNCTION vz_rg_emp_count RETURN NUMBER IS c NUMBER; BEGIN\n"
                         "  SELECT COUNT(*) INTO c FROM scott.emp; RETURN c; END;")
                  .error.code,
              0);
    EXPECT_EQ(system.Rows("SELECT status FROM user_objects WHERE object_name = 'VZ_RG_EMP_COUNT'"), "VALID");
    EXPECT_EQ(system.Rows("SELECT vz_rg_emp_count() FROM dual"), system.Rows("SELECT COUNT(*) FROM scott.emp"));
    system.Run("DROP FUNCTION vz_rg_emp_count");
}

// The owner's units and a caller's of the same names.
class InvokerCalls : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        owner_ = new plsqltest::Client("VZ_IRC_OWNER");
        caller_ = new plsqltest::Client("VZ_IRC_CALLER");
        ASSERT_TRUE(owner_->ok() && caller_->ok());
        for (plsqltest::Client* c : {owner_, caller_}) {
            const std::string who = c == owner_ ? "owner" : "caller";
            for (const std::string& sql : {
                     std::string("CREATE TABLE irc_t (who VARCHAR2(10))"),
                     "INSERT INTO irc_t VALUES ('" + who + "')",
                     std::string("COMMIT"),
                     "CREATE OR REPLACE PROCEDURE irc_hello IS BEGIN DBMS_OUTPUT.PUT_LINE('" + who +
                         " hello'); END;",
                     "CREATE OR REPLACE FUNCTION irc_who RETURN VARCHAR2 IS BEGIN RETURN '" + who + "'; END;",
                     std::string("CREATE OR REPLACE PACKAGE irc_pkg IS FUNCTION who RETURN VARCHAR2; "
                                 "PROCEDURE say(p VARCHAR2); END;"),
                     "CREATE OR REPLACE PACKAGE BODY irc_pkg IS FUNCTION who RETURN VARCHAR2 IS BEGIN RETURN '" + who +
                         "'; END; PROCEDURE say(p VARCHAR2) IS BEGIN DBMS_OUTPUT.PUT_LINE('" + who +
                         " says ' || p); END; END;",
                     "CREATE OR REPLACE PACKAGE irc_state IS n NUMBER := " + std::string(c == owner_ ? "100" : "5") +
                         "; END;",
                 })
                ASSERT_EQ(c->Run(sql), "") << who << ": " << sql;
        }
        // judgment: the caller is granted the owner's units the invoker's
        // rights units call (Oracle checks those calls with the owner's
        // rights when it compiles them; the sandbox when they run).
        for (const char* unit : {"irc_hello", "irc_who", "irc_pkg", "irc_state"})
            ASSERT_EQ(owner_->Run(std::string("GRANT EXECUTE ON ") + unit + " TO vz_irc_caller"), "") << unit;
    }
    static void TearDownTestSuite()
    {
        delete caller_;
        delete owner_;
    }
    static inline plsqltest::Client* owner_ = nullptr;
    static inline plsqltest::Client* caller_ = nullptr;
};

TEST_F(InvokerCalls, PlsqlCallsAreTheOwnersAndSqlNamesTheCallers)
{
    for (const char* sql : {
             "CREATE OR REPLACE PROCEDURE irc_ir AUTHID CURRENT_USER IS\n"
             "  v VARCHAR2(20);\n"
             "BEGIN\n"
             "  irc_hello;\n"
             "  irc_pkg.say(irc_who);\n"
             "  v := irc_pkg.who || ' ' || irc_who();\n"
             "  DBMS_OUTPUT.PUT_LINE(v);\n"
             "  SELECT who INTO v FROM irc_t;\n"
             "  DBMS_OUTPUT.PUT_LINE('table ' || v);\n"
             "  SELECT irc_who INTO v FROM dual;\n"
             "  DBMS_OUTPUT.PUT_LINE('sql ' || v);\n"
             "END;",
             "CREATE OR REPLACE PACKAGE irc_ir_pkg AUTHID CURRENT_USER IS PROCEDURE run; END;",
             "CREATE OR REPLACE PACKAGE BODY irc_ir_pkg IS\n"
             "  PROCEDURE run IS v VARCHAR2(20); BEGIN\n"
             "    IF irc_who = 'owner' THEN irc_hello; END IF;\n"
             "    SELECT who INTO v FROM irc_t;\n"
             "    DBMS_OUTPUT.PUT_LINE(irc_pkg.who || ' ' || v);\n"
             "  END;\n"
             "END;",
             "CREATE OR REPLACE PROCEDURE irc_ir_state AUTHID CURRENT_USER IS BEGIN\n"
             "  irc_state.n := irc_state.n + 1;\n"
             "  DBMS_OUTPUT.PUT_LINE(irc_state.n);\n"
             "END;",
             "GRANT EXECUTE ON irc_ir_state TO vz_irc_caller",
             "GRANT EXECUTE ON irc_ir TO vz_irc_caller",
             "GRANT EXECUTE ON irc_ir_pkg TO vz_irc_caller",
         })
        ASSERT_EQ(owner_->Run(sql), "") << sql;
    // Run by its owner, every name is the owner's.
    EXPECT_EQ(RunBlock(*owner_, "BEGIN irc_ir; irc_ir_pkg.run; END;"),
              "owner hello|owner says owner|owner owner|table owner|sql owner|owner hello|owner owner");
    // Run by the caller, only the SQL statements' names are the caller's.
    EXPECT_EQ(RunBlock(*caller_, "BEGIN vz_irc_owner.irc_ir; vz_irc_owner.irc_ir_pkg.run; END;"),
              "owner hello|owner says owner|owner owner|table caller|sql caller|owner hello|owner caller");
    // A package's state it sets is the owner's package's.
    EXPECT_EQ(RunBlock(*caller_, "BEGIN vz_irc_owner.irc_ir_state; vz_irc_owner.irc_ir_state; END;"), "101|102");
    EXPECT_EQ(RunBlock(*caller_, "BEGIN DBMS_OUTPUT.PUT_LINE(irc_state.n); END;"), "5");
    // The caller's own units are still its own afterwards.
    EXPECT_EQ(RunBlock(*caller_, "BEGIN irc_hello; DBMS_OUTPUT.PUT_LINE(irc_who || ' ' || irc_pkg.who); END;"),
              "caller hello|caller caller");
}

}  // namespace
