// SQL*Plus-style commands: recognition by abbreviation, what each one hands
// to the performer, and the error texts.

#include "parser_fixture.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::string>;

// One row of the abbreviation table: a script and the event it must produce first, in the notation
// that RecordingPerformer writes.
struct LineCase
{
    const char* line;
    const char* firstEvent;
};

// Shortest accepted forms, and forms one letter too short, which are SQL.
const LineCase kAbbreviations[] = {
    {"acc x\n", "MSG: ACC is unsupported. Skipped."},
    {"ac x;\n", "SQL@0: ac x"},
    {"a more text\n", "MSG: A is unsupported. Skipped."},
    {"ap more text\n", "MSG: AP is unsupported. Skipped."},
    {"archive log list\n", "MSG: ARCHIVE is unsupported. Skipped."},
    {"archiv log;\n", "SQL@0: archiv log"},
    {"attribute a format a10\n", "MSG: ATTRIBUTE is unsupported. Skipped."},
    {"bre on deptno\n", "MSG: BRE is unsupported. Skipped."},
    {"br x;\n", "SQL@0: br x"},
    {"bti off\n", "MSG: BTI is unsupported. Skipped."},
    {"cl scr\n", "MSG: CL is unsupported. Skipped."},
    {"col ename format a10\n", "MSG: COL is unsupported. Skipped."},
    {"co x;\n", "SQL@0: co x"},
    {"comp sum of sal on deptno\n", "MSG: COMP is unsupported. Skipped."},
    {"com x;\n", "SQL@0: com x"},
    {"copy from a to b\n", "MSG: COPY is unsupported. Skipped."},
    {"cop x;\n", "SQL@0: cop x"},
    {"desc emp\n", "MSG: DESC is unsupported. Skipped."},
    {"DESCR emp\n", "MSG: DESCR is unsupported. Skipped."},
    {"des emp;\n", "SQL@0: des emp"},
    {"disc\n", "DISCONNECT"},
    {"dis x;\n", "SQL@0: dis x"},
    {"exit\n", "MSG: EXIT is unsupported. Skipped."},
    {"quit\n", "MSG: QUIT is unsupported. Skipped."},
    {"exi x;\n", "SQL@0: exi x"},
    {"help index\n", "MSG: HELP is unsupported. Skipped."},
    {"host ls\n", "MSG: HOST is unsupported. Skipped."},
    {"pau press enter\n", "MSG: PAU is unsupported. Skipped."},
    {"pri x\n", "MSG: PRI is unsupported. Skipped."},
    {"pro Hello there\n", "MSG: pro Hello there\n"},
    {"pr x;\n", "SQL@0: pr x"},
    {"recover database\n", "MSG: RECOVER is unsupported. Skipped."},
    {"rem a note\n", "MSG: rem a note\n"},
    {"repfooter off\n", "MSG: REPFOOTER is unsupported. Skipped."},
    {"repheader off\n", "MSG: REPHEADER is unsupported. Skipped."},
    {"r\n", "MSG: R is unsupported. Skipped."},
    {"set pages 100\n", "MSG: SET is unsupported. Skipped."},
    {"set define off\n", "MSG: SET is unsupported. Skipped."},
    {"set role all;\n", "SQL@0: set role all"},
    {"sho all\n", "MSG: SHO is unsupported. Skipped."},
    {"shutdown immediate\n", "MSG: SHUTDOWN is unsupported. Skipped."},
    {"shutdow x;\n", "SQL@0: shutdow x"},
    {"spo out.txt\n", "MSG: SPO is unsupported. Skipped."},
    {"sta script.sql\n", "MSG: STA is unsupported. Skipped."},
    {"startup\n", "MSG: STARTUP is unsupported. Skipped."},
    {"startu x;\n", "SQL@0: startu x"},
    {"timi start\n", "MSG: TIMI is unsupported. Skipped."},
    {"timin stop\n", "MSG: TIMIN is unsupported. Skipped."},
    {"tim x;\n", "SQL@0: tim x"},
    {"tti off\n", "MSG: TTI is unsupported. Skipped."},
    {"undef nothing_here\n", "MSG: UNDEFINE NOTHING_HERE"},
    {"unde x;\n", "SQL@0: unde x"},
    {"var n number\n", "BIND N 2 -1"},
    {"va x;\n", "SQL@0: va x"},
    {"whenever sqlerror exit\n", "MSG: WHENEVER is unsupported. Skipped."},
    {"  Desc   emp -- indented, with a comment\n", "MSG: DESC is unsupported. Skipped."},
};

