// Conformance: a string becomes a DATE only as Oracle's string-to-date
// conversion rules read it in its model (NLS_DATE_FORMAT when none is given:
// an INSERT into a DATE column, a comparison with a DATE, a DATE variable's
// assignment, TO_DATE without a model). Under the default DD-MON-RR an ISO
// string such as '2024-05-05' is refused with ORA-01861 (DD takes its two
// digits, then the model's '-' meets a digit), '05-05-2024' with ORA-01843
// (MON meets digits). Oracle's documented leniencies still read: any
// punctuation for the model's, punctuation left out after a number given
// all its digits, a month's name for MM, MONTH and MON for each other, RR
// and YY taking four digits, time fields missing at the end. FX asks for
// exact punctuation (ORA-01861) and all digits (ORA-01862) unless FM is on.
// Expected values follow the SQL Language Reference (format models,
// "String-to-Date Conversion Rules", FX) and Oracle's error texts.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_DATE_STRING_RULES";
constexpr char kLiteral[] = "ORA-01861: literal does not match format string";
constexpr char kMonth[] = "ORA-01843: not a valid month";

class DateStringRules : public testing::Test {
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

TEST_F(DateStringRules, StringsTheDefaultFormatCannotReadAreRefused)
{
    ASSERT_EQ(client_->Run("CREATE TABLE ds_days (id NUMBER, d DATE)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO ds_days VALUES (1, '05-MAY-24')"), "");
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"INSERT INTO ds_days VALUES (2, '2024-05-05')", kLiteral},
        {"INSERT INTO ds_days VALUES (2, '2024-05-05 10:00:00')", kLiteral},
        {"INSERT INTO ds_days VALUES (2, '05-05-2024')", kMonth},
        {"UPDATE ds_days SET d = '2024-05-06'", kLiteral},
        {"SELECT id FROM ds_days WHERE d = '2024-05-05'", kLiteral},
        {"SELECT id FROM ds_days WHERE d > '2024-05-05'", kLiteral},
        {"SELECT TO_DATE('2024-05-05') FROM dual", kLiteral},
        {"SELECT CAST('2024-05-05' AS DATE) FROM dual", kLiteral},
    };
    for (const auto& [sql, want] : refused)
        EXPECT_EQ(client_->Run(sql).substr(0, want.size()), want) << sql;
    ExpectRows({
        {"SELECT COUNT(*) FROM ds_days", "1"},
        {"SELECT TO_CHAR(d, 'YYYY-MM-DD') FROM ds_days", "2024-05-05"},
    });
    // In PL/SQL the error is raised where the value is given.
    const std::vector<std::pair<std::string, std::string>> blocks = {
        {"DECLARE d DATE; BEGIN\n d := '2024-05-05';\nEND;", "ORA-06512: at line 2"},
        {"DECLARE\n d DATE := '2024-05-05';\nBEGIN NULL; END;", "ORA-06512: at line 2"},
        {"DECLARE d DATE; s VARCHAR2(20) := '2024-05-05'; BEGIN\n\n d := s;\nEND;", "ORA-06512: at line 3"},
        {"DECLARE d DATE; BEGIN\n SELECT '2024-05-05' INTO d FROM dual;\nEND;", "ORA-06512: at line 2"},
    };
    for (const auto& [block, line] : blocks)
        EXPECT_EQ(client_->Run(block), std::string(kLiteral) + "\n" + line) << block;
    // A session whose format is the ISO one reads them.
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'"), "");
    EXPECT_EQ(client_->Run("INSERT INTO ds_days VALUES (2, '2024-05-06')"), "");
    EXPECT_EQ(client_->Rows("SELECT id FROM ds_days WHERE d = '2024-05-06'"), "2");
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MON-RR'"), "");
    ASSERT_EQ(client_->Run("DROP TABLE ds_days"), "");
}

