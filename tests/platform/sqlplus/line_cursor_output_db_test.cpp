// What a report script shows in the line-mode client, checked against
// Oracle's command-line client: a query of a function returning
// SYS_REFCURSOR prints the cursor's rows under "CURSOR STATEMENT : n", and
// DBMS_OUTPUT lines wider than LINESIZE are fitted to it as SET
// SERVEROUTPUT's FORMAT says.
#include "script_fixture.h"

namespace {

const char* const kUser = "VZ_SQLPLUS_CURSOR_OUTPUT";
const char* const kPassword = "pw_cursor_output";

class LineCursorOutput : public linetest::ScriptFixture {
protected:
    LineCursorOutput() : ScriptFixture(kUser, kPassword) {}
    static void SetUpTestSuite() { ASSERT_EQ(sandbox::test::RecreateUser(kUser, kPassword), ""); }
};

TEST_F(LineCursorOutput, ARefCursorColumnShowsTheCursorsRows)
{
    Expect({
        {"CREATE TABLE staff (name VARCHAR2(10), dept NUMBER);\n"
         "INSERT INTO staff VALUES ('CLARK', 10);\nINSERT INTO staff VALUES ('KING', 10);\n"
         "INSERT INTO staff VALUES ('SMITH', 20);\n"
         "CREATE OR REPLACE FUNCTION staff_of(p_dept NUMBER) RETURN SYS_REFCURSOR IS\n"
         "  c SYS_REFCURSOR;\nBEGIN\n"
         "  OPEN c FOR SELECT name FROM staff WHERE dept = p_dept ORDER BY name;\n"
         "  RETURN c;\nEND;\n/\n",
         {"Function created."}},
        // judgment: the column is 20 places, the width of its label.
        {"SELECT staff_of(10) AS team FROM dual;\n",
         {"\nTEAM\n--------------------\nCURSOR STATEMENT : 1\n\nCURSOR STATEMENT : 1\n\n"
          "NAME\n----------\nCLARK\nKING\n\n"}},
        {"SELECT 30 AS dept, staff_of(30) AS team FROM dual;\n",
         {"      DEPT TEAM\n---------- --------------------\n        30 CURSOR STATEMENT : 2\n\n"
          "CURSOR STATEMENT : 2\n\nno rows selected\n"}},
        // Each row stands under its own heading with its cursor's rows.
        {"SELECT d AS dept, staff_of(d) AS team FROM (SELECT 10 AS d FROM dual UNION ALL SELECT 20 FROM dual) "
         "ORDER BY d;\n",
         {"      DEPT TEAM\n---------- --------------------\n        10 CURSOR STATEMENT : 2\n", "CLARK\nKING\n",
          "      DEPT TEAM\n---------- --------------------\n        20 CURSOR STATEMENT : 2\n", "SMITH\n"}},
    });
    EXPECT_EQ(Script("SELECT staff_of(10) AS team FROM dual;\n").find("portal"), std::string::npos);
}

TEST_F(LineCursorOutput, ServerOutputIsFittedToTheLineSize)
{
    const char* block = "BEGIN\n  DBMS_OUTPUT.PUT_LINE('  The quick brown fox jumps over the lazy dog');\nEND;\n/\n";
    const std::string sentence = "  The quick brown fox jumps over the lazy dog";
    Expect({
        {std::string("SET LINESIZE 20\nSET SERVEROUTPUT ON\n").append(block).c_str(),
         {"The quick brown fox\njumps over the lazy\ndog\n\nPL/SQL procedure successfully completed."}},
        {std::string("SET SERVEROUTPUT ON FORMAT WRAPPED\n").append(block).c_str(),
         {"  The quick brown fo\nx jumps over the laz\ny dog\n\nPL/SQL procedure"}},
        {std::string("SET SERVEROUTPUT ON FORMAT TRUNCATED\n").append(block).c_str(),
         {"  The quick brown fo\n\nPL/SQL procedure"}},
        {std::string("SET LINESIZE 80\n").append(block).c_str(), {sentence + "\n\nPL/SQL procedure"}},
        {"SET LINESIZE 0\n", {"SP2-0267: linesize option 0 out of range (1 through 32767)"}},
        {"SET LINESIZE wide\n", {"SP2-0268: linesize option not a valid number"}},
    });
}

}  // namespace
