// What the line client prints for everyday blocks, as Oracle's command-line
// client prints it: DBMS_OUTPUT lines without their leading blanks under the
// default SET SERVEROUTPUT ON (FORMAT WORD_WRAPPED), with them under WRAPPED
// or TRUNCATED; a "/" alone ending a block inside a literal left open.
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

}  // namespace
