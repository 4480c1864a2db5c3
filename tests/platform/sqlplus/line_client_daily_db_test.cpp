// What the line client prints for everyday blocks, as Oracle's command-line
// client prints it: DBMS_OUTPUT lines without their leading blanks under the
// default SET SERVEROUTPUT ON (FORMAT WORD_WRAPPED), with them under WRAPPED
// or TRUNCATED; a "/" alone ending a block inside a literal left open; a
// VARIABLE too short for what a block assigns to it; DBMS_JOB.SUBMIT into
// a bind or a BINARY_INTEGER; a deferred key violated at COMMIT.
#include "script_fixture.h"

namespace {

const char* const kUser = "VZ_SQLPLUS_DAILY";
const char* const kPassword = "pw_daily";

class LineClientDaily : public linetest::ScriptFixture {
protected:
    LineClientDaily() : ScriptFixture(kUser, kPassword) {}
    static void SetUpTestSuite() { ASSERT_EQ(sandbox::test::RecreateUser(kUser, kPassword), ""); }
};

TEST_F(LineClientDaily, ServerOutputFormatDecidesLeadingBlanks)
{
    const std::string block = "BEGIN\n  DBMS_OUTPUT.PUT_LINE('  Dept 10');\n  DBMS_OUTPUT.PUT_LINE('    KING');\n"
                              "  DBMS_OUTPUT.PUT_LINE('');\nEND;\n/\n";
    struct Case {
        const char* set;
        const char* printed;
    };
    const Case cases[] = {
        {"SET SERVEROUTPUT ON\n", "Dept 10\nKING\n\n"},
        {"SET SERVEROUTPUT ON FORMAT WRAPPED\n", "  Dept 10\n    KING\n\n"},
        {"SET SERVEROUTPUT ON SIZE UNLIMITED FOR TRU\n", "  Dept 10\n    KING\n\n"},
        {"SET SERVEROUTPUT ON SIZE 1000000 FORMAT WORD_WRAPPED\n", "Dept 10\nKING\n\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Script(std::string(c.set) + block), std::string(c.printed) + "\nPL/SQL procedure successfully completed.\n\n")
            << c.set;
}

TEST_F(LineClientDaily, SlashAloneEndsABlockInsideAnOpenLiteral)
{
    const std::string out = Script("BEGIN\n  NULL; -- 'x\nEND;\n/\nSELECT 'a\n/\nSELECT 'after' AS w FROM dual;\n");
    EXPECT_NE(out.find("PL/SQL procedure successfully completed."), std::string::npos) << out;
    // The open literal reaches the server, which refuses it; the next
    // statement runs on its own.
    EXPECT_NE(out.find("ERROR at line 1:"), std::string::npos) << out;
    EXPECT_NE(out.find("\nafter\n"), std::string::npos) << out;
}

// The block fails with PL/SQL's ORA-06502 and the variable keeps its value,
// whether the block only assigns or does more.
TEST_F(LineClientDaily, AVariableTooShortForTheBlocksValueFailsTheBlock)
{
    const std::string out = Script("VARIABLE v VARCHAR2(5)\nEXEC :v := 'ok'\nEXEC :v := 'toolong'\nPRINT v\n"
                                   "BEGIN\n  NULL;\n  :v := 'toolong' || 'er';\nEND;\n/\nPRINT v\n");
    const std::string error = "ORA-06502: PL/SQL: numeric or value error: character string buffer too small\n";
    EXPECT_NE(out.find(error + "ORA-06512: at line 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find(error + "ORA-06512: at line 3\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("toolo\n"), std::string::npos) << out;
    EXPECT_NE(out.find("-----\nok\n"), std::string::npos) << out;
}

}  // namespace

// JOB is an OUT BINARY_INTEGER: a NUMBER bind, a BINARY_INTEGER or
// PLS_INTEGER variable all take the job's number. A variable no number
// converts to matches no declaration of SUBMIT, which is no syntax error.
TEST_F(LineClientDaily, DbmsJobSubmitTakesBindsAndIntegerVariables)
{
    const std::string out =
        Script("VARIABLE j NUMBER\n"
               "EXEC DBMS_JOB.SUBMIT(:j, 'NULL;', SYSDATE + 1, 'SYSDATE + 1')\n"
               "DECLARE j BINARY_INTEGER; BEGIN DBMS_JOB.SUBMIT(j, 'NULL;', SYSDATE + 1, 'SYSDATE + 1'); COMMIT; END;\n"
               "/\n"
               "DECLARE j PLS_INTEGER; BEGIN DBMS_JOB.SUBMIT(job => j, what => 'NULL;'); COMMIT; END;\n"
               "/\n"
               "SELECT COUNT(*) AS jobs, COUNT(CASE WHEN job = :j THEN 1 END) AS bound FROM user_jobs;\n"
               "DECLARE d DATE; BEGIN DBMS_JOB.SUBMIT(d, 'NULL;'); END;\n"
               "/\n");
    size_t done = 0;
    for (size_t at = out.find("PL/SQL procedure successfully completed."); at != std::string::npos;
         at = out.find("PL/SQL procedure successfully completed.", at + 1))
        ++done;
    EXPECT_EQ(done, 3u) << out;
    EXPECT_NE(out.find("      JOBS      BOUND\n---------- ----------\n         3          1\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("ORA-06550: line 1, column 23:\n"
                       "PLS-00306: wrong number or types of arguments in call to 'SUBMIT'\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("PLS-00103"), std::string::npos) << out;
}

// The COMMIT fails with ORA-02091 over the violation, the whole transaction
// is rolled back, and the session goes on.
TEST_F(LineClientDaily, ADeferredKeyViolatedAtCommitRollsTheTransactionBack)
{
    const std::string out =
        Script("CREATE TABLE keys (id NUMBER CONSTRAINT keys_pk PRIMARY KEY DEFERRABLE INITIALLY DEFERRED);\n"
               "INSERT INTO keys VALUES (1);\nCOMMIT;\n"
               "INSERT INTO keys VALUES (2);\nINSERT INTO keys VALUES (1);\nCOMMIT;\n"
               "SELECT COUNT(*) AS n FROM keys;\n"
               "INSERT INTO keys VALUES (3);\nCOMMIT;\nSELECT COUNT(*) AS n FROM keys;\nDROP TABLE keys;\n");
    EXPECT_NE(out.find("ERROR at line 1:\nORA-02091: transaction rolled back\n"
                       "ORA-00001: unique constraint (VZ_SQLPLUS_DAILY.KEYS_PK) violated\n"),
              std::string::npos)
        << out;
    const size_t one = out.find("         N\n----------\n         1\n");
    EXPECT_NE(one, std::string::npos) << out;
    EXPECT_NE(out.find("         N\n----------\n         2\n", one), std::string::npos) << out;
}
