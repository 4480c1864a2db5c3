// Server output in the line-mode client as Oracle's command-line client
// shows it: what a query's function puts with DBMS_OUTPUT follows the
// query's rows (not the next statement), and a line holding line breaks
// (an error backtrace) is shown as the lines it holds.
#include "script_fixture.h"

namespace {

const char* const kUser = "VZ_SQLPLUS_REHEARSAL_C";
const char* const kPassword = "pw_rehearsal_c";

class LineRehearsalC : public linetest::ScriptFixture {
protected:
    LineRehearsalC() : ScriptFixture(kUser, kPassword) {}
    static void SetUpTestSuite() { ASSERT_EQ(sandbox::test::RecreateUser(kUser, kPassword), ""); }
};

TEST_F(LineRehearsalC, ServerOutputOfQueriesAndBacktraces)
{
    Expect({
        {"SET SERVEROUTPUT ON\n"
         "CREATE OR REPLACE FUNCTION say (p NUMBER) RETURN NUMBER IS\nBEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE('said ' || p);\n  RETURN 100 / p;\nEND;\n/\n"
         "SELECT say(4) AS r FROM dual;\n"
         "SELECT 1 AS next_one FROM dual;\n",
         {"         R\n----------\n        25\n\nsaid 4\n", "  NEXT_ONE\n"}},
        {"SET SERVEROUTPUT ON\n"
         "BEGIN\n  IF say(0) > 0 THEN NULL; END IF;\n"
         "EXCEPTION\n  WHEN ZERO_DIVIDE THEN\n    DBMS_OUTPUT.PUT_LINE(DBMS_UTILITY.FORMAT_ERROR_BACKTRACE);\nEND;\n/\n",
         {"said 0\nORA-06512: at \"VZ_SQLPLUS_REHEARSAL_C.SAY\", line 4\nORA-06512: at line 2\n\n",
          "PL/SQL procedure successfully completed."}},
    });
}

}  // namespace
