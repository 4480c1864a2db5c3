// Conformance: the types of datetime arithmetic (a TIMESTAMP plus or minus
// an INTERVAL stays a TIMESTAMP, fractions kept; a DATE plus an INTERVAL
// or a TIMESTAMP plus a number is a DATE), in SQL as the client reads it and
// in PL/SQL as text, and runtime errors: INVALID_CURSOR for a cursor
// variable never opened, the trigger's ORA-06512 and ORA-04088 lines that
// an error leaving a trigger carries into SQLERRM and FORMAT_ERROR_STACK,
// ORA-01426 for PLS_INTEGER fields of a package's record, and a package
// whose initialisation fails. Expected values follow Oracle's datetime arithmetic
// rules, its default NLS_DATE_FORMAT (DD-MON-RR) and NLS_TIMESTAMP_FORMAT
// (DD-MON-RR HH.MI.SSXFF AM) and its error texts.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::BlockCase;
using plsqltest::Client;

constexpr char kUser[] = "VZ_DATETIME_ERRORS";

class DatetimeErrors : public testing::Test {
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
    static inline Client* client_ = nullptr;
};

// judgment: Oracle gives the literal and the sum the precision 9 (its
// datetime expressions' precision), so nine digits of fractions are shown.
TEST_F(DatetimeErrors, TimestampArithmeticKeepsItsTypeInSql)
{
    ASSERT_EQ(client_->Run("CREATE TABLE stamps (t TIMESTAMP(3), d DATE)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO stamps VALUES (TIMESTAMP '2024-01-01 10:00:00.123', DATE '2024-01-01')"), "");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"TIMESTAMP '2024-01-01 10:00:00.123' + INTERVAL '1' HOUR", "01-JAN-24 11.00.00.123000000 AM"},
        {"INTERVAL '90' MINUTE + TIMESTAMP '2024-01-01 10:00:00.5'", "01-JAN-24 11.30.00.500000000 AM"},
        {"TIMESTAMP '2024-01-01 10:00:00.5' - NUMTODSINTERVAL(1, 'DAY')", "31-DEC-23 10.00.00.500000000 AM"},
        {"TIMESTAMP '2024-01-01 10:00:00.25'", "01-JAN-24 10.00.00.250000000 AM"},
        {"t + INTERVAL '1' SECOND", "01-JAN-24 10.00.01.123000000 AM"},
        {"TO_CHAR(t + INTERVAL '1' DAY)", "02-JAN-24 10.00.00.123000000 AM"},
        // DATE plus an INTERVAL, and a TIMESTAMP plus a number of days, are DATEs.
        {"d + INTERVAL '1' HOUR", "01-JAN-24"},
        {"NVL(d, d) + INTERVAL '1' HOUR", "01-JAN-24"},
        {"TIMESTAMP '2024-01-01 10:00:00.5' + 1", "02-JAN-24"},
        {"t - 1", "31-DEC-23"},
    };
    for (const auto& [expr, want] : cases)
        EXPECT_EQ(client_->Rows("SELECT " + expr + " FROM stamps"), want) << expr;
}

TEST_F(DatetimeErrors, TimestampArithmeticKeepsItsTypeInPlsql)
{
    plsqltest::ExpectBlocks(
        *client_,
        {
            {"DECLARE t TIMESTAMP := TIMESTAMP '2024-01-01 10:00:00.25'; d DATE := DATE '2024-01-01'; "
             "BEGIN DBMS_OUTPUT.PUT_LINE(t + INTERVAL '1' HOUR); "
             "DBMS_OUTPUT.PUT_LINE(t + NUMTODSINTERVAL(90, 'MINUTE')); "
             "DBMS_OUTPUT.PUT_LINE('x ' || (t - INTERVAL '1' DAY)); "
             "DBMS_OUTPUT.PUT_LINE(TIMESTAMP '2024-01-01 10:00:00.5'); "
             "DBMS_OUTPUT.PUT_LINE(d + INTERVAL '1' HOUR); END;",
             "01-JAN-24 11.00.00.250000000 AM|01-JAN-24 11.30.00.250000000 AM|x 31-DEC-23 10.00.00.250000000 AM|"
             "01-JAN-24 10.00.00.500000000 AM|01-JAN-24"},
            // A TIMESTAMP variable keeps the sum's fractions (its own six digits).
            {"DECLARE t TIMESTAMP := TIMESTAMP '2024-01-01 10:00:00.25'; v VARCHAR2(40); "
             "BEGIN t := t + INTERVAL '0.5' SECOND; v := t; DBMS_OUTPUT.PUT_LINE(v); END;",
             "01-JAN-24 10.00.00.750000 AM"},
        });
}

