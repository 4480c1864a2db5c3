// The run window's generated calls on a sandbox session, for the everyday
// shapes of stored programs: IN OUT parameters, functions returning
// VARCHAR2, NUMBER, DATE and BOOLEAN, a member of a package, and a program
// that fails, whose error reaches the session's log with Oracle's stack.
#include <gtest/gtest.h>

#include <wx/tokenzr.h>

#include <memory>

#include "db/query.h"
#include "grid/ez_grid.h"
#include "plsql/run_window.h"
#include "run_window_fixture.h"

using vz::test::Pump;

namespace {

// Runs stored programs through the run window as a user would: open a program, type parameter
// values, run it, then read the Results grid or the session's log. One schema, created once for
// the suite, holds the programs, and several tests run the same program in two modes, with bound
// results and with DBMS_OUTPUT lines. State carries over between runs: the log keeps growing and
// rows stay in the table kept, so tests that depend on either remember a line count first or
// delete the rows after reading them. Pages opened inside loops are closed before the next round.
const char* const kUser = "VZ_RUN_CALLS";

// The same user name goes to the fixture and to CreateOwner, so the session the tests run on and
// the schema that holds the programs stay in step. Changing one without the other would leave Open
// looking for programs in the wrong place.
class RunCallsTest : public runtest::RunWindowFixture {
protected:
    RunCallsTest() : RunWindowFixture(kUser) {}

