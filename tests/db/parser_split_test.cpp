// Scripts cut into statements and commands, each with the line it starts on.

#include "parser_fixture.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::string>;

// One script and the full list of calls it must produce. "SQL@n" gives the zero-based line on
// which the statement starts, and names after " | " are its binds in order of appearance.
struct SplitCase
{
    // Printed when the comparison fails; the test's own name carries just the row's index.
    const char* name;
    const char* script;
    // Compared as a whole, so a missing, extra or reordered call fails the row. That is how the
    // rows with a lone slash show that no empty statement is sent.
    Events expected;
};

const SplitCase kSplitCases[] = {
    {"two statements around a blank line",
     "select 1 from dual;\n\nselect 2 from dual;\n",
     {"SQL@0: select 1 from dual", "SQL@2: select 2 from dual"}},
    {"a comment after the closing semicolon is left out",
     "select 1 from dual; -- first\nselect 2 from dual;   /* second */  \nselect 3 from dual; /* open\n",
     {"SQL@0: select 1 from dual", "SQL@1: select 2 from dual", "SQL@2: select 3 from dual"}},
    {"a PL/SQL unit keeps what follows its last semicolon",
     "begin null; end; -- tail\n/\n",
     {"SQL@0: begin null; end; -- tail"}},
    {"a blank line inside a statement stays in it",
     "select 1\n\nfrom dual;\n",
     {"SQL@0: select 1\n\nfrom dual"}},
    {"two statements on one line are handed over once",
     "select 1 from dual; select 2 from dual;\n",
     {"SQL@0: select 1 from dual; select 2 from dual"}},
    {"a PL/SQL block ends at the slash and keeps its END;",
     "begin\n  null;\nEND;\n/\nselect 1 from dual;\n",
     {"SQL@0: begin\n  null;\nEND;", "SQL@4: select 1 from dual"}},
    {"END; alone does not end a PL/SQL unit",
     "create or replace procedure p is\nbegin\n  null;\nend;\nselect 1 from dual;\n/\n",
     {"SQL@0: create or replace procedure p is\nbegin\n  null;\nend;\nselect 1 from dual;"}},
    {"the last statement without a terminator is handed over at the end",
     "select 1 from dual;\nselect 2\n  from dual",
     {"SQL@0: select 1 from dual", "SQL@1: select 2\n  from dual"}},
    {"a block without a slash is handed over at the end",
     "declare\n  x number;\nbegin\n  x := 1;\nend;\n",
     {"SQL@0: declare\n  x number;\nbegin\n  x := 1;\nend;"}},
    {"a slash in column 0 ends plain SQL without a semicolon",
     "select 1 from dual\n/\nselect 2 from dual\n/\n",
     {"SQL@0: select 1 from dual", "SQL@2: select 2 from dual"}},
    {"an indented slash does not end a statement",
     "select 10\n  / 2 from dual;\n",
     {"SQL@0: select 10\n  / 2 from dual"}},
    {"a lone slash after a statement ended by a semicolon starts nothing",
     "select 1 from dual;\n/\nselect 2 from dual;\n",
     {"SQL@0: select 1 from dual", "SQL@2: select 2 from dual"}},
    {"a slash at the end of the script sends no empty statement",
     "select 1 from dual;\n/\n",
     {"SQL@0: select 1 from dual"}},
    {"a lone slash with blanks and a comment is passed over too",
     "select 1 from dual;\n  /   -- run again\nselect 2 from dual;\n",
     {"SQL@0: select 1 from dual", "SQL@2: select 2 from dual"}},
    {"lines ending in CR LF split the same way",
     "select 1 from dual;\r\n/\r\nbegin\r\n  null;\r\nend;\r\n/\r\n",
     {"SQL@0: select 1 from dual", "SQL@2: begin\r\n  null;\r\nend;"}},
    {"comments and blank lines before a statement move its start line",
     "-- heading\n\n/* a\n   block */\nselect 1 from dual;\n",
     {"SQL@4: select 1 from dual"}},
    {"a statement on the line that closes a comment keeps nothing of the comment",
     "/* first\n   second */ select 1 from dual;\n",
     {"SQL@1:              select 1 from dual"}},
    {"semicolons and slashes inside literals and comments do not split",
     "select 'a;b', '/', \"x;y\" -- c; d\n  from dual /* e; / f */;\nselect 2 from dual;\n",
     {"SQL@0: select 'a;b', '/', \"x;y\" -- c; d\n  from dual /* e; / f */",
      "SQL@2: select 2 from dual"}},
    {"a literal running over lines keeps the statement open",
     "insert into t values ('one;\n/\ntwo');\nselect 1 from dual;\n",
     {"SQL@0: insert into t values ('one;\n/\ntwo')", "SQL@3: select 1 from dual"}},
    {"binds are named in order, quoted ones keep their case",
     "update emp set sal = :sal where id = :id and x := 1 and n = :\"Name\";\n",
     {"SQL@0: update emp set sal = :sal where id = :id and x := 1 and n = :\"Name\" | :SAL :ID :Name"}},
    {"a package and its body each end at their slash",
     "create or replace package pk is\n  procedure p;\nend;\n/\n"
     "create or replace package body pk is\n  procedure p is begin null; end;\nend;\n/\n",
     {"SQL@0: create or replace package pk is\n  procedure p;\nend;",
      "SQL@4: create or replace package body pk is\n  procedure p is begin null; end;\nend;"}},
    {"a label opens an anonymous block",
     "<<outer>>\nbegin\n  null;\nend;\n/\n",
     {"SQL@0: <<outer>>\nbegin\n  null;\nend;"}},
    {"CREATE TABLE and CREATE VIEW are SQL and end at their semicolon",
     "CREATE TABLE t (a NUMBER);\nCREATE OR REPLACE VIEW v AS SELECT 1 FROM DUAL;\n",
     {"SQL@0: CREATE TABLE t (a NUMBER)", "SQL@1: CREATE OR REPLACE VIEW v AS SELECT 1 FROM DUAL"}},
    {"SET followed by a SQL word is SQL, by an option a command",
     "set transaction read only;\nset serveroutput on\nSET TIMI ON\n",
     {"SQL@0: set transaction read only", "MSG: SET is unsupported. Skipped.",
      "MSG: SET is unsupported. Skipped."}},
};

