// What the line client prints for everyday blocks, as Oracle's command-line
// client prints it: DBMS_OUTPUT lines without their leading blanks under the
// default SET SERVEROUTPUT ON (FORMAT WORD_WRAPPED), with them under WRAPPED
// or TRUNCATED; a "/" alone ending a block inside a literal left open.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "sandbox/test_access.h"
#include "sqlplus/line_client.h"

namespace {

const char* const kUser = "VZ_SQLPLUS_DAILY";
const char* const kPassword = "pw_daily";

class LineClientDaily : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(sandbox::test::RecreateUser(kUser, kPassword), ""); }
    void SetUp() override
    {
        client_ = std::make_unique<sqlplus::LineClient>(out_, [](const std::string&, std::string&, bool) {
            return false;
        });
        ASSERT_TRUE(client_->Connect(kUser, kPassword, sandbox::test::ConnectString())) << out_.str();
    }
    void TearDown() override { client_->Disconnect(false); }

    // Runs a script with @ and gives what the client printed.
    std::string Script(const std::string& text)
    {
        const std::string path = testing::TempDir() + "vz_daily_" + std::to_string(::getpid()) + ".sql";
        std::ofstream(path) << text;
        out_.str("");
        client_->Line("@" + path);
        std::remove(path.c_str());
        return out_.str();
    }

    std::ostringstream out_;
    std::unique_ptr<sqlplus::LineClient> client_;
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
