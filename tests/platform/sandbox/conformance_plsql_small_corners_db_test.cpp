// Small corners of SQL and PL/SQL through the client layer, with Oracle's
// documented behaviour as the reference: a quoted column alias keeps its
// case (SQL Language Reference, "Database Object Names and Qualifiers");
// a block's string bind is a variable of the caller's buffer size, whoever
// writes it (ORA-06502 "character string buffer too small"); PLS_INTEGER
// arithmetic overflows at 2^31 whatever its operands are (ORA-01426); a
// function without parameters is called without parentheses, also when
// qualified by its schema.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ocilib/ocilib.h"
#include "ocilib/text.h"
#include "plsql_client.h"

namespace {

using plsqltest::LastError;

constexpr char kUser[] = "VZ_SMALL_CORNERS";

class SmallCorners : public plsqltest::SampleTableSuite<kUser> {
protected:
    // The column names of a query's result, joined by "|".
    static std::string Headings(const std::string& sql)
    {
        OCI_Statement* st = OCI_StatementCreate(client_->con());
        std::string headings;
        if (!OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str())) {
            headings = LastError();
        } else {
            OCI_Resultset* rs = OCI_GetResultset(st);
            for (unsigned i = 1; rs && i <= OCI_GetColumnCount(rs); ++i)
                headings += (i > 1 ? "|" : "") + ocilib::Narrow(OCI_ColumnGetName(OCI_GetColumn(rs, i)));
        }
        OCI_StatementFree(st);
        return headings;
    }
    // Runs `block` with the string bind :s of `size` characters holding
    // `s`; the error text, "" on success (then `s` holds the out value).
    static std::string WithStringBind(const std::string& block, std::wstring& s, unsigned size)
    {
        OCI_Statement* st = OCI_StatementCreate(client_->con());
        std::vector<wchar_t> buffer(size + 1, L'\0');
        s.copy(buffer.data(), std::min<size_t>(s.size(), size));
        std::string error;
        if (!OCI_Prepare(st, ocilib::Widen(block).c_str()) || !OCI_BindString(st, L":s", buffer.data(), size) ||
            !OCI_Execute(st))
            error = LastError();
        else
            s = buffer.data();
        OCI_StatementFree(st);
        return error;
    }
};