// Needs no state of its own; it exists to hand the table rows to TEST_P.
class AbbreviationTest : public testing::TestWithParam<LineCase>
{
};

// A word one letter too short is not an error but the start of a statement: "acc x" is reported as
// a command, while "ac x;" arrives as SQL without its semicolon. Length is not the sole test,
// since "set role" is SQL although other SET lines are commands. Later events are ignored because
// some commands add more, such as the NOTHING that follows the UNDEFINE message.
TEST_P(AbbreviationTest, FirstWordDecides)
{
    const Events events = RunScript(GetParam().line);
    ASSERT_FALSE(events.empty()) << GetParam().line;
    EXPECT_EQ(events.front(), GetParam().firstEvent) << GetParam().line;
}

// The generated test names end in the row's index, so a row inserted in the middle renumbers those
// after it. The failure text therefore repeats the script line.
INSTANTIATE_TEST_SUITE_P(Commands, AbbreviationTest, testing::ValuesIn(kAbbreviations));

// Unlike LineCase, this holds the complete list of events, so a missing, extra or reordered one
// fails the row.
struct ScriptCase
{
    const char* script;
    Events expected;
};

// Names are stored in upper case. A quoted value keeps its blanks and loses its quotes, while an
// unquoted one stops at the first blank: cmd_b = a b gives "a". Symbols that a row defines are
// undefined in the same row, leaving nothing for the next. VARCHAR2 sizes run from 1 to 4000, in
// parentheses. In EXECUTE, :a is reported as A while :"b" keeps its case, and a semicolon already
// typed is not doubled. An error is the last event of its row: the SELECT after it is not handed
// over.
const ScriptCase kCommandScripts[] = {
    // CONNECT passes its text only when user, password and alias are all there.
    {"conn scott/tiger@orcl\n", {"CONNECT: scott/tiger@orcl"}},
    {"connect scott\n", {"CONNECT: "}},
    // DEFINE and UNDEFINE.
    {"def\n", {"MSG: List of all DEFINEs is not implemented yet", "NOTHING"}},
    {"define cmd_a = 'a b'\ndefine cmd_a\nundefine cmd_a\ndefine cmd_a\n",
     {"MSG: DEFINE CMD_A= \"a b\"", "NOTHING", "MSG: DEFINE CMD_A= \"a b\"", "NOTHING",
      "MSG: UNDEFINE CMD_A", "NOTHING", "MSG: Symbol CMD_A is UNDEFINED", "NOTHING"}},
    {"define cmd_b = a b\nundef cmd_b extra\n",
     {"MSG: DEFINE CMD_B= \"a\"", "NOTHING", "MSG: UNDEFINE CMD_B", "NOTHING"}},
    {"define cmd_c=\"Mixed Case\"\nundefine cmd_c\n",
     {"MSG: DEFINE CMD_C= \"Mixed Case\"", "NOTHING", "MSG: UNDEFINE CMD_C", "NOTHING"}},
    {"undefine\n", {"NOTHING"}},
    {"define cmd_d x\nselect 1 from dual;\n",
     {"ERROR@0: Parser error : Line 0, DEFINE requires an equal sign (=)"}},
    {"define cmd_d =\n", {"ERROR@0: Parser error : Line 0, DEFINE requires a value following equal sign"}},
    // VARIABLE.
    {"variable v\n", {"NOTHING"}},
    {"variable v varchar2(10)\n", {"BIND V 1 10"}},
    {"variable v varchar2 ( 4000 )\n", {"BIND V 1 4000"}},
    {"var c clob\n", {"BIND C 3 -1"}},
    {"variable v date\n", {"ERROR@0: Parser error : Line 0, - Unrecognized type."}},
    {"variable n number(5)\n", {"ERROR@0: Parser error : Line 0, Unexpected variable parameters : \""}},
    {"variable v varchar2\n", {"ERROR@0: Parser error : Line 0, Size is required for \""}},
    {"variable v varchar2 10\n", {"ERROR@0: Parser error : Line 0, Invalid variable parameters : \""}},
    {"variable v varchar2(10]\n", {"ERROR@0: Parser error : Line 0, Variable size must be in parentheses."}},
    {"variable v varchar2(0)\n", {"ERROR@0: Parser error : Line 0, Variable size must be non-zero number."}},
    {"variable v varchar2(ten)\n", {"ERROR@0: Parser error : Line 0, Variable size must be non-zero number."}},
    {"variable v varchar2(4001)\n",
     {"ERROR@0: Parser error : Line 0, VARCHAR2 bind variable length cannot exceed 4000."}},
    // EXECUTE becomes an anonymous block; its binds are named.
    {"exec p(1)\n", {"SQL@0: BEGIN p(1); END;"}},
    {"execute pkg.run(:a, :\"b\");\n", {"SQL@0: BEGIN pkg.run(:a, :\"b\"); END; | :A :b"}},
    {"exec :r := f(1)", {"SQL@0: BEGIN :r := f(1); END; | :R"}},
    // A literal or comment left open on a command line ends the run.
    {"REM don't\nselect 1 from dual;\n", {"ERROR@0: Parser error : Line 0, REM is incomplete"}},
    {"prompt /* open\nselect 1 from dual;\n", {"ERROR@0: Parser error : Line 0, PROMPT is incomplete"}},
    // Commands between statements keep the statements' own lines.
    {"select 1 from dual;\nprompt next\nrem note\n\nselect 2\n  from dual;\nvar x number\n",
     {"SQL@0: select 1 from dual", "MSG: prompt next\n", "MSG: rem note\n",
      "SQL@4: select 2\n  from dual", "BIND X 2 -1"}},
};

