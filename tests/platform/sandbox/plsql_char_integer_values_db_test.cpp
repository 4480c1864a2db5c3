// Character and integer values as Oracle documents them: a CHAR value put
// into a VARCHAR2 keeps its trailing blanks; a value longer than its
// VARCHAR2(n) or CHAR(n) target is refused also when only blanks are too
// many (ORA-06502 in PL/SQL, ORA-12899 for a column); PLS_INTEGER and
// BINARY_INTEGER arithmetic overflows at 2^31 (ORA-01426) while
// SIMPLE_INTEGER wraps; a string bind is a VARCHAR2, so a CHAR column
// compares with it non-padded.
#include <gtest/gtest.h>

#include "ocilib/ocilib.h"
#include "ocilib/text.h"
#include "plsql_client.h"

namespace {

using plsqltest::Client;

constexpr char kUser[] = "VZ_CHAR_INT_VALUES";

class CharIntegerValues : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        client_ = new Client(kUser);
        ASSERT_TRUE(client_->ok());
        ASSERT_EQ(client_->Run("CREATE TABLE ct (id NUMBER, c CHAR(5), v VARCHAR2(10), c3 CHAR(3), v3 VARCHAR2(3))"), "");
        ASSERT_EQ(client_->Run("INSERT INTO ct (id, c) VALUES (1, 'ab')"), "");
        ASSERT_EQ(client_->Run("INSERT INTO ct (id, c) VALUES (2, 'abcde')"), "");
        ASSERT_EQ(client_->Run("COMMIT"), "");
    }
    static void TearDownTestSuite()
    {
        delete client_;
        client_ = nullptr;
    }
    // The error of a block that must fail, "" when it succeeds.
    static std::string Failure(const std::string& block) { return client_->Run(block); }
    struct Refusal {
        const char* block;
        const char* error;  // the first line of its error
    };
    static void ExpectRefused(const std::vector<Refusal>& cases)
    {
        for (const auto& c : cases) {
            const std::string error = Failure(c.block);
            EXPECT_EQ(error.substr(0, error.find('\n')), c.error) << c.block;
        }
    }
    static inline Client* client_ = nullptr;
};

TEST_F(CharIntegerValues, CharIntoVarchar2KeepsItsBlanks)
{
    plsqltest::ExpectBlocks(*client_, {
        // The PL/SQL Language Reference's own example: CHAR pads, VARCHAR2
        // keeps what it is given.
        {"DECLARE\n"
         "  first_name CHAR(10 CHAR);\n"
         "  last_name VARCHAR2(10 CHAR);\n"
         "BEGIN\n"
         "  first_name := 'John ';\n"
         "  last_name := 'Chen ';\n"
         "  DBMS_OUTPUT.PUT_LINE('*' || first_name || '*');\n"
         "  DBMS_OUTPUT.PUT_LINE('*' || last_name || '*');\n"
         "END;",
         "*John      *|*Chen *"},
        // A variable, a parameter, a SELECT INTO and a function's argument.
        {"DECLARE\n"
         "  c CHAR(5) := 'ab';\n"
         "  v VARCHAR2(10) := c;\n"
         "  w VARCHAR2(10);\n"
         "  FUNCTION len(s VARCHAR2) RETURN NUMBER IS BEGIN RETURN LENGTH(s); END;\n"
         "BEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(LENGTH(v) || ' [' || v || ']');\n"
         "  w := c;\n"
         "  DBMS_OUTPUT.PUT_LINE(LENGTH(w) || ' ' || len(c));\n"
         "  SELECT c INTO w FROM ct WHERE id = 1;\n"
         "  DBMS_OUTPUT.PUT_LINE(LENGTH(w) || ' [' || UPPER(w) || ']');\n"
         "END;",
         "5 [ab   ]|5 5|5 [AB   ]"},
    });
    // Into a VARCHAR2 column.
    ASSERT_EQ(client_->Run("UPDATE ct SET v = c WHERE id = 1"), "");
    EXPECT_EQ(client_->Rows("SELECT LENGTH(v) || '[' || v || ']' FROM ct WHERE id = 1"), "5[ab   ]");
    EXPECT_EQ(client_->Rows("SELECT LENGTH(CAST(c AS VARCHAR2(10))) FROM ct WHERE id = 1"), "5");
    ASSERT_EQ(client_->Run("ROLLBACK"), "");
}

