// Scripts as developers write them, typed into the line-mode client and
// checked against what Oracle's command-line client prints: a comment line
// before a command leaves the command a command, DESCRIBE finds the
// dictionary's views, and their short columns are as wide as declared.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "sandbox/test_access.h"
#include "sqlplus/line_client.h"

namespace {

const char* const kUser = "VZ_SQLPLUS_REHEARSAL_B";
const char* const kPassword = "pw_rehearsal_b";

class LineRehearsalB : public testing::Test {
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
        const std::string path = testing::TempDir() + "vz_rehearsal_b_" + std::to_string(::getpid()) + ".sql";
        std::ofstream(path) << text;
        out_.str("");
        client_->Line("@" + path);
        std::remove(path.c_str());
        return out_.str();
    }

    // Each case: a script and the pieces of its output, in this order.
    struct Case {
        const char* script;
        std::vector<std::string> printed;
    };
    void Expect(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            const std::string out = Script(c.script);
            size_t from = 0;
            for (const std::string& piece : c.printed) {
                const size_t at = out.find(piece, from);
                EXPECT_NE(at, std::string::npos) << "missing:\n" << piece << "\nin:\n" << out << "\nof:\n" << c.script;
                if (at == std::string::npos)
                    break;
                from = at + piece.size();
            }
        }
    }

    std::ostringstream out_;
    std::unique_ptr<sqlplus::LineClient> client_;
};

TEST_F(LineRehearsalB, CommentLinesBetweenCommands)
{
    Expect({
        {"-- show what the block prints\n"
         "SET SERVEROUTPUT ON\n"
         "BEGIN\n  DBMS_OUTPUT.PUT_LINE('hello');\nEND;\n/\n"
         "-- and what the last unit left\n"
         "--\n"
         "SHOW ERRORS\n",
         {"hello\n", "PL/SQL procedure successfully completed.", "No errors."}},
    });
    EXPECT_EQ(Script("-- nothing but a comment\n").find("SP2-"), std::string::npos);
}

TEST_F(LineRehearsalB, DictionaryViewsDescribeAndShowDeclaredWidths)
{
    Expect({
        {"DESCRIBE user_objects\n",
         {" OBJECT_NAME                                        VARCHAR2(128)\n",
          " OBJECT_TYPE                                        VARCHAR2(23)\n",
          " CREATED                                            DATE\n",
          " STATUS                                             VARCHAR2(7)\n"}},
        {"CREATE TABLE rb_tab (id NUMBER);\n"
         "SELECT object_type, status FROM user_objects WHERE object_name = 'RB_TAB';\n",
         {"\nOBJECT_TYPE             STATUS\n"
          "----------------------- -------\n"
          "TABLE                   VALID\n"}},
        {"SELECT constraint_type, status FROM user_constraints WHERE rownum = 0;\n", {"no rows selected"}},
    });
}

}  // namespace