TEST_F(DateStringRules, DocumentedLeniencies)
{
    const std::string f = "'YYYY-MM-DD HH24:MI:SS'";
    ExpectRows({
        // any punctuation matches the model's, extra blanks are skipped
        {"SELECT TO_CHAR(TO_DATE('05/may/2024', 'DD-MON-RR'), " + f + ") FROM dual", "2024-05-05 00:00:00"},
        {"SELECT TO_CHAR(TO_DATE(' 05 MAY 24', 'DD-MON-RR'), " + f + ") FROM dual", "2024-05-05 00:00:00"},
        // punctuation left out where every digit is given
        {"SELECT TO_CHAR(TO_DATE('20240505', 'YYYY-MM-DD'), " + f + ") FROM dual", "2024-05-05 00:00:00"},
        {"SELECT TO_CHAR(TO_DATE('05MAY24', 'DD-MON-RR'), " + f + ") FROM dual", "2024-05-05 00:00:00"},
        // MM reads a month's name, MON the full name, MONTH the short one
        {"SELECT TO_CHAR(TO_DATE('05-MAY-2024', 'DD-MM-YYYY'), " + f + ") FROM dual", "2024-05-05 00:00:00"},
        {"SELECT TO_CHAR(TO_DATE('05-MAY-24', 'DD-MONTH-RR'), " + f + ") FROM dual", "2024-05-05 00:00:00"},
        {"SELECT TO_CHAR(TO_DATE('May 5, 2024', 'Month DD, YYYY'), " + f + ") FROM dual", "2024-05-05 00:00:00"},
        // numbers without their leading zeros
        {"SELECT TO_CHAR(TO_DATE('5-5-24', 'DD-MM-RR'), " + f + ") FROM dual", "2024-05-05 00:00:00"},
        // time fields missing at the end of the string
        {"SELECT TO_CHAR(TO_DATE('2024-05-05', " + f + "), " + f + ") FROM dual", "2024-05-05 00:00:00"},
        {"SELECT TO_CHAR(TO_DATE('2024-05-05 10', " + f + "), " + f + ") FROM dual", "2024-05-05 10:00:00"},
        {"SELECT TO_CHAR(TO_DATE('2024-05-05T10:11:12', 'YYYY-MM-DD\"T\"HH24:MI:SS'), " + f + ") FROM dual",
         "2024-05-05 10:11:12"},
        {"SELECT TO_CHAR(TO_DATE('05-MAY-24 10.30.15 PM', 'DD-MON-RR HH.MI.SS PM'), " + f + ") FROM dual",
         "2024-05-05 22:30:15"},
    });
}

TEST_F(DateStringRules, WhatTheRulesRefuse)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SELECT TO_DATE('2024-05-05', 'DD-MON-RR') FROM dual", kLiteral},
        {"SELECT TO_DATE('05-05-24', 'DD-MON-RR') FROM dual", kMonth},
        // judgment: a date field missing at the end is not among the
        // documented omissions (time fields only); Oracle's message for an
        // input shorter than its model is taken.
        {"SELECT TO_DATE('05-MAY', 'DD-MON-RR') FROM dual",
         "ORA-01840: input value not long enough for date format"},
        {"SELECT TO_DATE('05-MAY-24 x', 'DD-MON-RR') FROM dual",
         "ORA-01830: date format picture ends before converting entire input string"},
        {"SELECT TO_DATE('15-MAR-65', 'YYYY-MM-DD') FROM dual",
         "ORA-01847: day of month must be between 1 and last day of month"},
        {"SELECT TO_DATE('05-MAY-24 25:00', 'DD-MON-RR HH24:MI') FROM dual",
         "ORA-01850: hour must be between 0 and 23"},
        {"SELECT TO_DATE('05-XYZ-24', 'DD-MON-RR') FROM dual", kMonth},
        // FX: punctuation exactly, all digits unless FM
        {"SELECT TO_DATE('05/MAY/24', 'FXDD-MON-RR') FROM dual", kLiteral},
        {"SELECT TO_DATE('5-MAY-24', 'FXDD-MON-RR') FROM dual",
         "ORA-01862: the numeric value does not match the length of the format item"},
        // judgment: under FX RR reads its two digits only, and the rest is left over
        {"SELECT TO_DATE('05-MAY-2024', 'FXDD-MON-RR') FROM dual",
         "ORA-01830: date format picture ends before converting entire input string"},
    };
    for (const auto& [sql, want] : cases)
        EXPECT_EQ(client_->Run(sql).substr(0, want.size()), want) << sql;
    ExpectRows({
        {"SELECT TO_CHAR(TO_DATE('05-MAY-24', 'FXDD-MON-RR'), 'YYYY-MM-DD') FROM dual", "2024-05-05"},
        {"SELECT TO_CHAR(TO_DATE('5-MAY-24', 'FXFMDD-MON-RR'), 'YYYY-MM-DD') FROM dual", "2024-05-05"},
    });
}

}  // namespace
