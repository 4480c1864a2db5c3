// Everyday PL/SQL typed into the line-mode client, checked against what
// Oracle's command-line client prints: bind variables of VARIABLE read and
// set by blocks and EXECUTE and shown by PRINT, the line and star above
// "ERROR at line n:" for blocks that fail to run or to compile, and numbers
// wider than NUMWIDTH rounded to fit.
#include "script_fixture.h"

namespace {

const char* const kUser = "VZ_SQLPLUS_REHEARSAL";
const char* const kPassword = "pw_rehearsal";

class PlsqlRehearsal : public linetest::ScriptFixture {
protected:
    PlsqlRehearsal() : ScriptFixture(kUser, kPassword) {}
    static void SetUpTestSuite() { ASSERT_EQ(sandbox::test::RecreateUser(kUser, kPassword), ""); }
};

TEST_F(PlsqlRehearsal, BindVariablesLiveAcrossStatementsAndPrint)
{
    Expect({
        // Declared, a variable is NULL: PRINT shows its heading over a blank row.
        {"VARIABLE g_total NUMBER\nPRINT g_total\n", {"\n   G_TOTAL\n----------\n\n"}},
        {"BEGIN\n  SELECT 1200 + 25, 'KING' INTO :g_total, :g_name FROM dual;\nEND;\n/\n",
         {"SP2-0552: Bind variable \"G_NAME\" not declared."}},
        {"VARIABLE g_name VARCHAR2(20)\n"
         "BEGIN\n  SELECT 1200 + 25, 'KING' INTO :g_total, :g_name FROM dual;\nEND;\n/\n"
         "PRINT g_total g_name\n",
         {"PL/SQL procedure successfully completed.",
          "\n   G_TOTAL\n----------\n      1225\n", "\nG_NAME\n--------------------\nKING\n"}},
        // EXECUTE reads and sets them too; a query takes one as a value.
        {"VARIABLE n NUMBER\nEXEC :n := 5\nEXEC :n := :n * 2 + 1\nPRINT :n\n", {"\n         N\n----------\n        11\n"}},
        {"SELECT COUNT(*) AS hits FROM dual WHERE :n = 11;\n", {"      HITS\n----------\n         1\n"}},
        {"VARIABLE n\n", {"variable   N\ndatatype   NUMBER\n"}},
        {"EXEC :nobody := 1\n", {"SP2-0552: Bind variable \"NOBODY\" not declared."}},
        // A REFCURSOR's rows print once; the cursor is closed after.
        {"VARIABLE rc REFCURSOR\n"
         "BEGIN\n  OPEN :rc FOR SELECT LEVEL AS n, 'row ' || LEVEL AS label FROM dual CONNECT BY LEVEL <= 2;\nEND;\n/\n"
         "PRINT rc\nPRINT rc\n",
         {"PL/SQL procedure successfully completed.", "\n         N LABEL", "         1 row 1\n         2 row 2\n",
          "ORA-24338: statement handle not executed", "SP2-0625: Error printing variable \"RC\""}},
    });
}

TEST_F(PlsqlRehearsal, ErrorsShowTheirLineAndAStar)
{
    Expect({
        // A block that fails while it runs: its first line, the star at its start.
        {"DECLARE\n  v NUMBER;\nBEGIN\n  SELECT 1 INTO v FROM dual WHERE 1 = 0;\nEND;\n/\n",
         {"DECLARE\n*\nERROR at line 1:\nORA-01403: no data found\nORA-06512: at line 4\n"}},
        // EXECUTE shows its call with a blank line under it.
        // judgment: the blank line is how the client shows EXECUTE's one-line block.
        {"EXEC raise_application_error(-20001, 'stop')\n",
         {"BEGIN raise_application_error(-20001, 'stop'); END;\n\n*\nERROR at line 1:\nORA-20001: stop\n"}},
        {"EXEC no_such_proc\n",
         {"BEGIN no_such_proc; END;\n\n      *\nERROR at line 1:\nORA-06550: line 1, column 7:\n"
          "PLS-00201: identifier 'NO_SUCH_PROC' must be declared\n"}},
        // A block that does not compile: the line and column of its first error.
        {"BEGIN\n  x := 1;\nEND;\n/\n",
         {"  x := 1;\n  *\nERROR at line 2:\nORA-06550: line 2, column 3:\nPLS-00201: identifier 'X' must be declared\n"}},
    });
}

TEST_F(PlsqlRehearsal, NumbersFitTheirColumnAndHeadingsStayWhole)
{
    Expect({
        {"SELECT 10/3 AS a, 2/3 AS b, 123456789012 AS c FROM dual;\n",
         {"         A          B          C\n", "3.33333333 .666666667 1.2346E+11\n"}},
        {"CREATE OR REPLACE PACKAGE counter_pkg IS\n  FUNCTION current_value RETURN NUMBER;\nEND;\n/\n"
         "CREATE OR REPLACE PACKAGE BODY counter_pkg IS\n  FUNCTION current_value RETURN NUMBER IS\n"
         "  BEGIN\n    RETURN 106;\n  END;\nEND;\n/\n"
         "SELECT counter_pkg.current_value FROM dual;\n",
         {"Package body created.", "COUNTER_PKG.CURRENT_VALUE\n-------------------------\n                      106\n"}},
    });
}

}  // namespace
