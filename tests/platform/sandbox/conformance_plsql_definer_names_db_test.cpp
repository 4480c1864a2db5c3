// Whose objects a stored unit's names mean when another user runs it.
// Oracle's PL/SQL language reference: a definer's rights unit (the default,
// AUTHID DEFINER) resolves every name in it in its owner's schema; an
// invoker's rights unit (AUTHID CURRENT_USER) resolves the names of its SQL
// statements in the invoker's schema.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

// The owner's objects, and a caller holding objects of the same names.
class DefinerNames : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        owner_ = new plsqltest::Client("VZ_DEF_OWNER");
        caller_ = new plsqltest::Client("VZ_DEF_CALLER");
        ASSERT_TRUE(owner_->ok() && caller_->ok());
        for (plsqltest::Client* c : {owner_, caller_}) {
            const std::string who = c == owner_ ? "owner" : "caller";
            for (const std::string& sql : {
                     std::string("CREATE TABLE d_t (n NUMBER, who VARCHAR2(10))"),
                     "INSERT INTO d_t VALUES (1, '" + who + "')",
                     std::string("COMMIT"),
                     std::string("CREATE SEQUENCE d_seq START WITH ") + (c == owner_ ? "100" : "5"),
                     "CREATE OR REPLACE PROCEDURE d_hello(n NUMBER) IS BEGIN "
                     "DBMS_OUTPUT.PUT_LINE('" + who + " hello ' || n); END;",
                     "CREATE OR REPLACE FUNCTION d_who RETURN VARCHAR2 IS BEGIN RETURN '" + who + "'; END;",
                     std::string("CREATE OR REPLACE PACKAGE d_pkg IS FUNCTION who RETURN VARCHAR2; END;"),
                     "CREATE OR REPLACE PACKAGE BODY d_pkg IS FUNCTION who RETURN VARCHAR2 IS BEGIN RETURN '" + who +
                         "'; END; END;",
                 })
                ASSERT_EQ(c->Run(sql), "") << who << ": " << sql;
        }
    }
    static void TearDownTestSuite()
    {
        delete caller_;
        delete owner_;
    }
    static inline plsqltest::Client* owner_ = nullptr;
    static inline plsqltest::Client* caller_ = nullptr;
};

// Runs `block` as the caller and returns its error text, or its output.
std::string RunAsCaller(plsqltest::Client& caller, const std::string& block)
{
    caller.Output();
    std::string error = caller.Run(block);
    return error.empty() ? caller.Output() : error;
}

TEST_F(DefinerNames, InvokersRightsSqlReadsTheCallersTables)
{
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE PROCEDURE d_ir AUTHID CURRENT_USER IS v VARCHAR2(10); BEGIN "
                          "SELECT who INTO v FROM d_t WHERE n = 1; DBMS_OUTPUT.PUT_LINE('ir ' || v); END;"),
              "");
    ASSERT_EQ(owner_->Run("GRANT EXECUTE ON d_ir TO vz_def_caller"), "");
    EXPECT_EQ(RunAsCaller(*caller_, "BEGIN vz_def_owner.d_ir; END;"), "ir caller");
}

TEST_F(DefinerNames, DefinersRightsUnitsResolvePlainNamesInTheOwnersSchema)
{
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE PROCEDURE d_plain IS\n"
                          "  v VARCHAR2(30);\n"
                          "  c NUMBER;\n"
                          "  CURSOR cur IS SELECT who FROM d_t WHERE n = 1;\n"
                          "BEGIN\n"
                          "  d_hello(2);\n"
                          "  DBMS_OUTPUT.PUT_LINE(d_who || ' ' || d_pkg.who);\n"
                          "  SELECT who INTO v FROM d_t WHERE n = 1;\n"
                          "  FOR r IN cur LOOP v := v || ' ' || r.who; END LOOP;\n"
                          "  INSERT INTO d_t VALUES (2, 'added');\n"
                          "  SELECT COUNT(*) INTO c FROM d_t;\n"
                          "  DBMS_OUTPUT.PUT_LINE(v || ' ' || c);\n"
                          "  SELECT d_seq.NEXTVAL INTO c FROM dual;\n"
                          "  DBMS_OUTPUT.PUT_LINE(c);\n"
                          "  DELETE FROM d_t WHERE n = 2;\n"
                          "END;"),
              "");
    // EXECUTE on the unit is all the caller needs: it runs with the owner's
    // rights.
    ASSERT_EQ(owner_->Run("GRANT EXECUTE ON d_plain TO vz_def_caller"), "");
    EXPECT_EQ(RunAsCaller(*caller_, "BEGIN vz_def_owner.d_plain; END;"),
              "owner hello 2|owner owner|owner owner 2|100");
    // The caller's own objects were not touched.
    EXPECT_EQ(caller_->Rows("SELECT COUNT(*) FROM d_t"), "1");
    EXPECT_EQ(caller_->Rows("SELECT d_seq.NEXTVAL FROM dual"), "5");
}

