// Ampersand substitution, the worksheet's performer, the feeding loop of a
// run, substitution variables shared between threads, and text beyond Latin-1.

#include "parser_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

using Events = std::vector<std::string>;

// DEFINE stores the name in upper case, and the value goes in as plain text, inside quotes too.
// The dot in "&sub_t." only ends the name and is dropped. The script undefines the variable at its
// end because the variables outlive one parser and would reach later scripts.
TEST(Substitution, DefinedVariablesAreReplacedBeforeReading)
{
    EXPECT_EQ(RunScript("define sub_t = emp\nselect * from &sub_t. where x = '&sub_t';\nundefine sub_t\n", true),
              (Events{"MSG: DEFINE SUB_T= \"emp\"", "NOTHING", "SQL@1: select * from emp where x = 'emp'",
                      "MSG: UNDEFINE SUB_T", "NOTHING"}));
}

TEST(Substitution, AsksForUnknownValuesAndKeepsDoubleAmpersandOnes)
{
    EXPECT_EQ(RunScript("select &sub_n, &&sub_k.x from dual;\nselect &sub_k, &sub_n from t;\nundefine sub_k\n",
                        true, {wxS("1"), wxS("dept"), wxS("2")}),
              (Events{"GOTO 0", "INPUT: Enter value for \"SUB_N\":", "GOTO 0",
                      "INPUT: Enter value for \"SUB_K\":", "SQL@0: select 1, deptx from dual",
                      "GOTO 1", "INPUT: Enter value for \"SUB_N\":", "SQL@1: select dept, 2 from t",
                      "MSG: UNDEFINE SUB_K", "NOTHING"}));
}

// No answers are supplied, so the first question is refused. The statement before it has already
// been handed over, and the third one is never reached.
TEST(Substitution, RefusedValueCancelsTheRun)
{
    EXPECT_EQ(RunScript("select 1 from dual;\nselect &sub_none from dual;\nselect 3 from dual;\n", true),
              (Events{"SQL@0: select 1 from dual", "GOTO 1", "INPUT: Enter value for \"SUB_NONE\":",
                      "ERROR@1: Parser error : Line 1, user requested cancel of current operation"}));
}

// The switch governs replacement only: DEFINE and UNDEFINE are still carried out.
TEST(Substitution, SwitchedOffLeavesAmpersandsAlone)
{
    EXPECT_EQ(RunScript("define sub_off = x\nselect '&sub_off' from dual;\nundefine sub_off\n", false),
              (Events{"MSG: DEFINE SUB_OFF= \"x\"", "NOTHING", "SQL@1: select '&sub_off' from dual",
                      "MSG: UNDEFINE SUB_OFF", "NOTHING"}));
}

struct Executed
{
    wxString sql;
    int line;
    bool operator==(const Executed& o) const { return sql == o.sql && line == o.line; }
};

// Takes the place of the thread that would run the SQL and keeps each statement with its line, so
// no database is needed.
struct FakeThread : SqlExecutor
{
    std::vector<Executed> executed;
    void ExecuteSQL(const wxString& sql, int line) override { executed.push_back({sql, line}); }
};

TEST(WorksheetPerformer, RunsStatementsAndPassesOverCommands)
{
    FakeThread thread;
    CommandPerformerImpl performer(thread);
    CommandParser parser(performer, false);
    const bool ok = RunScriptLines(
        parser,
        SplitLines("prompt start\nselect 1 from dual;\ndefine perf_x = 1\nundefine perf_x\n"
                   "variable v number\nconnect a/b@c\ndisconnect\ndesc emp\n\nselect 2\n  from dual;\n"
                   "exec p\nbegin\n  null;\nend;\n/\nselect 3 from dual"),
        20, nullptr, nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(thread.executed,
              (std::vector<Executed>{{wxS("select 1 from dual"), 21},
                                     {wxS("select 2\n  from dual"), 29},
                                     {wxS("BEGIN p; END;"), 31},
                                     {wxS("begin\n  null;\nend;"), 32},
                                     {wxS("select 3 from dual"), 36}}));
}

TEST(WorksheetPerformer, UndefinedSubstitutionEndsTheRunWithTheCancelError)
{
    FakeThread thread;
    CommandPerformerImpl performer(thread);
    CommandParser parser(performer, true);
    std::vector<std::pair<wxString, int>> errors;
    const bool ok = RunScriptLines(parser, SplitLines("select 1 from dual;\nselect &perf_y from dual;\nselect 2 from dual;\n"),
                                   5, nullptr, [&](const wxString& m, int l) { errors.push_back({m, l}); });
    EXPECT_FALSE(ok);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, wxS("Parser error : Line 6, user requested cancel of current operation"));
    EXPECT_EQ(errors[0].second, 6);
    EXPECT_EQ(thread.executed, (std::vector<Executed>{{wxS("select 1 from dual"), 5}}));
}