TEST_F(SmallCorners, QuotedAliasesKeepTheirCase)
{
    struct Case {
        const char* query;
        const char* headings;
    };
    const Case cases[] = {
        {"SELECT 1 \"v\", 2 v, 3 \"Mixed\" FROM dual", "v|V|Mixed"},
        {"SELECT s \"name\", s, n AS \"n n\" FROM t WHERE n = 1", "name|S|n n"},
        {"SELECT \"v\" FROM (SELECT 1 \"v\" FROM dual)", "v"},
        {"SELECT COUNT(*) \"count\" FROM t", "count"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Headings(c.query), c.headings) << c.query;

    // A view's columns are named as its query's aliases are.
    ASSERT_EQ(client_->Run("CREATE OR REPLACE VIEW lower_v AS SELECT n \"id\", s \"Label\", v FROM t"), "");
    EXPECT_EQ(client_->Rows("SELECT column_name FROM user_tab_columns WHERE table_name = 'LOWER_V' "
                            "ORDER BY column_id"),
              "id|Label|V");
    EXPECT_EQ(Headings("SELECT * FROM lower_v"), "id|Label|V");
    EXPECT_EQ(client_->Rows("SELECT \"Label\" FROM lower_v WHERE \"id\" = 2"), "two");

    // A cursor record's field is the alias as written.
    plsqltest::ExpectBlocks(*client_, {
        {"BEGIN\n  FOR r IN (SELECT s \"name\", n \"Id\" FROM t WHERE n = 3) LOOP\n"
         "    DBMS_OUTPUT.PUT_LINE(r.\"name\" || ' ' || r.\"Id\");\n  END LOOP;\nEND;",
         "three 3"},
        {"DECLARE\n  CURSOR c IS SELECT s \"name\" FROM t WHERE n = 2;\n  r c%ROWTYPE;\nBEGIN\n"
         "  OPEN c;\n  FETCH c INTO r;\n  CLOSE c;\n  DBMS_OUTPUT.PUT_LINE(r.\"name\");\nEND;",
         "two"},
    });
}

// Whatever writes a string bind, its value must fit the caller's buffer:
// the statement that writes a longer one fails at its own line.
TEST_F(SmallCorners, EveryWriteOfAStringBindIsCheckedAgainstItsBuffer)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE name_of(p_n NUMBER, p_s OUT VARCHAR2) IS\n"
                           "BEGIN\n  SELECT s INTO p_s FROM t WHERE n = p_n;\nEND;"),
              "");
    const std::string too_small = "ORA-06502: PL/SQL: numeric or value error: character string buffer too small";
    struct Case {
        const char* block;  // it writes 'three' into :s at `line`
        int line;
    };
    const Case cases[] = {
        {"BEGIN\n  SELECT s INTO :s FROM t WHERE n = 3;\nEND;", 2},
        {"BEGIN\n  SELECT s\n    INTO :s\n    FROM t\n   WHERE n = 3;\nEND;", 2},
        {"DECLARE\n  CURSOR c IS SELECT s FROM t ORDER BY n;\nBEGIN\n  OPEN c;\n  FETCH c INTO :s;\n"
         "  FETCH c INTO :s;\n  FETCH c INTO :s;\n  CLOSE c;\nEND;",
         7},
        {"BEGIN\n  EXECUTE IMMEDIATE 'SELECT s FROM t WHERE n = 3' INTO :s;\nEND;", 2},
        {"BEGIN\n  UPDATE t SET v = v WHERE n = 3 RETURNING s INTO :s;\nEND;", 2},
        {"BEGIN\n  NULL;\n  name_of(3, :s);\nEND;", 3},
    };
    for (const Case& c : cases) {
        std::wstring s = L"x";
        const std::string error = WithStringBind(c.block, s, 4);
        EXPECT_EQ(error.substr(0, error.find('\n')), too_small) << c.block;
        // judgment: for the OUT argument Oracle names the procedure's line
        // too, before the block's; the block's line comes last in any case.
        const std::string last = "ORA-06512: at line " + std::to_string(c.line);
        EXPECT_EQ(error.size() >= last.size() ? error.substr(error.size() - last.size()) : error, last) << c.block;
        // A buffer that holds the value takes it.
        s = L"x";
        EXPECT_EQ(WithStringBind(c.block, s, 5), "") << c.block;
        EXPECT_EQ(s, L"three") << c.block;
    }
    ASSERT_EQ(client_->Run("ROLLBACK"), "");

    // A cursor variable bound by the client, fetched into a string bind.
    for (unsigned size : {4u, 5u}) {
        OCI_Statement* st = OCI_StatementCreate(client_->con());
        OCI_Statement* cursor = OCI_StatementCreate(client_->con());
        wchar_t text[6] = L"";
        ASSERT_TRUE(OCI_Prepare(st, L"BEGIN\n  OPEN :c FOR SELECT s FROM t WHERE n = 3;\n  FETCH :c INTO :s;\n"
                                    L"  CLOSE :c;\nEND;"));
        ASSERT_TRUE(OCI_BindStatement(st, L":c", cursor));
        ASSERT_TRUE(OCI_BindString(st, L":s", text, size));
        const bool ran = OCI_Execute(st);
        if (size == 5) {
            EXPECT_TRUE(ran) << LastError();
            EXPECT_STREQ(text, L"three");
        } else {
            EXPECT_FALSE(ran);
            EXPECT_EQ(LastError(), too_small + "\nORA-06512: at line 3");
        }
        OCI_StatementFree(cursor);
        OCI_StatementFree(st);
    }

    // VALUE_ERROR in the block takes it; the bind keeps what it had.
    std::wstring s = L"ab";
    EXPECT_EQ(WithStringBind("BEGIN\n  SELECT s INTO :s FROM t WHERE n = 3;\nEXCEPTION\n  WHEN VALUE_ERROR THEN "
                             "DBMS_OUTPUT.PUT_LINE('too long: ' || :s);\nEND;",
                             s, 4),
              "");
    EXPECT_EQ(client_->Output(), "too long: ab");
}