    // GoogleTest calls this once, before the first test of the suite, so the tests share these
    // objects and none of them may leave rows behind that another would read.
    static void SetUpTestSuite()
    {
        // The order of the list matters: the table kept comes before the procedures that insert
        // into it, and the specification of calc before its body. binary_out writes 1 or 0 into
        // kept instead of the number it received, because that column is a NUMBER and could not
        // hold 1e300.
        runtest::CreateOwner(kUser, {
            "CREATE OR REPLACE PROCEDURE swap_up(p_n IN OUT NUMBER, p_s IN OUT VARCHAR2) IS\n"
            "BEGIN\n"
            "  p_n := p_n + 1;\n"
            "  p_s := UPPER(p_s);\n"
            "END;",
            "CREATE OR REPLACE FUNCTION greet(p_name IN VARCHAR2) RETURN VARCHAR2 IS\n"
            "BEGIN\n  RETURN 'Hello ' || p_name;\nEND;",
            "CREATE OR REPLACE FUNCTION next_day_of(p_day IN DATE) RETURN DATE IS\n"
            "BEGIN\n  RETURN p_day + 1;\nEND;",
            "CREATE OR REPLACE FUNCTION is_even(p_n IN NUMBER) RETURN BOOLEAN IS\n"
            "BEGIN\n  RETURN MOD(p_n, 2) = 0;\nEND;",
            "CREATE OR REPLACE PACKAGE calc IS\n"
            "  FUNCTION add2(a IN NUMBER, b IN NUMBER) RETURN NUMBER;\n"
            "  PROCEDURE halve(a IN NUMBER, r OUT NUMBER);\n"
            "END calc;",
            "CREATE OR REPLACE PACKAGE BODY calc IS\n"
            "  FUNCTION add2(a IN NUMBER, b IN NUMBER) RETURN NUMBER IS\n"
            "  BEGIN\n    RETURN a + b;\n  END;\n"
            "  PROCEDURE halve(a IN NUMBER, r OUT NUMBER) IS\n"
            "  BEGIN\n    r := a / 2;\n  END;\n"
            "END calc;",
            "CREATE TABLE kept (n NUMBER)",
            "CREATE OR REPLACE PROCEDURE keep_big(p_in IN NUMBER, p_twice OUT NUMBER, "
            "p_io IN OUT NUMBER) IS\n"
            "BEGIN\n"
            "  INSERT INTO kept VALUES (p_in);\n"
            "  p_twice := p_in * 2;\n"
            "  p_io := p_io * 2;\n"
            "END;",
            "CREATE OR REPLACE PROCEDURE binary_out(p_small OUT BINARY_DOUBLE, p_big OUT BINARY_DOUBLE, "
            "p_f OUT BINARY_FLOAT, p_in IN BINARY_DOUBLE, p_io IN OUT BINARY_FLOAT) IS\n"
            "BEGIN\n"
            "  p_small := 0.1d;\n"
            "  p_big := 1e300d;\n"
            "  p_f := 2.5f;\n"
            "  INSERT INTO kept VALUES (CASE WHEN p_in = 1e300d THEN 1 ELSE 0 END);\n"
            "  p_io := p_io * 2;\n"
            "END;",
            "CREATE OR REPLACE PROCEDURE zoned_out(p_tz OUT TIMESTAMP WITH TIME ZONE, "
            "p_ltz OUT TIMESTAMP WITH LOCAL TIME ZONE, p_ds OUT INTERVAL DAY TO SECOND, "
            "p_ym OUT INTERVAL YEAR TO MONTH, p_raw OUT RAW, p_c OUT CHAR, p_nc OUT NCHAR, "
            "p_nv OUT NVARCHAR2, p_raw_io IN OUT RAW, p_nv_io IN OUT NVARCHAR2, p_ds_io IN OUT INTERVAL DAY TO SECOND) IS\n"
            "BEGIN\n"
            "  p_tz := TIMESTAMP '2024-03-05 10:20:30.5 +02:00';\n"
            "  p_ltz := TIMESTAMP '2024-03-05 10:20:30.25';\n"
            "  p_ds := INTERVAL '1 02:03:04.5' DAY TO SECOND;\n"
            "  p_ym := INTERVAL '1-2' YEAR TO MONTH;\n"
            "  p_raw := HEXTORAW('0A0B');\n"
            "  p_c := 'ab';\n"
            "  p_nc := 'cd';\n"
            "  p_nv := 'ef';\n"
            "  p_raw_io := p_raw_io || HEXTORAW('FF');\n"
            "  p_nv_io := p_nv_io || '!';\n"
            "  p_ds_io := p_ds_io * 2;\n"
            "END;",
            "CREATE OR REPLACE PROCEDURE zoned_in(p_tz IN TIMESTAMP WITH TIME ZONE, "
            "p_ltz IN TIMESTAMP WITH LOCAL TIME ZONE, p_tz_io IN OUT TIMESTAMP WITH TIME ZONE, "
            "p_ltz_io IN OUT TIMESTAMP WITH LOCAL TIME ZONE, p_ts IN TIMESTAMP, p_utc OUT VARCHAR2) IS\n"
            "BEGIN\n"
            "  p_utc := TO_CHAR(SYS_EXTRACT_UTC(p_tz), 'DD HH24:MI:SS.FF2') || '|' ||\n"
            "           TO_CHAR(SYS_EXTRACT_UTC(p_ltz), 'DD HH24:MI:SS.FF2') || '|' ||\n"
            "           TO_CHAR(SYS_EXTRACT_UTC(p_tz_io), 'DD HH24:MI:SS.FF2') || '|' ||\n"
            "           TO_CHAR(SYS_EXTRACT_UTC(p_ltz_io), 'DD HH24:MI:SS.FF2') || '|' ||\n"
            "           TO_CHAR(p_ts, 'DD HH24:MI:SS.FF2');\n"
            "  p_tz_io := p_tz_io + INTERVAL '1' DAY;\n"
            "  p_ltz_io := p_ltz_io + INTERVAL '1' DAY;\n"
            "END;",
            "CREATE OR REPLACE PROCEDURE fails(p_n IN NUMBER) IS\n"  // 1
            "  v NUMBER;\n"                                           // 2
            "BEGIN\n"                                                 // 3
            "  v := 10 / p_n;\n"                                      // 4
            "END;",
        });
    }
};

}  // namespace

// Both values must change on the way through: 41 + 1 gives 42 and abc becomes ABC. A window that
// merely echoed the typed text, or never fetched the IN OUT values after the call, would fail
// here.
TEST_F(RunCallsTest, InOutParametersGoInAndComeBack)
{
    kxPLSQLrun* run = Open("SWAP_UP", COMMOM::OT_PROCEDURE);
    // An ASSERT, not an EXPECT, because the next check reads a cell of row 0 and needs the row to
    // exist. Column 1 of this grid holds the direction; later tests read the type from column 2.
    ASSERT_EQ(run->GetParameterGrid()->GetNumberRows(), 2);
    EXPECT_EQ(run->GetParameterGrid()->GetCellValue(0, 1), "IN/OUT");
    run->SetParameterValue("P_N", "41");
    run->SetParameterValue("P_S", "abc");
    run->RunNormal();
    EXPECT_EQ(run->ResultValue("P_N"), "42") << Log();
    EXPECT_EQ(run->ResultValue("P_S"), "ABC") << Log();
}

