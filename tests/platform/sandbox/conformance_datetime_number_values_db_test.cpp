// Conformance: datetime and NUMBER values at the edges of their ranges.
// A DATE or TIMESTAMP plus or minus an INTERVAL of years or months that
// lands on a day the month lacks is ORA-01839 (Oracle's datetime arithmetic
// moves the month and keeps the day; ADD_MONTHS keeps its own month-end
// rule), in SQL, views, PL/SQL and dynamic SQL alike. A DATE minus a
// TIMESTAMP (either way round) is an INTERVAL DAY(9) TO SECOND(9), DATE
// minus DATE a number of days. A NUMBER result of 1E126 or more is
// ORA-01426, one below 1E-130 is 0; so is a NUMBER literal, TO_NUMBER,
// CAST, a bind and a value stored into a NUMBER column. A RAW joined by || is its hex digits
// (RAWTOHEX), a string literal beside it stays text; character data stored
// into a RAW or BLOB (a literal, a bind of text) is read as HEXTORAW reads
// it, ORA-01465 when it is not hex. An interval literal's
// leading field has at most its precision's digits (2 unless written,
// ORA-01873 beyond). Expected values follow Oracle's
// datetime arithmetic table, its NUMBER range and its error texts.
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ocilib/ocilib.h"
#include "ocilib/text.h"
#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_DATETIME_NUMBER_VALUES";
constexpr char kBadDay[] = "ORA-01839: date not valid for month specified";
constexpr char kOverflow[] = "ORA-01426: numeric overflow";
constexpr char kLeading[] = "ORA-01873: the leading precision of the interval is too small";

class DatetimeNumberValues : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new Client(kUser);
        ASSERT_TRUE(client_->ok());
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static void ExpectRows(const std::vector<std::pair<std::string, std::string>>& cases)
    {
        for (const auto& [sql, want] : cases)
            EXPECT_EQ(client_->Rows(sql), want) << sql;
    }
    static inline Client* client_ = nullptr;
};

TEST_F(DatetimeNumberValues, IntervalOfMonthsToADayTheMonthLacks)
{
    ExpectRows({
        {"SELECT DATE '2024-02-29' + INTERVAL '1' YEAR FROM dual", kBadDay},
        {"SELECT TIMESTAMP '2024-01-31 10:00:00' + INTERVAL '1' MONTH FROM dual", kBadDay},
        {"SELECT DATE '2024-03-31' - INTERVAL '1' MONTH FROM dual", kBadDay},
        {"SELECT INTERVAL '1-1' YEAR TO MONTH + DATE '2023-01-30' FROM dual", kBadDay},
        {"SELECT TO_CHAR(DATE '2024-02-29' + INTERVAL '4' YEAR, 'YYYY-MM-DD') FROM dual", "2028-02-29"},
        {"SELECT TO_CHAR(DATE '2024-01-31' + INTERVAL '1' DAY, 'YYYY-MM-DD') FROM dual", "2024-02-01"},
        {"SELECT TO_CHAR(TIMESTAMP '2024-01-30 10:00:00' - INTERVAL '1' MONTH, 'YYYY-MM-DD HH24:MI') FROM dual",
         "2023-12-30 10:00"},
        // ADD_MONTHS is another function: the month's last day stays the last day.
        {"SELECT TO_CHAR(ADD_MONTHS(DATE '2024-01-31', 1), 'YYYY-MM-DD') FROM dual", "2024-02-29"},
    });
    ASSERT_EQ(client_->Run("CREATE TABLE terms (id NUMBER, starts DATE, len INTERVAL YEAR TO MONTH)"), "");
    for (const char* sql : {"INSERT INTO terms VALUES (1, DATE '2023-01-15', INTERVAL '1-1' YEAR TO MONTH)",
                            "INSERT INTO terms VALUES (2, DATE '2023-03-31', INTERVAL '0-1' YEAR TO MONTH)"})
        ASSERT_EQ(client_->Run(sql), "") << sql;
    ASSERT_EQ(client_->Run("CREATE VIEW term_ends AS SELECT id, starts + len AS ends FROM terms"), "");
    ExpectRows({
        {"SELECT TO_CHAR(starts + len, 'YYYY-MM-DD') FROM terms WHERE id = 1", "2024-02-15"},
        {"SELECT starts + len FROM terms WHERE id = 2", kBadDay},
        {"SELECT TO_CHAR(ends, 'YYYY-MM-DD') FROM term_ends WHERE id = 1", "2024-02-15"},
        {"SELECT ends FROM term_ends WHERE id = 2", kBadDay},
    });
    plsqltest::ExpectBlocks(
        *client_,
        {
            {"DECLARE d DATE := DATE '2024-02-29'; y INTERVAL YEAR TO MONTH := INTERVAL '1' YEAR; "
             "BEGIN d := d + y; DBMS_OUTPUT.PUT_LINE(TO_CHAR(d, 'YYYY-MM-DD')); "
             "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
             "-1839 ORA-01839: date not valid for month specified"},
            {"DECLARE d DATE; BEGIN "
             "EXECUTE IMMEDIATE 'SELECT DATE ''2023-01-31'' + INTERVAL ''1'' MONTH FROM dual' INTO d; "
             "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
             "ORA-01839: date not valid for month specified"},
            {"DECLARE t TIMESTAMP := TIMESTAMP '2024-01-29 08:00:00'; "
             "BEGIN t := t + INTERVAL '1' MONTH; DBMS_OUTPUT.PUT_LINE(TO_CHAR(t, 'YYYY-MM-DD HH24:MI')); END;",
             "2024-02-29 08:00"},
        });
}

