// The line-mode client's output as Oracle's command-line client prints it.
#include <gtest/gtest.h>

#include "sqlplus/result_format.h"

namespace {

// Only the statement's text, its row count and an error flag go in, so no database is needed. The
// same verbs and kinds appear in upper and lower case, and words between the verb and the kind,
// such as OR REPLACE, GLOBAL TEMPORARY or UNIQUE, stay out of the message.
TEST(SqlPlusFormat, FeedbackNamesWhatTheStatementDid)
{
    const struct {
        const char* sql;
        // Chooses singular or plural for inserts, updates and deletes: 1 gives "1 row created.",
        // while 0 and 3 both take "rows".
        unsigned long rows;
        // When true, the message becomes a warning, which capitalises both words of "Package Body"
        // where success says "Package body". BODY after COMPILE names the body, even with DEBUG
        // between them; without it the package is named.
        bool errors;
        const char* feedback;
    } cases[] = {
        {"insert into t values (1)", 1, false, "1 row created."},
        {"UPDATE t SET n = 2", 3, false, "3 rows updated."},
        {"delete from t", 0, false, "0 rows deleted."},
        {"create table t(n number)", 0, false, "Table created."},
        {"CREATE OR REPLACE PACKAGE BODY p AS END;", 0, false, "Package body created."},
        {"create or replace procedure p is begin x; end;", 0, true,
         "Warning: Procedure created with compilation errors."},
        {"CREATE OR REPLACE PACKAGE BODY p AS x; END;", 0, true,
         "Warning: Package Body created with compilation errors."},
        {"alter procedure p compile", 0, true, "Warning: Procedure altered with compilation errors."},
        {"ALTER PACKAGE p COMPILE BODY", 0, true, "Warning: Package Body altered with compilation errors."},
        {"alter package p compile debug body", 0, false, "Package body altered."},
        {"ALTER PACKAGE p COMPILE", 0, true, "Warning: Package altered with compilation errors."},
        {"ALTER TYPE t COMPILE BODY", 0, true, "Warning: Type Body altered with compilation errors."},
        {"create global temporary table g (n number)", 0, false, "Table created."},
        {"create unique index i on t(n)", 0, false, "Index created."},
        {"drop sequence s", 0, false, "Sequence dropped."},
        {"alter session set nls_date_format = 'YYYY'", 0, false, "Session altered."},
        {"ALTER SYSTEM KILL SESSION '1,2'", 0, false, "System altered."},
        {"begin null; end;", 0, false, "PL/SQL procedure successfully completed."},
        {"declare n number; begin null; end;", 0, false, "PL/SQL procedure successfully completed."},
        {"<<outer>> declare n number; begin null; end outer;", 0, false, "PL/SQL procedure successfully completed."},
        {"commit", 0, false, "Commit complete."},
        {"grant select on t to u", 0, false, "Grant succeeded."},
        {"truncate table t", 0, false, "Table truncated."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqlplus::StatementFeedback(c.sql, c.rows, c.errors), c.feedback) << c.sql;
    EXPECT_EQ(sqlplus::QueryFeedback(0), "no rows selected");
    // Small results stay silent, as under the client's default FEEDBACK setting, so an empty
    // string here means there is nothing to print.
    EXPECT_EQ(sqlplus::QueryFeedback(5), "");
    EXPECT_EQ(sqlplus::QueryFeedback(14), "14 rows selected.");
}

// SHOW ERRORS word-wraps an error's text at 65 places under its text.
TEST(SqlPlusFormat, ErrorListingsWrapLikeShowErrors)
{
    // The position is padded to nine places, which puts the text under ERROR in the "LINE/COL
    // ERROR" heading.
    EXPECT_EQ(sqlplus::ErrorListing("3/3", "PLS-00201: identifier 'V' must be declared"),
              "3/3      PLS-00201: identifier 'V' must be declared\n");
    // The text up to "call to" takes 56 places; a blank and the ten of 'P_BADCOL' would make 67,
    // past 65, so the name moves down whole.
    EXPECT_EQ(sqlplus::ErrorListing("12/15", "PLS-00306: wrong number or types of arguments in call to 'P_BADCOL'"),
              "12/15    PLS-00306: wrong number or types of arguments in call to\n"
              "         'P_BADCOL'\n");
    // The message's own line breaks also end a line, but its empty line and the blanks before "if"
    // are dropped, and what remains gets the usual indent.
    EXPECT_EQ(sqlplus::ErrorListing("5/4", "PLS-00103: Encountered the symbol \";\" when expecting one of the "
                                           "following:\n\n   if"),
              "5/4      PLS-00103: Encountered the symbol \";\" when expecting one of the\n"
              "         following:\n"
              "         if\n");
}

TEST(SqlPlusFormat, ColumnsAlignNumbersRightAndCutHeadings)
{
    // The size passed for a number does not set its width: COUNT(*) gets 10, not 22. Text columns
    // take the size given, so the last heading is cut to "DE".
    std::vector<sqlplus::Column> columns = {
        {"COUNT(*)", true, sqlplus::ColumnWidth("COUNT(*)", true, 22)},
        {"ENAME", false, sqlplus::ColumnWidth("ENAME", false, 10)},
        {"DEPTNO_OF_THE_EMPLOYEE", false, sqlplus::ColumnWidth("DEPTNO_OF_THE_EMPLOYEE", false, 2)},
    };
    EXPECT_EQ(sqlplus::Heading(columns), "  COUNT(*) ENAME      DE\n---------- ---------- --\n");
    // The missing last value prints as nothing, and the blanks that would pad KING and the empty
    // column are left off the line's end.
    EXPECT_EQ(sqlplus::Row(columns, {std::string("14"), std::string("KING"), std::nullopt}),
              "        14 KING\n");
    // A text column last: its heading line ends at the name, as rows do.
    std::vector<sqlplus::Column> text_last = {{"ID", true, 10}, {"LOC", false, 13}};
    // A number's heading is never cut: a longer one widens the column.
    EXPECT_EQ(sqlplus::ColumnWidth("COUNTER.GET", true, 22), 11u);
    EXPECT_EQ(sqlplus::ColumnWidth("COUNTER_PKG.CURRENT_VALUE", true, 22), 25u);
    EXPECT_EQ(sqlplus::Heading(text_last), "        ID LOC\n---------- -------------\n");
    // A number too wide for its column is never cut: it goes to scientific notation.
    EXPECT_EQ(sqlplus::Row(columns, {std::string("12345678901"), std::string("É"), std::string("10")}),
              "1.2346E+10 É          10\n");
}

TEST(SqlPlusFormat, TextGoesOnBelowInItsColumnAndIsNeverCut)
{
    // A full line is 5 + 1 + 10 = 16 places, so the 1 ends at place 16 of the first line and is
    // not repeated on the lines below.
    std::vector<sqlplus::Column> columns = {{"T", false, 5}, {"N", true, 10}};
    const struct {
        const char* text;
        // The closing blank line comes only after text wider than the column: "a\n\nb" also takes
        // several lines but ends without one.
        const char* shown;
    } cases[] = {
        {"abc", "abc            1\n"},
        // Wider than the column: the rest on the next lines, then the
        // record separator's blank line.
        {"abcdefghijkl", "abcde          1\nfghij\nkl\n\n"},
        // Line feeds start new lines in the column, blank ones included.
        {"a\n\nb", "a              1\n\nb\n"},
        {"abc\n", "abc            1\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqlplus::Row(columns, {std::string(c.text), std::string("1")}), c.shown) << c.text;
    // A NULL or a number never wraps.
    EXPECT_EQ(sqlplus::Row(columns, {std::nullopt, std::string("12345678901")}), "      1.2346E+10\n");
}

TEST(SqlPlusFormat, NumbersFitTheirColumnAsOraclesClientShowsThem)
{
    // SET NUMWIDTH 10, no column format: what the client prints for each value.
    const struct {
        // Values are text, so 40 digits arrive without the rounding a double would bring, and
        // 1E+40 must print the same as its digits written out.
        const char* value;
        // The sign and point use up places, so -0.666... keeps eight digits, as -.66666667.
        // Rounding can change the form: 9999999999.7 would become an eleven-digit number, so it
        // prints as 1.0000E+10. In scientific notation a minus sign or a three-digit exponent each
        // costs a decimal, as in -1.235E+11 and 1.000E+125. Text that is no number fills the width
        // with "#".
        const char* shown;
    } cases[] = {
        {"0.5", ".5"},
        {"-0.25", "-.25"},
        {"0", "0"},
        {"1234567890", "1234567890"},
        {"0.3333333333333333333333333333333333333333", ".333333333"},
        {"0.6666666666666666666666666666666666666667", ".666666667"},
        {"-0.6666666666666666666666666666666666666667", "-.66666667"},
        {"12345.678901234", "12345.6789"},
        {"2572.5", "2572.5"},
        {"123456789012", "1.2346E+11"},
        {"-1234567890", "-1.235E+09"},
        {"1E+40", "1.0000E+40"},
        {"10000000000000000000000000000000000000000", "1.0000E+40"},
        {"9999999999.7", "1.0000E+10"},
        {"99999999999", "1.0000E+11"},
        {"0.00000000001234", "1.2340E-11"},
        {"1E+125", "1.000E+125"},
        {"29025", "29025"},
        {"3.3333333333333333333333333333333333333", "3.33333333"},
        {"-3.3333333333333333333333333333333333333", "-3.3333333"},
        {"1.50000000001", "1.5"},
        {"9.9999999999", "10"},
        {"-123456789012", "-1.235E+11"},
        {"100000000000000000000", "1.0000E+20"},
        {"0.000000000001234", "1.2340E-12"},
        {"abcdefghijkl", "##########"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sqlplus::FitNumber(c.value, 10), c.shown) << c.value;
}

}  // namespace
