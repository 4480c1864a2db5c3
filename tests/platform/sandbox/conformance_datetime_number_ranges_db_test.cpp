// Conformance: totals and datetime differences as Oracle computes them.
// SUM of NUMBERs whose total is 1E126 or more is ORA-01426 "numeric
// overflow", as a sum of two is (Oracle's NUMBER range), also as an
// analytic SUM and inside PL/SQL. EXTRACT of a field from DATE − TIMESTAMP
// gives that field of the INTERVAL DAY TO SECOND difference (Oracle's
// datetime arithmetic table types it so). A NUMBER compared with or added
// to an INTERVAL, and EXTRACT from a NUMBER, are refused when the statement
// is compiled, not when it runs.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_DATETIME_NUMBER_RANGES";
constexpr char kOverflow[] = "ORA-01426: numeric overflow";

class DatetimeNumberRanges : public testing::Test {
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

TEST_F(DatetimeNumberRanges, SumBeyondTheNumberRangeOverflows)
{
    ASSERT_EQ(client_->Run("CREATE TABLE big_amounts (k NUMBER, grp NUMBER, n NUMBER)"), "");
    for (const char* sql : {"INSERT INTO big_amounts VALUES (1, 1, 6e125)", "INSERT INTO big_amounts VALUES (2, 1, 5e125)",
                            "INSERT INTO big_amounts VALUES (3, 2, 4e125)", "INSERT INTO big_amounts VALUES (4, 2, NULL)",
                            "INSERT INTO big_amounts VALUES (5, 3, -6e125)", "INSERT INTO big_amounts VALUES (6, 3, -7e125)"})
        ASSERT_EQ(client_->Run(sql), "") << sql;
    ExpectRows({
        {"SELECT SUM(n) FROM big_amounts WHERE grp = 1", kOverflow},
        {"SELECT SUM(n) FROM big_amounts WHERE grp = 3", kOverflow},
        {"SELECT SUM(n) FROM big_amounts GROUP BY grp ORDER BY grp", kOverflow},
        {"SELECT SUM(n) OVER (ORDER BY k) FROM big_amounts", kOverflow},
        {"SELECT SUM(n) OVER (ORDER BY k ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM big_amounts", kOverflow},
        // Totals inside the range, NULLs skipped, no rows NULL.
        {"SELECT SUM(n) / 1e125 FROM big_amounts WHERE grp IN (2, 3) AND k <> 6", "-2"},
        {"SELECT grp || ':' || SUM(n) / 1e125 FROM big_amounts WHERE k BETWEEN 3 AND 5 GROUP BY grp ORDER BY grp",
         "2:4|3:-6"},
        {"SELECT SUM(n) FROM big_amounts WHERE k = 4", "<null>"},
        {"SELECT SUM(n) FROM big_amounts WHERE k > 99", "<null>"},
        {"SELECT SUM(n) / 1e125 FROM big_amounts WHERE k IN (1, 5)", "0"},
        {"SELECT SUM(n) OVER (ORDER BY k ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) / 1e125 FROM big_amounts "
         "WHERE k BETWEEN 2 AND 5 ORDER BY k",
         "5|9|4|-6"},
        {"SELECT TO_CHAR(SUM(x)) FROM (SELECT 0.1 x FROM dual UNION ALL SELECT 0.2 FROM dual)", ".3"},
    });
    plsqltest::ExpectBlocks(
        *client_,
        {
            {"DECLARE s NUMBER; BEGIN SELECT SUM(n) INTO s FROM big_amounts WHERE grp = 1; "
             "DBMS_OUTPUT.PUT_LINE(s); EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM); END;",
             "-1426 ORA-01426: numeric overflow"},
            {"DECLARE s NUMBER; BEGIN SELECT SUM(n) / 1e125 INTO s FROM big_amounts WHERE grp = 2; "
             "DBMS_OUTPUT.PUT_LINE(s); END;",
             "4"},
        });
}

// Oracle's datetime arithmetic table: DATE − TIMESTAMP is an INTERVAL DAY
// TO SECOND, and EXTRACT reads DAY, HOUR, MINUTE and SECOND from it.
TEST_F(DatetimeNumberRanges, ExtractFromDateMinusTimestamp)
{
    ASSERT_EQ(client_->Run("CREATE TABLE shifts (id NUMBER, ended DATE, started TIMESTAMP(3))"), "");
    ASSERT_EQ(client_->Run("INSERT INTO shifts VALUES (1, TO_DATE('2024-01-03 18:30:15', 'YYYY-MM-DD HH24:MI:SS'), "
                           "TIMESTAMP '2024-01-01 08:00:00.250')"),
              "");
    ExpectRows({
        {"SELECT EXTRACT(DAY FROM (DATE '2024-01-03' - TIMESTAMP '2024-01-01 12:00:00')) FROM dual", "1"},
        {"SELECT EXTRACT(HOUR FROM (DATE '2024-01-03' - TIMESTAMP '2024-01-01 12:00:00')) FROM dual", "12"},
        {"SELECT EXTRACT(DAY FROM (TIMESTAMP '2024-01-01 12:00:00' - DATE '2024-01-03')) FROM dual", "-1"},
        {"SELECT EXTRACT(DAY FROM ended - started) || ' ' || EXTRACT(HOUR FROM ended - started) || ' ' || "
         "EXTRACT(MINUTE FROM ended - started) || ' ' || EXTRACT(SECOND FROM ended - started) FROM shifts",
         "2 10 30 14.75"},
        {"SELECT id FROM shifts WHERE EXTRACT(DAY FROM (ended - started)) = 2", "1"},
    });
    plsqltest::ExpectBlocks(
        *client_,
        {
            {"DECLARE d DATE := DATE '2024-01-03'; t TIMESTAMP := TIMESTAMP '2024-01-01 12:00:00'; "
             "BEGIN DBMS_OUTPUT.PUT_LINE(EXTRACT(DAY FROM (d - t)) || ' ' || EXTRACT(HOUR FROM (d - t))); END;",
             "1 12"},
            {"DECLARE h NUMBER; BEGIN SELECT EXTRACT(HOUR FROM (ended - started)) INTO h FROM shifts; "
             "DBMS_OUTPUT.PUT_LINE(h); END;",
             "10"},
        });
}

// A NUMBER where Oracle wants an INTERVAL (or EXTRACT a datetime or an
// interval) does not compile. Judgment: ORA-30081 for + and -, ORA-00932
// for comparisons and ORA-30076 for EXTRACT are the texts Oracle's SQL
// gives; the unit's error lines below are those of the statement.
TEST_F(DatetimeNumberRanges, NumberBesideAnIntervalIsRefusedWhenCompiled)
{
    ExpectRows({
        {"SELECT 1 FROM dual WHERE 5 > INTERVAL '1' DAY", "ORA-00932: inconsistent datatypes: expected INTERVAL DAY TO SECOND got NUMBER"},
        {"SELECT 1 + INTERVAL '1' DAY FROM dual WHERE 1 = 0", "ORA-30081: invalid data type for datetime/interval arithmetic"},
        {"SELECT EXTRACT(DAY FROM (DATE '2024-01-03' - DATE '2024-01-01')) FROM dual WHERE 1 = 0",
         "ORA-30076: invalid extract field for extract source"},
        // The DATE − TIMESTAMP interval beside an INTERVAL is no NUMBER.
        {"SELECT 1 FROM dual WHERE DATE '2024-01-03' - TIMESTAMP '2024-01-01 12:00:00' > INTERVAL '1' DAY", "1"},
    });
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE never_called IS\n"
                           "  n NUMBER := 1;\n"
                           "  i INTERVAL DAY TO SECOND := INTERVAL '1' HOUR;\n"
                           "BEGIN\n"
                           "  IF n > i THEN\n"
                           "    NULL;\n"
                           "  END IF;\n"
                           "END;"),
              "");
    const std::string errors = plsqltest::UnitErrors(*client_, "NEVER_CALLED", "PROCEDURE");
    EXPECT_NE(errors.find("5/"), std::string::npos) << errors;
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'NEVER_CALLED'"), "INVALID");
}

}  // namespace