TEST_F(CharIntegerValues, ValuesTooLongOnlyByBlanksAreRefused)
{
    const std::string too_small = "ORA-06502: PL/SQL: numeric or value error: character string buffer too small";
    ExpectRefused({
        {"DECLARE v VARCHAR2(3 CHAR); BEGIN v := 'abc  '; END;", too_small.c_str()},
        {"DECLARE c CHAR(3 CHAR); BEGIN c := 'abc  '; END;", too_small.c_str()},
        {"DECLARE c CHAR(5) := 'ab'; v VARCHAR2(3); BEGIN v := c; END;", too_small.c_str()},
        {"DECLARE v VARCHAR2(3); BEGIN SELECT c INTO v FROM ct WHERE id = 1; END;", too_small.c_str()},
    });
    // Columns (how the message names the column is another matter).
    for (const char* sql : {"INSERT INTO ct (id, c3) VALUES (3, 'abc  ')", "INSERT INTO ct (id, v3) VALUES (3, 'abc  ')",
                            "UPDATE ct SET v3 = c WHERE id = 1", "UPDATE ct SET c3 = 'ab   ' WHERE id = 1"})
        EXPECT_EQ(Failure(sql).rfind("ORA-12899: value too large for column", 0), 0u) << sql;
    // VALUE_ERROR catches it; values that fit, and an explicit CAST, pass.
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE v VARCHAR2(3);\nBEGIN\n  v := 'abc  ';\n"
         "EXCEPTION WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;",
         "-6502 ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
        {"DECLARE v VARCHAR2(5) := 'abc  '; c CHAR(3) := 'ab';\nBEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE('[' || v || '][' || c || '][' || CAST('abcd' AS VARCHAR2(3)) || ']');\nEND;",
         "[abc  ][ab ][abc]"},
    });
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM ct"), "2");
}

TEST_F(CharIntegerValues, PlsIntegerArithmeticOverflows)
{
    // The PL/SQL Language Reference's example: the sum of two PLS_INTEGER
    // values overflows even into a NUMBER, at the assignment's line.
    const std::string overflow = Failure("DECLARE\n"
                                         "  p1 PLS_INTEGER := 2147483647;\n"
                                         "  p2 PLS_INTEGER := 1;\n"
                                         "  n NUMBER;\n"
                                         "BEGIN\n"
                                         "  n := p1 + p2;\n"
                                         "END;");
    EXPECT_EQ(overflow, "ORA-01426: numeric overflow\nORA-06512: at line 6");
    ExpectRefused({
        {"DECLARE b BINARY_INTEGER := 65536; n NUMBER; BEGIN n := b * b; END;", "ORA-01426: numeric overflow"},
        {"DECLARE p PLS_INTEGER := -2147483647; n NUMBER; BEGIN n := p - 2; END;", "ORA-01426: numeric overflow"},
        {"DECLARE p PLS_INTEGER; BEGIN p := 2147483648; END;", "ORA-01426: numeric overflow"},
        {"DECLARE p PLS_INTEGER := 2147483647; BEGIN p := p + 1; END;", "ORA-01426: numeric overflow"},
        {"DECLARE b PLS_INTEGER := 65536; n NUMBER; BEGIN n := (b + 0) * b; END;", "ORA-01426: numeric overflow"},
        {"DECLARE n NUMBER; BEGIN n := 2147483647 + 1; END;", "ORA-01426: numeric overflow"},
    });
    plsqltest::ExpectBlocks(*client_, {
        // With an INTEGER (a NUMBER subtype) operand the sum is a NUMBER.
        {"DECLARE\n  p1 PLS_INTEGER := 2147483647;\n  p2 INTEGER := 1;\n  n NUMBER;\nBEGIN\n"
         "  n := p1 + p2;\n  DBMS_OUTPUT.PUT_LINE(n);\nEND;",
         "2147483648"},
        // ORA-01426 is no VALUE_ERROR: WHEN OTHERS takes it.
        {"DECLARE\n  p1 PLS_INTEGER := 2147483647;\n  n NUMBER;\nBEGIN\n  n := p1 * 2;\n"
         "EXCEPTION\n  WHEN VALUE_ERROR THEN DBMS_OUTPUT.PUT_LINE('value error');\n"
         "  WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE || ' ' || SQLERRM);\nEND;",
         "-1426 ORA-01426: numeric overflow"},
        // Within the range the order of operations is as written.
        {"DECLARE\n  a PLS_INTEGER := 7;\n  b PLS_INTEGER := 3;\n  n NUMBER;\nBEGIN\n"
         "  n := a * b + a - b * 2;\n  DBMS_OUTPUT.PUT_LINE(n);\n"
         "  DBMS_OUTPUT.PUT_LINE(1 + a * b || ' ' || (a - b - 1) || ' ' || a * b / 2 || ' ' || (10 - a + b));\n"
         "  n := a - b * a;\n  DBMS_OUTPUT.PUT_LINE(n || ' ' || (a * 2.5 + b) || ' ' || -a * b);\n"
         "  FOR i IN 1 .. 3 LOOP n := n + i * a; END LOOP;\n  DBMS_OUTPUT.PUT_LINE(n);\n"
         "  n := (a + b) * (a - b) - (b * 2);\n"
         "  DBMS_OUTPUT.PUT_LINE(n || ' ' || ABS(a - b) * 2 || ' ' || ((a)) * b || ' ' || (a + 2.5) * 2);\nEND;",
         "22|22 3 10.5 6|-14 20.5 -21|28|34 8 21 19"},
    });
}

