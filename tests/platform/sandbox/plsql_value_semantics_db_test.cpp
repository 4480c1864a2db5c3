// Small values with Oracle's documented meaning, in SQL and PL/SQL:
// blank-padded comparison only between CHAR values (a string literal is
// CHAR), non-padded as soon as one side is VARCHAR2; NUMBER results kept to
// 20 base-100 digits (38-40 significant digits, 1/3 has 40); a SELECT, FETCH
// or EXECUTE IMMEDIATE INTO a variable too small for the value is
// ORA-06502 with its reason, which VALUE_ERROR catches; strings become
// DATEs in the default date format.
#include <gtest/gtest.h>

#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_PLSQL_VALUES";

class ValueSemantics : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new Client(kUser);
        ASSERT_TRUE(client_->ok());
        ASSERT_EQ(client_->Run("CREATE TABLE cv (id NUMBER, c CHAR(5), v VARCHAR2(5))"), "");
        ASSERT_EQ(client_->Run("INSERT INTO cv VALUES (1, 'ab', 'ab')"), "");
        ASSERT_EQ(client_->Run("INSERT INTO cv VALUES (2, 'ab', 'ab   ')"), "");
        ASSERT_EQ(client_->Run("COMMIT"), "");
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    static inline Client* client_ = nullptr;
};

TEST_F(ValueSemantics, CharComparesBlankPaddedOnlyWithChar)
{
    struct Case {
        const char* where;
        const char* ids;
    } cases[] = {
        {"c = v", "2"},                // VARCHAR2 side: 'ab   ' <> 'ab'
        {"v = c", "2"},
        {"c <> v", "1"},
        {"c > v", "1"},                // non-padded: the longer value is greater
        {"c = 'ab'", "1|2"},           // a literal is CHAR: blank-padded
        {"c = 'ab   '", "1|2"},
        {"v = 'ab'", "1"},             // VARCHAR2 against a literal: non-padded
        {"c = RPAD(v, 5)", "1|2"},
        {"c IN ('xy', 'ab')", "1|2"},
        {"LENGTH(c) = 5 AND LENGTH(v) = id * 3 - 1", "1|2"},
        {"c || '|' = 'ab   |'", "1|2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client_->Rows(std::string("SELECT id FROM cv WHERE ") + c.where + " ORDER BY id"), c.ids)
            << c.where;
}

TEST_F(ValueSemantics, CharVariablesInPlsql)
{
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n"
         "  pc CHAR(5) := 'ab';\n"
         "  pc3 CHAR(3) := 'ab';\n"
         "  pv VARCHAR2(5) := 'ab';\n"
         "  n NUMBER;\n"
         "  FUNCTION same(a BOOLEAN) RETURN VARCHAR2 IS BEGIN\n"
         "    RETURN CASE WHEN a THEN 'T' WHEN NOT a THEN 'F' ELSE 'N' END;\n"
         "  END;\n"
         "BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(same(pc = pv) || same(pv = pc) || same(pc <> pv) || same(pc = 'ab') || same(pc = pc3));\n"
         "  IF pc = pv THEN DBMS_OUTPUT.PUT_LINE('if: equal'); ELSE DBMS_OUTPUT.PUT_LINE('if: different'); END IF;\n"
         "  DBMS_OUTPUT.PUT_LINE(LENGTH(pc) || ' [' || pc || ']');\n"
         "  SELECT COUNT(*) INTO n FROM cv WHERE c = pv;\n"
         "  DBMS_OUTPUT.PUT_LINE(n);\n"
         "  SELECT COUNT(*) INTO n FROM cv WHERE c = pc;\n"
         "  DBMS_OUTPUT.PUT_LINE(n);\n"
         "END;",
         "FFTTT|if: different|5 [ab   ]|0|2"},
        // A CHAR parameter (no length: it takes the argument whole) against
        // a VARCHAR2 parameter; a CHAR default.
        {"DECLARE\n"
         "  PROCEDURE cmp(a CHAR, b VARCHAR2, c CHAR := 'xyz') IS BEGIN\n"
         "    DBMS_OUTPUT.PUT_LINE(CASE WHEN a = b THEN 'equal' ELSE 'different' END || ' ' || c);\n"
         "  END;\n"
         "BEGIN\n"
         "  cmp('ab   ', 'ab');\n"
         "  cmp('ab   ', 'ab   ', 'uvw');\n"
         "END;",
         "different xyz|equal uvw"},
    });
}

