// Scripts of stored units, blocks and SQL as users write them for the
// worksheet: where each unit ends is where SQL*Plus ends it.

#include "parser_fixture.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::string>;

// A script of units with the calls expected from it, in the notation that RunScript records.
struct UnitCase
{
    // Says which rule the row holds and is printed if the comparison fails.
    const char* name;
    const char* script;
    Events expected;
};

const UnitCase kUnitCases[] = {
    {"two procedures, a package, its body, a trigger and a block, each ended by a slash",
     "create or replace procedure p1 is\nbegin\n  null;\nend;\n/\n"
     "create or replace procedure p2(x in number) as\nbegin\n  dbms_output.put_line(x);\nend p2;\n/\n"
     "create or replace package pk is\n  n number := 0;\n  procedure bump;\nend pk;\n/\n"
     "create or replace package body pk is\n  procedure bump is begin n := n + 1; end;\nend pk;\n/\n"
     "create or replace trigger emp_bi before insert on emp for each row\n"
     "begin\n  :new.ename := upper(:new.ename);\nend;\n/\n"
     "begin\n  p2(1);\nend;\n/\n",
     {"SQL@0: create or replace procedure p1 is\nbegin\n  null;\nend;",
      "SQL@5: create or replace procedure p2(x in number) as\nbegin\n  dbms_output.put_line(x);\nend p2;",
      "SQL@10: create or replace package pk is\n  n number := 0;\n  procedure bump;\nend pk;",
      "SQL@15: create or replace package body pk is\n  procedure bump is begin n := n + 1; end;\nend pk;",
      "SQL@19: create or replace trigger emp_bi before insert on emp for each row\n"
      "begin\n  :new.ename := upper(:new.ename);\nend;",
      "SQL@24: begin\n  p2(1);\nend;"}},
    {"a slash after blank lines ends the unit, the blank lines are not sent",
     "create procedure p is\nbegin\n  null;\nend;\n\n\n/\nselect 1 from dual;\n",
     {"SQL@0: create procedure p is\nbegin\n  null;\nend;", "SQL@7: select 1 from dual"}},
    {"a comment between END; and the slash stays with the unit",
     "create procedure p is\nbegin\n  null;\nend;\n-- done\n/\n",
     {"SQL@0: create procedure p is\nbegin\n  null;\nend;\n-- done"}},
    {"a slash followed by blanks ends the unit",
     "begin\n  null;\nend;\n/   \t\nbegin\n  null;\nend;\n/  \n",
     {"SQL@0: begin\n  null;\nend;", "SQL@4: begin\n  null;\nend;"}},
    {"without a slash the next unit joins the first, as SQL*Plus sends it",
     "create or replace procedure p1 is\nbegin\n  null;\nend;\n"
     "create or replace procedure p2 is\nbegin\n  null;\nend;\n/\n",
     {"SQL@0: create or replace procedure p1 is\nbegin\n  null;\nend;\n"
      "create or replace procedure p2 is\nbegin\n  null;\nend;"}},
    {"EDITIONABLE and NONEDITIONABLE units end at their slash",
     "CREATE OR REPLACE EDITIONABLE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;\n/\n"
     "CREATE OR REPLACE NONEDITIONABLE FUNCTION f RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND;\n/\n"
     "CREATE EDITIONABLE PACKAGE BODY pk AS\n  PROCEDURE q IS BEGIN NULL; END;\nEND;\n/\n"
     "CREATE OR REPLACE EDITIONABLE TRIGGER t BEFORE INSERT ON emp FOR EACH ROW\nBEGIN\n  NULL;\nEND;\n/\n",
     {"SQL@0: CREATE OR REPLACE EDITIONABLE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;",
      "SQL@5: CREATE OR REPLACE NONEDITIONABLE FUNCTION f RETURN NUMBER IS\nBEGIN\n  RETURN 1;\nEND;",
      "SQL@10: CREATE EDITIONABLE PACKAGE BODY pk AS\n  PROCEDURE q IS BEGIN NULL; END;\nEND;",
      "SQL@14: CREATE OR REPLACE EDITIONABLE TRIGGER t BEFORE INSERT ON emp FOR EACH ROW\n"
      "BEGIN\n  NULL;\nEND;"}},
    {"an EDITIONABLE view or synonym is SQL and ends at its semicolon",
     "create or replace editionable view v as select 1 x from dual;\n"
     "create or replace editionable synonym s for emp;\n",
     {"SQL@0: create or replace editionable view v as select 1 x from dual",
      "SQL@1: create or replace editionable synonym s for emp"}},
    {"SHOW ERRORS and EXEC between units",
     "create procedure p(n number) is\nbegin\n  null;\nend;\n/\nshow errors\nexec p(1)\n"
     "exec p(2); -- the second; run 'it'\nexec p('--');\n",
     {"SQL@0: create procedure p(n number) is\nbegin\n  null;\nend;", "MSG: SHOW is unsupported. Skipped.",
      "SQL@6: BEGIN p(1); END;", "SQL@7: BEGIN p(2); -- the second; run 'it';\nEND;",
      "SQL@8: BEGIN p('--'); END;"}},
};

// A separate fixture type, since a parameterized fixture is tied to the type of its rows.
class UnitSplitTest : public testing::TestWithParam<UnitCase>
{
};

// The start line of each unit also checks where the one before it ended: a slash taken as text
// would join two units into one event.
TEST_P(UnitSplitTest, EndsEachUnitWhereSqlPlusEndsIt)
{
    const UnitCase& c = GetParam();
    // Only the script is passed, so ampersands are not substituted and the first line is 0.
    EXPECT_EQ(RunScript(c.script), c.expected) << c.name;
}

// Makes one test for each row, numbered in table order; without it the rows would never be run.
INSTANTIATE_TEST_SUITE_P(Units, UnitSplitTest, testing::ValuesIn(kUnitCases));

}  // namespace