TEST(RunLoop, StopsFeedingWhenAskedButStillEndsTheScript)
{
    FakeThread thread;
    CommandPerformerImpl performer(thread);
    CommandParser parser(performer, false);
    int fed = 0;
    // The callback is true for the first two calls and false on the third, so "where 1 = 1;" is
    // never fed and the statement ends at "from dual".
    RunScriptLines(parser, SplitLines("select 1\nfrom dual\nwhere 1 = 1;\nselect 2 from dual;\n"), 0,
                   [&fed] { return fed++ < 2; }, nullptr);
    // The statement open when the run stopped is handed over by the end of input.
    EXPECT_EQ(thread.executed, (std::vector<Executed>{{wxS("select 1\nfrom dual"), 0}}));
}

// Throws an int, which no handler for std::exception can catch, so the failure comes without a
// message of its own.
struct ThrowingPerformer : RecordingPerformer
{
    void DoExecuteSql(CommandParser&, const wxString&, const std::vector<wxString>&, int) override
    {
        throw 42;
    }
};

TEST(RunLoop, UnknownFailureIsReportedWithTheFixedText)
{
    ThrowingPerformer performer;
    CommandParser parser(performer, false);
    wxString message;
    RunScriptLines(parser, SplitLines("\nselect 1 from dual;\n"), 3, nullptr,
                   [&](const wxString& m, int) { message = m; });
    EXPECT_EQ(message, wxS("Parser error : Line 4, Unknow Error(has any special char ?") + wxString(wxS("?) ..")));
}

TEST(Substitution, VariablesAreSharedSafelyBetweenThreads)
{
    // Each thread defines its own variable and substitutes it again and
    // again while the others change theirs.
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([t, &wrong] {
            for (int r = 0; r < kRounds; ++r)
            {
                const std::string name = "thr_" + std::to_string(t);
                // No two threads or rounds share a value, since r stays below 100000: thread 2 in
                // round 5 defines 200005. A value from another thread or an earlier round
                // therefore shows up as wrong.
                const std::string value = std::to_string(t * 100000 + r);
                const std::string script = "define " + name + " = " + value + "\nselect &" + name +
                                           " from dual;\nundefine " + name + "\n";
                const Events events = RunScript(script.c_str(), true);
                // DEFINE and UNDEFINE give two events each and the select one, five in all. The
                // size is tested first so that events[2] exists.
                if (events.size() != 5 || events[2] != "SQL@1: select " + value + " from dual")
                    ++wrong;
            }
        });
    }
    // The threads hold a reference to the counter, so they must all have ended before it is read
    // and goes out of scope.
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Comparing only the low byte of a character would end literals and statements in the middle of
// these words. The bind name must also be read whole.
TEST(NonLatinText, LettersWhoseLowByteIsADelimiterDoNotSplit)
{
    // л is U+043B (low byte ";"), Я U+042F ("/"), Ч U+0427 ("'"), Т U+0422 ("\"").
    EXPECT_EQ(RunScript("select 'Ялта; Чехов' as \"Тема\", имя\n  from люди where город = 'Тула';\n"
                        "delete from клад where Ч = :ЗНАЧ;\n"
                        "update счёт set сумма = 0 where ид = 1\n/\n"
                        "select * from ДОЛЯ"),
              (Events{"SQL@0: select 'Ялта; Чехов' as \"Тема\", имя\n  from люди where город = 'Тула'",
                      "SQL@2: delete from клад where Ч = :ЗНАЧ | :ЗНАЧ",
                      "SQL@3: update счёт set сумма = 0 where ид = 1", "SQL@5: select * from ДОЛЯ"}));
}

// The first line goes out as SQL, not as the message that DESC gives.
TEST(NonLatinText, CommandWordFollowedByALetterIsNotACommand)
{
    // "DESCл" is one word: neither DESC nor an abbreviation of anything.
    EXPECT_EQ(RunScript("descл emp;\nprompt Ünïcode ключ\n"),
              (Events{"SQL@0: descл emp", "MSG: prompt Ünïcode ключ\n"}));
}

}  // namespace