// Every case runs twice in one window, first with the result bound and then printed, because the
// two modes show a BOOLEAN differently: 1 or 0 in the Results grid, TRUE or FALSE in the log.
TEST_F(RunCallsTest, FunctionsOfEachReturnTypeShowTheirValue)
{
    // A null result marks the date case, whose exact text depends on the session; the checks then
    // look for the day alone. A value that starts with = is evaluated as an expression instead of
    // being taken as text.
    const struct {
        const char* name;
        const char* parameter;
        const char* value;
        const char* result;       // in the Results grid
        const char* printedLine;  // with DBMS_OUTPUT
    } cases[] = {
        {"GREET", "P_NAME", "World", "Hello World", "ReturnValue = Hello World"},
        // A date is shown in the session's date format.
        {"NEXT_DAY_OF", "P_DAY", "=DATE '2024-02-28'", nullptr, nullptr},
        {"IS_EVEN", "P_N", "4", "1", "ReturnValue = TRUE"},
        {"IS_EVEN", "P_N", "7", "0", "ReturnValue = FALSE"},
    };
    for (const auto& c : cases) {
        kxPLSQLrun* run = Open(c.name, COMMOM::OT_FUNCTION);
        run->SetParameterValue(c.parameter, c.value);
        run->RunNormal();
        // 2024 is a leap year, so 28 February plus one day is the 29th. Looking for 29 holds for
        // any date format that writes the day as digits.
        if (c.result)
            EXPECT_EQ(run->ResultValue("ReturnValue"), c.result) << c.name << " " << c.value << "\n" << Log();
        else
            EXPECT_TRUE(run->ResultValue("ReturnValue").Contains("29")) << c.name << "\n" << Log();

        // The value is typed again after the mode changes, so the second run does not rest on what
        // the switch or the first run did to the grid.
        run->GetOutputCheck()->SetValue(true);
        run->SetParameterValue(c.parameter, c.value);
        run->RunNormal();
        // The log is searched line by line so that, for the date, "ReturnValue = " and 29 have to
        // stand in the same line; a 29 elsewhere in the log proves nothing. Lines left by earlier
        // cases cannot satisfy a later one, since the four expected lines all differ.
        bool printed = false;
        wxStringTokenizer lines(Log(), "\n");
        while (lines.HasMoreTokens()) {
            const wxString line = lines.GetNextToken();
            printed = printed || (c.printedLine ? line.Contains(c.printedLine)
                                                : line.Contains("ReturnValue = ") && line.Contains("29"));
        }
        EXPECT_TRUE(printed) << c.name << " " << c.value << "\n" << Log();
        // Deleting the page destroys the window, so run must not be used after this. The pump lets
        // pending events finish before the next case opens its own window.
        frame->tab->DeletePage(frame->tab->GetPageIndex(run));
        Pump(20);
    }

    // A NULL BOOLEAN is neither TRUE nor FALSE: nothing in either mode.
    kxPLSQLrun* run = Open("IS_EVEN", COMMOM::OT_FUNCTION);
    // Empty text is passed as NULL, and MOD(NULL, 2) = 0 is itself NULL in PL/SQL, so the function
    // returns a BOOLEAN without a value.
    run->SetParameterValue("P_N", "");
    run->RunNormal();
    EXPECT_EQ(run->ResultValue("ReturnValue"), "") << Log();
    run->GetOutputCheck()->SetValue(true);
    run->SetParameterValue("P_N", "");
    run->RunNormal();
    const wxArrayString lines = Lines();
    // Guards the index below: size() is unsigned, so with fewer than two lines size() - 2 would
    // wrap to a huge number. The printed value is looked for in the last line but one, because a
    // closing line follows it, and EndsWith proves that nothing comes after the equals sign.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[lines.size() - 2].EndsWith("ReturnValue = ")) << Log();
}