// A PLS_INTEGER value is one wherever it is kept or comes from: a package
// variable (named bare in its own package or qualified), a record field,
// the result of a function declared RETURN PLS_INTEGER.
TEST_F(CharIntegerValues, PlsIntegerOperandsOfEveryKindOverflow)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE ipk IS\n"
                           "  big PLS_INTEGER := 2147483647;\n"
                           "  num NUMBER := 2147483647;\n"
                           "  si SIMPLE_INTEGER := 2147483647;\n"
                           "  FUNCTION top RETURN PLS_INTEGER;\n"
                           "  FUNCTION twice(p PLS_INTEGER) RETURN PLS_INTEGER;\n"
                           "  FUNCTION inside RETURN NUMBER;\n"
                           "END;"),
              "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY ipk IS\n"
                           "  FUNCTION top RETURN PLS_INTEGER IS BEGIN RETURN big; END;\n"
                           "  FUNCTION twice(p PLS_INTEGER) RETURN PLS_INTEGER IS BEGIN RETURN p; END;\n"
                           "  FUNCTION inside RETURN NUMBER IS BEGIN RETURN big + 1; END;\n"
                           "END;"),
              "");
    struct Case {
        const char* expression;
        const char* result;  // of n := expression
    } cases[] = {
        {"ipk.big + 1", "-1426"},
        {"1 + ipk.big", "-1426"},
        {"ipk.big * 2 - 1", "-1426"},
        {"r.p + 1", "-1426"},
        {"r.p * r.p", "-1426"},
        {"ipk.top + 1", "-1426"},
        {"ipk.top() + ipk.big", "-1426"},
        {"ipk.twice(7) + ipk.twice(2147483647)", "-1426"},
        {"local_top + 1", "-1426"},
        {"local_top() * 2", "-1426"},
        {"ipk.inside", "-1426"},  // bare in its own package
        {"ipk.big - 1", "2147483646"},
        {"ipk.num + 1", "2147483648"},     // a NUMBER stays one
        {"r.q + 1", "2147483648"},
        {"ipk.big + 1.5", "2147483648.5"},  // so does a sum with a NUMBER literal
        {"ipk.si + 1", "-2147483648"},     // SIMPLE_INTEGER wraps
    };
    for (const Case& c : cases) {
        const std::string block = std::string("DECLARE\n"
                                              "  TYPE pair IS RECORD (p PLS_INTEGER, q NUMBER);\n"
                                              "  r pair;\n"
                                              "  n NUMBER;\n"
                                              "  FUNCTION local_top RETURN PLS_INTEGER IS BEGIN RETURN 2147483647; END;\n"
                                              "BEGIN\n"
                                              "  r.p := 2147483647; r.q := 2147483647;\n"
                                              "  n := ") +
                                  c.expression +
                                  ";\n"
                                  "  DBMS_OUTPUT.PUT_LINE(n);\n"
                                  "EXCEPTION WHEN OTHERS THEN DBMS_OUTPUT.PUT_LINE(SQLCODE);\n"
                                  "END;";
        EXPECT_EQ(client_->Run(block), "") << block;
        EXPECT_EQ(client_->Output(), c.result) << c.expression;
    }
    EXPECT_EQ(client_->Run("DROP PACKAGE ipk"), "");
}

TEST_F(CharIntegerValues, SimpleIntegerWrapsAround)
{
    // The PL/SQL Language Reference's example of SIMPLE_INTEGER overflow.
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n"
         "  n SIMPLE_INTEGER := 2147483645;\n"
         "BEGIN\n"
         "  FOR j IN 1..4 LOOP\n"
         "    n := n + 1;\n"
         "    DBMS_OUTPUT.PUT_LINE(TO_CHAR(n, 'S9999999999'));\n"
         "  END LOOP;\n"
         "  FOR j IN 1..4 LOOP\n"
         "    n := n - 1;\n"
         "    DBMS_OUTPUT.PUT_LINE(TO_CHAR(n, 'S9999999999'));\n"
         "  END LOOP;\n"
         "END;",
         "+2147483646|+2147483647|-2147483648|-2147483647|-2147483648|+2147483647|+2147483646|+2147483645"},
        {"DECLARE\n  a SIMPLE_INTEGER := 65536;\n  n NUMBER;\nBEGIN\n  n := a * a;\n  DBMS_OUTPUT.PUT_LINE(n);\nEND;",
         "0"},
    });
    // It is NOT NULL: a declaration needs a value.
    EXPECT_EQ(Failure("DECLARE\n  n SIMPLE_INTEGER;\nBEGIN\n  NULL;\nEND;"),
              "ORA-06550: line 2, column 3:\n"
              "PLS-00218: a variable declared NOT NULL must have an initialization assignment");
}

