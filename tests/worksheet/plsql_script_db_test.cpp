// Scripts of stored units run in the worksheet, as users write them: each
// unit is created, one with compilation errors says so, and its errors are
// in USER_ERRORS where Oracle puts them.

#include <gtest/gtest.h>

#include <wx/event.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/statement_event.h"
#include "worksheet/run_thread.h"

namespace {

// Runs scripts of PL/SQL units through the worksheet's run thread against an Oracle schema, then
// checks both the messages the run posts and what the data dictionary holds. The fixture's Run
// cuts the text into lines, starts a kxThread on the fixture's connection and waits for the
// finishing event. Events collects what the run posts and may be filled and read from different
// threads, so its list is touched only under the mutex. Its Done turns the list into strings to
// compare, and Rows queries over the same connection once the worker has ended.
class Events : public wxEvtHandler {
public:
    // Replaces wxEvtHandler's own queue, so events are kept in arrival order and no event loop has
    // to deliver them. Ownership of the event passes to the list. The cast is unchecked:
    // everything posted to this handler must be a kxStatementEvent.
    void QueueEvent(wxEvent* event) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_events.emplace_back(static_cast<kxStatementEvent*>(event));
        m_changed.notify_all();
    }
    // Gives false if the run has not finished within 60 seconds. The predicate is tested before
    // the first sleep, so a run that ended before this call is not missed. Only the newest event
    // is looked at, so STATEMENT_FINISHED has to be the last one posted.
    bool WaitFinished()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [this] {
            return !m_events.empty() && m_events.back()->GetStatementStatus() == STATEMENT_FINISHED;
        });
    }
    // "line: message" of every finished statement, in order.
    std::vector<std::string> Done()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::string> out;
        // Messages take the line of the latest STATEMENT_STARTED event; -1 would show a message
        // that came before any start.
        int line = -1;
        for (const auto& e : m_events) {
            if (e->GetStatementStatus() == STATEMENT_STARTED)
                line = e->GetCurrentLine();
            if (e->GetStatementStatus() != STATEMENT_DONE && e->GetStatementStatus() != STATEMENT_ERROR)
                continue;
            wxString message = e->GetMessage();
            // The timing differs from run to run.
            wxString timed = message.BeforeFirst('\n');
            // Drops the last three words of the first line: "[1]: Statement process in 0.02 sec"
            // becomes "[1]: Statement process". A warning on the following line stays.
            if (timed.Contains(" in ") && timed.EndsWith(" sec"))
                message.Replace(timed, timed.BeforeLast(' ').BeforeLast(' ').BeforeLast(' '));
            // A unit stored with compilation errors is reported as done, not as failed, so only
            // its error code tells it from a good one. The code goes at the end, as in " #24344".
            if (e->GetStatementStatus() == STATEMENT_DONE && e->GetErrorCode() != 0)
                message << " #" << e->GetErrorCode();
            out.push_back(std::to_string(line) + ": " + std::string(message.utf8_str()));
        }
        return out;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<kxStatementEvent>> m_events;
};

// Gives one string for each row, its values joined by "|", as in "1|SMITH". readValue moves on to
// the next value, so each pass must read exactly columns() of them to stay in step with the rows.
std::vector<std::string> Rows(kxConnection* c, const wxString& sql)
{
    std::vector<std::string> rows;
    kxQuery q(c, sql);
    const int columns = q.columns();
    while (!q.eof()) {
        wxString row;
        for (int i = 0; i < columns; ++i)
            row += (i ? "|" : "") + wxString(q.readValue());
        rows.push_back(std::string(row.utf8_str()));
    }
    return rows;
}

class WorksheetUnitsTest : public testing::Test {
protected:
    // The tests create objects under fixed names and compare the whole list in USER_OBJECTS, so
    // each one needs a schema with nothing left in it by another.
    void SetUp() override
    {
        dbtest::RecreateUser("WS_UNITS", "pw");
        c = dbtest::Connect("WS_UNITS", "pw");
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that failed, when there may be no connection yet.
        if (c)
            c->Disconnect();
    }

    std::vector<std::string> Run(const char* text)
    {
        RunScript script;
        const wxString all = wxString::FromUTF8(text);
        size_t begin = 0;
        for (size_t i = 0; i < all.length(); ++i)
            if (all[i] == '\n') {
                // Each line keeps its newline, and whatever follows the last newline is a line
                // too: "a\n/\n" gives "a\n", "/\n" and an empty line.
                script.lines.push_back(all.Mid(begin, i + 1 - begin));
                begin = i + 1;
            }
        script.lines.push_back(all.Mid(begin));
        Events events;
        kxThread worker(&events, c.get(), script, MapParameters(100), RunSettings());
        EXPECT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
        // EXPECT lets the function go on to Wait after a timeout: the worker uses events and the
        // connection, so it must end before those locals go away.
        EXPECT_TRUE(events.WaitFinished());
        worker.Wait();
        // The caller owns the queries it takes from the worker, and they are deleted while their
        // connection is still open.
        for (kxQuery* q : worker.TakeResults())
            delete q;
        return events.Done();
    }

    std::unique_ptr<kxConnection> c;
};

// The tail Done gives for a unit stored with errors: the second line of the message, then the code
// Done appends.
const char* const kWarning = "\nWarning : ORA-24344: success with compilation error #24344";