// What the caller sees once a call of the owner's has ended, however it
// ended: its own objects by their plain names, its own identity, and no
// right on the owner's table it was never granted.
void ExpectCallerAsBefore(plsqltest::Client& caller, const std::string& after)
{
    EXPECT_EQ(caller.Rows("SELECT who FROM d_t WHERE n = 1"), "caller") << after;
    EXPECT_EQ(caller.Rows("SELECT USER FROM dual"), "VZ_DEF_CALLER") << after;
    EXPECT_EQ(caller.Rows("SELECT d_who FROM dual"), "caller") << after;
    // judgment: Oracle says ORA-00942 for a table the user may not read.
    EXPECT_EQ(caller.Rows("SELECT COUNT(*) FROM vz_def_owner.d_secret").rfind("ORA-00942", 0), 0u) << after;
}

class DefinerRights : public DefinerNames {
protected:
    static void SetUpTestSuite()
    {
        DefinerNames::SetUpTestSuite();
        for (const char* sql : {
                 "CREATE TABLE d_secret (n NUMBER)",
                 "INSERT INTO d_secret VALUES (42)",
                 "CREATE TABLE d_log (msg VARCHAR2(80))",
                 "COMMIT",
                 "CREATE OR REPLACE PROCEDURE d_peek IS v NUMBER; BEGIN "
                 "SELECT n INTO v FROM d_secret; DBMS_OUTPUT.PUT_LINE('secret ' || v || ' ' || d_who); END;",
                 "CREATE OR REPLACE PROCEDURE d_fail IS v NUMBER; BEGIN SELECT n INTO v FROM d_secret;\n"
                 "  RAISE_APPLICATION_ERROR(-20002, 'failed in ' || d_who || ' ' || v); END;",
                 "CREATE OR REPLACE PROCEDURE d_commit(p NUMBER, fail BOOLEAN) IS BEGIN\n"
                 "  INSERT INTO d_log VALUES ('commit ' || p);\n"
                 "  COMMIT;\n"
                 "  INSERT INTO d_log VALUES ('after ' || p);\n"
                 "  IF fail THEN RAISE_APPLICATION_ERROR(-20003, 'after commit in ' || d_who); END IF;\n"
                 "  DBMS_OUTPUT.PUT_LINE('committed in ' || d_who);\n"
                 "END;",
                 "CREATE OR REPLACE PROCEDURE d_rollback IS BEGIN\n"
                 "  INSERT INTO d_log VALUES ('rolled back');\n"
                 "  ROLLBACK;\n"
                 "  INSERT INTO d_log VALUES ('kept after rollback ' || d_who);\n"
                 "  COMMIT;\n"
                 "END;",
                 "CREATE OR REPLACE PACKAGE d_state IS FUNCTION next_n RETURN NUMBER; FUNCTION owner_rows RETURN NUMBER; END;",
                 "CREATE OR REPLACE PACKAGE BODY d_state IS calls NUMBER := 0;\n"
                 "  FUNCTION next_n RETURN NUMBER IS BEGIN calls := calls + 1; RETURN calls; END;\n"
                 "  FUNCTION owner_rows RETURN NUMBER IS c NUMBER; BEGIN\n"
                 "    SELECT COUNT(*) INTO c FROM d_t WHERE who = 'owner'; RETURN c; END;\n"
                 "END;",
                 "CREATE OR REPLACE FUNCTION d_secret_value RETURN NUMBER IS v NUMBER; BEGIN "
                 "SELECT n INTO v FROM d_secret; RETURN v; END;",
                 "CREATE OR REPLACE TRIGGER d_t_audit AFTER INSERT ON d_t FOR EACH ROW BEGIN\n"
                 "  INSERT INTO d_log VALUES ('row ' || :new.n || ' ' || d_who || ' ' || d_pkg.who || ' by ' || USER);\n"
                 "END;",
                 "GRANT INSERT ON d_t TO vz_def_caller",
                 "GRANT EXECUTE ON d_hello TO vz_def_caller",
             })
            ASSERT_EQ(owner_->Run(sql), "") << sql;
        for (const char* unit : {"d_peek", "d_fail", "d_commit", "d_rollback", "d_state", "d_secret_value"})
            ASSERT_EQ(owner_->Run(std::string("GRANT EXECUTE ON ") + unit + " TO vz_def_caller"), "") << unit;
        ASSERT_EQ(caller_->Run("CREATE TABLE d_log (msg VARCHAR2(80))"), "");
    }
};

