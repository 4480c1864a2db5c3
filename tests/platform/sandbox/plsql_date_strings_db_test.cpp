// Strings that become DATEs without a model are read in the session's
// NLS_DATE_FORMAT (default DD-MON-RR) in every place Oracle converts them:
// INSERT VALUES, UPDATE SET, SELECT and FETCH INTO, a stored unit's DATE
// parameter and its default, a column default, CAST, the date functions,
// NVL and DECODE, comparisons, a VARCHAR2 value stored into a DATE column,
// EXECUTE IMMEDIATE. RR years: in 2000-2049, 00-49 are this century and
// 50-99 the previous one; a four-digit year stands as written; YYYY given
// two digits is that year of the first century.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_DATE_STRINGS";

// Every test here shares the one client, so tables, rows and ALTER SESSION settings outlive the
// test that made them. Each test therefore drops what it created and puts changed formats back,
// and the dt table is emptied at the start of each Days call. Days collects what the server made
// of a literal, Expected spells out the text a fully successful run gives, and the two are
// compared as whole strings.
class DateStrings : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new Client(kUser);
        ASSERT_TRUE(client_->ok());
        // c is CHAR(12), so a nine-character literal such as 15-MAR-65 comes back from it with
        // three trailing blanks, and the "char" context has to read it in that form. A literal
        // longer than 12 characters would not fit the column.
        for (const char* sql : {
                 "CREATE TABLE dt (id NUMBER, d DATE, s VARCHAR2(30), c CHAR(12))",
                 "CREATE OR REPLACE FUNCTION day_of(p DATE) RETURN VARCHAR2 IS\n"
                 "BEGIN\n  RETURN TO_CHAR(p, 'YYYY-MM-DD');\nEND;",
                 "CREATE OR REPLACE PROCEDURE keep_day(p_id NUMBER, p DATE) IS\n"
                 "BEGIN\n  INSERT INTO dt (id, d) VALUES (p_id, p);\nEND;",
             })
            ASSERT_EQ(client_->Run(sql), "") << sql;
    }
    static void TearDownTestSuite()
    {
        // delete accepts a null pointer, so this also holds if set-up never assigned the client.
        delete client_;
        client_ = nullptr;
    }

    // The day each context makes of `literal`, by context name and joined by
    // "|", or the first error.
    static std::string Days(const std::string& literal)
    {
        // The literal is placed between quotes as it stands, so it must not contain a single quote
        // itself.
        const std::string q = "'" + literal + "'";
        std::string out;
        // The separator goes in front of every entry but the first, giving for example "values
        // 1965-03-15|set 1965-03-15".
        auto add = [&](const std::string& name, const std::string& value) {
            out += (out.empty() ? "" : "|") + name + " " + value;
        };
        // Reads the stored day back with an explicit model, so the text compared does not depend
        // on the NLS_DATE_FORMAT under test.
        auto day = [&](int id) {
            return client_->Rows("SELECT TO_CHAR(d, 'YYYY-MM-DD') FROM dt WHERE id = " + std::to_string(id));
        };
        // Run gives an empty string on success. On failure the first nine characters, which hold
        // the code as in "error ORA-01843", join the result, and false tells the caller not to
        // read a day back. The later contexts still run, so one result can hold several errors.
        auto run = [&](const std::string& sql) {
            std::string e = client_->Run(sql);
            if (!e.empty())
                out += (out.empty() ? "" : "|") + std::string("error ") + e.substr(0, 9);
            return e.empty();
        };
        // The ids 1 to 8 are reused by each call, so rows left by the previous literal would make
        // day() return more than one value and spoil the counts.
        if (!run("DELETE FROM dt"))
            return out;
        // Row 1 is also what "compare" and "in" look for at the end, so it must keep this day.
        if (run("INSERT INTO dt (id, d) VALUES (1, " + q + ")"))
            add("values", day(1));
        // The && stops the UPDATE when the row could not be inserted, so one failure is reported
        // once.
        if (run("INSERT INTO dt (id) VALUES (2)") && run("UPDATE dt SET d = " + q + " WHERE id = 2"))
            add("set", day(2));
        // Row 3 holds the literal as plain text in both s and c. Storing it converts nothing; the
        // conversion happens when the UPDATE assigns s to the DATE column.
        if (run("INSERT INTO dt (id, s, c) VALUES (3, " + q + ", " + q + ")") &&
            run("UPDATE dt SET d = s WHERE id = 3"))
            add("varchar2", day(3));
        // Uses row 3 again and overwrites the day that came from s, which is why that day has to
        // be read before this line.
        if (run("UPDATE dt SET d = c WHERE id = 3"))
            add("char", day(3));
        if (run("INSERT INTO dt (id, d) SELECT 4, " + q + " FROM dual"))
            add("select", day(4));
        // From here to "decode" no row is stored. Rows returns the value, or the error text if the
        // query fails, and that goes into the result as it is.
        add("function", client_->Rows("SELECT day_of(" + q + ") FROM dual"));
        add("cast", client_->Rows("SELECT TO_CHAR(CAST(" + q + " AS DATE), 'YYYY-MM-DD') FROM dual"));
        // Adding zero months leaves the day alone, so only the conversion of the argument shows.
        add("add_months", client_->Rows("SELECT TO_CHAR(ADD_MONTHS(" + q + ", 0), 'YYYY-MM-DD') FROM dual"));
        // The typed NULL comes first and makes the result of NVL a DATE, so the string has to be
        // converted to one.
        add("nvl", client_->Rows("SELECT TO_CHAR(NVL(CAST(NULL AS DATE), " + q + "), 'YYYY-MM-DD') FROM dual"));
        // 1 does not equal 2, so the string is the branch returned, while SYSDATE as the first
        // result makes the type of the whole DECODE a DATE.
        add("decode", client_->Rows("SELECT TO_CHAR(DECODE(1, 2, SYSDATE, " + q + "), 'YYYY-MM-DD') FROM dual"));
        if (run("BEGIN keep_day(5, " + q + "); END;"))
            add("procedure", day(5));
        // Rows 6, 7 and 8 come from SELECT INTO, FETCH INTO and EXECUTE IMMEDIATE. The dynamic
        // statement carries the literal in its own text, with REPLACE doubling any quotes, so it
        // is converted when that inner INSERT runs. An error anywhere in the block leaves one
        // error entry in place of the three days.
        if (run("DECLARE\n"
                "  v DATE;\n"
                "  CURSOR c IS SELECT " + q + " FROM dual;\n"
                "BEGIN\n"
                "  SELECT " + q + " INTO v FROM dual;\n"
                "  INSERT INTO dt (id, d) VALUES (6, v);\n"
                "  OPEN c;\n"
                "  FETCH c INTO v;\n"
                "  CLOSE c;\n"
                "  INSERT INTO dt (id, d) VALUES (7, v);\n"
                "  EXECUTE IMMEDIATE 'INSERT INTO dt (id, d) VALUES (8, ''' || REPLACE(" + q +
                ", '''', '''''') || ''')';\n"
                "END;"))
            add("into", day(6)), add("fetch", day(7)), add("dynamic", day(8));
        // Compared with the day the other contexts made of it.
        add("compare", client_->Rows("SELECT COUNT(*) FROM dt WHERE id = 1 AND d = " + q));
        // Gives 1 when row 1 equals the converted string and 0 when it differs or was never
        // inserted.
        add("in", client_->Rows("SELECT COUNT(*) FROM dt WHERE id = 1 AND d IN (" + q + ", " + q + ")"));
        return out;
    }

    // Builds what Days returns when each context makes the same day of the literal. The names must
    // match those in Days in spelling and order, so a context added there needs its name here at
    // the same position.
    static std::string Expected(const std::string& day)
    {
        std::string out;
        for (const char* name : {"values", "set", "varchar2", "char", "select", "function", "cast", "add_months",
                                 "nvl", "decode", "procedure", "into", "fetch", "dynamic"})
            out += (out.empty() ? "" : "|") + std::string(name) + " " + day;
        return out + "|compare 1|in 1";
    }

    // Owned by the suite: created in SetUpTestSuite, deleted in TearDownTestSuite. Being inline,
    // it needs no definition outside the class.
    static inline Client* client_ = nullptr;
};

