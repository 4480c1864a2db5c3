// DESCRIBE of a standalone procedure or function in the line-mode client, as
// Oracle's command-line client prints it: the unit's kind and name (a
// function with what it returns), then its arguments with their types, modes
// and whether they have a default.
#include "script_fixture.h"

namespace {

const char* const kUser = "VZ_SQLPLUS_DESCRIBE_UNITS";
const char* const kPassword = "pw_describe_units";

class LineDescribeUnits : public linetest::ScriptFixture {
protected:
    LineDescribeUnits() : ScriptFixture(kUser, kPassword) {}
    static void SetUpTestSuite() { ASSERT_EQ(sandbox::test::RecreateUser(kUser, kPassword), ""); }
};

// judgment: the heading repeats the name as typed.
TEST_F(LineDescribeUnits, ProceduresAndFunctionsListTheirArguments)
{
    Expect({
        {"CREATE OR REPLACE PROCEDURE du_proc(a NUMBER, b OUT VARCHAR2, c IN OUT DATE, d NUMBER := 1) IS\n"
         "BEGIN NULL; END;\n/\n"
         "DESCRIBE du_proc\n",
         {"PROCEDURE du_proc\n"
          " Argument Name                  Type                    In/Out Default?\n"
          " ------------------------------ ----------------------- ------ --------\n"
          " A                              NUMBER                  IN\n"
          " B                              VARCHAR2                OUT\n"
          " C                              DATE                    IN/OUT\n"
          " D                              NUMBER                  IN     DEFAULT\n"}},
        {"CREATE OR REPLACE FUNCTION du_fn(n NUMBER) RETURN VARCHAR2 IS BEGIN RETURN 'x'; END;\n/\n"
         "DESC du_fn\n",
         {"FUNCTION du_fn RETURNS VARCHAR2\n"
          " Argument Name                  Type                    In/Out Default?\n"
          " ------------------------------ ----------------------- ------ --------\n"
          " N                              NUMBER                  IN\n"}},
        {"CREATE OR REPLACE PROCEDURE du_none IS BEGIN NULL; END;\n/\nDESCRIBE du_none\n", {"PROCEDURE du_none\n"}},
        // Through a synonym: the unit it stands for.
        {"CREATE OR REPLACE SYNONYM du_syn FOR du_fn;\nDESCRIBE du_syn\n",
         {"FUNCTION du_syn RETURNS VARCHAR2\n", " N                              NUMBER                  IN\n"}},
        {"DESCRIBE du_nothing\n", {"ORA-04043: object du_nothing does not exist"}},
    });
}

}  // namespace