// EXECUTE on the unit is all the caller needs: the unit reads what its
// owner may read, and the caller gains no right on it.
TEST_F(DefinerRights, CallsRunWithTheOwnersRightsAndLeaveNoneBehind)
{
    const plsqltest::BlockCase cases[] = {
        {"BEGIN vz_def_owner.d_peek; END;", "secret 42 owner"},
        {"BEGIN DBMS_OUTPUT.PUT_LINE(vz_def_owner.d_state.next_n() || ' ' || vz_def_owner.d_state.next_n() || ' ' ||\n"
         "  vz_def_owner.d_state.owner_rows()); END;",
         "1 2 1"},
        // The package's state is the session's, whoever's rights it ran with.
        {"BEGIN DBMS_OUTPUT.PUT_LINE(vz_def_owner.d_state.next_n()); END;", "3"},
        {"DECLARE v NUMBER; BEGIN v := vz_def_owner.d_secret_value; DBMS_OUTPUT.PUT_LINE(v); END;", "42"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunAsCaller(*caller_, c.block), c.output) << c.block;
        ExpectCallerAsBefore(*caller_, c.block);
    }
    // A function of the owner's called from the caller's SQL.
    EXPECT_EQ(caller_->Rows("SELECT vz_def_owner.d_secret_value() + n FROM d_t"), "43");
    EXPECT_EQ(caller_->Rows("SELECT vz_def_owner.d_state.owner_rows() FROM dual"), "1");
    ExpectCallerAsBefore(*caller_, "functions in SQL");
}

// Rights and names come back after an error, whether the caller handles it
// or it reaches the client, also when the unit committed before it failed.
TEST_F(DefinerRights, AnErrorInTheOwnersUnitRestoresTheCaller)
{
    EXPECT_EQ(RunAsCaller(*caller_, "BEGIN vz_def_owner.d_fail; EXCEPTION WHEN OTHERS THEN\n"
                                    "  DBMS_OUTPUT.PUT_LINE(SQLERRM || ' / ' || d_who); END;"),
              "ORA-20002: failed in owner 42 / caller");
    ExpectCallerAsBefore(*caller_, "handled");
    std::string error = RunAsCaller(*caller_, "BEGIN vz_def_owner.d_fail; END;");
    EXPECT_EQ(error.rfind("ORA-20002: failed in owner 42", 0), 0u) << error;
    // The unit is the owner's, whoever ran it.
    EXPECT_NE(error.find("\nORA-06512: at \"VZ_DEF_OWNER.D_FAIL\", line 2\n"), std::string::npos) << error;
    ExpectCallerAsBefore(*caller_, "unhandled");
    std::string backtrace = RunAsCaller(*caller_, "BEGIN vz_def_owner.d_fail; EXCEPTION WHEN OTHERS THEN\n"
                                                  "  DBMS_OUTPUT.PUT_LINE(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE); END;");
    EXPECT_EQ(backtrace.rfind("ORA-06512: at \"VZ_DEF_OWNER.D_FAIL\", line 2\n", 0), 0u) << backtrace;

    error = RunAsCaller(*caller_, "BEGIN vz_def_owner.d_commit(1, TRUE); END;");
    EXPECT_EQ(error.rfind("ORA-20003: after commit in owner", 0), 0u) << error;
    ExpectCallerAsBefore(*caller_, "failed after a commit");
    // The work before the COMMIT stays, the work after it does not.
    EXPECT_EQ(owner_->Rows("SELECT msg FROM d_log WHERE msg LIKE '% 1' ORDER BY msg"), "commit 1");
    // ... and a later error of the caller's own does not bring the owner back.
    EXPECT_NE(caller_->Run("INSERT INTO d_t VALUES ('x', 'y')"), "");
    ExpectCallerAsBefore(*caller_, "the caller's own error after the call");
}