// The first column of every row of a query with one string bind :v.
std::string RowsWithStringBind(OCI_Connection* con, const std::string& sql, const std::wstring& value)
{
    OCI_Statement* st = OCI_StatementCreate(con);
    std::vector<wchar_t> buffer(value.begin(), value.end());
    buffer.resize(64, L'\0');
    std::string out;
    if (!OCI_Prepare(st, ocilib::Widen(sql).c_str()) || !OCI_BindString(st, L":v", buffer.data(), 63) ||
        !OCI_Execute(st)) {
        out = plsqltest::LastError();
    } else {
        OCI_Resultset* rs = OCI_GetResultset(st);
        while (rs && OCI_FetchNext(rs))
            out += (out.empty() ? "" : "|") + std::to_string(OCI_GetInt(rs, 1));
    }
    OCI_StatementFree(st);
    return out;
}

TEST_F(CharIntegerValues, StringBindComparesNonPaddedWithChar)
{
    struct Case {
        const char* sql;
        const wchar_t* value;
        const char* ids;
    } cases[] = {
        {"SELECT id FROM ct WHERE c = :v ORDER BY id", L"ab", ""},        // 'ab   ' is not 'ab'
        {"SELECT id FROM ct WHERE c = :v ORDER BY id", L"ab   ", "1"},
        {"SELECT id FROM ct WHERE :v = c ORDER BY id", L"abcde", "2"},
        {"SELECT id FROM ct WHERE c IN (:v) ORDER BY id", L"ab", ""},
        // Among several IN list items each bind is a VARCHAR2 still, and a
        // string literal a CHAR (blank-padded).
        {"SELECT id FROM ct WHERE c IN (:v, :v) ORDER BY id", L"ab", ""},
        {"SELECT id FROM ct WHERE c IN (:v, :v) ORDER BY id", L"ab   ", "1"},
        {"SELECT id FROM ct WHERE c IN (:v, 'zz') ORDER BY id", L"ab", ""},
        {"SELECT id FROM ct WHERE c IN ('zz', :v, 'abcde') ORDER BY id", L"ab", "2"},
        {"SELECT id FROM ct WHERE c IN (:v, 'ab') ORDER BY id", L"x", "1"},
        {"SELECT id FROM ct WHERE c NOT IN (:v, 'zz') ORDER BY id", L"ab", "1|2"},
        {"SELECT id FROM ct WHERE id IN (SELECT id FROM ct WHERE c IN (:v, 'q')) ORDER BY id", L"ab", ""},
        {"SELECT id FROM ct WHERE c > :v ORDER BY id", L"ab", "1|2"},     // the longer is greater
        {"SELECT id FROM ct WHERE c = RPAD(:v, 5) ORDER BY id", L"ab", "1"},
        {"SELECT id FROM ct WHERE id = :v ORDER BY id", L"2", "2"},      // a number column reads a number
        {"SELECT id FROM ct WHERE c = 'ab' AND id < :v ORDER BY id", L"10", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowsWithStringBind(client_->con(), c.sql, c.value), c.ids) << c.sql;
    // So is a VARCHAR2 variable among the items, and a VARCHAR2 column.
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n"
         "  s VARCHAR2(8) := 'ab';\n"
         "  n NUMBER;\n"
         "BEGIN\n"
         "  SELECT COUNT(*) INTO n FROM ct WHERE c IN (s, 'zz');\n"
         "  DBMS_OUTPUT.PUT_LINE(n);\n"
         "  SELECT COUNT(*) INTO n FROM ct WHERE c IN (s || '   ', 'zz');\n"
         "  DBMS_OUTPUT.PUT_LINE(n);\n"
         "  SELECT COUNT(*) INTO n FROM ct WHERE c NOT IN ('q', s);\n"
         "  DBMS_OUTPUT.PUT_LINE(n);\n"
         "  SELECT COUNT(*) INTO n FROM ct x WHERE c IN (x.v, 'zz', 'ab');\n"
         "  DBMS_OUTPUT.PUT_LINE(n);\n"
         "END;",
         "0|1|2|1"},
    });
}

}  // namespace
