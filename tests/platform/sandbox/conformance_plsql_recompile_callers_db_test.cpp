// A caller whose callee (or table) changed is compiled again from its own
// source, as Oracle recompiles an INVALID dependant on its next use or on
// ALTER ... COMPILE: it follows the callee as it is now, and a caller that
// no longer fits keeps the new errors in USER_ERRORS and stays INVALID.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

class PlsqlRecompileCallers : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new plsqltest::Client("VZ_PLSQL_RECOMPILE_CALLERS");
        ASSERT_TRUE(client_->ok());
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static std::string Status(const std::string& name)
    {
        return client_->Rows("SELECT status FROM user_objects WHERE object_name = '" + name +
                             "' AND object_type <> 'PACKAGE BODY'");
    }
    static std::string Errors(const std::string& name)
    {
        return client_->Rows("SELECT line || '/' || position || ' ' || text FROM user_errors WHERE name = '" + name +
                             "' ORDER BY sequence");
    }
    static plsqltest::Client* client_;
};
plsqltest::Client* PlsqlRecompileCallers::client_ = nullptr;

struct CalleeChange {
    const char* what;
    std::vector<const char*> before;  // callee (and caller last, named by `caller`)
    const char* caller;
    const char* run_before;  // DBMS_OUTPUT of `BEGIN caller; END;` before the change
    std::vector<const char*> change;
    const char* run_after;  // output after the change ("" with `error` set)
    const char* error;      // the error of the call after the change, "" when it runs
};

// The next use compiles the caller anew: its status after that use and
// what it prints. Every caller is VALID after the change where Oracle's
// recompile accepts its unchanged source.
TEST_F(PlsqlRecompileCallers, CallerFollowsItsCalleeOnNextUse)
{
    const std::vector<CalleeChange> cases = {
        {"parameter VARCHAR2 becomes NUMBER",
         {"CREATE OR REPLACE PROCEDURE rc_q1(s VARCHAR2) IS BEGIN dbms_output.put_line('q:' || s); END;",
          "CREATE OR REPLACE PROCEDURE rc_p1 IS n NUMBER := 5; BEGIN rc_q1(n); END;"},
         "RC_P1", "q:5",
         {"CREATE OR REPLACE PROCEDURE rc_q1(s NUMBER) IS BEGIN dbms_output.put_line('q:' || (s + 1)); END;"},
         "q:6", ""},
        {"callee gains a parameter with a default",
         {"CREATE OR REPLACE PROCEDURE rc_q2(a NUMBER) IS BEGIN dbms_output.put_line(a); END;",
          "CREATE OR REPLACE PROCEDURE rc_p2 IS BEGIN rc_q2(1); END;"},
         "RC_P2", "1",
         {"CREATE OR REPLACE PROCEDURE rc_q2(a NUMBER, b NUMBER DEFAULT 10) IS BEGIN dbms_output.put_line(a + b); "
          "END;"},
         "11", ""},
        {"function result VARCHAR2 becomes NUMBER",
         {"CREATE OR REPLACE FUNCTION rc_f3 RETURN VARCHAR2 IS BEGIN RETURN '007'; END;",
          "CREATE OR REPLACE PROCEDURE rc_p3 IS BEGIN dbms_output.put_line(rc_f3 + 1); END;"},
         "RC_P3", "8",
         {"CREATE OR REPLACE FUNCTION rc_f3 RETURN NUMBER IS BEGIN RETURN 41; END;"}, "42", ""},
        {"package member's parameter VARCHAR2 becomes NUMBER",
         {"CREATE OR REPLACE PACKAGE rc_k4 AS PROCEDURE show(s VARCHAR2); END;",
          "CREATE OR REPLACE PACKAGE BODY rc_k4 AS PROCEDURE show(s VARCHAR2) IS BEGIN dbms_output.put_line('k:' "
          "|| s); END; END;",
          "CREATE OR REPLACE PROCEDURE rc_p4 IS n NUMBER := 2; BEGIN rc_k4.show(n); END;"},
         "RC_P4", "k:2",
         {"CREATE OR REPLACE PACKAGE rc_k4 AS PROCEDURE show(s NUMBER); END;",
          "CREATE OR REPLACE PACKAGE BODY rc_k4 AS PROCEDURE show(s NUMBER) IS BEGIN dbms_output.put_line('k:' || "
          "(s * 10)); END; END;"},
         "k:20", ""},
        // The caller's call no longer fits: the use fails with PLS-00905
        // (ORA-06550 at the block's call) and the recompile's PLS-00306
        // stays in USER_ERRORS (checked below).
        {"callee gains an OUT parameter",
         {"CREATE OR REPLACE PROCEDURE rc_q6(a NUMBER) IS BEGIN dbms_output.put_line(a); END;",
          "CREATE OR REPLACE PROCEDURE rc_p6 IS\nBEGIN\n  rc_q6(1);\nEND;"},
         "RC_P6", "1",
         {"CREATE OR REPLACE PROCEDURE rc_q6(a NUMBER, b OUT NUMBER) IS BEGIN b := a; END;"}, "",
         "PLS-00905: object VZ_PLSQL_RECOMPILE_CALLERS.RC_P6 is invalid"},
    };
    for (const CalleeChange& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* sql : c.before)
            ASSERT_EQ(client_->Run(sql), "") << sql;
        const std::string call = std::string("BEGIN ") + c.caller + "; END;";
        client_->Output();
        ASSERT_EQ(client_->Run(call), "");
        EXPECT_EQ(client_->Output(), c.run_before);
        for (const char* sql : c.change)
            ASSERT_EQ(client_->Run(sql), "") << sql;
        EXPECT_EQ(Status(c.caller), "INVALID");
        std::string got = client_->Run(call);
        if (*c.error) {
            EXPECT_NE(got.find(c.error), std::string::npos) << got;
            EXPECT_EQ(Status(c.caller), "INVALID");
        } else {
            EXPECT_EQ(got, "");
            EXPECT_EQ(client_->Output(), c.run_after);
            EXPECT_EQ(Status(c.caller), "VALID");
            EXPECT_EQ(Errors(c.caller), "");
        }
    }
    EXPECT_EQ(Errors("RC_P6"),
              "3/3 PL/SQL: Statement ignored|3/3 PLS-00306: wrong number or types of arguments in call to 'RC_Q6'");
}

