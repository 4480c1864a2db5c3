// The line-mode client running scripts: a statement keeps the line breaks
// it was written with, "/" and "." end statements and blocks as in SQL*Plus,
// and a statement a script leaves open does not swallow what follows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "sandbox/test_access.h"
#include "sqlplus/line_client.h"

namespace {

const char* const kUser = "VZ_SQLPLUS";
const char* const kPassword = "pw_sqlplus";

class ScriptLines : public testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        // A schema of its own: other tests read SCOTT's tables meanwhile.
        ASSERT_EQ(sandbox::test::RecreateUser(kUser, kPassword), "");
    }
    void SetUp() override
    {
        client_ = std::make_unique<sqlplus::LineClient>(out_, [](const std::string&, std::string&, bool) {
            return false;
        });
        ASSERT_TRUE(client_->Connect(kUser, kPassword, sandbox::test::ConnectString())) << out_.str();
        dir_ = testing::TempDir() + "vz_sqlplus_scripts_" + std::to_string(::getpid());
        std::string make = "mkdir -p '" + dir_ + "'";
        ASSERT_EQ(std::system(make.c_str()), 0);
    }
    void TearDown() override
    {
        client_->Disconnect(false);
        std::string remove = "rm -rf '" + dir_ + "'";
        std::system(remove.c_str());
    }
    // Writes a script and runs it with @; gives what the client printed.
    std::string RunScript(const std::string& name, const std::string& text)
    {
        std::ofstream(dir_ + "/" + name) << text;
        out_.str("");
        client_->Line("@" + dir_ + "/" + name);
        return out_.str();
    }
    std::string Type(const std::string& line)
    {
        out_.str("");
        client_->Line(line);
        return out_.str();
    }

    std::ostringstream out_;
    std::unique_ptr<sqlplus::LineClient> client_;
    std::string dir_;
};