// Numbers past a double's 15 digits go in and come back with every digit,
// as bound results and as DBMS_OUTPUT lines alike.
TEST_F(RunCallsTest, NumbersOfTwentyThreeDigitsGoInAndComeBackWhole)
{
    // A double would round these values: 12345678901234567890123 has 23 digits and must double to
    // exactly 24691357802469135780246. The last input is typed with an exponent, 1e22, and its
    // double must come back written out in full, as 2 followed by 22 zeros.
    const struct {
        const char* in;
        const char* twice;
        const char* io;
        const char* ioTwice;
    } cases[] = {
        {"12345678901234567890123", "24691357802469135780246", "98765432109876543210.123456",
         "197530864219753086420.246912"},
        {"98765432109876543210.123456", "197530864219753086420.246912", "1e22",
         "20000000000000000000000"},
    };
    for (const bool dbms : {false, true}) {
        for (const auto& c : cases) {
            kxPLSQLrun* run = Open("KEEP_BIG", COMMOM::OT_PROCEDURE);
            run->GetOutputCheck()->SetValue(dbms);
            // Setting the check box from code sends no event in wxWidgets, so the entry is
            // selected by hand. The values are typed after this call, so they cannot be lost if
            // selecting an entry refills the grid.
            run->EntrySelected(0);
            run->SetParameterValue("P_IN", c.in);
            run->SetParameterValue("P_IO", c.io);
            run->RunNormal();
            // What the procedure received, as the database writes it.
            kxQuery kept(Session(), "SELECT TO_CHAR(n) FROM kept");
            // Stays empty if the procedure inserted no row, which then fails the comparison.
            // Reading a value moves the query on, and that is what ends the loop; with the single
            // row expected here, the last value read is the one inserted.
            wxString stored;
            while (!kept.eof())
                stored = kept.readValue();
            // The row is removed before the checks, so the next round finds its own row alone even
            // when this one fails. Query and delete use the session that ran the procedure, which
            // sees its insert whether or not it was committed.
            std::vector<kxWValue> none;
            Session()->execute("DELETE FROM kept", none);
            EXPECT_EQ(stored, c.in) << Log();
            if (dbms) {
                const wxString log = Log();
                // The newline belongs to the searched text because it marks the end of the value.
                // Without it, a number printed with extra digits after the expected ones would
                // still match.
                EXPECT_TRUE(log.Contains(wxString("P_TWICE = ") + c.twice + "\n")) << log;
                EXPECT_TRUE(log.Contains(wxString("P_IO = ") + c.ioTwice + "\n")) << log;
            } else {
                EXPECT_EQ(run->ResultValue("P_TWICE"), c.twice) << Log();
                EXPECT_EQ(run->ResultValue("P_IO"), c.ioTwice) << Log();
            }
            frame->tab->DeletePage(frame->tab->GetPageIndex(run));
            Pump(20);
        }
    }
}

// BINARY_DOUBLE and BINARY_FLOAT: what the user typed reaches the program
// as that binary number (1e300 lies past NUMBER's range), and the values
// come back as the database writes them, with the digits that read back
// exactly, bound and printed alike.
TEST_F(RunCallsTest, BinaryNumbersGoInAndComeBackExact)
{
    // The expected texts have Oracle's form for binary numbers, a mantissa and a signed exponent
    // of three digits: 0.1 is shown as 1.0E-001. P_IO goes in as 0.1 and is doubled, hence
    // 2.0E-001. P_IN returns nothing and is checked through the table kept.
    const struct {
        const char* name;
        const char* shown;
    } outs[] = {
        {"P_SMALL", "1.0E-001"}, {"P_BIG", "1.0E+300"}, {"P_F", "2.5E+000"}, {"P_IO", "2.0E-001"}};
    for (const bool dbms : {false, true}) {
        SCOPED_TRACE(dbms ? "DBMS_OUTPUT" : "binds");
        kxPLSQLrun* run = Open("BINARY_OUT", COMMOM::OT_PROCEDURE);
        ASSERT_EQ(run->GetParameterGrid()->GetNumberRows(), 5);
        EXPECT_EQ(run->GetParameterGrid()->GetCellValue(2, 2), "BINARY_FLOAT");
        run->GetOutputCheck()->SetValue(dbms);
        run->EntrySelected(0);
        run->SetParameterValue("P_IN", "1e300");
        run->SetParameterValue("P_IO", "0.1");
        run->RunNormal();
        kxQuery kept(Session(), "SELECT TO_CHAR(n) FROM kept");
        // The procedure stores 1 when P_IN equals 1e300d exactly and 0 when it does not. An empty
        // string here means that no row was written, so the check for 1 tells a lost call from a
        // changed number by the text it prints.
        wxString received;
        while (!kept.eof())
            received = kept.readValue();
        std::vector<kxWValue> none;
        Session()->execute("DELETE FROM kept", none);
        EXPECT_EQ(received, "1") << Log();
        const wxString log = Log();
        EXPECT_FALSE(log.Contains("ORA-")) << log;
        for (const auto& o : outs) {
            if (dbms)
                EXPECT_TRUE(log.Contains(wxString(o.name) + " = " + o.shown + "\n")) << o.name << "\n" << log;
            else
                EXPECT_EQ(run->ResultValue(o.name), o.shown) << o.name << "\n" << log;
        }
        frame->tab->DeletePage(frame->tab->GetPageIndex(run));
        Pump(20);
    }
}