TEST_F(DateStrings, EveryContextReadsTheDefaultFormatWithRRYears)
{
    // 49 and 50 sit on either side of the RR boundary: 15-MAR-49 is 2049 but 15-MAR-50 is 1950.
    // These days hold while the server's current year lies in 2000-2049.
    struct Case {
        const char* literal;
        const char* day;
    } cases[] = {
        {"15-MAR-65", "1965-03-15"}, {"15-MAR-49", "2049-03-15"}, {"15-MAR-50", "1950-03-15"},
        {"31-DEC-99", "1999-12-31"}, {"01-JAN-00", "2000-01-01"}, {"15-MAR-1965", "1965-03-15"},
        {"15-mar-69", "1969-03-15"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Days(c.literal), Expected(c.day)) << c.literal;
}

TEST_F(DateStrings, EveryContextFollowsTheSessionDateFormat)
{
    // 01/02/50 tells month-first from day-first reading: MM/DD/RR makes it 2 January, where the
    // other order would give 1 February.
    struct Case {
        const char* format;
        const char* literal;
        const char* day;
    } cases[] = {
        {"MM/DD/RR", "12/31/65", "1965-12-31"},
        {"MM/DD/RR", "01/02/50", "1950-01-02"},
        {"DD.MM.YYYY", "15.03.1965", "1965-03-15"},
        // YYYY takes two digits as they stand: the year 65 of the first century.
        {"DD-MON-YYYY", "15-MAR-65", "0065-03-15"},
        {"YYYY-MM-DD", "2049-12-31", "2049-12-31"},
    };
    for (const Case& c : cases) {
        // Asserted because a refused format would leave the previous one in force, and Days would
        // then test the wrong one.
        ASSERT_EQ(client_->Run(std::string("ALTER SESSION SET NLS_DATE_FORMAT = '") + c.format + "'"), "");
        EXPECT_EQ(Days(c.literal), Expected(c.day)) << c.format << " " << c.literal;
    }
    // The session is shared, so the default has to return before a test that relies on DD-MON-RR
    // runs.
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MON-RR'"), "");
}

TEST_F(DateStrings, AStringTheFormatCannotReadIsRefusedEverywhere)
{
    // 03/15/65 under DD-MON-RR: 15 is no month name. No context may make a
    // day of it (the server's own input would read 2065-03-15 or refuse).
    std::string days = Days("03/15/65");
    // Days joins all contexts into one string, so a single search covers them. "065-" would appear
    // in 2065-03-15 and in 0065-03-15, and "965-" on the next line in 1965-03-15.
    EXPECT_EQ(days.find("065-"), std::string::npos) << days;
    EXPECT_EQ(days.find("965-"), std::string::npos) << days;
    // Seven characters are compared, so any code from ORA-01800 to ORA-01899 passes, such as
    // ORA-01843 for an invalid month.
    for (const char* sql : {"INSERT INTO dt (id, d) VALUES (9, '03/15/65')", "BEGIN keep_day(9, '03/15/65'); END;",
                            "DECLARE v DATE; BEGIN SELECT '03/15/65' INTO v FROM dual; END;"})
        EXPECT_EQ(client_->Run(sql).substr(0, 7), "ORA-018") << sql;
}

TEST_F(DateStrings, DefaultsAreReadWhenTheyAreTaken)
{
    // The string is converted when a row takes the default, so each change of default below is
    // followed by an INSERT that leaves the column out.
    ASSERT_EQ(client_->Run("CREATE TABLE dd (id NUMBER, d DATE DEFAULT '15-MAR-65')"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION day_or(p DATE DEFAULT '01-JAN-50') RETURN VARCHAR2 IS\n"
                           "BEGIN\n  RETURN TO_CHAR(p, 'YYYY-MM-DD');\nEND;"),
              "");
    ASSERT_EQ(client_->Run("INSERT INTO dd (id) VALUES (1)"), "");
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(d, 'YYYY-MM-DD') FROM dd"), "1965-03-15");
    ASSERT_EQ(client_->Run("ALTER TABLE dd ADD (e DATE DEFAULT '02-FEB-51')"), "");
    // MODIFY is tried here without a data type and further down with DATE repeated. A new default
    // applies to rows inserted afterwards, so each check picks the row just added.
    ASSERT_EQ(client_->Run("ALTER TABLE dd MODIFY (d DEFAULT '01-JAN-50')"), "");
    ASSERT_EQ(client_->Run("INSERT INTO dd (id) VALUES (2)"), "");
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(d, 'YYYY-MM-DD') || ' ' || TO_CHAR(e, 'YYYY-MM-DD') FROM dd WHERE id = 2"),
              "1950-01-01 1951-02-02");
    ASSERT_EQ(client_->Run("ALTER TABLE dd MODIFY (d DATE DEFAULT '03-MAR-53')"), "");
    ASSERT_EQ(client_->Run("INSERT INTO dd (id) VALUES (3)"), "");
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(d, 'YYYY-MM-DD') FROM dd WHERE id = 3"), "1953-03-03");
    EXPECT_EQ(client_->Rows("SELECT day_or() FROM dual"), "1950-01-01");
    // The dictionary shows the default as written.
    EXPECT_EQ(client_->Rows("SELECT data_default FROM user_tab_columns WHERE table_name = 'DD' AND column_name = 'E'"),
              "'02-FEB-51'");
    ASSERT_EQ(client_->Run("DROP TABLE dd PURGE"), "");
    ASSERT_EQ(client_->Run("DROP FUNCTION day_or"), "");
}