// DATE − TIMESTAMP is a TIMESTAMP difference, shown with nine digits of days
// and of fractions; a DATE minus a DATE, also one that went through LAG or
// NVL, stays a number of days.
TEST_F(DatetimeNumberValues, DateMinusTimestampIsAnInterval)
{
    ASSERT_EQ(client_->Run("CREATE TABLE visits (id NUMBER, d DATE, t TIMESTAMP)"), "");
    for (const char* sql :
         {"INSERT INTO visits VALUES (1, DATE '2024-01-02', TIMESTAMP '2024-01-01 12:00:00')",
          "INSERT INTO visits VALUES (2, TO_DATE('2024-01-05 06:00', 'YYYY-MM-DD HH24:MI'), TIMESTAMP '2024-01-06 06:00:00.5')"})
        ASSERT_EQ(client_->Run(sql), "") << sql;
    ExpectRows({
        {"SELECT DATE '2024-01-02' - TIMESTAMP '2024-01-01 12:00:00' FROM dual", "+000000000 12:00:00.000000000"},
        {"SELECT TIMESTAMP '2024-01-01 12:00:00' - DATE '2024-01-02' FROM dual", "-000000000 12:00:00.000000000"},
        {"SELECT d - t FROM visits ORDER BY id", "+000000000 12:00:00.000000000|-000000001 00:00:00.500000000"},
        {"SELECT t - d FROM visits WHERE id = 1", "-000000000 12:00:00.000000000"},
        {"SELECT 'gap ' || (d - t) FROM visits WHERE id = 1", "gap +000000000 12:00:00.000000000"},
        {"SELECT id FROM visits WHERE d - t > INTERVAL '1' HOUR", "1"},
        {"SELECT d - (t + INTERVAL '1' HOUR) FROM visits WHERE id = 1", "+000000000 11:00:00.000000000"},
        // Numbers of days, as before.
        {"SELECT DATE '2024-01-02' - DATE '2024-01-01' FROM dual", "1"},
        {"SELECT d - LAG(d) OVER (ORDER BY id) FROM visits ORDER BY id", "<null>|3.25"},
        {"SELECT d - NVL(d, d) FROM visits WHERE id = 1", "0"},
    });
    plsqltest::ExpectBlocks(
        *client_,
        {
            {"DECLARE d DATE := DATE '2024-01-02'; t TIMESTAMP := TIMESTAMP '2024-01-01 12:00:00'; "
             "i INTERVAL DAY TO SECOND; BEGIN DBMS_OUTPUT.PUT_LINE(d - t); "
             "DBMS_OUTPUT.PUT_LINE('late by ' || (t - d)); i := d - t; DBMS_OUTPUT.PUT_LINE(i); "
             "IF d - t < INTERVAL '1' DAY THEN DBMS_OUTPUT.PUT_LINE('same day'); END IF; END;",
             "+000000000 12:00:00.000000000|late by -000000000 12:00:00.000000000|+00 12:00:00.000000|same day"},
            {"DECLARE i INTERVAL DAY TO SECOND; BEGIN "
             "SELECT d - t INTO i FROM visits WHERE id = 1; DBMS_OUTPUT.PUT_LINE(i); END;",
             "+00 12:00:00.000000"},
        });
}