// The zoned, interval, RAW and national character types: described by the
// catalog, declared with the lengths they need, and their values back as
// the database writes them, bound and printed alike (a RAW as its hex
// digits, typed ones read as hex digits too).
TEST_F(RunCallsTest, ZonedIntervalRawAndNationalValuesComeBackAsHeld)
{
    // The IN OUT values show that the typed text was understood, not just returned: 0102 gains the
    // byte FF, gh gains an exclamation mark, and 1 day 1.25 seconds doubles to 2 days 2.5 seconds.
    // P_C and P_NC are compared apart from this table because their padding would break an exact
    // match.
    const struct {
        const char* name;
        const char* shown;
    } outs[] = {{"P_DS", "+01 02:03:04.500000"}, {"P_YM", "+01-02"},     {"P_RAW", "0A0B"},
                {"P_NV", "ef"},                   {"P_RAW_IO", "0102FF"}, {"P_NV_IO", "gh!"},
                {"P_DS_IO", "+02 00:00:02.500000"}};
    for (const bool dbms : {false, true}) {
        SCOPED_TRACE(dbms ? "DBMS_OUTPUT" : "binds");
        kxPLSQLrun* run = Open("ZONED_OUT", COMMOM::OT_PROCEDURE);
        ASSERT_EQ(run->GetParameterGrid()->GetNumberRows(), 11);
        EXPECT_EQ(run->GetParameterGrid()->GetCellValue(0, 2), "TIMESTAMP WITH TIME ZONE");
        EXPECT_EQ(run->GetParameterGrid()->GetCellValue(3, 2), "INTERVAL YEAR TO MONTH");
        EXPECT_EQ(run->GetParameterGrid()->GetCellValue(6, 2), "NCHAR");
        run->GetOutputCheck()->SetValue(dbms);
        run->EntrySelected(0);
        run->SetParameterValue("P_RAW_IO", "0102");
        run->SetParameterValue("P_NV_IO", "gh");
        run->SetParameterValue("P_DS_IO", "+01 00:00:01.250000");
        run->RunNormal();
        const wxString log = Log();
        EXPECT_FALSE(log.Contains("ORA-")) << log;
        for (const auto& o : outs) {
            if (dbms)
                EXPECT_TRUE(log.Contains(wxString(o.name) + " = " + o.shown + "\n")) << o.name << "\n" << log;
            else
                EXPECT_EQ(run->ResultValue(o.name), o.shown) << o.name << "\n" << log;
        }
        // The CHARs as their locals hold them: blank-padded.
        if (!dbms) {
            EXPECT_EQ(run->ResultValue("P_NC").Strip(wxString::trailing), "cd") << log;
            EXPECT_EQ(run->ResultValue("P_C").Strip(wxString::trailing), "ab") << log;
        }
        frame->tab->DeletePage(frame->tab->GetPageIndex(run));
        Pump(20);
    }
}

