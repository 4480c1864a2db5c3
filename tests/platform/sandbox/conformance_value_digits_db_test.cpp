// Conformance: the digits values keep. NUMBER results of SQRT, LN, EXP,
// LOG and division keep Oracle's 20 base-100 digits (40 decimal digits
// after the point when the integer part is 0, 39 after a one-digit integer
// part), in SQL through TO_CHAR and in PL/SQL through DBMS_OUTPUT, rounded
// in the last place.
// Expected values are the mathematical values so rounded. An INTERVAL
// written as text keeps every digit of its leading field (two at least).
// A column, variable or CAST declared INTERVAL DAY(p) TO SECOND(s) or
// INTERVAL YEAR(p) TO MONTH (p 2 and s 6 unless written) takes no value
// with more than p leading digits (ORA-01873, hours counted into days) and
// rounds seconds to s digits; USER_TAB_COLUMNS names the declared type
// with DATA_PRECISION p and DATA_SCALE s.
// judgment: Oracle documents its transcendental functions as accurate to
// 36 digits; the last digits here are the correctly rounded ones.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_VALUE_DIGITS";

class ValueDigits : public testing::Test {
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

TEST_F(ValueDigits, FunctionResultsKeepFortyDigitsInSqlAndPlsql)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SQRT(2)", "1.41421356237309504880168872420969807857"},
        {"1/3", ".3333333333333333333333333333333333333333"},
        {"2/3", ".6666666666666666666666666666666666666667"},
        {"LN(2)", ".6931471805599453094172321214581765680755"},
        {"EXP(1)", "2.71828182845904523536028747135266249776"},
        {"LOG(10, 2)", ".3010299956639811952137388947244930267682"},
        {"LOG(2, 8.5)", "3.08746284125033940825406601081040435401"},
        {"LOG(2, 1024)", "10"},
        {"SQRT(16)", "4"},
    };
    for (const auto& [expr, want] : cases) {
        EXPECT_EQ(client_->Rows("SELECT TO_CHAR(" + expr + ") FROM dual"), want) << expr;
        ASSERT_EQ(client_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(" + expr + "); END;"), "") << expr;
        EXPECT_EQ(client_->Output(), want) << expr;
    }
}

TEST_F(ValueDigits, IntervalTextKeepsAllLeadingDigits)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"INTERVAL '150' DAY(3)", "+150 00:00:00.000000"},
        {"INTERVAL '5' DAY", "+05 00:00:00.000000"},
        {"INTERVAL '123-2' YEAR(3) TO MONTH", "+123-02"},
        {"-INTERVAL '1234' DAY(4)", "-1234 00:00:00.000000"},
    };
    for (const auto& [expr, want] : cases) {
        EXPECT_EQ(client_->Rows("SELECT TO_CHAR(" + expr + ") FROM dual"), want) << expr;
        ASSERT_EQ(client_->Run("BEGIN DBMS_OUTPUT.PUT_LINE(" + expr + "); END;"), "") << expr;
        EXPECT_EQ(client_->Output(), want) << expr;
    }
}

TEST_F(ValueDigits, DeclaredIntervalPrecisionsBound)
{
    const std::string leading = "ORA-01873: the leading precision of the interval is too small";
    ASSERT_EQ(client_->Run("CREATE TABLE vd_spans (a INTERVAL DAY(2) TO SECOND(0), b INTERVAL YEAR(2) TO MONTH, "
                           "c INTERVAL DAY(3) TO SECOND(2))"),
              "");
    const std::vector<std::pair<std::string, std::string>> writes = {
        {"INSERT INTO vd_spans (a) VALUES (INTERVAL '123' DAY(3))", leading},
        {"INSERT INTO vd_spans (b) VALUES (INTERVAL '123-1' YEAR(3) TO MONTH)", leading},
        {"INSERT INTO vd_spans (a) VALUES (NUMTODSINTERVAL(3000, 'HOUR'))", leading},
        {"INSERT INTO vd_spans (c) VALUES (INTERVAL '123' DAY(3))", ""},
        {"INSERT INTO vd_spans (a, b) VALUES (INTERVAL '5 10:11:12.6' DAY TO SECOND, "
         "INTERVAL '99-11' YEAR TO MONTH)",
         ""},
        {"UPDATE vd_spans SET a = a + INTERVAL '95' DAY WHERE a IS NOT NULL", leading},
    };
    for (const auto& [sql, want] : writes)
        EXPECT_EQ(client_->Run(sql).substr(0, want.size()), want) << sql;
    EXPECT_EQ(client_->Rows("SELECT EXTRACT(DAY FROM c) FROM vd_spans WHERE c IS NOT NULL"), "123");
    EXPECT_EQ(client_->Rows("SELECT EXTRACT(SECOND FROM a) FROM vd_spans WHERE a IS NOT NULL"), "13");
    EXPECT_EQ(client_->Rows("SELECT data_type || ' ' || data_precision || ' ' || data_scale FROM user_tab_columns "
                            "WHERE table_name = 'VD_SPANS' ORDER BY column_id"),
              "INTERVAL DAY(2) TO SECOND(0) 2 0|INTERVAL YEAR(2) TO MONTH 2 0|INTERVAL DAY(3) TO SECOND(2) 3 2");
    ASSERT_EQ(client_->Run("DROP TABLE vd_spans"), "");
    const std::vector<std::pair<std::string, std::string>> blocks = {
        {"DECLARE x INTERVAL DAY(2) TO SECOND(0);\nBEGIN\n  x := INTERVAL '150' DAY(3);\nEND;",
         leading + "\nORA-06512: at line 3"},
        {"DECLARE\n  y INTERVAL YEAR TO MONTH := INTERVAL '150-1' YEAR(3) TO MONTH;\nBEGIN NULL; END;",
         leading + "\nORA-06512: at line 2"},
        {"DECLARE x INTERVAL DAY TO SECOND;\nBEGIN\n  x := TIMESTAMP '2024-05-01 00:00:00' - TIMESTAMP "
         "'2020-01-01 00:00:00';\nEND;",
         leading + "\nORA-06512: at line 3"},
        {"DECLARE z INTERVAL DAY(3) TO SECOND := INTERVAL '150' DAY(3);\nBEGIN DBMS_OUTPUT.PUT_LINE(z); END;", ""},
        {"DECLARE z INTERVAL DAY TO SECOND(3) := INTERVAL '1 00:00:01.23456' DAY TO SECOND;\n"
         "BEGIN DBMS_OUTPUT.PUT_LINE(EXTRACT(SECOND FROM z)); END;",
         ""},
    };
    for (const auto& [block, want] : blocks)
        EXPECT_EQ(client_->Run(block), want) << block;
    EXPECT_EQ(client_->Output(), "+150 00:00:00.000000|1.235");
}

}  // namespace