// ALTER ... COMPILE compiles the caller anew as its next use does; a
// caller mended by changing the callee back compiles clean again.
TEST_F(PlsqlRecompileCallers, AlterCompileTranslatesTheCallerAnew)
{
    for (const char* sql : {
             "CREATE OR REPLACE FUNCTION rc_f7(s VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN 'f:' || s; END;",
             "CREATE OR REPLACE FUNCTION rc_g7 RETURN VARCHAR2 IS n NUMBER := 3; BEGIN RETURN rc_f7(n); END;",
             "CREATE OR REPLACE FUNCTION rc_f7(s NUMBER) RETURN VARCHAR2 IS BEGIN RETURN 'f:' || (s * 2); END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(Status("RC_G7"), "INVALID");
    ASSERT_EQ(client_->Run("ALTER FUNCTION rc_g7 COMPILE"), "");
    EXPECT_EQ(Status("RC_G7"), "VALID");
    EXPECT_EQ(client_->Rows("SELECT rc_g7 FROM dual"), "f:6");

    // A function that became a procedure: the caller's compile fails and
    // keeps its errors; the function back, it compiles clean.
    ASSERT_EQ(client_->Run("DROP FUNCTION rc_f7"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE rc_f7(s NUMBER) IS BEGIN NULL; END;"), "");
    // Compiled with errors: the statement itself succeeds, as in Oracle.
    EXPECT_EQ(client_->Run("ALTER FUNCTION rc_g7 COMPILE"), "");
    EXPECT_EQ(Status("RC_G7"), "INVALID");
    EXPECT_NE(Errors("RC_G7"), "");
    ASSERT_EQ(client_->Run("DROP PROCEDURE rc_f7"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION rc_f7(s VARCHAR2) RETURN VARCHAR2 IS BEGIN RETURN 'v:' || s; "
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("ALTER FUNCTION rc_g7 COMPILE"), "");
    EXPECT_EQ(Status("RC_G7"), "VALID");
    EXPECT_EQ(Errors("RC_G7"), "");
    EXPECT_EQ(client_->Rows("SELECT rc_g7 FROM dual"), "v:3");

    // A variable declared by a column's %TYPE takes the column's new type
    // (the table is empty: Oracle lets its scale shrink).
    for (const char* sql : {
             "CREATE TABLE rc_t9 (c NUMBER(5,2))",
             "CREATE OR REPLACE PROCEDURE rc_p9 IS v rc_t9.c%TYPE := 1.26; BEGIN dbms_output.put_line(v); END;",
             "ALTER TABLE rc_t9 MODIFY (c NUMBER(5))",
             "ALTER PROCEDURE rc_p9 COMPILE",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(Status("RC_P9"), "VALID");
    client_->Output();
    ASSERT_EQ(client_->Run("BEGIN rc_p9; END;"), "");
    EXPECT_EQ(client_->Output(), "1");
}

}  // namespace