// A zone typed for a zoned type reaches the program as the moment it names,
// bound (both modes) and in the block the debugger and Code Preview use; a
// text the window cannot read whole, or a zone for a TIMESTAMP, is refused.
TEST_F(RunCallsTest, TypedZonesReachTheProgramOnEveryRoad)
{
    // The moments in UTC, in the order zoned_in joins them. Each typed time is 10:30:00.25 on the
    // 17th: +02:00 gives 08:30, +05:00 gives 05:30 twice, and -03:30 gives 14:00. P_TS has no zone
    // and stays at 10:30.
    const wxString utc = "17 08:30:00.25|17 05:30:00.25|17 05:30:00.25|17 14:00:00.25|17 10:30:00.25";
    // The IN OUT values a day later: the moment typed, shown at its own zone
    // or, where the database keeps no zone of its own, at the session's.
    const auto asHeld = [&](const char* literal, const char* format) {
        // The database itself formats the expected text, so it follows the session's zone and
        // settings. The second argument is pasted straight after the literal: an empty one leaves
        // TO_CHAR with the session's default format, any other must begin with its own comma.
        kxQuery q(Session(), wxString::Format("SELECT TO_CHAR(%s%s) FROM dual", literal, format));
        return q.eof() ? wxString() : wxString(q.readValue());
    };
    // Dated the 18th because zoned_in adds one day to both IN OUT values after it has built P_UTC
    // from the 17th.
    const char* const tzIo = "TIMESTAMP '2026-12-18 10:30:00.25 +05:00'";
    const char* const ltzIo = "CAST(TIMESTAMP '2026-12-18 10:30:00.25 -03:30' AS TIMESTAMP WITH LOCAL TIME ZONE)";
    for (const bool dbms : {false, true}) {
        SCOPED_TRACE(dbms ? "DBMS_OUTPUT" : "binds");
        kxPLSQLrun* run = Open("ZONED_IN", COMMOM::OT_PROCEDURE);
        ASSERT_EQ(run->GetParameterGrid()->GetNumberRows(), 6);
        run->GetOutputCheck()->SetValue(dbms);
        run->EntrySelected(0);
        // The zoned values share one clock time and differ in their offsets. A zone that was
        // dropped would be replaced by the session's, and no single session zone can equal +02:00,
        // +05:00 and -03:30 at once, so P_UTC would change.
        run->SetParameterValue("P_TZ", "17-12-26 10:30:00.25 +02:00");
        run->SetParameterValue("P_LTZ", "17-12-26 10:30:00.25 +05:00");
        run->SetParameterValue("P_TZ_IO", "17-12-26 10:30:00.25 +05:00");
        run->SetParameterValue("P_LTZ_IO", "17-12-26 10:30:00.25 -03:30");
        run->SetParameterValue("P_TS", "17-12-26 10:30:00.25");
        // Returns the log lines added since a remembered count. Both modes and the refused values
        // write to the same log, so a search through all of it could find a line from an earlier
        // run; from has to be set again just before each run.
        const auto linesSince = [&](size_t from) {
            const wxArrayString lines = Lines();
            wxString text;
            for (size_t i = from; i < lines.size(); ++i)
                text << lines[i] << "\n";
            return text;
        };
        size_t from = Lines().size();
        run->RunNormal();
        const wxString log = linesSince(from);
        EXPECT_FALSE(log.Contains("ORA-")) << log;
        // Printed values are compared in the session's default format, while bound ones come back
        // in a fixed format with six fractional digits, and with the zone where the type keeps
        // one.
        if (dbms) {
            EXPECT_TRUE(log.Contains("P_UTC = " + utc + "\n")) << log;
            EXPECT_TRUE(log.Contains("P_TZ_IO = " + asHeld(tzIo, "") + "\n")) << log;
            EXPECT_TRUE(log.Contains("P_LTZ_IO = " + asHeld(ltzIo, "") + "\n")) << log;
        } else {
            EXPECT_EQ(run->ResultValue("P_UTC"), utc) << log;
            EXPECT_EQ(run->ResultValue("P_TZ_IO"), asHeld(tzIo, ", 'DD-MM-RR HH24:MI:SS.FF6 TZH:TZM'")) << log;
            EXPECT_EQ(run->ResultValue("P_LTZ_IO"), asHeld(ltzIo, ", 'DD-MM-RR HH24:MI:SS.FF6'")) << log;
        }

        // The block the debugger runs and Code Preview shows.
        const wxString block = run->BuildPLSQLstring(0);
        // In the block the value is a literal with a four-digit year, six fractional digits and
        // its zone, so .25 becomes .250000 and the session's date format has no say in how it is
        // read.
        EXPECT_TRUE(block.Contains("TIMESTAMP '2026-12-17 10:30:00.250000 +02:00'")) << block;
        from = Lines().size();
        // Server output has to be on before the block runs, or DBMS_OUTPUT discards what it
        // prints. PollServerOutput afterwards brings the lines into the log, where linesSince
        // finds them.
        Session()->SetServerOutput(true);
        std::vector<kxWValue> none;
        Session()->execute(block, none);
        Session()->PollServerOutput();
        EXPECT_TRUE(linesSince(from).Contains("P_UTC = " + utc + "\n")) << linesSince(from);

        // Nothing runs with a value the window cannot read whole; the
        // message names the format, its zone with it.
        const struct {
            // Each row holds a text to refuse, the format the message must name and the value to
            // put back. The colon at the end of the format matters for P_TS: it proves that the
            // format stops after the fraction and that no zone part follows.
            const char* name;
            const char* typed;
            const char* format;
            const char* good;
        } refused[] = {
            {"P_TZ", "17-12-26 10:30:00.25 +02:00 x", "DD-MM-RR HH24:MI:SS.FF9 TZH:TZM:", "17-12-26 10:30:00.25 +02:00"},
            {"P_LTZ", "17-12-26 10:30:00.25 Mars", "DD-MM-RR HH24:MI:SS.FF9 TZH:TZM:", "17-12-26 10:30:00.25 +05:00"},
            {"P_TZ_IO", "17-12-26 10:30:00.25 +02:00 x", "DD-MM-RR HH24:MI:SS.FF9 TZH:TZM:", "17-12-26 10:30:00.25 +05:00"},
            // A TIMESTAMP keeps no zone: one typed for it is not dropped unseen.
            {"P_TS", "17-12-26 10:30:00.25 +02:00", "DD-MM-RR HH24:MI:SS.FF9:", "17-12-26 10:30:00.25"},
        };
        // A refused value must show in three ways: the message is logged, "Start Executing" is
        // not, and BuildPLSQLstring returns text with the same message in it, so the debugger and
        // Code Preview report it too.
        for (const auto& r : refused) {
            run->SetParameterValue(r.name, r.typed);
            from = Lines().size();
            run->RunNormal();
            EXPECT_TRUE(linesSince(from).Contains(r.format)) << r.name << "\n" << linesSince(from);
            EXPECT_FALSE(linesSince(from).Contains("Start Executing")) << r.name << "\n" << linesSince(from);
            EXPECT_TRUE(run->BuildPLSQLstring(0).Contains(r.format)) << r.name;
            // With the good value back, the next round has a single bad value. Otherwise the first
            // refusal could hide whether the later parameters are checked at all.
            run->SetParameterValue(r.name, r.good);
        }
        frame->tab->DeletePage(frame->tab->GetPageIndex(run));
        Pump(20);
    }
}

