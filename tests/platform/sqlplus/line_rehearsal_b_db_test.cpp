// Scripts as developers write them, typed into the line-mode client and
// checked against what Oracle's command-line client prints: a comment line
// before a command leaves the command a command, DESCRIBE finds the
// dictionary's views, and their short columns are as wide as declared.
#include "script_fixture.h"

namespace {

const char* const kUser = "VZ_SQLPLUS_REHEARSAL_B";
const char* const kPassword = "pw_rehearsal_b";

class LineRehearsalB : public linetest::ScriptFixture {
protected:
    LineRehearsalB() : ScriptFixture(kUser, kPassword) {}
    static void SetUpTestSuite() { ASSERT_EQ(sandbox::test::RecreateUser(kUser, kPassword), ""); }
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