TEST_F(DateStrings, TriggersRecordsAndPackagesReadTheFormatToo)
{
    // The order matters: the table precedes its trigger, the package precedes its body, and the
    // trigger exists before the rows that must pass through it. Row 1 has no s and takes the
    // literal in the ELSE branch; row 2 has its day assigned from the VARCHAR2 column.
    for (const char* sql : {
             "CREATE TABLE tr (id NUMBER, d DATE, s VARCHAR2(20))",
             "CREATE OR REPLACE TRIGGER tr_bi BEFORE INSERT ON tr FOR EACH ROW\n"
             "BEGIN\n"
             "  IF :NEW.s IS NOT NULL THEN :NEW.d := :NEW.s; ELSE :NEW.d := '15-MAR-65'; END IF;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE dp IS\n"
             "  FUNCTION f(x DATE DEFAULT '01-JAN-51') RETURN VARCHAR2;\n"
             "END;",
             "CREATE OR REPLACE PACKAGE BODY dp IS\n"
             "  FUNCTION f(x DATE DEFAULT '01-JAN-51') RETURN VARCHAR2 IS BEGIN RETURN TO_CHAR(x, 'YYYY-MM-DD'); END;\n"
             "END;",
             "INSERT INTO tr (id) VALUES (1)",
             "INSERT INTO tr (id, s) VALUES (2, '16-MAR-66')",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(d, 'YYYY-MM-DD') FROM tr ORDER BY id"), "1965-03-15|1966-03-16");
    // Covers a %ROWTYPE field, a field of a declared record, a VARCHAR2 column selected into a
    // DATE field, and a package function called with and without its argument. The printed lines
    // are expected joined by "|".
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n"
         "  r tr%ROWTYPE;\n"
         "  TYPE t IS RECORD (d DATE);\n"
         "  q t;\n"
         "BEGIN\n"
         "  r.d := '18-MAR-68';\n"
         "  q.d := '19-MAR-69';\n"
         "  DBMS_OUTPUT.PUT_LINE(TO_CHAR(r.d, 'YYYY-MM-DD') || ' ' || TO_CHAR(q.d, 'YYYY-MM-DD'));\n"
         "  SELECT s INTO r.d FROM tr WHERE id = 2;\n"
         "  DBMS_OUTPUT.PUT_LINE(TO_CHAR(r.d, 'YYYY-MM-DD'));\n"
         "  DBMS_OUTPUT.PUT_LINE(dp.f || ' ' || dp.f('02-FEB-52'));\n"
         "END;",
         "1968-03-18 1969-03-19|1966-03-16|1951-01-01 1952-02-02"},
    });
    EXPECT_EQ(client_->Rows("SELECT dp.f('03-MAR-53') FROM dual"), "1953-03-03");
    // Dropping the table takes its trigger with it.
    ASSERT_EQ(client_->Run("DROP TABLE tr PURGE"), "");
    ASSERT_EQ(client_->Run("DROP PACKAGE dp"), "");
}

