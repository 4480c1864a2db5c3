// SHOW ERRORS after a CREATE that names the unit's owner: the line client
// lists that user's errors for the unit, as Oracle's command-line client
// does, rather than "No errors." from the session user's own.
#include "script_fixture.h"

namespace {

const char* const kUser = "VZ_SQLPLUS_OWNER_UNITS";
const char* const kPassword = "pw_owner_units";

class LineOwnerUnits : public linetest::ScriptFixture {
protected:
    LineOwnerUnits() : ScriptFixture("SYSTEM", "") {}
    static void SetUpTestSuite() { ASSERT_EQ(sandbox::test::RecreateUser(kUser, kPassword), ""); }
    void SetUp() override
    {
        password_ = sandbox::test::SystemPassword();
        ScriptFixture::SetUp();
    }
};

TEST_F(LineOwnerUnits, ShowErrorsReadsTheNamedOwnersUnit)
{
    const std::string errors =
        "LINE/COL ERROR\n-------- -----------------------------------------------------------------\n"
        "2/3      PL/SQL: Statement ignored\n2/3      PLS-00201: identifier 'X' must be declared\n";
    // judgment: the heading names the unit as the CREATE wrote it, owner first.
    Expect({
        {"CREATE OR REPLACE PROCEDURE vz_sqlplus_owner_units.broken IS BEGIN\n  x := 1;\nEND;\n/\nSHOW ERRORS\n",
         {"Warning: Procedure created with compilation errors.",
          "Errors for PROCEDURE VZ_SQLPLUS_OWNER_UNITS.BROKEN:\n\n" + errors}},
        {"SHOW ERRORS PROCEDURE vz_sqlplus_owner_units.broken\n",
         {"Errors for PROCEDURE VZ_SQLPLUS_OWNER_UNITS.BROKEN:\n\n" + errors}},
        // SYSTEM has no unit of that name: its own errors are none.
        {"SHOW ERRORS PROCEDURE broken\n", {"No errors."}},
        {"CREATE OR REPLACE PROCEDURE \"VZ_SQLPLUS_OWNER_UNITS\".\"BROKEN\" IS BEGIN\n  NULL;\nEND;\n/\nSHOW ERRORS\n",
         {"Procedure created.", "No errors."}},
    });
}

}  // namespace