TEST_F(DatetimeNumberValues, NumberResultsOutsideTheRange)
{
    ExpectRows({
        {"SELECT 1e100 * 1e100 FROM dual", kOverflow},
        {"SELECT POWER(10, 130) FROM dual", kOverflow},
        {"SELECT 1e100 / 1e-100 FROM dual", kOverflow},
        {"SELECT -9e125 - 1e125 FROM dual", kOverflow},
        {"SELECT 1e-100 * 1e-100 FROM dual", "0"},
        {"SELECT POWER(10, 125) / POWER(10, 124) FROM dual", "10"},
        {"SELECT 2.5 * 4 + 1 - 0.5 FROM dual", "10.5"},
        // A value arriving as a NUMBER from a literal, a CAST or text read as
        // a number is held to the same range.
        {"SELECT 1e126 FROM dual", kOverflow},
        {"SELECT -1e200 FROM dual", kOverflow},
        {"SELECT 1 FROM dual WHERE 1 = 0 AND 1e130 > 0", kOverflow},
        {"SELECT 9.99e125 / 1e125 FROM dual", "9.99"},
        {"SELECT TO_CHAR(1e-135) FROM dual", "0"},
        {"SELECT CASE WHEN -1e-131 = 0 THEN 'zero' END FROM dual", "zero"},
        {"SELECT CASE WHEN 1e-130 > 0 THEN 'kept' END FROM dual", "kept"},
        {"SELECT CAST(1e126 AS NUMBER) FROM dual", kOverflow},
        {"SELECT CAST('1e126' AS NUMBER) FROM dual", kOverflow},
        {"SELECT CAST('1e-135' AS NUMBER) FROM dual", "0"},
        {"SELECT CAST(1e300d AS NUMBER) FROM dual", kOverflow},
        {"SELECT CAST(-1e130f AS NUMBER) FROM dual", kOverflow},
        {"SELECT CAST(1e-200d AS NUMBER) FROM dual", "0"},
        {"SELECT CAST(2.5d AS NUMBER) FROM dual", "2.5"},
        {"SELECT '1e126' + 0 FROM dual", kOverflow},
        {"SELECT TO_NUMBER('1e126') FROM dual", kOverflow},
        {"SELECT TO_NUMBER(' -9.99e125 ') / 1e125 FROM dual", "-9.99"},
        {"SELECT TO_CHAR(TO_NUMBER('1e-131')) FROM dual", "0"},
        {"SELECT TO_NUMBER('1' || RPAD('0', 126, '0'), RPAD('9', 130, '9')) FROM dual", kOverflow},
        {"SELECT TO_CHAR(TO_NUMBER('0.' || RPAD('0', 130, '0') || '1', '0.' || RPAD('9', 140, '9'))) FROM dual",
         "0"},
        {"SELECT TO_NUMBER('1,234.5', '9,999.9') FROM dual", "1234.5"},
        // A BINARY_DOUBLE keeps its own range.
        {"SELECT TO_CHAR(1e300d) FROM dual", "1.0E+300"},
    });
    plsqltest::ExpectBlocks(
        *client_,
        {
            {"DECLARE n NUMBER := 1e100; BEGIN n := n * n; DBMS_OUTPUT.PUT_LINE(n); "
             "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
             "-1426 ORA-01426: numeric overflow"},
            {"DECLARE n NUMBER := 1e-100; BEGIN n := n * n; DBMS_OUTPUT.PUT_LINE(n); END;", "0"},
            {"BEGIN DBMS_OUTPUT.PUT_LINE(1e126); "
             "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
             "-1426 ORA-01426: numeric overflow"},
            {"DECLARE n NUMBER := 1e-135; BEGIN DBMS_OUTPUT.PUT_LINE(n); END;", "0"},
            {"BEGIN DBMS_OUTPUT.PUT_LINE(TO_NUMBER('1e126')); "
             "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
             "-1426 ORA-01426: numeric overflow"},
            {"DECLARE n NUMBER := TO_NUMBER('-1e-131'); BEGIN DBMS_OUTPUT.PUT_LINE(n); END;", "0"},
            {"DECLARE n NUMBER; s VARCHAR2(10) := '1e130'; BEGIN n := s; "
             "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
             "-1426 ORA-01426: numeric overflow"},
        });
    EXPECT_EQ(client_->Run("DECLARE n NUMBER := 1e100; BEGIN n := n * n; END;"),
              "ORA-01426: numeric overflow\nORA-06512: at line 1");
}