TEST_F(SmallCorners, PlsIntegerArithmeticOfFunctionResultsAndElementsOverflows)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION big_pls RETURN PLS_INTEGER IS\nBEGIN\n"
                           "  RETURN 2147483647;\nEND;"),
              "");
    const char* const blocks[] = {
        "DECLARE\n  n NUMBER;\nBEGIN\n  n := big_pls() + 1;\nEND;",
        "DECLARE\n  p PLS_INTEGER := 1;\n  n NUMBER;\nBEGIN\n  n := p + big_pls();\nEND;",
        "DECLARE\n  TYPE ints IS TABLE OF PLS_INTEGER INDEX BY PLS_INTEGER;\n  a ints;\n  n NUMBER;\nBEGIN\n"
        "  a(1) := 2147483647;\n  n := a(1) + 1;\nEND;",
        "DECLARE\n  TYPE ints IS TABLE OF PLS_INTEGER;\n  a ints := ints(65536, 65536);\n  n NUMBER;\nBEGIN\n"
        "  n := a(1) * a(2);\nEND;",
    };
    for (const char* block : blocks) {
        const std::string error = client_->Run(block);
        EXPECT_EQ(error.substr(0, error.find('\n')), "ORA-01426: numeric overflow") << block;
    }
    // A NUMBER operand makes it NUMBER arithmetic.
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n  TYPE nums IS TABLE OF NUMBER;\n  a nums := nums(2147483647);\nBEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(a(1) + 1);\n  DBMS_OUTPUT.PUT_LINE(big_pls() + 0.5);\nEND;",
         "2147483648|2147483647.5"},
    });
}

// A function without parameters is called without parentheses, in SQL and
// in PL/SQL, qualified by its schema or its package.
TEST_F(SmallCorners, FunctionsWithoutParenthesesUnderTheirSchemaOrPackage)
{
    ASSERT_EQ(client_->Run("CREATE OR REPLACE FUNCTION forty_two RETURN NUMBER IS\nBEGIN\n  RETURN 42;\nEND;"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE answers IS\n  FUNCTION seven RETURN NUMBER;\nEND;"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PACKAGE BODY answers IS\n  FUNCTION seven RETURN NUMBER IS\n  BEGIN\n"
                           "    RETURN 7;\n  END;\nEND;"),
              "");
    const std::string schema = kUser;
    EXPECT_EQ(client_->Rows("SELECT " + schema + ".forty_two FROM dual"), "42");
    EXPECT_EQ(client_->Rows("SELECT " + schema + ".forty_two + answers.seven FROM dual"), "49");
    EXPECT_EQ(client_->Rows("SELECT n FROM t WHERE n * 14 = " + schema + ".forty_two"), "3");
    plsqltest::ExpectBlocks(*client_, {
        {("DECLARE\n  x NUMBER;\nBEGIN\n  x := " + schema + ".forty_two;\n  DBMS_OUTPUT.PUT_LINE(x + answers.seven);\n"
          "END;")
             .c_str(),
         "49"},
    });
}

// A constructor given one string literal builds an instance, in SQL and in
// PL/SQL; a NUMBER attribute converts the text as any NUMBER parameter does.
TEST_F(SmallCorners, ConstructorsOfOneStringLiteral)
{
    for (const char* ddl : {"CREATE OR REPLACE TYPE corner_names AS TABLE OF VARCHAR2(20)",
                            "CREATE OR REPLACE TYPE corner_label AS OBJECT (label VARCHAR2(10))",
                            "CREATE OR REPLACE TYPE corner_num AS OBJECT (n NUMBER)"})
        ASSERT_EQ(client_->Run(ddl), "") << ddl;
    EXPECT_EQ(client_->Rows("SELECT * FROM TABLE(corner_names('a'))"), "a");
    EXPECT_EQ(client_->Rows("SELECT COUNT(*) FROM TABLE(corner_names('a', 'b'))"), "2");
    EXPECT_EQ(client_->Rows("SELECT x.o.label FROM (SELECT corner_label('lbl') o FROM dual) x"), "lbl");
    EXPECT_EQ(client_->Rows("SELECT x.o.n + 1 FROM (SELECT corner_num('5') o FROM dual) x"), "6");
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n  l corner_label := corner_label('lbl');\n  n corner_num := corner_num('41');\n"
         "  s corner_names := corner_names('only');\nBEGIN\n"
         "  DBMS_OUTPUT.PUT_LINE(l.label || ' ' || (n.n + 1) || ' ' || s(1) || ' ' || s.COUNT);\nEND;",
         "lbl 42 only 1"},
    });
}