// COMMIT and ROLLBACK inside the owner's unit end the transaction, as in
// Oracle, and the unit goes on with its owner's rights and names.
TEST_F(DefinerRights, TransactionControlInTheOwnersUnit)
{
    EXPECT_EQ(RunAsCaller(*caller_, "BEGIN vz_def_owner.d_commit(2, FALSE); END;"), "committed in owner");
    ExpectCallerAsBefore(*caller_, "commit");
    EXPECT_EQ(RunAsCaller(*caller_, "BEGIN vz_def_owner.d_rollback; END;"), "");
    ExpectCallerAsBefore(*caller_, "rollback");
    // 'after 2' was the caller's open work when d_rollback rolled back.
    EXPECT_EQ(owner_->Rows("SELECT msg FROM d_log WHERE msg LIKE 'commit 2' OR msg LIKE 'after 2' OR msg LIKE '%rollback%'"
                           " ORDER BY msg"),
              "commit 2|kept after rollback owner");
    EXPECT_EQ(caller_->Rows("SELECT COUNT(*) FROM d_log"), "0");
}

// A trigger runs with the rights of its owner, whoever's statement fires
// it; USER stays the user who is logged in.
TEST_F(DefinerRights, TriggersRunAsTheirOwner)
{
    EXPECT_EQ(caller_->Run("INSERT INTO vz_def_owner.d_t VALUES (7, 'by caller')"), "");
    EXPECT_EQ(caller_->Run("COMMIT"), "");
    EXPECT_EQ(owner_->Rows("SELECT msg FROM d_log WHERE msg LIKE 'row 7 %'"), "row 7 owner owner by VZ_DEF_CALLER");
    EXPECT_EQ(caller_->Rows("SELECT COUNT(*) FROM d_log"), "0");
    ExpectCallerAsBefore(*caller_, "trigger");
    EXPECT_EQ(owner_->Run("DELETE FROM d_t WHERE n = 7"), "");
    EXPECT_EQ(owner_->Run("COMMIT"), "");
}

// A -> B -> A: each unit finds its own owner's names.
TEST_F(DefinerRights, NestedCallsAcrossOwners)
{
    ASSERT_EQ(caller_->Run("CREATE OR REPLACE PROCEDURE d_relay IS BEGIN\n"
                           "  DBMS_OUTPUT.PUT_LINE('relay ' || d_who || ' ' || USER);\n"
                           "  vz_def_owner.d_hello(3);\n"
                           "END;"),
              "");
    ASSERT_EQ(caller_->Run("GRANT EXECUTE ON d_relay TO vz_def_owner"), "");
    ASSERT_EQ(owner_->Run("CREATE OR REPLACE PROCEDURE d_outer IS BEGIN\n"
                          "  DBMS_OUTPUT.PUT_LINE('outer ' || d_who);\n"
                          "  vz_def_caller.d_relay;\n"
                          "  DBMS_OUTPUT.PUT_LINE('back ' || d_who || ' ' || d_pkg.who);\n"
                          "END;"),
              "");
    ASSERT_EQ(owner_->Run("GRANT EXECUTE ON d_outer TO vz_def_caller"), "");
    EXPECT_EQ(RunAsCaller(*caller_, "BEGIN vz_def_owner.d_outer; END;"),
              "outer owner|relay caller VZ_DEF_CALLER|owner hello 3|back owner owner");
    ExpectCallerAsBefore(*caller_, "nested");
}

}  // namespace