// The difference of two TIMESTAMPs is an INTERVAL DAY(9) TO SECOND(9):
// nine digits of days and of fractions, in SQL and in PL/SQL's text; a
// variable declared INTERVAL DAY TO SECOND (DAY(2) TO SECOND(6)) keeps its own.
TEST_F(DatetimeErrors, TimestampDifferencesHaveNineDigits)
{
    EXPECT_EQ(client_->Rows("SELECT TIMESTAMP '2024-01-02 10:00:00' - TIMESTAMP '2024-01-01 09:00:00.5' FROM dual"),
              "+000000001 00:59:59.500000000");
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(TIMESTAMP '2024-01-01 09:00:00' - TIMESTAMP '2024-01-01 09:00:01.25') "
                            "FROM dual"),
              "-000000000 00:00:01.250000000");
    plsqltest::ExpectBlocks(
        *client_,
        {
            {"DECLARE t0 TIMESTAMP := TIMESTAMP '2024-01-01 10:00:00'; "
             "t1 TIMESTAMP := TIMESTAMP '2024-01-01 10:00:02.5'; i INTERVAL DAY TO SECOND; "
             "BEGIN DBMS_OUTPUT.PUT_LINE(t1 - t0); DBMS_OUTPUT.PUT_LINE('took ' || (t1 - t0)); "
             "i := t1 - t0; DBMS_OUTPUT.PUT_LINE(i); END;",
             "+000000000 00:00:02.500000000|took +000000000 00:00:02.500000000|+00 00:00:02.500000"},
        });
}

// judgment: the session's time zone of the test instance is not fixed, so
// only the types and the relations between the values are checked.
TEST_F(DatetimeErrors, SessionClockFunctions)
{
    EXPECT_EQ(client_->Rows("SELECT CASE WHEN LOCALTIMESTAMP - CAST(CURRENT_TIMESTAMP AS TIMESTAMP) "
                            "< INTERVAL '1' MINUTE AND TRUNC(CURRENT_DATE) = TRUNC(LOCALTIMESTAMP) "
                            "THEN 'ok' END FROM dual"),
              "ok");
    EXPECT_EQ(client_->Rows("SELECT CASE WHEN REGEXP_LIKE(SESSIONTIMEZONE, '^[+-][0-9]{2}:[0-9]{2}$') "
                            "THEN 'offset' END FROM dual"),
              "offset");
    plsqltest::ExpectBlocks(
        *client_, {{"DECLARE d DATE := CURRENT_DATE; t TIMESTAMP := LOCALTIMESTAMP; "
                    "BEGIN IF TRUNC(d) = TRUNC(t) AND CURRENT_TIMESTAMP IS NOT NULL THEN "
                    "DBMS_OUTPUT.PUT_LINE('ok'); END IF; END;",
                    "ok"}});
}

TEST_F(DatetimeErrors, CursorVariableNeverOpenedIsInvalidCursor)
{
    plsqltest::ExpectBlocks(
        *client_,
        {
            {"DECLARE c SYS_REFCURSOR; n NUMBER; BEGIN FETCH c INTO n; "
             "EXCEPTION WHEN INVALID_CURSOR THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
             "-1001 ORA-01001: invalid cursor"},
            {"DECLARE c SYS_REFCURSOR; BEGIN CLOSE c; "
             "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
             "-1001 ORA-01001: invalid cursor"},
        });
}