TEST_F(ValueSemantics, NumbersKeepTwentyBaseHundredDigits)
{
    struct Case {
        const char* expression;
        const char* text;
    } cases[] = {
        {"1/3", ".3333333333333333333333333333333333333333"},
        {"2/3", ".6666666666666666666666666666666666666667"},
        {"10 + 1/3", "10.33333333333333333333333333333333333333"},
        {"(1/3) * (1/3)", ".1111111111111111111111111111111111111111"},
        {"MONTHS_BETWEEN(DATE '2020-03-15', DATE '2020-01-01')", "2.4516129032258064516129032258064516129"},
        {"MONTHS_BETWEEN(DATE '2020-01-01', DATE '2020-03-15')", "-2.4516129032258064516129032258064516129"},
        {"MONTHS_BETWEEN(DATE '2020-03-31', DATE '2020-02-29')", "1"},
    };
    for (const auto& c : cases) {
        // TO_CHAR without a model, in SQL and in PL/SQL.
        EXPECT_EQ(client_->Rows(std::string("SELECT TO_CHAR(") + c.expression + ") FROM dual"), c.text)
            << c.expression;
        plsqltest::ExpectBlocks(*client_, {{(std::string("DECLARE\n  n NUMBER := ") + c.expression +
                                             ";\nBEGIN\n  DBMS_OUTPUT.PUT_LINE(n);\n"
                                             "  DBMS_OUTPUT.PUT_LINE('n=' || n);\nEND;")
                                                .c_str(),
                                            (std::string(c.text) + "|n=" + c.text).c_str()}});
    }
    // The value the client fetches has a NUMBER's digits too.
    EXPECT_EQ(client_->Rows("SELECT 10 + 1/3 FROM dual"), "10.33333333333333333333333333333333333333");
    EXPECT_EQ(client_->Rows("SELECT (1/3) * (1/3) FROM dual"), "0.1111111111111111111111111111111111111111");
}

TEST_F(ValueSemantics, StringsBecomeDatesInTheDefaultDateFormat)
{
    // NLS_DATE_FORMAT DD-MON-RR reads the day first wherever a string
    // becomes a DATE without a model.
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n"
         "  d DATE := '05-FEB-20';\n"
         "  s VARCHAR2(20) := '06-MAR-21';\n"
         "  PROCEDURE p(x DATE) IS BEGIN DBMS_OUTPUT.PUT_LINE('p ' || TO_CHAR(x, 'YYYY-MM-DD')); END;\n"
         "BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE('init ' || TO_CHAR(d, 'YYYY-MM-DD'));\n"
         "  d := s;\n"
         "  DBMS_OUTPUT.PUT_LINE('var ' || TO_CHAR(d, 'YYYY-MM-DD'));\n"
         "  p('07-APR-22');\n"
         "  SELECT '08-MAY-23' INTO d FROM dual;\n"
         "  DBMS_OUTPUT.PUT_LINE('into ' || TO_CHAR(d, 'YYYY-MM-DD'));\n"
         "END;",
         "init 2020-02-05|var 2021-03-06|p 2022-04-07|into 2023-05-08"},
    });
    ASSERT_EQ(client_->Run("CREATE TABLE dd (d DATE)"), "");
    ASSERT_EQ(client_->Run("INSERT INTO dd VALUES ('09-JUN-24')"), "");
    EXPECT_EQ(client_->Rows("SELECT TO_CHAR(d, 'YYYY-MM-DD') FROM dd"), "2024-06-09");
    ASSERT_EQ(client_->Run("DROP TABLE dd PURGE"), "");
}

TEST_F(ValueSemantics, TwoDigitYearsOfStringsBecomingDatesAreRR)
{
    // RR in 2000-2049: 00-49 are this century, 50-99 the previous one (the
    // server's own date input would make 50-69 20xx).
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE rr_pkg IS g DATE := '15-MAR-65'; END;"), "");
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n"
         "  d DATE := '15-MAR-65';\n"
         "  c CONSTANT DATE := '31-DEC-49';\n"
         "  s VARCHAR2(20) := '01-JAN-50';\n"
         "  PROCEDURE p(x DATE) IS BEGIN DBMS_OUTPUT.PUT_LINE('p ' || TO_CHAR(x, 'YYYY-MM-DD')); END;\n"
         "  PROCEDURE o(what VARCHAR2, x DATE) IS BEGIN DBMS_OUTPUT.PUT_LINE(what || ' ' || TO_CHAR(x, 'YYYY-MM-DD')); END;\n"
         "BEGIN\n"
         "  o('init', d);\n"
         "  o('constant', c);\n"
         "  d := s;\n"
         "  o('var', d);\n"
         "  d := '02-FEB-69';\n"
         "  o('literal', d);\n"
         "  d := '03-MAR-1969';\n"
         "  o('four digits', d);\n"
         "  p('04-APR-70');\n"
         "  p('05-MAY-05');\n"
         "  o('package', rr_pkg.g);\n"
         "  rr_pkg.g := '06-JUN-51';\n"
         "  o('package set', rr_pkg.g);\n"
         "  d := NULL;\n"
         "  o('null', NVL(d, DATE '2000-01-01'));\n"
         "  d := DATE '2001-02-03' + 1;\n"
         "  o('date', d);\n"
         "END;",
         "init 1965-03-15|constant 2049-12-31|var 1950-01-01|literal 1969-02-02|four digits 1969-03-03|"
         "p 1970-04-04|p 2005-05-05|package 1965-03-15|package set 1951-06-06|null 2000-01-01|date 2001-02-04"},
    });
    ASSERT_EQ(client_->Run("DROP PACKAGE rr_pkg"), "");
}

