// The line client's reading of a "/" alone on a line: SQL*Plus ends the
// statement there even inside a string literal or quoted name left open (the
// server then reports the literal), where the worksheet keeps the line as
// text of the literal.

#include "parser_fixture.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::string>;

Events RunAsLineClient(const char* script)
{
    RecordingPerformer performer;
    CommandParser parser(performer, false);
    parser.SetSlashEndsOpenLiteral(true);
    for (const wxString& line : SplitLines(script))
        parser.PutLine(line, static_cast<int>(line.length()));
    parser.PutEOF();
    return performer.events;
}

TEST(LineClientSlash, EndsTheStatementEvenInsideAnOpenLiteral)
{
    struct Case
    {
        const char* script;
        Events expected;
    };
    const Case cases[] = {
        {"begin\n  put('a\n/\nselect 1 from dual;\n",
         {"SQL@0: begin\n  put('a", "SQL@3: select 1 from dual"}},
        // A SQL statement's closing semicolon goes, as SQL*Plus drops it.
        {"insert into t values ('one;\n/\nselect 2 from dual;\n",
         {"SQL@0: insert into t values ('one", "SQL@2: select 2 from dual"}},
        {"select \"a\n/\nselect 3 from dual;\n", {"SQL@0: select \"a", "SQL@2: select 3 from dual"}},
        // Only a slash alone in the first column ends it.
        {"select 'a\n /\nb' from dual;\n", {"SQL@0: select 'a\n /\nb' from dual"}},
        {"select 'a\n/ x\nb' from dual;\n", {"SQL@0: select 'a\n/ x\nb' from dual"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunAsLineClient(c.script), c.expected) << c.script;
    // The worksheet's reading stays: the line is part of the literal.
    EXPECT_EQ(RunScript("insert into t values ('one;\n/\ntwo');\n"),
              (Events{"SQL@0: insert into t values ('one;\n/\ntwo')"}));
}

}  // namespace