// The slash that ends a unit comes in several forms here: right after the unit, after a blank
// line, with trailing spaces and after a comment line. The last block calls the package and fires
// the trigger, so it works only if those units were really created.
TEST_F(WorksheetUnitsTest, AScriptOfUnitsCreatesEachAndTellsWhichHasErrors)
{
    const std::vector<std::string> done = Run(
        "create table emp_t (id number, ename varchar2(20));\n"      // 0
        "create or replace procedure p_ok(n in number) is\n"         // 1
        "begin\n"                                                    // 2
        "  dbms_output.put_line(n);\n"                               // 3
        "end;\n"                                                     // 4
        "/\n"                                                        // 5
        "create or replace procedure p_bad is\n"                     // 6
        "begin\n"                                                    // 7
        "  x := 1;\n"                                                // 8
        "end;\n"                                                     // 9
        "\n"                                                         // 10
        "/\n"                                                        // 11
        "create or replace package pk is\n"                          // 12
        "  n number := 0;\n"                                         // 13
        "  procedure bump;\n"                                        // 14
        "end pk;\n"                                                  // 15
        "/   \n"                                                     // 16
        "create or replace package body pk is\n"                     // 17
        "  procedure bump is begin n := n + 1; end;\n"               // 18
        "end pk;\n"                                                  // 19
        "-- the body is done\n"                                      // 20
        "/\n"                                                        // 21
        "create or replace trigger emp_t_bi before insert on emp_t\n"  // 22
        "for each row\n"                                             // 23
        "begin\n"                                                    // 24
        "  :new.ename := upper(:new.ename);\n"                       // 25
        "end;\n"                                                     // 26
        "/\n"                                                        // 27
        "begin\n"                                                    // 28
        "  pk.bump;\n"                                               // 29
        "  insert into emp_t values (pk.n, 'smith');\n"              // 30
        "end;\n"                                                     // 31
        "/\n"                                                        // 32
        "show errors\n");                                            // 33
    EXPECT_EQ(done, (std::vector<std::string>{
                        "0: [1]: Statement process",
                        "1: [2]: Statement process",
                        "6: [3]: Statement process" + std::string(kWarning),
                        "12: [4]: Statement process",
                        "17: [5]: Statement process",
                        "22: [6]: Statement process",
                        "28: [7]: Statement process",
                    }));
    std::vector<std::string> objects =
        Rows(c.get(), "select object_name, object_type, status from user_objects where object_type <> 'TABLE'");
    // The query has no ORDER BY. In byte order a space comes before "|", so PACKAGE BODY precedes
    // PACKAGE.
    std::sort(objects.begin(), objects.end());
    EXPECT_EQ(objects, (std::vector<std::string>{"EMP_T_BI|TRIGGER|VALID", "PK|PACKAGE BODY|VALID",
                                                 "PK|PACKAGE|VALID", "P_BAD|PROCEDURE|INVALID",
                                                 "P_OK|PROCEDURE|VALID"}));
    // bump raised pk.n from 0 to 1, and the trigger put the name in capitals. The session that ran
    // the script sees the row even before a commit.
    EXPECT_EQ(Rows(c.get(), "select id, ename from emp_t"), (std::vector<std::string>{"1|SMITH"}));
    // Oracle reports an undeclared name at its line and column, with the
    // statement it spoils.
    EXPECT_EQ(Rows(c.get(), "select line, position, text from user_errors where name = 'P_BAD' "
                            "and text like 'PLS-00201%'"),
              (std::vector<std::string>{"3|3|PLS-00201: identifier 'X' must be declared"}));
    // The unit text is stored from PROCEDURE on, without the blank line or the slash.
    EXPECT_EQ(Rows(c.get(), "select line, text from user_source where name = 'P_BAD' and line in (1, 5)"),
              (std::vector<std::string>{"1|procedure p_bad is\n"}));

    // Fixed and compiled again, the unit is valid and its errors are gone.
    const std::vector<std::string> again =
        Run("create or replace procedure p_bad is\n  x number;\nbegin\n  x := 1;\nend;\n/\n"
            "alter procedure p_ok compile;\n");
    EXPECT_EQ(again, (std::vector<std::string>{"0: [1]: Statement process", "6: [2]: Statement process"}));
    EXPECT_TRUE(Rows(c.get(), "select text from user_errors").empty());
}

TEST_F(WorksheetUnitsTest, ATriggersErrorLinesCountFromItsBlock)
{
    // Oracle numbers a trigger's lines from its DECLARE or BEGIN, not from
    // CREATE TRIGGER: the bad name is on line 4 of the block.
    const std::vector<std::string> done =
        Run("create table t1 (a number);\n"
            "create or replace trigger t1_bi\n"
            "  before insert on t1\n"
            "  for each row\n"
            "declare\n"
            "  v number;\n"
            "begin\n"
            "  v := no_such_thing;\n"
            "end;\n"
            "/\n");
    // The table and the slash-ended trigger are two statements; the message gives the script line
    // of CREATE TRIGGER, whatever line Oracle puts the error on.
    EXPECT_EQ(done, (std::vector<std::string>{"0: [1]: Statement process",
                                              "1: [2]: Statement process" + std::string(kWarning)}));
    EXPECT_EQ(Rows(c.get(), "select line, position, text from user_errors where text like 'PLS-00201%'"),
              (std::vector<std::string>{"4|8|PLS-00201: identifier 'NO_SUCH_THING' must be declared"}));
}

}  // namespace