// Whatever road a value takes into a NUMBER column (a literal, text, a
// VARCHAR2 column, a BINARY_DOUBLE, a bind of text or of a double, a PL/SQL variable; INSERT,
// UPDATE, MERGE), 1E126 or more is ORA-01426 and is not stored, and a
// magnitude below 1E-130 is stored as 0. A BINARY_DOUBLE column keeps its
// own range.
TEST_F(DatetimeNumberValues, NumbersStoredOutsideTheRange)
{
    ASSERT_EQ(client_->Run("CREATE TABLE arrivals (id NUMBER, n NUMBER, bd BINARY_DOUBLE, s VARCHAR2(40))"), "");
    ASSERT_EQ(client_->Run("INSERT INTO arrivals VALUES (1, 7, 1e300d, '1e130')"), "");
    for (const char* sql : {
             "INSERT INTO arrivals (id, n) VALUES (2, 1e200)",
             "INSERT INTO arrivals (id, n) VALUES (2, '-1e126')",
             "INSERT INTO arrivals (id, n) SELECT 2, bd FROM arrivals WHERE id = 1",
             "UPDATE arrivals SET n = 1e200 WHERE id = 1",
             "UPDATE arrivals SET n = bd WHERE id = 1",
             "MERGE INTO arrivals a USING (SELECT 1 id, 1e300d v FROM dual) x ON (a.id = x.id) "
             "WHEN MATCHED THEN UPDATE SET a.n = x.v",
             "DECLARE d BINARY_DOUBLE := 1e300d; BEGIN INSERT INTO arrivals (id, n) VALUES (2, d); END;",
             "BEGIN UPDATE arrivals SET n = 1e130 WHERE id = 1; END;",
             "UPDATE arrivals SET n = s WHERE id = 1",
             "INSERT INTO arrivals (id, n) SELECT 2, s FROM arrivals WHERE id = 1",
             "MERGE INTO arrivals a USING (SELECT id, s FROM arrivals WHERE id = 1) x ON (a.id = x.id) "
             "WHEN MATCHED THEN UPDATE SET a.n = x.s",
         })
        EXPECT_EQ(client_->Run(sql).substr(0, std::strlen(kOverflow)), kOverflow) << sql;
    // Binds of text and of a double, as the program's grids save a cell.
    OCI_Statement* st = OCI_StatementCreate(client_->con());
    ASSERT_NE(st, nullptr);
    ASSERT_TRUE(OCI_Prepare(st, L"UPDATE arrivals SET n = :n WHERE id = 1"));
    wchar_t text[32] = L"1.7976931348623157e308";
    ASSERT_TRUE(OCI_BindString(st, L":n", text, 31));
    EXPECT_FALSE(OCI_Execute(st));
    EXPECT_EQ(plsqltest::LastError().substr(0, std::strlen(kOverflow)), kOverflow);
    OCI_StatementFree(st);
    st = OCI_StatementCreate(client_->con());
    ASSERT_TRUE(OCI_Prepare(st, L"INSERT INTO arrivals (id, n) VALUES (3, :n)"));
    double value = 1e200;
    ASSERT_TRUE(OCI_BindDouble(st, L":n", &value));
    EXPECT_FALSE(OCI_Execute(st));
    EXPECT_EQ(plsqltest::LastError().substr(0, std::strlen(kOverflow)), kOverflow);
    value = -1e-200;
    EXPECT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
    OCI_StatementFree(st);
    for (const char* sql : {"INSERT INTO arrivals (id, n) VALUES (4, 1e-135)",
                            "INSERT INTO arrivals (id, n, bd) VALUES (5, CAST('-1e-131' AS NUMBER), 1e-300d)",
                            "UPDATE arrivals SET bd = -1e307d WHERE id = 1",
                            "MERGE INTO arrivals a USING (SELECT 6 id, 1e-200d v FROM dual) x ON (a.id = x.id) "
                            "WHEN NOT MATCHED THEN INSERT (id, n) VALUES (x.id, x.v)",
                            "INSERT INTO arrivals (id, s) VALUES (7, ' -1e-135 ')",
                            "UPDATE arrivals SET n = s WHERE id = 7",
                            "INSERT INTO arrivals (id, n) SELECT 8, s FROM arrivals WHERE id = 7",
                            "MERGE INTO arrivals a USING (SELECT 9 id, s FROM arrivals WHERE id = 7) x "
                            "ON (a.id = x.id) WHEN NOT MATCHED THEN INSERT (id, n) VALUES (x.id, x.s)"})
        EXPECT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Run("UPDATE arrivals SET n = 'x' || s WHERE id = 7").substr(0, 9), "ORA-01722");
    ExpectRows({
        {"SELECT id || ':' || TO_CHAR(n) FROM arrivals ORDER BY id", "1:7|3:0|4:0|5:0|6:0|7:0|8:0|9:0"},
        {"SELECT COUNT(*) FROM arrivals WHERE n = 0", "7"},
        {"SELECT TO_CHAR(bd) FROM arrivals WHERE id IN (1, 5) ORDER BY id", "-1.0E+307|1.0E-300"},
    });
}