// The entries appear in the order of the package specification, and the first is already chosen
// when the window opens, so ADD2 runs without a selection.
TEST_F(RunCallsTest, APackageListsItsMembersAndRunsTheChosenOne)
{
    kxPLSQLrun* run = Open("CALC", COMMOM::OT_PACKAGE);
    ASSERT_EQ(run->GetEntryCombo()->GetCount(), 2u);
    EXPECT_EQ(run->GetEntryCombo()->GetString(0), "ADD2(A,B);");
    EXPECT_EQ(run->GetEntryCombo()->GetString(1), "HALVE(A,R);");

    run->SetParameterValue("A", "2");
    run->SetParameterValue("B", "40");
    run->RunNormal();
    EXPECT_EQ(run->ResultValue("ReturnValue"), "42") << Log();

    // SetSelection changes the combo without sending an event, so EntrySelected is called by hand
    // to make HALVE the current entry. A is typed anew for that entry, and 5 / 2 must show as 2.5,
    // fraction included.
    run->GetEntryCombo()->SetSelection(1);
    run->EntrySelected(1);
    run->SetParameterValue("A", "5");
    run->RunNormal();
    EXPECT_EQ(run->ResultValue("R"), "2.5") << Log();
}

// Passing 0 makes the program divide 10 by zero. The error has to reach the log with Oracle's own
// number and text; the text is compared in English, so the session's message language must be
// English.
TEST_F(RunCallsTest, AFailingProgramReportsOracleErrorAndItsLine)
{
    kxPLSQLrun* run = Open("FAILS", COMMOM::OT_PROCEDURE);
    run->SetParameterValue("P_N", "0");
    run->RunNormal();
    const wxString log = Log();
    EXPECT_TRUE(log.Contains("ORA-01476: divisor is equal to zero")) << log;
    // The run block's handler re-raises the error, and a re-raised error's
    // stack starts again at the RAISE: the line named is the block's.
    EXPECT_TRUE(log.Contains("ORA-06512: at line ")) << log;
}