// judgment: the ORA-06512 line numbers count from the trigger body's first
// line (its DECLARE or BEGIN), as Oracle numbers a trigger's lines.
TEST_F(DatetimeErrors, ErrorsOutOfTriggersCarryTheTriggersLines)
{
    for (const char* sql : {
             "CREATE TABLE guarded (n NUMBER)",
             "CREATE PROCEDURE check_n(n NUMBER) IS\nBEGIN\n  IF n > 100 THEN\n"
             "    RAISE_APPLICATION_ERROR(-20002, 'too big');\n  END IF;\nEND;",
             "CREATE TRIGGER guarded_bi BEFORE INSERT ON guarded FOR EACH ROW\nBEGIN\n"
             "  IF :new.n < 0 THEN\n    RAISE_APPLICATION_ERROR(-20001, 'negative');\n  END IF;\n"
             "  check_n(:new.n);\nEND;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    plsqltest::ExpectBlocks(
        *client_,
        {
            {"BEGIN INSERT INTO guarded VALUES (-1); "
             "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE); DBMS_OUTPUT.PUT_LINE(SQLERRM); "
             "DBMS_OUTPUT.PUT_LINE(RTRIM(DBMS_UTILITY.FORMAT_ERROR_STACK, CHR(10))); END;",
             "-20001|ORA-20001: negative\nORA-06512: at \"VZ_DATETIME_ERRORS.GUARDED_BI\", line 3\n"
             "ORA-04088: error during execution of trigger 'VZ_DATETIME_ERRORS.GUARDED_BI'|"
             "ORA-20001: negative\nORA-06512: at \"VZ_DATETIME_ERRORS.GUARDED_BI\", line 3\n"
             "ORA-04088: error during execution of trigger 'VZ_DATETIME_ERRORS.GUARDED_BI'"},
            // A procedure the trigger calls: its line first, then the trigger's.
            {"BEGIN INSERT INTO guarded VALUES (500); "
             "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
             "ORA-20002: too big\nORA-06512: at \"VZ_DATETIME_ERRORS.CHECK_N\", line 4\n"
             "ORA-06512: at \"VZ_DATETIME_ERRORS.GUARDED_BI\", line 5\n"
             "ORA-04088: error during execution of trigger 'VZ_DATETIME_ERRORS.GUARDED_BI'"},
            // An error raised and handled without a trigger between stays one line.
            {"BEGIN check_n(500); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLERRM); END;",
             "ORA-20002: too big"},
        });
    // A handler inside the trigger sees the error alone.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE TRIGGER guarded_bi BEFORE INSERT ON guarded FOR EACH ROW\nBEGIN\n"
                           "  check_n(:new.n);\nEXCEPTION WHEN OTHERS THEN\n"
                           "  DBMS_OUTPUT.PUT_LINE('in trigger: ' || SQLERRM);\nEND;"),
              "");
    plsqltest::ExpectBlocks(*client_, {{"BEGIN INSERT INTO guarded VALUES (500); END;", "in trigger: ORA-20002: too big"}});
}

// PLS_INTEGER arithmetic with a field of a package's record is done in 32
// bits too: beyond 2147483647 it is ORA-01426, also when the result goes
// into a NUMBER field, in another unit and in the package's own body.
TEST_F(DatetimeErrors, PackageRecordFieldsOverflowAsPlsInteger)
{
    for (const char* sql : {
             "CREATE PACKAGE counters AS TYPE r_t IS RECORD (n NUMBER, p PLS_INTEGER); r r_t; "
             "PROCEDURE twice; END;",
             "CREATE PACKAGE BODY counters AS PROCEDURE twice IS BEGIN r.n := r.p * 2; END; END;",
         })
        ASSERT_EQ(client_->Run(sql), "") << sql;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"BEGIN counters.r.p := 2147483647; counters.r.n := counters.r.p + 1; END;", "ORA-01426: numeric overflow"},
        {"BEGIN counters.r.p := 2147483647; counters.twice; END;", "ORA-01426: numeric overflow"},
    };
    for (const auto& [block, error] : cases) {
        const std::string got = client_->Run(block);
        EXPECT_EQ(got.substr(0, got.find('\n')), error) << block;
    }
    // Within range it is plain arithmetic.
    plsqltest::ExpectBlocks(*client_, {{"BEGIN counters.r.p := 1000; counters.r.n := counters.r.p * 3; "
                                        "counters.twice; DBMS_OUTPUT.PUT_LINE(counters.r.n); END;",
                                        "2000"}});
}

// A package whose initialisation fails: the first use raises the error at
// the initialisation's line, then the caller's; the package keeps the state
// it got as far as, and its initialisation does not run again.
TEST_F(DatetimeErrors, FailedPackageInitialisationKeepsItsState)
{
    for (const char* sql : {"CREATE PACKAGE half_set AS v NUMBER; w NUMBER; END;",
                            "CREATE PACKAGE BODY half_set AS\nBEGIN\n  v := 1;\n  w := 1 / 0;\nEND;"})
        ASSERT_EQ(client_->Run(sql), "") << sql;
    EXPECT_EQ(client_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(half_set.v); END;"),
              "ORA-01476: divisor is equal to zero\nORA-06512: at \"VZ_DATETIME_ERRORS.HALF_SET\", line 4\n"
              "ORA-06512: at line 1");
    plsqltest::ExpectBlocks(*client_, {{"BEGIN DBMS_OUTPUT.PUT_LINE(half_set.v || ' ' || NVL(TO_CHAR(half_set.w), "
                                        "'null')); END;",
                                        "1 null"}});
}

}  // namespace
