// The line client running a block that calls a procedure that commits, where
// the block fails before that COMMIT: Oracle's statement-level rollback
// undoes the block's own work, and the rows the script inserted before it
// stay until the script commits or rolls back.
#include "script_fixture.h"

namespace {

const char* const kUser = "VZ_SQLPLUS_KEEPS_WORK";
const char* const kPassword = "pw_keeps_work";

class LineBlockFailureKeepsWork : public linetest::ScriptFixture {
protected:
    LineBlockFailureKeepsWork() : ScriptFixture(kUser, kPassword) {}
    static void SetUpTestSuite() { ASSERT_EQ(sandbox::test::RecreateUser(kUser, kPassword), ""); }
};

TEST_F(LineBlockFailureKeepsWork, TheScriptsRowsStayAfterTheFailedBlock)
{
    Script("CREATE TABLE lw (n NUMBER);\n"
           "CREATE OR REPLACE PROCEDURE lw_add(p_n NUMBER) IS\nBEGIN\n  INSERT INTO lw VALUES (p_n);\n"
           "  IF p_n > 1 THEN\n    RAISE_APPLICATION_ERROR(-20001, 'refused');\n  END IF;\n  COMMIT;\nEND;\n/\n");
    const std::string failed = "ORA-20001: refused\nORA-06512: at \"VZ_SQLPLUS_KEEPS_WORK.LW_ADD\", line 5\n"
                               "ORA-06512: at line 1\n";
    Expect({
        {"INSERT INTO lw VALUES (1);\nEXEC lw_add(2)\nSELECT COUNT(*) AS kept FROM lw;\nROLLBACK;\n"
         "SELECT COUNT(*) AS after_rollback FROM lw;\n",
         {"1 row created.", failed, "      KEPT\n----------\n         1\n", "Rollback complete.",
          "AFTER_ROLLBACK\n--------------\n             0\n"}},
        {"INSERT INTO lw VALUES (1);\nBEGIN\n  lw_add(2);\nEND;\n/\nCOMMIT;\nSELECT COUNT(*) AS committed FROM lw;\n",
         {"1 row created.", "ORA-20001: refused\n", "Commit complete.",
          " COMMITTED\n----------\n         1\n"}},
    });
}

}  // namespace