TEST_F(ValueSemantics, SessionDateFormatDecidesWhatAStringMeans)
{
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'"), "");
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n"
         "  d DATE := '1965-03-15';\n"
         "BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(TO_CHAR(d, 'DD.MM.YYYY'));\n"
         "  d := '2049-12-31';\n"
         "  DBMS_OUTPUT.PUT_LINE(TO_CHAR(d, 'DD.MM.YYYY'));\n"
         "END;",
         "15.03.1965|31.12.2049"},
    });
    // A string in another format is refused, not guessed: MM takes MAR,
    // then 65 is no day of the month.
    EXPECT_EQ(client_->Run("DECLARE d DATE; BEGIN d := '15-MAR-65'; END;").substr(0, 9), "ORA-01847");
    ASSERT_EQ(client_->Run("ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MON-RR'"), "");
}

TEST_F(ValueSemantics, IntoAVariableTooSmallIsValueError)
{
    const std::string too_small = "ORA-06502: PL/SQL: numeric or value error: character string buffer too small";
    const std::string precision = "ORA-06502: PL/SQL: numeric or value error: number precision too large";
    struct Case {
        const char* declare;
        const char* statement;
        std::string error;
    } cases[] = {
        {"v VARCHAR2(3);", "SELECT 'abcdef' INTO v FROM dual;", too_small},
        {"v VARCHAR2(3);", "SELECT v || v INTO v FROM cv WHERE id = 1;", too_small},
        {"n NUMBER(2);", "SELECT 123 INTO n FROM dual;", precision},
        {"n NUMBER(2); v VARCHAR2(3);", "SELECT 12, 'abcd' INTO n, v FROM dual;", too_small},
        {"v VARCHAR2(3); CURSOR k IS SELECT v || 'cd' FROM cv WHERE id = 1;", "OPEN k; FETCH k INTO v; CLOSE k;", too_small},
        {"v VARCHAR2(3);", "EXECUTE IMMEDIATE 'SELECT ''abcdef'' FROM dual' INTO v;", too_small},
        {"n NUMBER(2);", "EXECUTE IMMEDIATE 'SELECT 100 FROM dual' INTO n;", precision},
    };
    for (const auto& c : cases) {
        const std::string handled = std::string("DECLARE\n  ") + c.declare + "\nBEGIN\n  " + c.statement +
                                    "\n  DBMS_OUTPUT.PUT_LINE('not reached');\nEXCEPTION WHEN VALUE_ERROR THEN\n"
                                    "  DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;";
        plsqltest::ExpectBlocks(*client_, {{handled.c_str(), ("-6502 " + c.error).c_str()}});
        // The handled block leaves its cursor open until the transaction ends.
        ASSERT_EQ(client_->Run("ROLLBACK"), "");
        // Unhandled, the client sees the same error at the statement's line.
        const std::string bare =
            std::string("DECLARE\n  ") + c.declare + "\nBEGIN\n  NULL;\n  " + c.statement + "\nEND;";
        const std::string error = client_->Run(bare);
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << bare;
        EXPECT_NE(error.find("ORA-06512: at line 5"), std::string::npos) << error;
    }
    // A value too long for a column is the column's error, not the variable's.
    const std::string insert = client_->Run("BEGIN\n  INSERT INTO cv (id, v) VALUES (3, 'abcdefgh');\nEND;");
    EXPECT_EQ(insert.find("buffer too small"), std::string::npos) << insert;
    EXPECT_NE(insert.find("ORA-"), std::string::npos) << insert;
}

}  // namespace