class CommandScriptTest : public testing::TestWithParam<ScriptCase>
{
};

TEST_P(CommandScriptTest, HandsOverWhatTheCommandMeans)
{
    EXPECT_EQ(RunScript(GetParam().script), GetParam().expected) << GetParam().script;
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandScriptTest, testing::ValuesIn(kCommandScripts));

// The statement before the faulty line has already been handed over, and the one after it never
// is, which leaves two events.
TEST(Commands, ExecuteWithoutACallIsAnError)
{
    const Events events = RunScript("select 1 from dual;\nexec\nselect 2 from dual;\n");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "SQL@0: select 1 from dual");
    // rfind with position 0 can match only at the start, so this compares the prefix and leaves
    // the rest of the message free. The line appears twice: once from the error callback and once
    // in the parser's own text.
    EXPECT_EQ(events[1].rfind("ERROR@1: Parser error : Line 1, ", 0), 0u) << events[1];
}

TEST(Commands, ErrorTextIsUtf8)
{
    // The first word of an incomplete command is reported as written.
    const Events events = RunScript("prompt 'Ünïcode\n");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "ERROR@0: Parser error : Line 0, PROMPT is incomplete");
    try
    {
        // Thrown directly to look at what() by itself. Catching it as std::exception shows that
        // general handlers get the text too. FromUTF8 gives an empty string for invalid UTF-8, so
        // bytes in another encoding would fail the comparison.
        throw CommandParserException(wxString::FromUTF8("Größe ist falsch"));
    }
    catch (const std::exception& e)
    {
        EXPECT_EQ(wxString::FromUTF8(e.what()), wxString::FromUTF8("Größe ist falsch"));
    }
}

}  // namespace