// Empty because the rows share no setup; each script gets its own run through RunScript.
class SplitTest : public testing::TestWithParam<SplitCase>
{
};

// Each row is a test of its own, so one failing script does not hide the results of the others.
TEST_P(SplitTest, GivesTheStatementsAndCommandsWithTheirLines)
{
    const SplitCase& c = GetParam();
    // Substitution is left off and numbering starts at 0, the defaults of RunScript.
    EXPECT_EQ(RunScript(c.script), c.expected) << c.name;
}

// Rows are numbered by their place in the table, so a row put in the middle shifts the test names
// of those after it.
INSTANTIATE_TEST_SUITE_P(Scripts, SplitTest, testing::ValuesIn(kSplitCases));

TEST(Split, LineNumbersStartAtTheFirstLineGiven)
{
    // The offset is added to the line's place in the script: 10 + 0 and 10 + 2, the blank line
    // being counted. The empty list of answers is there just to reach the last argument.
    EXPECT_EQ(RunScript("select 1 from dual;\n\nselect 2 from dual;\n", false, {}, 10),
              (Events{"SQL@10: select 1 from dual", "SQL@12: select 2 from dual"}));
}

}  // namespace

namespace {

// The single cases above each begin with a fresh parser; here one parser passes from commands to
// SQL to a stored unit and back, so anything left over from one piece would spoil the next.
TEST(Split, MixedScriptGivesEveryStatementAndCommandInOrder)
{
    // The number beside each piece is the line it becomes in the joined string, and the SQL events
    // below refer to it. A line added in the middle moves all later numbers.
    const char* script =
        "-- nightly script\n"                                   // 0
        "set serveroutput on\n"                                 // 1
        "define mix_owner = 'SCOTT'\n"                          // 2
        "variable n number\n"                                   // 3
        "variable s varchar2(30)\n"                             // 4
        "prompt Loading; please wait / thanks\n"                // 5
        "\n"                                                    // 6
        "insert into log values ('a;b', '/', \"c;d\"); -- ;\n"  // 7
        "/\n"                                                   // 8
        "create or replace procedure p(x in number) is\n"       // 9
        "begin\n"                                               // 10
        "  /* ; */ null; -- end;\n"                             // 11
        "end;\n"                                                // 12
        "/\n"                                                   // 13
        "exec p(:n)\n"                                          // 14
        "rem done; now query\n"                                 // 15
        "select *\n"                                            // 16
        "  from emp\n"                                          // 17
        " where ename = 'O''Brien; /'\n"                        // 18
        "/\n"                                                   // 19
        "undefine mix_owner\n"                                  // 20
        "desc emp\n"                                            // 21
        "commit;\n";                                            // 22
    EXPECT_EQ(RunScript(script),
              (std::vector<std::string>{
                  "MSG: SET is unsupported. Skipped.",
                  "MSG: DEFINE MIX_OWNER= \"SCOTT\"",
                  "NOTHING",
                  "BIND N 2 -1",
                  "BIND S 1 30",
                  "MSG: prompt Loading; please wait / thanks\n",
                  "SQL@7: insert into log values ('a;b', '/', \"c;d\")",
                  "SQL@9: create or replace procedure p(x in number) is\nbegin\n  /* ; */ null; -- end;\nend;",
                  "SQL@14: BEGIN p(:n); END; | :N",
                  "MSG: rem done; now query\n",
                  "SQL@16: select *\n  from emp\n where ename = 'O''Brien; /'",
                  "MSG: UNDEFINE MIX_OWNER",
                  "NOTHING",
                  "MSG: DESC is unsupported. Skipped.",
                  "SQL@22: commit",
              }));
}

}  // namespace