// Oracle's documented literals: INTERVAL '123-2' YEAR(3) TO MONTH, INTERVAL
// '300' MONTH(3) (25 years), and INTERVAL '123' YEAR, an error because the
// default precision is 2.
TEST_F(DatetimeNumberValues, IntervalLiteralsKeepTheirLeadingPrecision)
{
    ExpectRows({
        {"SELECT EXTRACT(DAY FROM INTERVAL '123' DAY(3)) FROM dual", "123"},
        {"SELECT EXTRACT(YEAR FROM INTERVAL '123-2' YEAR(3) TO MONTH) FROM dual", "123"},
        {"SELECT EXTRACT(YEAR FROM INTERVAL '300' MONTH(3)) FROM dual", "25"},
        {"SELECT EXTRACT(SECOND FROM INTERVAL '4 5:12:10.222' DAY TO SECOND(3)) FROM dual", "10.222"},
        {"SELECT EXTRACT(DAY FROM INTERVAL '99' DAY) FROM dual", "99"},
        {"SELECT INTERVAL '123' YEAR FROM dual", kLeading},
        {"SELECT INTERVAL '123' DAY FROM dual", kLeading},
        {"SELECT INTERVAL '300' MONTH FROM dual", kLeading},
        {"SELECT INTERVAL '1000' DAY(3) FROM dual", kLeading},
        {"SELECT INTERVAL '100' HOUR FROM dual", kLeading},
    });
    // An unnamed item's heading is its text in capitals without blanks.
    OCI_Statement* st = OCI_StatementCreate(client_->con());
    ASSERT_TRUE(OCI_ExecuteStmt(st, ocilib::Widen("SELECT INTERVAL '5' DAY, SYSDATE + INTERVAL '1' "
                                                  "DAY, INTERVAL '1-2' YEAR TO MONTH, INTERVAL '100' DAY(3) "
                                                  "FROM dual").c_str()))
        << plsqltest::LastError();
    std::string headings;
    OCI_Resultset* rs = OCI_GetResultset(st);
    for (unsigned i = 1; rs && i <= OCI_GetColumnCount(rs); ++i)
        headings += (i > 1 ? "|" : "") + ocilib::Narrow(OCI_ColumnGetName(OCI_GetColumn(rs, i)));
    OCI_StatementFree(st);
    EXPECT_EQ(headings, "INTERVAL'5'DAY|SYSDATE+INTERVAL'1'DAY|INTERVAL'1-2'YEARTOMONTH|"
                        "INTERVAL'100'DAY(3)");
    plsqltest::ExpectBlocks(
        *client_,
        {
            {"DECLARE i INTERVAL DAY(3) TO SECOND := INTERVAL '123' DAY(3); "
             "BEGIN DBMS_OUTPUT.PUT_LINE(EXTRACT(DAY FROM i)); i := INTERVAL '123' DAY; "
             "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
             "123|ORA-01873: the leading precision of the interval is too small"},
        });
}