// ROLLBACK TO undoes the work since the savepoint, which stays set; the
// statements after it run on.
TEST_F(SmallCorners, StatementsAfterRollbackToRunOn)
{
    const std::string remaining = "SELECT n FROM t WHERE n >= 10 ORDER BY n";
    plsqltest::ExpectBlocks(*client_, {
        {"BEGIN\n  INSERT INTO t VALUES (10, 'ten', 100);\n  SAVEPOINT s;\n  INSERT INTO t VALUES (11, 'eleven', 110);\n"
         "  ROLLBACK TO s;\n  INSERT INTO t VALUES (12, 'twelve', 120);\n  DBMS_OUTPUT.PUT_LINE('on');\nEND;",
         "on"},
    });
    EXPECT_EQ(client_->Rows(remaining), "10|12");
    ASSERT_EQ(client_->Run("ROLLBACK"), "");
    plsqltest::ExpectBlocks(*client_, {
        {"DECLARE\n  c NUMBER := 0;\nBEGIN\n  SAVEPOINT s;\n  INSERT INTO t VALUES (20, 'a', 1);\n  IF c = 0 THEN\n"
         "    ROLLBACK TO SAVEPOINT s;\n  END IF;\n  INSERT INTO t VALUES (21, 'b', 1);\n  INSERT INTO t VALUES (22, 'c', 1);\n"
         "  ROLLBACK TO s;\n  INSERT INTO t VALUES (23, 'd', 1);\n  SELECT COUNT(*) INTO c FROM t WHERE n >= 20;\n"
         "  DBMS_OUTPUT.PUT_LINE(c);\nEND;",
         "1"},
    });
    EXPECT_EQ(client_->Rows(remaining), "23");
    ASSERT_EQ(client_->Run("ROLLBACK"), "");
    // In a loop: each pass sets the savepoint again.
    plsqltest::ExpectBlocks(*client_, {
        {"BEGIN\n  FOR i IN 1 .. 4 LOOP\n    SAVEPOINT one_row;\n    INSERT INTO t VALUES (30 + i, 'x', i);\n"
         "    IF MOD(i, 2) = 0 THEN\n      ROLLBACK TO one_row;\n    END IF;\n    DBMS_OUTPUT.PUT_LINE(i);\n"
         "  END LOOP;\nEND;",
         "1|2|3|4"},
    });
    EXPECT_EQ(client_->Rows(remaining), "31|33");
    ASSERT_EQ(client_->Run("ROLLBACK"), "");
}

// A unit made INVALID by a change of the column its parameter's %TYPE
// names is compiled again when a block calls it, and takes the column's new
// type.
TEST_F(SmallCorners, AnInvalidUnitTakesItsParametersNewType)
{
    ASSERT_EQ(client_->Run("CREATE TABLE typed_c (c NUMBER)"), "");
    ASSERT_EQ(client_->Run("CREATE OR REPLACE PROCEDURE show_c(x typed_c.c%TYPE) IS\nBEGIN\n"
                           "  DBMS_OUTPUT.PUT_LINE('got ' || x);\nEND;"),
              "");
    plsqltest::ExpectBlocks(*client_, {{"BEGIN\n  show_c(5);\nEND;", "got 5"}});
    ASSERT_EQ(client_->Run("ALTER TABLE typed_c MODIFY (c VARCHAR2(10))"), "");
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'SHOW_C'"), "INVALID");
    plsqltest::ExpectBlocks(*client_, {{"BEGIN\n  show_c('abc');\nEND;", "got abc"}});
    EXPECT_EQ(client_->Rows("SELECT status FROM user_objects WHERE object_name = 'SHOW_C'"), "VALID");
}

}  // namespace