TEST_F(DateStrings, TimestampsBecomeTextInTheTimestampFormat)
{
    // Default NLS_TIMESTAMP_FORMAT DD-MON-RR HH.MI.SSXFF AM; a DATE keeps
    // NLS_DATE_FORMAT, also after NVL.
    ASSERT_EQ(client_->Run("CREATE TABLE tt (t TIMESTAMP, d DATE, s VARCHAR2(40))"), "");
    ASSERT_EQ(client_->Run("INSERT INTO tt (t, d) VALUES (TIMESTAMP '1965-03-15 14:30:05.25', DATE '1965-03-15')"), "");
    // Converts the timestamp to text on its way into the VARCHAR2 column; the case selecting s
    // checks what was stored.
    ASSERT_EQ(client_->Run("UPDATE tt SET s = t"), "");
    struct Case {
        const char* sql;
        const char* text;
    } cases[] = {
        {"SELECT TO_CHAR(t) FROM tt", "15-MAR-65 02.30.05.250000 PM"},
        {"SELECT t || '!' FROM tt", "15-MAR-65 02.30.05.250000 PM!"},
        {"SELECT '>' || t FROM tt", ">15-MAR-65 02.30.05.250000 PM"},
        {"SELECT s FROM tt", "15-MAR-65 02.30.05.250000 PM"},
        {"SELECT TO_CHAR(d) FROM tt", "15-MAR-65"},
        {"SELECT d || '!' FROM tt", "15-MAR-65!"},
        {"SELECT TO_CHAR(NVL(d, d)) FROM tt", "15-MAR-65"},
        {"SELECT TO_CHAR(t, 'YYYY-MM-DD HH24:MI') FROM tt", "1965-03-15 14:30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client_->Rows(c.sql), c.text) << c.sql;
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n"
         "  x TIMESTAMP := TIMESTAMP '2001-02-03 04:05:06.5';\n"
         "  v VARCHAR2(40);\n"
         "BEGIN\n"
         "  v := x;\n"
         "  DBMS_OUTPUT.PUT_LINE(v);\n"
         "  DBMS_OUTPUT.PUT_LINE('at ' || x);\n"
         "END;",
         "03-FEB-01 04.05.06.500000 AM|at 03-FEB-01 04.05.06.500000 AM"},
    });
    // FF3 fixes the fraction at three digits, so .25 prints as .250 instead of .250000. The DATE
    // column must still follow NLS_DATE_FORMAT.
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_TIMESTAMP_FORMAT = 'YYYY-MM-DD HH24:MI:SS.FF3'"), "");
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(t) FROM tt"), "1965-03-15 14:30:05.250");
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(d) FROM tt"), "15-MAR-65");
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_TIMESTAMP_FORMAT = 'DD-MON-RR HH.MI.SSXFF AM'"), "");
    ASSERT_EQ(client_->Run("DROP TABLE tt PURGE"), "");
}