TEST_F(DatetimeNumberValues, RawInConcatenationIsItsHexText)
{
    ExpectRows({
        {"SELECT HEXTORAW('FF') || 'x' FROM dual", "FFx"},
        {"SELECT 'id ' || HEXTORAW('0a') FROM dual", "id 0A"},
        {"SELECT HEXTORAW('FF') || HEXTORAW('0A') FROM dual", "FF0A"},
        {"SELECT 'it''s ' || HEXTORAW('01') || NULL FROM dual", "it's 01"},
    });
    plsqltest::ExpectBlocks(*client_, {{"DECLARE r RAW(4) := HEXTORAW('0AFF'); "
                                        "BEGIN DBMS_OUTPUT.PUT_LINE('r=' || r); DBMS_OUTPUT.PUT_LINE(r); END;",
                                        "r=0AFF|0AFF"},
                                       // Assigned to a VARCHAR2 it is its hex digits; a character
                                       // value assigned to a RAW is read from them.
                                       {"DECLARE r RAW(4); v VARCHAR2(10) := '0a0b'; BEGIN r := v; "
                                        "DBMS_OUTPUT.PUT_LINE(r); r := '01ff'; v := r; DBMS_OUTPUT.PUT_LINE(v); END;",
                                        "0A0B|01FF"}});
}

TEST_F(DatetimeNumberValues, CharacterDataIntoARawOrBlobIsItsHexDigits)
{
    const char* const kNotHex = "ORA-01465: invalid hex number";
    ASSERT_EQ(client_->Run("CREATE TABLE raws (id NUMBER, r RAW(8), b BLOB)"), "");
    EXPECT_EQ(client_->Run("INSERT INTO raws VALUES (1, 'DEADBEEF00FF', 'DEADBEEF00FF')"), "");
    EXPECT_EQ(client_->Run("INSERT INTO raws (id, r) VALUES (2, 'XYZ')"), kNotHex);
    EXPECT_EQ(client_->Run("INSERT INTO raws (id, b) VALUES (2, 'DEAD BEEF')"), kNotHex);
    EXPECT_EQ(client_->Run("INSERT INTO raws (id, r, b) VALUES (2, '0a', '')"), "");
    EXPECT_EQ(client_->Run("UPDATE raws SET b = 'ff01' WHERE id = 2"), "");
    EXPECT_EQ(client_->Run("UPDATE raws SET r = 'G0' WHERE id = 2"), kNotHex);
    // Text bound where a RAW or BLOB is stored converts the same way.
    OCI_Statement* st = OCI_StatementCreate(client_->con());
    ASSERT_NE(st, nullptr);
    ASSERT_TRUE(OCI_Prepare(st, L"INSERT INTO raws (id, r, b) VALUES (3, :r, :b)"));
    wchar_t r[16] = L"00FF7f";
    wchar_t b[16] = L"CAFE";
    ASSERT_TRUE(OCI_BindString(st, L":r", r, 15));
    ASSERT_TRUE(OCI_BindString(st, L":b", b, 15));
    EXPECT_TRUE(OCI_Execute(st)) << plsqltest::LastError();
    wcscpy(r, L"not hex");
    EXPECT_FALSE(OCI_Execute(st));
    EXPECT_EQ(plsqltest::LastError().substr(0, std::strlen(kNotHex)), kNotHex);
    OCI_StatementFree(st);
    ExpectRows({
        {"SELECT id || ' ' || RAWTOHEX(r) || ' ' || RAWTOHEX(b) FROM raws ORDER BY id",
         "1 DEADBEEF00FF DEADBEEF00FF|2 0A FF01|3 00FF7F CAFE"},
        {"SELECT DBMS_LOB.GETLENGTH(b) FROM raws WHERE id = 1", "6"},
        // Compared with a RAW, a literal is its bytes too.
        {"SELECT id FROM raws WHERE r = 'deadbeef00ff'", "1"},
    });
}

}  // namespace