TEST_F(ScriptLines, StatementsKeepTheirLineBreaks)
{
    ASSERT_EQ(Type("CREATE TABLE pay (id NUMBER, grade NUMBER, note VARCHAR2(20));").find("Table created."), 1u)
        << out_.str();
    Type("INSERT INTO pay VALUES (1, 2, 'one');");
    Type("INSERT INTO pay VALUES (2, 2, 'two');");
    // Written across lines, each line's end is a blank between its words;
    // a comment to the end of a line ends there.
    const std::string out = RunScript("lines.sql",
                                      "SELECT note\n"
                                      "FROM pay\n"
                                      "WHERE id = 1\n"
                                      "AND grade = 2 -- only the first\n"
                                      "ORDER BY id;\n");
    EXPECT_NE(out.find("\none\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("ORA-"), std::string::npos) << out;

    // Typed at the prompt, the same.
    Type("UPDATE pay SET note = 'typed'");
    Type("WHERE id = 2");
    EXPECT_NE(Type("AND grade = 2;").find("1 row updated."), std::string::npos) << out_.str();

    // An error points at the statement's own line.
    const std::string bad = RunScript("bad.sql", "SELECT note\nFROM pay\nWHERE nosuch = 1;\n");
    EXPECT_NE(bad.find("ERROR at line 3:\nORA-00904"), std::string::npos) << bad;
}

TEST_F(ScriptLines, SlashDotAndBlocksEndAsInSqlPlus)
{
    const std::string out = RunScript("blocks.sql",
                                      "SET SERVEROUTPUT ON\n"
                                      "CREATE OR REPLACE PROCEDURE greet (who VARCHAR2) IS\n"
                                      "BEGIN\n"
                                      "\n"
                                      "  DBMS_OUTPUT.PUT_LINE('hello ' ||\n"
                                      "                       who);\n"
                                      "END;\n"
                                      "/\n"
                                      "SHOW ERRORS\n"
                                      "BEGIN\n"
                                      "  greet('block');\n"
                                      "END;\n"
                                      "/\n"
                                      "SELECT 'by slash' AS how\n"
                                      "FROM dual\n"
                                      "/\n"
                                      "SELECT 'kept' AS how\n"
                                      "FROM dual\n"
                                      ".\n"
                                      "/\n"
                                      "SELECT 'unrun' AS how\n"
                                      "FROM dual\n"
                                      "  \n"
                                      "SELECT 'after blank' AS how FROM dual;\n"
                                      "/\n"
                                      "SELECT 'open at the end' AS how\n"
                                      "FROM dual\n");
    EXPECT_NE(out.find("Procedure created."), std::string::npos) << out;
    EXPECT_NE(out.find("No errors."), std::string::npos) << out;
    EXPECT_NE(out.find("hello block\n\nPL/SQL procedure successfully completed."), std::string::npos) << out;
    EXPECT_NE(out.find("\nby slash\n"), std::string::npos) << out;
    // "." ends the statement unrun; the "/" after it runs it once.
    const size_t kept = out.find("kept\n");
    EXPECT_NE(kept, std::string::npos) << out;
    EXPECT_EQ(out.find("kept\n", kept + 1), std::string::npos) << out;
    // So does a blank line in an SQL statement (not in a block, above); the
    // next statement takes its place in the buffer, and "/" runs that one.
    EXPECT_EQ(out.find("unrun\n"), std::string::npos) << out;
    const size_t after = out.find("after blank\n");
    EXPECT_NE(after, std::string::npos) << out;
    EXPECT_NE(out.find("after blank\n", after + 1), std::string::npos) << out;
    // The statement left open at the end of the script is not run, and the
    // next line typed is a statement of its own; "/" runs the one kept.
    EXPECT_EQ(out.find("open at the end\n"), std::string::npos) << out;
    EXPECT_EQ(client_->Prompt(), "SQL> ");
    EXPECT_NE(Type("SELECT 'next' AS how FROM dual;").find("next\n"), std::string::npos) << out_.str();
    EXPECT_NE(Type("/").find("next\n"), std::string::npos) << out_.str();
    const std::string reopened = RunScript("open.sql", "SELECT 'open at the end' AS how\nFROM dual\n");
    EXPECT_EQ(reopened.find("open at the end\n"), std::string::npos) << reopened;
    EXPECT_NE(Type("/").find("open at the end\n"), std::string::npos) << out_.str();
}

// A value asked for meets the end of the input (the client's questions all
// do here): the statement it was asked for runs not at all, no piece of it
// runs as a statement of its own, and no "/" after it runs another again.
TEST_F(ScriptLines, ACancelledSubstitutionRunsNothing)
{
    ASSERT_NE(Type("CREATE TABLE amp (id NUMBER, note VARCHAR2(20));").find("Table created."), std::string::npos)
        << out_.str();
    const std::string out = RunScript("amp.sql",
                                      "INSERT INTO amp VALUES (1, 'one');\n"
                                      "INSERT INTO amp VALUES (2, '&vz_amp_a');\n"
                                      "/\n"
                                      "INSERT INTO amp VALUES ('&vz_amp_b',\n"
                                      "  3);\n"
                                      "/\n"
                                      "INSERT INTO amp VALUES (4,\n"
                                      "  '&vz_amp_c')\n"
                                      "/\n"
                                      "BEGIN\n"
                                      "  INSERT INTO amp VALUES (5, '&vz_amp_d');\n"
                                      "  INSERT INTO amp VALUES (6, 'six');\n"
                                      "END;\n"
                                      "/\n"
                                      "SELECT 'after' AS how FROM dual\n"
                                      "WHERE '&&vz_amp_e' IS NULL\n"
                                      ".\n"
                                      "/\n");
    EXPECT_EQ(out.find("ORA-"), std::string::npos) << out;
    const size_t created = out.find("1 row created.");
    EXPECT_NE(created, std::string::npos) << out;
    EXPECT_EQ(out.find("created", created + 14), std::string::npos) << out;
    EXPECT_EQ(out.find("after"), std::string::npos) << out;
    EXPECT_NE(out.find("SP2-0103: Nothing in SQL buffer to run."), std::string::npos) << out;
    const std::string rows = Type("SELECT COUNT(*) || ' row: ' || MIN(id) AS r FROM amp;");
    EXPECT_NE(rows.find("\n1 row: 1\n"), std::string::npos) << rows;
    EXPECT_EQ(client_->Prompt(), "SQL> ");
}

// SET DEFINE OFF reads lines as written; SET DEFINE c makes c the mark of a
// variable; SET DEFINE ON goes back to "&".
TEST_F(ScriptLines, SetDefineChoosesWhatIsSubstituted)
{
    ASSERT_NE(Type("CREATE TABLE def (id NUMBER, note VARCHAR2(40));").find("Table created."), std::string::npos)
        << out_.str();
    const std::string out = RunScript("define.sql",
                                      "SET DEFINE OFF\n"
                                      "INSERT INTO def VALUES (1, 'a &x b');\n"
                                      "INSERT INTO def VALUES (2, 'Tom &amp; Jerry');\n"
                                      "SET DEF ^\n"
                                      "DEFINE vz_def_y = two\n"
                                      "INSERT INTO def VALUES (3, 'c &x ^vz_def_y.z');\n"
                                      "SET DEFINE ON\n"
                                      "INSERT INTO def VALUES (4, 'd ^vz_def_y');\n"
                                      "INSERT INTO def VALUES (5, '&vz_def_y');\n"
                                      "INSERT INTO def VALUES (6, '&vz_def_none');\n"
                                      "UNDEFINE vz_def_y\n"
                                      "SET DEFINE x\n");
    EXPECT_NE(out.find("SP2-0272"), std::string::npos) << out;
    const std::string rows = Type("SELECT id || ':' || note AS r FROM def ORDER BY id;");
    EXPECT_NE(rows.find("\n1:a &x b\n2:Tom &amp; Jerry\n3:c &x twoz\n4:d ^vz_def_y\n5:two\n\n"),
              std::string::npos)
        << rows << out;
}

// The program's editor saves scripts after a UTF-8 byte-order mark: however
// such a script is started, its first line runs as written, a statement or
// one of the client's own commands.
TEST_F(ScriptLines, AByteOrderMarkIsNoPartOfTheFirstLine)
{
    const std::string mark = "\xEF\xBB\xBF";
    std::ofstream(dir_ + "/inner.sql") << mark << "SHOW USER\n";
    const std::string out = RunScript("outer.sql", mark + "SELECT 'outer' AS w FROM dual;\n@@inner\n");
    EXPECT_NE(out.find("\nouter\n"), std::string::npos) << out;
    EXPECT_NE(out.find("USER is \"VZ_SQLPLUS\""), std::string::npos) << out;
    EXPECT_EQ(out.find("ORA-"), std::string::npos) << out;
    const std::string started = Type("START " + dir_ + "/inner");
    EXPECT_EQ(started, "USER is \"VZ_SQLPLUS\"\n");
}

// ALTER ... COMPILE of a unit that still has errors warns as CREATE does,
// and SHOW ERRORS then lists the part it compiled.
TEST_F(ScriptLines, CompilingAgainWithErrorsWarnsAndShowsTheErrors)
{
    const std::string out = RunScript("recompile.sql",
                                      "CREATE OR REPLACE PACKAGE tally IS\n"
                                      "  PROCEDURE bump;\n"
                                      "END;\n"
                                      "/\n"
                                      "CREATE OR REPLACE PACKAGE BODY tally IS\n"
                                      "  PROCEDURE bump IS\n"
                                      "  BEGIN\n"
                                      "    n := n + 1;\n"
                                      "  END;\n"
                                      "END;\n"
                                      "/\n"
                                      "ALTER PACKAGE tally COMPILE SPECIFICATION;\n"
                                      "ALTER PACKAGE tally COMPILE BODY;\n"
                                      "SHOW ERRORS\n"
                                      "ALTER PACKAGE tally COMPILE;\n");
    EXPECT_NE(out.find("Warning: Package Body created with compilation errors."), std::string::npos) << out;
    EXPECT_NE(out.find("\nPackage altered.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Warning: Package Body altered with compilation errors.\n\n"
                       "Errors for PACKAGE BODY TALLY:\n\n"
                       "LINE/COL ERROR\n"
                       "-------- -----------------------------------------------------------------\n"
                       "4/5      PL/SQL: Statement ignored\n"
                       "4/5      PLS-00201: identifier 'N' must be declared\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Warning: Package altered with compilation errors."), std::string::npos) << out;
}

// EXECUTE sends its call as one line, "BEGIN call; END;": an error in the
// call is reported at line 1 of the block, however the call was written.
TEST_F(ScriptLines, ExecuteReportsItsCallAtLineOne)
{
    const std::string created = RunScript("boom.sql",
                                          "CREATE OR REPLACE PROCEDURE boom(n NUMBER) IS\n"
                                          "BEGIN\n"
                                          "  RAISE_APPLICATION_ERROR(-20001, 'boom ' || n);\n"
                                          "END;\n"
                                          "/\n");
    ASSERT_NE(created.find("Procedure created."), std::string::npos) << created;
    for (const char* line : {"EXEC boom(1)", "exec boom(1);", "EXECUTE boom(1)  ;  ", "execu boom(1)"}) {
        const std::string out = Type(line);
        EXPECT_NE(out.find("ORA-20001: boom 1"), std::string::npos) << line << "\n" << out;
        EXPECT_NE(out.find("ORA-06512: at \"VZ_SQLPLUS.BOOM\", line 3"), std::string::npos) << line << "\n" << out;
        EXPECT_NE(out.find("ORA-06512: at line 1\n"), std::string::npos) << line << "\n" << out;
    }
    // A literal keeps what it holds.
    const std::string out = Type("EXEC DBMS_OUTPUT.PUT_LINE('a;b')");
    EXPECT_NE(out.find("PL/SQL procedure successfully completed."), std::string::npos) << out;
}

}  // namespace
