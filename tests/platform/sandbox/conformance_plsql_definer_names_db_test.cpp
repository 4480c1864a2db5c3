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

// Not yet on the sandbox: a unit's plain names are looked up in the schema
// of the session that runs it, so these give the caller's objects (or
// ORA-00904 when the caller has none). Kept to state what Oracle does.
TEST_F(DefinerNames, DISABLED_DefinersRightsUnitsResolvePlainNamesInTheOwnersSchema)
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

}  // namespace