// TO_TIMESTAMP returns a TIMESTAMP(9): the SQL Language Reference shows
// TO_TIMESTAMP('10-Sep-02 14:10:10.123000', 'DD-Mon-RR HH24:MI:SS.FF') as
// 10-SEP-02 02.10.10.123000000 PM. A TIMESTAMP becomes text in
// NLS_TIMESTAMP_FORMAT with as many FF digits as its precision wherever
// Oracle converts it implicitly: a query's column, TO_CHAR without a model,
// a VARCHAR2 variable it is assigned, SELECTed or FETCHed into, CAST, and
// DBMS_OUTPUT; a TIMESTAMP WITH TIME ZONE likewise in
// NLS_TIMESTAMP_TZ_FORMAT (default DD-MON-RR HH.MI.SSXFF AM TZR).
TEST_F(DateStrings, TimestampValuesBecomeTextInTheirOwnFormat)
{
    // t has the default precision of six digits and t3 has three, so the same instant prints as
    // .250000 from one and .250 from the other.
    ASSERT_EQ(client_->Run("CREATE TABLE tx (t TIMESTAMP, t3 TIMESTAMP(3), z TIMESTAMP WITH TIME ZONE, d DATE)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO tx VALUES (TIMESTAMP '1965-03-15 14:30:05.25', TIMESTAMP '1965-03-15 14:30:05.25', "
                           "TIMESTAMP '1965-03-15 14:30:05.25 +00:00', DATE '1965-03-15')"),
              "");
    const char* const doc = "TO_TIMESTAMP('10-Sep-02 14:10:10.123000', 'DD-Mon-RR HH24:MI:SS.FF')";
    struct Case {
        std::string sql;
        const char* text;
    } cases[] = {
        {std::string("SELECT ") + doc + " FROM dual", "10-SEP-02 02.10.10.123000000 PM"},
        {std::string("SELECT TO_CHAR(") + doc + ") FROM dual", "10-SEP-02 02.10.10.123000000 PM"},
        {std::string("SELECT x FROM (SELECT ") + doc + " x FROM dual)", "10-SEP-02 02.10.10.123000000 PM"},
        // Without a model it reads NLS_TIMESTAMP_FORMAT.
        {"SELECT TO_TIMESTAMP('10-SEP-02 02.10.10.123 PM') FROM dual", "10-SEP-02 02.10.10.123000000 PM"},
        {"SELECT TO_CHAR(t3) FROM tx", "15-MAR-65 02.30.05.250 PM"},
        {"SELECT t3 || '!' FROM tx", "15-MAR-65 02.30.05.250 PM!"},
        {std::string("SELECT '>' || ") + doc + " FROM dual", ">10-SEP-02 02.10.10.123000000 PM"},
        {"SELECT CAST(t AS VARCHAR2(40)) FROM tx", "15-MAR-65 02.30.05.250000 PM"},
        {"SELECT CAST(d AS VARCHAR2(40)) FROM tx", "15-MAR-65"},
        {"SELECT TO_CHAR(z) FROM tx", "15-MAR-65 02.30.05.250000 PM +00:00"},
        {"SELECT z || '!' FROM tx", "15-MAR-65 02.30.05.250000 PM +00:00!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client_->Rows(c.sql), c.text) << c.sql;
    // The current time cannot be known in advance, so only the shape of the text is checked: six
    // fraction digits, AM or PM, then a signed hour and minute offset.
    const std::string now = client_->Rows("SELECT TO_CHAR(SYSTIMESTAMP) FROM dual");
    EXPECT_TRUE(testing::internal::RE::FullMatch(
        now, testing::internal::RE("[0-9][0-9]-[A-Z][A-Z][A-Z]-[0-9][0-9] [0-9][0-9][.][0-9][0-9][.][0-9][0-9][.]"
                                   "[0-9][0-9][0-9][0-9][0-9][0-9] [AP]M [+-][0-9][0-9]:[0-9][0-9]")))
        << now;
    // The SELECT reads d then t3 while the cursor reads t then d, so v and w each receive both a
    // date and a timestamp. TO_TIMESTAMP results print nine fraction digits, while x, declared as
    // a plain TIMESTAMP, prints six.
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n"
         "  v VARCHAR2(60);\n"
         "  w VARCHAR2(60);\n"
         "  x TIMESTAMP := TIMESTAMP '2001-02-03 04:05:06.5';\n"
         "  CURSOR c IS SELECT t, d FROM tx;\n"
         "BEGIN\n"
         "  SELECT t INTO v FROM tx;\n"
         "  DBMS_OUTPUT.PUT_LINE(v);\n"
         "  SELECT d, t3 INTO v, w FROM tx;\n"
         "  DBMS_OUTPUT.PUT_LINE(v || ' / ' || w);\n"
         "  OPEN c;\n"
         "  FETCH c INTO v, w;\n"
         "  CLOSE c;\n"
         "  DBMS_OUTPUT.PUT_LINE(v || ' / ' || w);\n"
         "  v := TO_TIMESTAMP('2001-02-03 04:05:06.5', 'YYYY-MM-DD HH24:MI:SS.FF');\n"
         "  DBMS_OUTPUT.PUT_LINE(v);\n"
         "  SELECT TO_TIMESTAMP('2001-02-03 04:05:06.5', 'YYYY-MM-DD HH24:MI:SS.FF') INTO v FROM dual;\n"
         "  DBMS_OUTPUT.PUT_LINE(v);\n"
         "  DBMS_OUTPUT.PUT_LINE(x);\n"
         "  SELECT z INTO v FROM tx;\n"
         "  DBMS_OUTPUT.PUT_LINE(v);\n"
         "END;",
         "15-MAR-65 02.30.05.250000 PM|15-MAR-65 / 15-MAR-65 02.30.05.250 PM|"
         "15-MAR-65 02.30.05.250000 PM / 15-MAR-65|03-FEB-01 04.05.06.500000000 AM|"
         "03-FEB-01 04.05.06.500000000 AM|03-FEB-01 04.05.06.500000 AM|15-MAR-65 02.30.05.250000 PM +00:00"},
    });
    // FF without a digit follows the precision of the value, so t3 prints .250. The time zone
    // format set next has no fraction element, so z prints none.
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_TIMESTAMP_FORMAT = 'YYYY-MM-DD HH24:MI:SS.FF'"), "");
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_TIMESTAMP_TZ_FORMAT = 'YYYY-MM-DD HH24:MI:SS TZH:TZM'"), "");
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(t3) || ' ' || TO_CHAR(z) FROM tx"), "1965-03-15 14:30:05.250 1965-03-15 14:30:05 +00:00");
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_TIMESTAMP_FORMAT = 'DD-MON-RR HH.MI.SSXFF AM'"), "");
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_TIMESTAMP_TZ_FORMAT = 'DD-MON-RR HH.MI.SSXFF AM TZR'"), "");
    // A table made from a view of TO_TIMESTAMP takes rows (the server keeps
    // six digits at most).
    for (const char* sql : {"CREATE VIEW txv AS SELECT TO_TIMESTAMP('2001-02-03', 'YYYY-MM-DD') x FROM dual",
                            "CREATE TABLE txc AS SELECT x FROM txv",
                            "INSERT INTO txc VALUES (TIMESTAMP '2002-01-01 00:00:00.5')", "DROP TABLE txc PURGE",
                            "DROP VIEW txv", "DROP TABLE tx PURGE"})
        EXPECT_EQ(client_->Run(sql), "") << sql;
}

}  // namespace
